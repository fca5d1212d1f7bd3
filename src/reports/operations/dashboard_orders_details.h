#pragma once

#include <string_view>
#include <vector>

#include "core/table_grid.h"
#include "platform/report/report_layout.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

/// The report layout the order details print.
inline constexpr std::string_view kDashboardOrderReport = "Dashboard_order_report";

/// The grid's 19 columns: caption and field of `Report_table`, in order.
[[nodiscard]] const std::vector<core::TableGridColumn>& dashboardOrderColumns();

/// Builds `Report_table` anew (an open one closed first) from the rows of `input`: every
/// field of `Report_table` that `input` holds (the others blank), with `firstname` and
/// `lastname` of the customer from `cust` by `custnum`; an order whose customer is missing is
/// left out. Rows stand in ascending order of `ordernum`. Returns the table, open as a work
/// area.
platform::Table& buildReportTable(core::Session& session, const platform::Table& input);

/// "Dashboard Order Details" (`Dashboard_Orders_details`): the orders of the table current at
/// opening with their customers' names, in a grid over the work table `Report_table`, so
/// nothing typed into it reaches `orders`.
class DashboardOrdersDetails : public core::TableGrid {
public:
    static constexpr std::string_view kFormName = "dashboard_orders_details";
    static constexpr std::string_view kHeading = "Dashboard Order Details";

    /// Builds `Report_table` from the selected work area (no rows when none is selected).
    explicit DashboardOrdersDetails(core::Session& session);
    /// Closes `Report_table`.
    ~DashboardOrdersDetails() override;

    /// Previews `Dashboard_order_report` over `Report_table` in `ordernum` order; the preview
    /// can print it.
    void print();

private:
    core::Session& m_session;
};

/// Runs the order details over the selected work area and returns when they are closed.
void Dashboard_Orders_details(core::Session& session);

/// The layout `Dashboard_order_report`: one line per order of `Report_table`.
[[nodiscard]] platform::ReportLayout dashboardOrderReportLayout();

}  // namespace quorvane::reports::operations
