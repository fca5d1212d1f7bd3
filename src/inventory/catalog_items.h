#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/item_tables.h"
#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the catalog items of a SKU -----------------------------------------------
inline constexpr std::string_view kSkuCatAEHeading = "Add/Edit 'Catalog' SKU's";
inline constexpr std::string_view kSkuCatAEStatusText = "Close screen.";
inline constexpr std::string_view kCatalogAreaCaption = "Catalog SKU's";
inline constexpr std::string_view kNeedItemNumberText = "You need to enter an item number.";
inline constexpr std::string_view kInactiveMasterText =
    " You cannot activate a catalog SKU attached to an inactive MASTER SKU. SKU will be saved "
    "as inactive.";
inline constexpr std::string_view kItemExistsText =
    "This item already exists in the SKUS table. You cannot add a second item with the same "
    "item number.";
inline constexpr std::string_view kNoSqlSkusRecordText = " Error! Could not get the SQL SKUS record. ";
inline constexpr std::string_view kSkusRecordMissingText =
    "Error! SKUS record was not found.  Nothing was updated.";
inline constexpr std::string_view kCatalogCancelQuestion = "Cancel Changes?";
inline constexpr std::string_view kDeleteCatalogQuestion = " Delete the catalog (child) SKU?";
inline constexpr std::string_view kAddtlItemMissingText =
    "Unable to locate this item in the SKUS table.  Please try again.";
/// Shown when another workstation kept the item map busy for every try of an add.
inline constexpr std::string_view kCatalogBusyText =
    "The catalog items are being changed at another workstation. Please try again.";
/// The client code whose order importers read "Item for Additional Orders:".
inline constexpr int kAddtlItemClient = 64;

/// One catalog item of a master SKU as the catalog area lists it.
struct CatalogItem {
    std::string item;
    std::string sku;
    std::string desc;
    bool active = false;
    platform::Decimal catUnlist;
    std::string itemAddtl;
    std::string salesId;
    platform::Date entdate;
};

/// The catalog items (`skus` rows) of a master SKU in item order, as the session reads the
/// item map (the local copy in SQL mode); none for an empty SKU or one over 18 characters.
[[nodiscard]] std::vector<CatalogItem> catalogItems(core::Session& session, std::string_view sku);

/// The catalog list's line of an item: the first 15 characters of `item`, a blank, the
/// first 20 of `desc`, three blanks, "Yes" or "No ".
[[nodiscard]] std::string catalogLine(const CatalogItem& item);

/// True when an order line (`items`) carries the item number, compared exactly.
[[nodiscard]] bool itemOrdered(core::Session& session, std::string_view item);

enum class CatalogMode { Add, Edit };

/// The catalog item screen "skucatae" ("Add/Edit 'Catalog' SKU's"): one catalog item of a
/// master SKU. ADD starts from the master (its default description and list price, active,
/// the user's ID and today); EDIT from the stored item, whose number cannot be changed.
/// Codes past 18 characters and text past a field's width are refused as typed; codes are
/// kept in upper case.
class SkuCatAE : public platform::ScreenModel {
public:
    /// `masterActive`: the master SKU's `active` as the SKU list shows it.
    SkuCatAE(core::Session& session, CatalogMode mode, CatalogItem values, bool masterActive);

    static constexpr std::string_view kFormName = "skucatae";
    std::string_view formName() const override { return kFormName; }
    CatalogMode mode() const { return m_mode; }
    const CatalogItem& values() const { return m_values; }
    bool masterActive() const { return m_masterActive; }

    /// The item number can be typed in ADD mode only.
    bool itemEditable() const { return m_mode == CatalogMode::Add; }
    /// "Item for Additional Orders:", its label and "Item #" are shown for client code 64.
    bool addtlVisible() const { return m_addtlVisible; }
    /// The description's width in `skus`, in characters.
    int descWidth() const;

    /// "Item (SKU):": false, the item unchanged, in EDIT mode or past 18 characters.
    bool setItem(std::string_view typed);
    /// "Description:": false, unchanged, past the field's width.
    bool setDescription(std::string_view typed);
    /// "Unit Price:": false, unchanged, for a price the field cannot hold.
    bool setUnitPrice(platform::Decimal price);
    void setActive(bool active) { m_values.active = active; }
    /// "Item for Additional Orders:": false, unchanged, past 18 characters.
    bool setItemAddtl(std::string_view typed);
    /// Leaving "Item for Additional Orders:": true for an empty value or the number of a
    /// catalog item; otherwise kAddtlItemMissingText and false (the cursor stays there).
    bool leaveItemAddtl();
    /// "Item #": the SKU lookup `SKU_LOOKUP` with the field's value; the item chosen
    /// replaces it, no choice empties it. A lookup not built into the program leaves it.
    void chooseItemAddtl();

    /// Where a refusal put the cursor.
    enum class Focus { None, Item, ItemAddtl };
    Focus focus() const { return m_focus; }

    /// Save. A refusal (an empty item number; in ADD an item number on file under any SKU;
    /// in EDIT an item that is gone) shows its messages, writes nothing and keeps the screen
    /// open. An active item under an inactive master is saved inactive after
    /// kInactiveMasterText. ADD checks and appends in one write no other workstation's add
    /// can come between; SQL storage writes through `SKUS_SKU` and TableUpdateRemoteCursor
    /// and the local copy follows. True when written (the screen closes).
    bool save();
    /// Cancel: asks "Cancel Changes?"; Yes closes without writing.
    void cancel();
    bool saved() const { return m_saved; }

private:
    bool saveNew(const std::string& item);
    bool saveEdited(const std::string& item);

    core::Session& m_session;
    CatalogMode m_mode;
    CatalogItem m_values;
    bool m_masterActive = true;
    bool m_addtlVisible = false;
    Focus m_focus = Focus::None;
    bool m_saved = false;
};

/// The launcher `skucatae`: "ADD" for the master SKU `sku` (the current row of the SKU
/// list `skutemp` when `sku` is empty), "EDIT" for the catalog item `item`. Shows the
/// screen and waits until it closes; true when the item was saved. An unknown mode, or a
/// master or item not found, shows nothing and is false.
bool skucatae(core::Session& session, std::string_view mode, std::string_view key);

/// "Del" in the catalog area on the item `item` of the master `sku`: refused with
/// kSkuOrderedText when an order line carries the item; otherwise asks
/// kDeleteCatalogQuestion and on Yes deletes the item (through `SKUS_SKU` in SQL storage;
/// other items of the SKU stay). True when deleted.
bool deleteCatalogItem(core::Session& session, std::string_view sku, std::string_view item);

/// Registers "skucatae", as the catalog area runs it: ("ADD" [, master SKU]) and ("EDIT",
/// item) the launcher; ("DELETE", item [, master SKU]) its "Del". A master SKU not given
/// is the SKU list's current row.
void registerCatalogItemModules(core::Modules& modules);

}  // namespace quorvane::inventory
