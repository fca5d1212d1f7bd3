#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the kit components ------------------------------------------------------
inline constexpr std::string_view kCompSkuAECaption = "Select Component Sku";
inline constexpr std::string_view kComponentAreaCaption = "Set (Kit) Components";
inline constexpr std::string_view kNotASetQuestion =
    "This SKU is not set as a SET(Kit) SKU.  Set it now?";
inline constexpr std::string_view kAddComponentAbortedText = " Add Component aborted.";
inline constexpr std::string_view kSetLockFailedText =
    " Error 3321. Unable to find or lock SKU record!  Aborting ADD.";
/// What "Set it now?" puts in front of the SKU list row's default description.
inline constexpr std::string_view kSetPrefix = "{SET} ";
inline constexpr std::string_view kDescriptionNotFoundText = "Description Not Found";
inline constexpr std::string_view kComponentNotFoundText = "Sku Not Found";
inline constexpr std::string_view kQuantityNeededText = "You must enter a quantity before saving.";
inline constexpr std::string_view kValidSkuNeededText = "Please enter a valid sku before saving.";
inline constexpr std::string_view kAlreadyComponentText =
    "This sku is already a component sku for SKU # ";
inline constexpr std::string_view kSetOnOrderWarning =
    "WARNING:  This component sku is part of a set that is on an order.";
inline constexpr std::string_view kNoComponentsText = "There are no component skus to delete.";
/// Shown when the set's stock record stayed locked elsewhere while its components changed;
/// nothing was changed.
inline constexpr std::string_view kSetRecordBusyText =
    "The SKU record of the set is in use by another user.  Nothing was changed.";
/// Shown when the component being changed was removed elsewhere meanwhile.
inline constexpr std::string_view kComponentGoneText =
    "This component sku is no longer part of the set.  Nothing was saved.";
/// Shown when another workstation kept the components busy for every try.
inline constexpr std::string_view kComponentsBusyText =
    "The set components are being changed at another workstation. Please try again.";
/// The lock attempts of "Set it now?".
inline constexpr int kSetLockAttempts = 1000;

/// "Unable to locate SKU # " ... " in the SKUMAST table.  This table may need to be
/// reindexed."
[[nodiscard]] std::string stockRecordMissingText(std::string_view sku);
/// "Unable to locate Catalog SKU # " ... " in the SKUS table.  This table may need to be
/// reindexed."
[[nodiscard]] std::string catalogItemMissingText(std::string_view item);
/// "Unable to locate catalog sku # " ... " in the SKUS table.  Item was NOT saved."
[[nodiscard]] std::string catalogItemNotSavedText(std::string_view item);
/// "Delete component sku # " ... " ?"
[[nodiscard]] std::string deleteComponentQuestion(std::string_view sku);

// --- the master SKUs as the SKU list shows them ---------------------------------------------

/// What the catalog and component screens read of the SKU list's row of a master SKU.
struct ListedMaster {
    std::string sku;
    std::string defaultdsc;
    platform::Decimal unlist;
    bool active = false;
    bool setsku = false;
};
/// The SKU list's (`skutemp`) row of a SKU; nullopt when the list is not open or does not
/// hold the SKU. The list keeps its current row.
[[nodiscard]] std::optional<ListedMaster> listedMaster(core::Session& session,
                                                       std::string_view sku);
/// The SKU of the SKU list's current row; empty when the list is not open or at its end.
[[nodiscard]] std::string currentListedSku(core::Session& session);

// --- the components of a set ----------------------------------------------------------------

/// One `bom` row of a set joined to its component's stock record.
struct KitComponent {
    std::string compsku;
    int64_t qty = 0;
    /// False when the component has no stock record: the figures are then 0.
    bool stocked = false;
    int64_t onhand = 0;
    int64_t reserved = 0;
    std::string defaultdsc;
};

/// The components of a set, in the order of their `bom` rows.
[[nodiscard]] std::vector<KitComponent> kitComponents(core::Session& session,
                                                      std::string_view setSku);
/// The component list's line: `qty` in 3 positions, two blanks, the first 10 characters of
/// `compsku`, a blank, `onhand` in 4 positions and two blanks, `reserved` in 4 positions
/// and three blanks, and the first 25 characters of `defaultdsc`.
[[nodiscard]] std::string componentLine(const KitComponent& component);

/// Where a typed or chosen item number leads: the first catalog item, in item-number order,
/// whose number begins with the text (`%`, `_` and `\` taken literally), and its stock record.
struct ResolvedItem {
    bool itemFound = false;
    bool stockFound = false;
    std::string item;
    std::string sku;  // the catalog item's SKU
    std::string defaultdsc;
};
[[nodiscard]] ResolvedItem resolveItem(core::Session& session, std::string_view text);

/// Sets or clears `setsku` of a stock record through the one-row copy `SKU` and
/// TableUpdateRemoteCursor (forced), which locks the record with 1000 attempts and
/// releases only that lock. Missing: no such stock record; Refused: the lock or the server
/// refused (nothing written).
enum class SetFlagResult { Written, Missing, Refused };
[[nodiscard]] SetFlagResult writeSetFlag(core::Session& session, std::string_view sku, bool on);

enum class ComponentMode { Add, Edit };

/// The component dialog "compskuae" ("Select Component Sku"). ADD: an item typed or chosen
/// through the SKU lookup resolves to its component SKU, quantity 1. EDIT: the quantity of
/// the chosen component only. Codes past 18 characters are refused as typed.
class CompSkuAE : public platform::ScreenModel {
public:
    /// `component`: the component chosen in EDIT mode (its SKU).
    CompSkuAE(core::Session& session, ComponentMode mode, std::string setSku,
              std::string component = {});

    static constexpr std::string_view kFormName = "compskuae";
    std::string_view formName() const override { return kFormName; }
    ComponentMode mode() const { return m_mode; }
    const std::string& setSku() const { return m_setSku; }

    /// `cItem`, `cSku`, `cDescription`, `nQuantity`.
    const std::string& item() const { return m_item; }
    const std::string& sku() const { return m_sku; }
    const std::string& description() const { return m_description; }
    int64_t quantity() const { return m_quantity; }
    /// The item field and "Select Item" work in ADD mode only.
    bool itemEditable() const { return m_mode == ComponentMode::Add; }

    /// Typing the item (upper case): false, unchanged, in EDIT mode or past 18 characters.
    bool setItem(std::string_view typed);
    /// Leaving the item field: text is trimmed and resolved (resolveItem), with its
    /// message when it leads nowhere; empty text changes nothing.
    void leaveItem();
    /// "Select Item": the SKU lookup `SKU_LOOKUP`; no choice empties item, SKU and
    /// description, a choice is resolved. A lookup not built into the program changes nothing.
    void selectItem();
    /// The quantity: false, unchanged, for one the field (10 digits) cannot hold.
    bool setQuantity(int64_t quantity);

    enum class Focus { None, Quantity };
    Focus focus() const { return m_focus; }

    /// Save. Refused (a message, nothing written, the dialog open): a quantity of 0; in ADD
    /// no SKU resolved, an item that no longer resolves, or a component the set has
    /// already. ADD appends the `bom` row and sets the set's `setsku`, in one write no other
    /// workstation's can come between; EDIT writes the quantity into the component's row.
    /// True when written (the dialog closes).
    bool save();
    /// The exit button or the title bar: closes without saving, no question.
    void exit() { close(); }
    bool saved() const { return m_saved; }

private:
    void resolve();
    bool saveNew();
    bool saveEdited();

    core::Session& m_session;
    ComponentMode m_mode;
    std::string m_setSku;
    std::string m_item;
    std::string m_sku;
    std::string m_description;
    int64_t m_quantity = 1;
    Focus m_focus = Focus::None;
    bool m_saved = false;
};

/// The dialog `compskuae`: "ADD" for the set `setSku`, "EDIT" for its component
/// `component`. Waits until it closes; true when it saved. An unknown mode, an empty set or
/// (EDIT) a component the set does not have shows nothing and is false.
bool compskuae(core::Session& session, std::string_view mode, std::string_view setSku,
               std::string_view component = {});

/// "Add" in the component area for the set `setSku`. A SKU the SKU list shows as no set
/// asks kNotASetQuestion: No shows kAddComponentAbortedText; Yes sets the stock record's
/// `setsku` (kSetLockFailedText when it is missing or stays locked), then the list row's
/// `setsku`, "{SET} " before its `defaultdsc` and its description line, and opens the
/// dialog. A set opens the dialog at once. True when a component was saved.
bool addComponent(core::Session& session, std::string_view setSku);

/// "Del" in the component area on the component `component` of the set `setSku`: the
/// warning kSetOnOrderWarning when an order line carries a catalog item of the set; with
/// no component left at all the set flag is cleared and kNoComponentsText shown; otherwise
/// asks deleteComponentQuestion and on Yes deletes the row, clearing the set flag with the
/// last one, in one transaction. The SKU list row is left as it is. True when deleted.
bool removeComponent(core::Session& session, std::string_view setSku, std::string_view component);

/// Registers "compskuae", as the component area runs it: ("ADD") its "Add" (addComponent),
/// ("EDIT", component) the dialog on that component, ("DELETE", component) its "Del"; a
/// third argument names the set, else it is the SKU list's current row.
void registerKitComponentModules(core::Modules& modules);

}  // namespace quorvane::inventory
