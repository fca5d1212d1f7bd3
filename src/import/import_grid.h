#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_run.h"

#include "core/table_grid.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
class Table;
}  // namespace quorvane::platform

namespace quorvane::import {

inline constexpr std::string_view kPendingFilterQuestion =
    "There are orders in this import that have been marked as PENDING HOLD.\r\r"
    " Set filter to show pending orders only?";
inline constexpr std::string_view kZipcodeMissingText = "Zipcode missing.";
inline constexpr std::string_view kCityMissingText = "City missing.";
inline constexpr std::string_view kProspectReason = "Prospect";
inline constexpr std::string_view kItemTotalMismatchText =
    "Item total does not match order subtotal";
inline constexpr std::string_view kItemNotFoundText = "ITEM not found ITEMS (SKUs) table";
inline constexpr std::string_view kSkuNotFoundText = "SKU not found in master SKU table";
inline constexpr std::string_view kExactMatchText = " Exact match was found with customer number: ";
inline constexpr std::string_view kExactMatchTail = " Orders will be added that customer record ";
inline constexpr std::string_view kNotInDatabaseText =
    " This customer is not currently in the Dravik database. ";
inline constexpr std::string_view kLevelTooltip =
    "0 (default) = Medium,           1 = loose (will show most potential dups), 2 = medium, "
    "3 = strict";

/// The work table of candidate customers the duplicate check closes.
inline constexpr std::string_view kDupsTable = "tmpdups";

/// The background of a pending row of the order list, as red, green and blue.
inline constexpr int kPendingRowRed = 255;
inline constexpr int kPendingRowGreen = 100;
inline constexpr int kPendingRowBlue = 100;

/// `Import_Order_Evaluation` of one staged `import_orders` row, in this order: a reference
/// already stored as an order's `oth_odrnum` (in the form storedOtherOrderNumber gives)
/// refuses the row; missing names, ZIP code or city and an item total that differs from
/// subtotal + discount pend it with their message in front of the reason; a customer-only
/// call reason makes the reason "Prospect"; an item or SKU not found pends it with its
/// message as the reason. Each message is also added to `odrstatus`. Sets the record's
/// fields and, when the record was read from the open `import_orders` (recno not 0), writes
/// them into that row. The process row is the current row of `import_orders_programs`.
void Import_Order_Evaluation(core::Session& session, platform::Record& stagedRow);

/// The pending-reason dialog `import_orders_pending_reason` ("Pending Hold Reason", no close
/// box): the reason of one staged row, "Ok" closes it. The caller writes reason() back.
class ImportOrdersPendingReason : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "import_orders_pending_reason";
    static constexpr std::string_view kCaption = "Pending Hold Reason";
    std::string_view formName() const override { return kFormName; }

    /// Opens on `reason`; what is typed is cut to `width` characters (the field's width).
    ImportOrdersPendingReason(std::string reason, int width);

    const std::string& reason() const { return m_reason; }
    int width() const { return m_width; }
    void setReason(std::string_view text);
    /// "Ok".
    void ok() { close(); }

private:
    std::string m_reason;
    int m_width;
};

/// One line of the grid's order list: one staged order.
struct GridOrderLine {
    int64_t recno = 0;
    bool import = false;
    bool pending = false;  // drawn red
    std::string status;    // holdreason
    std::string refno;
    std::string date;  // MM/DD/YYYY
    std::string name;  // first name, a blank, last name
    std::string city;
    std::string state;
    std::string zipcode;
    std::string country;
    std::string shipping;  // shiptotal, taxtotal and total with two decimals
    std::string tax;
    std::string total;
};

/// One line of the "Items" list: a staged line of the current order.
struct GridItemLine {
    std::string item;  // sku
    std::string description;
    std::string qty;
    std::string extCost;
};

/// Which staged rows the order list shows.
enum class GridFilter {
    All,
    PendingOnly,
    PendingOrNotSelected,  // after the opening question was answered Yes
};

/// The calls of the grid into other screens: import_orders_grid passes the standard ones,
/// tests may pass their own.
struct ImportGridCalls {
    /// The staged-orders report dialog.
    std::function<void(core::Session&)> report;
    /// The exact rule of the duplicate check (last and first name, address and address 2 the
    /// same, ZIP codes the same on five characters, card digits agreeing) into `tmpdups`:
    /// the one customer found, nullopt for none or several.
    std::function<std::optional<int64_t>(core::Session&, const platform::Record&)> exactMatch;
    /// need_select_cust with an empty source code: builds `tmpdups` for the row; true when it
    /// holds a candidate.
    std::function<bool(core::Session&, const platform::Record&)> needSelectCust;
    /// custdups opened from the grid (view only) for the row, over `tmpdups`.
    std::function<void(core::Session&, const platform::Record&)> custdups;
};

/// The standard calls: import_orders_report, need_select_cust and custdups From_grid.
[[nodiscard]] ImportGridCalls standardImportGridCalls();

/// The support login's read-only views of the staged orders and lines; card numbers and
/// security codes masked, their safe forms left out.
class StagedRowsBrowse : public core::TableGrid {
public:
    static constexpr std::string_view kOrdersForm = "import_orders_browse";
    static constexpr std::string_view kItemsForm = "import_items_browse";
    static constexpr std::array<std::string_view, 2> kFormNames{kOrdersForm, kItemsForm};
    StagedRowsBrowse(core::Session& session, std::string_view formName, std::string alias);
};

/// The review grid `import_orders_grid` ("Import Orders") over the open staging tables and
/// the current process row of `import_orders_programs`. Opening it evaluates every staged
/// row in `ordernum` order and, when one is pending, asks whether to show the pending rows
/// only. Every change is written straight into the staging tables and the process row.
class ImportOrdersGrid : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "import_orders_grid";
    static constexpr std::string_view kCaption = "Import Orders";
    static constexpr std::string_view kAddressCases[3] = {"Upper Case", "Proper Case", "As Is"};
    static constexpr std::string_view kDedupChoices[2] = {"Yes", "No"};
    std::string_view formName() const override { return kFormName; }

    ImportOrdersGrid(core::Session& session, std::string sourceCode,
                     ImportGridCalls calls = standardImportGridCalls());

    /// The rows the filter lets through, in `ordernum` order.
    const std::vector<GridOrderLine>& lines() const { return m_lines; }
    /// The current line (-1 when the list is empty) and the lines of its order.
    int current() const { return m_current; }
    void setCurrent(int line);
    const std::vector<GridItemLine>& items() const { return m_items; }
    /// "Pended:" and "Orders:".
    int64_t pendedCount() const { return m_pended; }
    int64_t orderCount() const { return m_orders; }
    GridFilter filter() const { return m_filter; }
    /// The check box "View PENDING orders only?".
    bool pendingOnlyTicked() const { return m_filter != GridFilter::All; }
    /// "Browse Orders", "Browse Items" and "Dup Check": the support login in debug mode.
    bool supportButtonsVisible() const { return m_support; }

    /// The "Import" box of a line.
    void setImport(int line, bool on);
    /// The "Pending Hold" box of a line: ticked opens the reason dialog for it, cleared
    /// empties its reason.
    void setPending(int line, bool on);
    void importAll();
    void importNone();
    /// The reason dialog for the current row; a reason entered makes every row pending with
    /// it, an empty one changes nothing.
    void pendAll();
    void pendNone();
    void setPendingOnly(bool on);
    /// "Print Report": the report dialog over all rows, then the filter again.
    void printReport();
    /// "Import": all rows shown, importData() true, the grid closed.
    void importButton();
    /// "Cancel".
    void cancel() { close(); }
    /// True once "Import" was pressed (ll_importdata).
    bool importData() const { return m_importData; }

    /// "Address Format:" (one of kAddressCases), "Dedupe Customers:" (one of kDedupChoices)
    /// and "Level" (0 to 3) of the process row.
    std::string addressCase() const;
    void setAddressCase(std::string_view caption);
    std::string dedup() const;
    void setDedup(std::string_view choice);
    int level() const;
    void setLevel(int level);

    /// The support buttons: read-only views of the staged orders or lines, and the duplicate
    /// check of the current row.
    void browseOrders();
    void browseItems();
    void dupCheck();

private:
    void readLines();
    void readItems();
    void writeRow(int64_t recno, const std::function<void(platform::Table&)>& write);
    void toFirstRow();
    std::string processField(std::string_view name) const;
    void writeProcessField(std::string_view name, const platform::Value& value);

    core::Session& m_session;
    std::string m_sourceCode;
    ImportGridCalls m_calls;
    std::vector<GridOrderLine> m_lines;
    std::vector<GridItemLine> m_items;
    int m_current = -1;
    int64_t m_pended = 0;
    int64_t m_orders = 0;
    GridFilter m_filter = GridFilter::All;
    bool m_support = false;
    bool m_importData = false;
};

/// Shows the grid over the staged rows; true when the user pressed "Import" (ll_importdata),
/// false when the grid was cancelled or closed.
[[nodiscard]] bool import_orders_grid(core::Session& session, std::string_view sourceCode);

}  // namespace quorvane::import
