#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the SKU lookups -----------------------------------------------------------
inline constexpr std::string_view kSkuLookupHeading = "ITEM/SKU Lookup";
inline constexpr std::string_view kSkuItemLookupTitle = "SKU Item Lookup";
inline constexpr std::string_view kSkuItemLookupHeading = "Item Lookup";
inline constexpr std::string_view kSkuLookup2Title = "SKU Lookup";
inline constexpr std::string_view kSkuLookup2Heading = " SKU Lookup";
inline constexpr std::string_view kItemLookupWaitText = "Creating table for Item Look Up...";
inline constexpr std::string_view kSkuLookupWaitText = "Creating table for SKU Look Up...";
inline constexpr std::string_view kNoLookupCursorText = "Could not create the lookup cursor.  ";
inline constexpr std::string_view kSelectItemFirstText = "You need to select an Item # first.";
inline constexpr std::string_view kDescriptionTip =
    "To look for items with either of the words (OR command), sperate the words with commas";
inline constexpr std::string_view kSelectStatusText = "Select current SKU.";
inline constexpr std::string_view kCancelStatusText = "Cancel lookup.";
/// The argument the F2 key opens `sku_lookup` with: its result is not taken.
inline constexpr std::string_view kNoSelectArgument = "~~NOSELECT~~";
/// What a kit's description starts with in the list of `sku_lookup`.
inline constexpr std::string_view kKitPrefix = "{KIT}";
/// What a kit's description starts with in `skulkup` and `skulkup2`.
inline constexpr std::string_view kListSetPrefix = "{Set} ";

/// `itemvalue` as text: empty while it holds anything else (it starts as a logical).
[[nodiscard]] std::string itemvalueText(const core::Session& session);
/// Runs a lookup module by name and gives the choice it left in `itemvalue`, trimmed (a
/// number as its digits); empty when the user chose nothing. `itemvalue` is emptied first.
[[nodiscard]] std::string lookupChoice(core::Session& session, std::string_view module,
                                       const std::vector<platform::Value>& arguments = {});

/// One row of the open SKU list (`SKUList`) as the lookups show it.
struct SkuListRow {
    std::string item;
    std::string desc;
    int64_t onhand = 0;
    int64_t reserved = 0;
    int64_t onorder = 0;
    platform::Decimal unlist;
    bool taxable = false;
    std::string dept;
    bool setsku = false;
    std::string sku;
};

/// The rows of the open `SKUList` that pass a filter, in the list's order (the tag it is
/// ordered by, as Sort_Grid_column names its tags), read a page at a time as they are asked
/// for, so a list of many thousand rows opens at the cost of its first page. Filter texts
/// travel as bound parameters: `%`, `_` and `\` match themselves.
class SkuListRows {
public:
    explicit SkuListRows(core::Session& session) : m_session(session) {}

    /// The conditions, all of which a row must meet: the item begins with `itemPrefix`,
    /// the description contains each of `descAll` and, when `descAny` is not empty, one of
    /// `descAny`, and `dept` equals `dept`; each text compared ignoring case, an empty one
    /// adds no condition.
    struct Filter {
        std::string itemPrefix;
        std::vector<std::string> descAll;
        std::vector<std::string> descAny;
        std::string dept;
    };
    /// Reads the list again with the filter: counts its rows and forgets the pages read.
    void apply(const Filter& filter);
    /// Reads the list again with the filter last applied.
    void reload() { apply(m_filter); }
    [[nodiscard]] int64_t count() const { return m_count; }
    /// Row `row` (0-based, below count()).
    [[nodiscard]] const SkuListRow& row(int64_t row);

private:
    /// The rows of the page that starts at row `first`.
    std::vector<SkuListRow> readPage(int64_t first);
    std::string whereClause(std::vector<platform::Value>& params) const;
    std::string orderClause() const;

    core::Session& m_session;
    Filter m_filter;
    int64_t m_count = 0;
    std::map<int64_t, std::vector<SkuListRow>> m_pages;
};

/// The department list as a lookup shows it: the row (0-based) of `ardepts` that the user's
/// `lastskudpt` names (0 or past the end: the first), and writing the position back.
[[nodiscard]] size_t rememberedDepartment(core::Session& session);
/// Writes `row` + 1 into `lastskudpt` of the user's `logins` row, that one field alone.
void rememberDepartment(core::Session& session, size_t row);

/// "ITEM/SKU Lookup" (`sku_lookup`) over the open `SKUList` as its launcher prepared it:
/// department, item and two description filters joined by AND, the OR/AND button, column
/// sorts, Select, exit, "SKU Notes" and the lookup menu.
class SkuLookup : public platform::ScreenModel {
public:
    explicit SkuLookup(core::Session& session);

    static constexpr std::string_view kFormName = "sku_lookup";
    std::string_view formName() const override { return kFormName; }

    /// Where the cursor goes after a command: nowhere new, the Item box, or the list.
    enum class Focus { Stay, Item, List };

    // --- filters --------------------------------------------------------------------
    [[nodiscard]] std::vector<std::string> departments() const;
    [[nodiscard]] size_t department() const { return m_department; }
    /// Choosing a department filters again.
    void chooseDepartment(size_t row);
    const std::string& itemText() const { return m_item; }
    const std::string& desc1() const { return m_desc1; }
    const std::string& desc2() const { return m_desc2; }
    void setItemText(std::string_view text) { m_item = std::string(text); }
    void setDesc1(std::string_view text) { m_desc1 = std::string(text); }
    void setDesc2(std::string_view text) { m_desc2 = std::string(text); }
    /// True in "OR" mode (the mode at opening).
    [[nodiscard]] bool orMode() const { return m_orMode; }
    /// "OR" or "AND".
    [[nodiscard]] std::string orAndCaption() const { return m_orMode ? "OR" : "AND"; }
    /// The OR/AND button: switches the mode, then filters.
    void toggleOrAnd();
    void leaveItem() { applyFilters(); }
    /// Leaving the second description box filters and puts the cursor in the list.
    void leaveDesc2();
    void clickDesc1() { applyFilters(); }
    void filter() { applyFilters(); }
    /// Empties the three boxes (department and mode kept), filters, cursor to Item.
    void clearFilters();
    /// A click on a column heading (a field of the list): Sort_Grid_column, then filter.
    void sortBy(std::string_view field);

    // --- the list -------------------------------------------------------------------
    /// A column of the list: its heading and the field it shows (and sorts by).
    struct Column {
        std::string_view caption;
        std::string_view field;
    };
    /// "Item", "Description", "Inventory", "Reserved", "Price", "Taxable?", "Dept", "Set?",
    /// "On Order".
    [[nodiscard]] static const std::vector<Column>& columns();
    /// The cells of a row as the columns show them (the price as "$$$,$$$.99").
    [[nodiscard]] std::vector<std::string> cells(int64_t row);
    [[nodiscard]] int64_t rowCount() const { return m_rows.count(); }
    [[nodiscard]] const SkuListRow& row(int64_t row) { return m_rows.row(row); }
    /// The highlighted row; -1 on an empty list.
    [[nodiscard]] int64_t current() const { return m_current; }
    void setCurrent(int64_t row);
    /// The field the list is ordered by and whether descending ("item", false at opening).
    [[nodiscard]] std::pair<std::string, bool> sortOrder() const;

    // --- commands -------------------------------------------------------------------
    /// Select (also F5, Enter in the list, a double-click): `itemvalue` the current item,
    /// the department remembered, closes with the item as stored (blank-padded to its width).
    void select();
    /// The exit button: `itemvalue` and the result empty, the department not remembered.
    void exit();
    /// File > Exit of the lookup menu: `itemvalue` emptied, ends the lookup.
    void fileExit();
    /// "SKU Notes": "You need to select an Item # first." on a blank item, otherwise the
    /// item information (`itemnote`) of the current item; the row is kept.
    void skuNotes();
    void showManual();
    void showAbout();
    /// F3: the cursor to the Item box.
    void focusItem() { m_focus = Focus::Item; }
    /// A key pressed in the form: runs its binding (F3, F5); true when one ran.
    bool pressKey(std::string_view key);

    /// Where the cursor goes now; asking clears it.
    Focus takeFocus() {
        const Focus f = m_focus;
        m_focus = Focus::Stay;
        return f;
    }
    /// The screen's result: the chosen item as stored, or empty.
    const std::string& result() const { return m_result; }

private:
    void applyFilters();
    std::string currentItem();

    core::Session& m_session;
    SkuListRows m_rows;
    size_t m_department = 0;
    std::string m_item;
    std::string m_desc1;
    std::string m_desc2;
    bool m_orMode = true;
    int64_t m_current = -1;
    Focus m_focus = Focus::Stay;
    std::string m_result;
};

/// "SKU Item Lookup" (`skulkup`, catalog items) and "SKU Lookup" (`skulkup2`, master SKUs)
/// over the open `SKUList`: a department filter or one description word, Select and cancel.
/// Both write the department position at every close.
class SkuListLookup : public platform::ScreenModel {
public:
    enum class Kind { Items, Skus };
    SkuListLookup(core::Session& session, Kind kind);

    static constexpr std::string_view kItemsForm = "skulkup";
    static constexpr std::string_view kSkusForm = "skulkup2";
    static constexpr std::string_view kFormNames[] = {kItemsForm, kSkusForm};
    std::string_view formName() const override {
        return m_kind == Kind::Items ? kItemsForm : kSkusForm;
    }
    Kind kind() const { return m_kind; }
    std::string_view title() const;
    std::string_view heading() const;
    /// The column heads: "ITEM" (`skulkup2`: "SKU"), "DESCRIPTION", "INVENTORY",
    /// "RESERVED", "LIST PRICE", "TAXABLE?".
    [[nodiscard]] std::vector<std::string> columns() const;
    /// The cells of a row as the columns show them.
    [[nodiscard]] std::vector<std::string> cells(int64_t row);

    [[nodiscard]] std::vector<std::string> departments() const;
    [[nodiscard]] size_t department() const { return m_department; }
    /// Filters by that department alone and shows the first row.
    void chooseDepartment(size_t row);
    const std::string& descText() const { return m_desc; }
    void setDescText(std::string_view text) { m_desc = std::string(text); }
    /// Leaving "Only show descriptions with:": with text, the descriptions that contain it
    /// in place of the department filter; empty, the filter in force stays.
    void leaveDesc();

    [[nodiscard]] int64_t rowCount() const { return m_rows.count(); }
    /// The highlighted row; -1 on an empty list.
    [[nodiscard]] int64_t current() const { return m_current; }
    /// The user moving the highlight: that row's value becomes the pending result.
    void moveTo(int64_t row);

    /// Select (Enter, a double-click): `itemvalue` the row's item (`skulkup2`: SKU), the
    /// result the same trimmed.
    void select();
    /// The cancel button: `itemvalue` and the result empty.
    void cancel();
    /// File > Exit: ends with the pending result; `skulkup` leaves `itemvalue` as it was,
    /// `skulkup2` empties it.
    void fileExit();
    const std::string& result() const { return m_result; }

private:
    void showFirst();
    std::string value(int64_t row);
    void finish();

    core::Session& m_session;
    Kind m_kind;
    SkuListRows m_rows;
    size_t m_department = 0;
    std::string m_desc;
    int64_t m_current = -1;
    std::string m_pending;
    std::string m_result;
};

/// Builds `SKUList` for `sku_lookup` (the list of CreateRemoteCursor("SKULIST") without the
/// rows not active, kKitPrefix in front of each kit's description within the column's
/// width) and orders it by item; false when it could not be built.
[[nodiscard]] bool CreateSkuLookupList(core::Session& session);

/// CreateSkuCursor: builds `SKUList` (closing an open one) with one row per master SKU that
/// has a catalog row: `item` and `sku` the SKU, the description and `sactive` of its alias
/// catalog row (else of its first), the master's figures; ordered by SKU. The same rows in
/// either storage (SQL mode reads the session's copies of the item tables).
void CreateSkuCursor(core::Session& session);

/// The lookup `sku_lookup` (argument: the item typed so far, unused; kNoSelectArgument for
/// F2): puts the caller's keys aside (the application keys again, F2 left unassigned, F3
/// and F5 the lookup's), builds and prepares the list, shows the screen, and restores the
/// keys (F3 unassigned). The chosen item as stored, or empty; `itemvalue` the same. When the
/// list cannot be built: kNoLookupCursorText with "SKU_LOOKUP", no screen, empty.
std::string sku_lookup(core::Session& session, const std::vector<platform::Value>& arguments);
/// The launcher `skulkup` (argument: a vendor number, unused): uses the open `SKUList` as it
/// is, or builds one; the chosen item trimmed, or empty.
std::string skulkup(core::Session& session, const std::vector<platform::Value>& arguments);
/// The launcher `skulkup2`: builds the SKU rows (CreateSkuCursor) and shows them; the chosen
/// SKU trimmed, or empty.
std::string skulkup2(core::Session& session);

/// Registers the modules "SKU_LOOKUP" (names are case-blind: also "sku_lookup"), "skulkup"
/// and "skulkup2".
void registerSkuLookupModules(core::Modules& modules);

}  // namespace quorvane::inventory
