/*
 * Copies the orders of the selected table, joined to their customers' names, into the work table
 * `Report_table` and shows them in a grid that can be previewed as a report. The constructor
 * builds the copy, the grid and print() find it by its alias, and the destructor closes it, so the
 * copy lives as long as the screen. The report layout comes from a function of its own and is tied
 * to print() by the name `kDashboardOrderReport`.
 */
#include "reports/operations/dashboard_orders_details.h"

#include <string>
#include <utility>

#include "core/report_services.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/operations/dashboard.h"

namespace quorvane::reports::operations {

using platform::Table;
using platform::Value;

namespace {

// Serves as the registry key of the layout, the alias of the work area and the table name handed
// to the grid, so the three uses must stay equal.
constexpr std::string_view kReportTable = "Report_table";

}  // namespace

const std::vector<core::TableGridColumn>& dashboardOrderColumns() {
    static const std::vector<core::TableGridColumn> kColumns{
        {"custnum", "Customer Number"}, {"firstname", "First Name"},
        {"lastname", "Last Name"},      {"ordernum", "Order Number"},
        {"odr_date", "Order Date"},     {"odr_total", "Total"},
        {"fxshipdate", "Ship Date"},    {"holduntil", "Hold Until"},
        {"holdcode", "Hold Code"},      {"odr_type", "Type"},
        {"odr_status", "Status"},       {"pending", "Pending"},
        {"holdreason", "Holdreason"},   {"processed", "Processed"},
        {"settled", "Settled"},         {"shipvia", "Ship Carrier"},
        {"psprtdate", "Print Date"},    {"odrstatus", "Order Notes"},
        {"released", "B/O Released?"},
    };
    return kColumns;
}

Table& buildReportTable(core::Session& session, const Table& input) {
    (void)session.closeArea(kReportTable);
    platform::Store& store = session.store();
    platform::Database& work = store.work();
    Table& out = session.addArea(platform::WorkTable::create(
        work, store.registry().layout(kReportTable), std::string(kReportTable)));
    std::string columns;
    std::string selected;
    std::vector<Value> params;
    // Both lists grow in the same pass, which keeps the nth target column opposite the nth
    // selected expression. The two name fields are skipped here because the statement adds them at
    // the end from `cust`; without the skip they would be listed twice. For an input with
    // `ordernum` but no `pending`, the lists read `ordernum, pending` and `p.ordernum, <blank>`.
    for (const platform::FieldDef& field : out.schema().fields()) {
        if (field.name == "firstname" || field.name == "lastname") {
            continue;
        }
        columns += (columns.empty() ? "" : ", ") + field.column();
        // A field the input lacks stays blank.
        selected += (selected.empty() ? "" : ", ") +
                    (input.schema().field(field.name) != nullptr
                         ? "p." + field.column()
                         : core::blankColumnSql(field, params));
    }
    // The inner join is what drops an order without a customer. It also means that two `cust`
    // records with the same `custnum` would give the order two rows.
    auto st = work.connection().prepare(
        "INSERT INTO " + core::sqlSource(out) + " (" + columns + ", firstname, lastname) SELECT " +
        selected + ", c.firstname, c.lastname FROM " + core::sqlSource(input) + " p JOIN " +
        core::sqlSource(core::storedTable(session, "cust")) +
        " c ON c.custnum = p.custnum ORDER BY p.ordernum");
    st->bindAll(params);
    st->step();
    (void)out.setOrder("ordernum");
    // Leaves the new area on its first row in `ordernum` order, as the insert has not positioned
    // it.
    out.goTop();
    return out;
}

DashboardOrdersDetails::DashboardOrdersDetails(core::Session& session)
    : TableGrid(session, std::string(kFormName), std::string(kReportTable)), m_session(session) {
    {
        // The enclosing block ends the notice's life as soon as the rows are ready, before the
        // grid rules are set.
        platform::WaitNotice wait(session.ui(), std::string(kRecalculatingTotals));
        const Table* input = session.selectedTable();
        // `Report_table` cannot be its own source: buildReportTable closes that area before it
        // reads `input`, so the reference would point at a closed table.
        if (input != nullptr && input->alias() != kReportTable) {
            (void)buildReportTable(session, *input);
        } else {
            (void)session.closeArea(kReportTable);
        }
    }
    core::TableGridRules rules;
    rules.columns = dashboardOrderColumns();
    setRules(std::move(rules));
}

DashboardOrdersDetails::~DashboardOrdersDetails() {
    (void)m_session.closeArea(kReportTable);
}

void DashboardOrdersDetails::print() {
    // There is no area when the constructor found no usable selection; print() then does nothing.
    Table* rows = m_session.area(kReportTable);
    if (rows == nullptr) {
        return;
    }
    platform::ReportRequest request;
    request.layout = std::string(kDashboardOrderReport);
    request.output = platform::ReportRequest::Output::Preview;
    (void)core::reportOverRows(m_session, std::move(request), *rows, {}, "ordernum");
}

void Dashboard_Orders_details(core::Session& session) {
    // The screen is a local, so its destructor closes `Report_table` once show() returns.
    DashboardOrdersDetails screen(session);
    session.screens().show(screen);
}

platform::ReportLayout dashboardOrderReportLayout() {
    platform::ReportLayout layout;
    layout.name = std::string(kDashboardOrderReport);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = std::string(DashboardOrdersDetails::kHeading)}};
    // Built ahead of the list because its format needs setting: thousands separators and a dollar
    // sign, which the other columns do without.
    platform::ReportColumn total = platform::fieldColumn("Total", "odr_total", 64);
    total.format.thousands = true;
    total.format.prefix = "$";
    layout.columns = {
        platform::fieldColumn("Order Number", "ordernum", 72),
        platform::fieldColumn("Customer Number", "custnum", 72),
        platform::fieldColumn("First Name", "firstname", 80),
        platform::fieldColumn("Last Name", "lastname", 90),
        platform::fieldColumn("Order Date", "odr_date", 60),
        std::move(total),
        platform::fieldColumn("Type", "odr_type", 30),
        platform::fieldColumn("Status", "odr_status", 36),
        platform::fieldColumn("Hold Until", "holduntil", 60),
        platform::fieldColumn("Hold Code", "holdcode", 50),
        platform::fieldColumn("Holdreason", "holdreason", 120),
    };
    layout.totals = {{"ordernum", platform::Aggregate::Count}};
    layout.totalsLabel = "Orders";
    return layout;
}

}  // namespace quorvane::reports::operations
