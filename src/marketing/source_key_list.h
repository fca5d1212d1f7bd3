#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::marketing {

// --- the texts of Source Key Maintenance ------------------------------------------------------
inline constexpr std::string_view kSourceKeyMaintenanceCaption = "Source Key Maintenance";
inline constexpr std::string_view kSourceKeyMaintenanceTitle = " Add/Edit Source Keys";
inline constexpr std::string_view kSourceKeysLabel = "Source Keys:";
inline constexpr std::string_view kSourceKeyListHeading = "Date Mailed            Qty Mailed";
inline constexpr std::string_view kSourceKeyFilteringText = "Filtering... ";
inline constexpr std::string_view kDeleteSourceKeyQuestion = "Delete highlighted Source Key?";
inline constexpr std::string_view kSourceKeyInUseText =
    "This source key is being used on an order.  Unable to delete.";
inline constexpr std::string_view kSkuPanelLabel = "Skus Selected for Source Key";
inline constexpr std::string_view kNoSkusToDeleteText = "No skus were found to delete.";
inline constexpr std::string_view kSkuNotFoundDescription = "SKU was not found.";
/// Shown when the source keys or the orders stay locked by another workstation's write for
/// every try of a delete: nothing was deleted.
inline constexpr std::string_view kSourceKeysBusyText =
    "The source keys are being changed at another workstation. Please try again.";
/// Shown when the row to delete stays locked by another workstation.
inline constexpr std::string_view kSourceKeyRowInUseText =
    "This record is being changed at another workstation. Please try again.";

/// The widest description filter: the width of `addesc`.
inline constexpr size_t kDescFilterWidth = 80;

/// The list line of a source key (a record with `advert`, `addesc`, `admaildate` and
/// `admailqty`): the key in 9 characters, two blanks, the first 30 characters of the
/// description, two blanks, the mailing date as MM/DD/YYYY (blank slashes when empty), two
/// blanks, the quantity right-aligned in 10 (asterisks when wider).
[[nodiscard]] std::string sourceKeyLine(const platform::Record& row);

/// The SKU panel's line of a `tmpadsku` row: the item (18), a blank, the SKU (18), two
/// blanks, the first 22 characters of `skudesc`, two blanks, the price as 9999.99 (asterisks
/// when wider) and two blanks.
[[nodiscard]] std::string skuPanelLine(const platform::Record& row);

/// Replaces the work table `tmpadsku` with the `advrtsku` rows of the key (exactly the
/// key, trailing blanks aside), in SKU order, each with the default description of its
/// stock record, or "SKU was not found." when it has none: one query with the key bound,
/// one LEFT JOIN to the stock records (the first record of a SKU when there are several).
/// An empty key, or a data set without the tables, gives an empty work table. The work
/// table stays open under its alias; the selected work area does not change.
void buildTmpadsku(core::Session& session, std::string_view key);

/// A line of the key list: the row's record number, its key and the line shown.
struct SourceKeyEntry {
    int64_t recno = 0;
    std::string advert;
    std::string line;
};

/// A line of the SKU panel: a row of `tmpadsku`.
struct SkuPanelEntry {
    std::string advert;
    std::string item;
    std::string sku;
    platform::Decimal price;
    std::string skudesc;
    std::string line;
};

/// Which filter the key list is under: either one replaces the other.
enum class SourceKeyFilter { Key, Description };

/// "Source Key Maintenance": the source keys in key order under one of two filters (a key
/// prefix, or a text the description holds), add, edit and delete of keys through the
/// add/edit screen `advae`, and the panel of SKU prices of the highlighted key over
/// `tmpadsku` with add, edit and remove through `advertskuae`.
class SourceKeyMaintenance : public platform::ScreenModel {
public:
    /// Reads the list under no filter, highlights the first key and builds its SKU panel.
    explicit SourceKeyMaintenance(core::Session& session);

    static constexpr std::string_view kFormName = "adverts";
    std::string_view formName() const override { return kFormName; }

    // --- the filters ------------------------------------------------------------------
    /// `skey_filter` as typed, upper-cased.
    const std::string& keyFilterText() const { return m_keyFilter; }
    /// `sc_desc_filter` as typed.
    const std::string& descFilterText() const { return m_descFilter; }
    SourceKeyFilter activeFilter() const { return m_active; }
    /// Typing in "SKey": upper-cased; false, the text unchanged, past nine characters.
    bool setKeyFilterText(std::string_view typed);
    /// Typing in "Desc": false, the text unchanged, past the description's width.
    bool setDescFilterText(std::string_view typed);
    /// Leaving "SKey": the list keeps the keys that begin with the trimmed text (every key
    /// when it is empty), matched literally, and the SKU panel is built again.
    void leaveKeyFilter();
    /// A click in "Desc": "Filtering... " while the list keeps the keys whose description,
    /// as stored, holds the trimmed text upper-cased (every key when it is empty), matched
    /// literally; the SKU panel is built again.
    void clickDescFilter();

    // --- the key list -----------------------------------------------------------------
    const std::vector<SourceKeyEntry>& lines() const { return m_lines; }
    /// The highlighted line (0-based); past the end when the list is empty.
    size_t selected() const { return m_selected; }
    /// Moves the highlight; the SKU panel is built again for the key highlighted.
    void select(size_t row);
    /// Choosing a line: `advae` "EDIT" on its key; afterwards the key filter is applied
    /// again.
    void edit(size_t row);
    /// "Add": `advae` "ADD"; afterwards the key filter is applied again (the description
    /// filter dropped) and a key added is highlighted.
    void add();
    /// "Delete": asks "Delete highlighted Source Key?"; on Yes the key's row is deleted
    /// unless a live order carries the key ("This source key is being used on an order.
    /// Unable to delete."). The order check and the delete are one serial write of
    /// `adverts` and `orders`, so no order can take the key in between. The list is read
    /// again.
    void remove();
    /// The close button and File > Exit.
    void exit() { close(); }
    /// A Help item of the menu bar: runs its module.
    void help(std::string_view module);

    // --- the SKU panel ----------------------------------------------------------------
    const std::vector<SkuPanelEntry>& skus() const { return m_skus; }
    size_t skuSelected() const { return m_skuSelected; }
    void selectSku(size_t row);
    /// Choosing a SKU line: `advertskuae` 'EDIT' on it; the panel is built again.
    void editSku(size_t row);
    /// SKU "Add": `advertskuae` 'ADD' for the highlighted key; the panel is built again.
    void addSku();
    /// SKU "Del": "No skus were found to delete." on an empty panel; otherwise asks and on
    /// Yes deletes the `advrtsku` row of the key and SKU (exact on both), or says it is not
    /// there; the panel is built again.
    void removeSku();

private:
    void reload();
    void rebuildSkus();
    const SourceKeyEntry* current() const;

    core::Session& m_session;
    std::string m_keyFilter;
    std::string m_descFilter;
    SourceKeyFilter m_active = SourceKeyFilter::Key;
    std::vector<SourceKeyEntry> m_lines;
    size_t m_selected = 0;
    std::vector<SkuPanelEntry> m_skus;
    size_t m_skuSelected = 0;
};

/// The launcher `adverts`: both filter texts empty, the maintenance screen shown modally;
/// `tmpadsku` is closed when it returns.
void adverts(core::Session& session);

/// Registers "adverts".
void registerSourceKeyListModules(core::Modules& modules);

}  // namespace quorvane::marketing
