#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "printing/group_selection.h"

namespace quorvane::printing {

inline constexpr const char* kDeliveryDateCaption = "Filter by Delivery Date:";
inline constexpr const char* kDeliveryRangeListCaption = "Set Date Range";
inline constexpr const char* kUseDateFiltersCaption = "Use Date Filters";
inline constexpr const char* kWarehouseCaption = "Warehouse:";
inline constexpr const char* kSingleSkuCaption = "Create a Single SKU batch?";
inline constexpr const char* kTomorrowRange = "Tomorrow";
inline constexpr const char* kNoWarehouse = "None";
inline constexpr const char* kAllWarehouses = "All";
/// The client's own warehouse, where the warehouse list starts when the data set has it.
inline constexpr const char* kClientWarehouse = "SOLTERRA";

/// The delivery-date choice a new batch of client 85 shares with its group selection
/// (`usedatefilters`, `begdate`, `enddate`, `daterange`).
struct DeliveryDateChoice {
    bool usedatefilters = false;
    platform::Date begdate;
    platform::Date enddate;
    std::string daterange;
};

/// The same choice held in the fields of whoever owns it (the new batch's choices and the
/// screen's range name), which the screen's part edits in place.
struct DeliveryDateFields {
    bool& usedatefilters;
    platform::Date& begdate;
    platform::Date& enddate;
    std::string& daterange;
    [[nodiscard]] DeliveryDateChoice values() const {
        return {usedatefilters, begdate, enddate, daterange};
    }
};

/// The sixteen delivery ranges, "Tomorrow" after "All".
[[nodiscard]] const std::vector<std::string>& deliveryRangeNames();

/// One row of the single-SKU list.
struct SingleSkuRow {
    std::string item;
    std::string desc;
    int64_t numofodrs = 0;
};

/// Builds `single_sku_list` (`create_single_sku_table`): the items of the open orders of
/// one line of one unit, with their number of orders, for the warehouse row chosen in
/// `wareh_temp` ("All" keeps every order; a ship method not in `shipmeth` keeps its order)
/// and, when the delivery-date filter is on, the delivery range. Leaves the list open in its
/// work area, on its `item` tag.
void create_single_sku_table(core::Session& session, const DeliveryDateChoice& dates,
                             const platform::Record& warehouse);

/// The orders and lines behind one item of the single-SKU list, read-only; F10 closes it.
class SingleSkuOrdersBrowse : public core::TableGrid {
public:
    explicit SingleSkuOrdersBrowse(core::Session& session);
    static constexpr std::string_view kFormName = "single_sku_orders";
};

/// Shows the orders the single-SKU list counts for `item` (one row per order: its line's
/// item, description, quantity, the order's number, ship method and delivery date) in
/// SingleSkuOrdersBrowse over the work table `single_sku_orders`, dropped afterwards.
void single_sku_orders(core::Session& session, const DeliveryDateChoice& dates,
                       const platform::Record& warehouse, std::string_view item);

/// What the client group selection adds to the standard one: the delivery-date filter, the
/// warehouse choice and the single-SKU list. The standard controls belong to the screen that
/// holds this part; while "Create a Single SKU batch?" is ticked it disables the six include
/// boxes and "Include Drop Shipments" (includeBoxesLocked()).
class GroupSelectionSzPart {
public:
    /// Builds `wareh_temp` and an empty `single_sku_list`, and sets the opening state
    /// ("Tomorrow", both dates tomorrow, the filter off; the list on "SOLTERRA" when the data
    /// set has it). `dates` is the new batch's delivery-date choice; `ok` is the screen's
    /// OK, which a double-click on a listed item runs.
    GroupSelectionSzPart(core::Session& session, DeliveryDateFields dates,
                         std::function<void()> ok);
    GroupSelectionSzPart(core::Session& session, DeliveryDateChoice& dates,
                         std::function<void()> ok);

    // The delivery-date group.
    bool useDateFilters() const { return m_dates.usedatefilters; }
    void setUseDateFilters(bool on);
    /// The date boxes, "Start Date", "End Date" and the range list.
    bool dateControlsEnabled() const { return m_dates.usedatefilters; }
    platform::Date begdate() const { return m_dates.begdate; }
    platform::Date enddate() const { return m_dates.enddate; }
    const std::string& dateRange() const { return m_dates.daterange; }
    /// A range of the list; "Custom" keeps both dates; an unknown name changes nothing.
    void chooseRange(std::string_view name);
    /// A date box left with this date: the range becomes "Custom".
    void setBegdate(platform::Date date);
    void setEnddate(platform::Date date);
    /// Text typed in a box (MM/DD/YYYY); false, and nothing changed, when it is no date.
    [[nodiscard]] bool typeBegdate(std::string_view text);
    [[nodiscard]] bool typeEnddate(std::string_view text);
    /// "Start Date" and "End Date": the date picker on the box's date.
    void startDate();
    void endDate();

    // The warehouse list.
    const std::vector<std::string>& warehouseNames() const { return m_warehouseNames; }
    int warehouse() const { return m_warehouse; }
    void setWarehouse(int index);

    // The single-SKU list.
    bool singleSkuBatch() const { return m_singleSku; }
    void setSingleSkuBatch(bool on);
    bool includeBoxesLocked() const { return m_singleSku; }
    bool listEnabled() const { return m_singleSku; }
    std::vector<SingleSkuRow> listRows() const;
    /// A right-click on a listed item: its orders, read-only (single_sku_orders).
    void rightClick(int row);
    /// A double-click on a listed item: the row stays current in `single_sku_list`, then OK.
    void doubleClick(int row);

private:
    void rebuild();
    void fillWarehouses();

    core::Session& m_session;
    DeliveryDateFields m_dates;
    std::function<void()> m_ok;
    std::vector<std::string> m_warehouseNames;
    int m_warehouse = -1;
    bool m_singleSku = false;
};

/// The client group selection `batch_print_group_selection_sz` (client 85): the standard
/// group selection with the delivery dates, the warehouse and the single-SKU list, whose
/// double-click acts as OK.
class BatchPrintGroupSelectionSz : public BatchPrintGroupSelection {
public:
    static constexpr std::string_view kFormName = "batch_print_group_selection_sz";
    explicit BatchPrintGroupSelectionSz(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    GroupSelectionSzPart& part() { return m_part; }
    const GroupSelectionSzPart& part() const { return m_part; }
    /// The six include boxes and "Include Drop Shipments": as on the standard screen, and
    /// disabled (their values kept) while "Create a Single SKU batch?" is ticked.
    bool includeBoxesEnabled() const { return includesEnabled() && !m_part.includeBoxesLocked(); }
    bool dropShipmentsBoxEnabled() const {
        return dropShipmentsEnabled() && !m_part.includeBoxesLocked();
    }
    /// Runs an edit of the client controls as a command of the screen.
    void command(const std::function<void()>& edit) { guarded(edit); }

private:
    std::string m_daterange;
    GroupSelectionSzPart m_part;
};

/// The launcher of the client group selection: shows it until it closes.
void batch_print_group_selection_sz(core::Session& session);

/// Hands the new batch the screens of this area: the filters (over the new batch's store
/// choice), the settings and, for client 85, the client group selection.
void usePrintFilterSteps(core::Session& session);

}  // namespace quorvane::printing
