// The printed layouts of the refund reports: the refund orders by date, the orders of the
// payments due a refund with the total collected, and the refund reasons, summed by reason.

#include <string>
#include <utility>
#include <vector>

#include "inventory/report_layouts.h"
#include "platform/report/report_layout.h"
#include "receivables/refund_reports.h"

namespace quorvane::receivables {

namespace {

using inventory::reportColumn;

// Adds two decimals and thousands separators to a plain column, so 1234.5 is formatted as
// 1,234.50. Order numbers and counts use reportColumn directly, because this format would break
// them up.
platform::ReportColumn money(std::string caption, std::string field, double width) {
    platform::ReportColumn column = reportColumn(std::move(caption), std::move(field), width);
    column.format.decimals = 2;
    column.format.thousands = true;
    return column;
}

platform::TextLine centred(std::string text) {
    return platform::TextLine{.text = std::move(text), .alignment = platform::Alignment::Center};
}

void addRefundReport(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kRefundReportLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {centred(std::string(RefundReport::kCaption)),
                    centred("{begdate} to {enddate}")};
    // The second argument of a column names a field of the work table RefundReport::buildReport
    // fills. That table takes its fields from the orders table, so a name used here has to exist
    // there.
    layout.columns = {reportColumn("Order #", "ordernum", 70),
                      reportColumn("Date", "odr_date", 62),
                      reportColumn("Cust#", "custnum", 60),
                      reportColumn("Sales ID", "sales_id", 48),
                      reportColumn("Source Key", "advert", 70),
                      money("Subtotal", "subtotal", 70),
                      money("Tax", "tax", 60),
                      money("Shipping", "shipping", 60),
                      money("Total", "odr_total", 70)};
    // Counting ordernum gives the number of rows listed, while the four money columns are summed.
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"subtotal", platform::Aggregate::Sum},
                     {"tax", platform::Aggregate::Sum},
                     {"shipping", platform::Aggregate::Sum},
                     {"odr_total", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

void addOverPayments(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kOverPaymentsLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {centred(std::string(OverPaymentsReport::kCaption)),
                    centred("{begdate} to {enddate}")};
    layout.columns = {
        reportColumn("Payment #", "paynum", 66), reportColumn("Processed", "payprocdt", 62),
        reportColumn("MOP", "paymop", 30),       reportColumn("Order #", "ordernum", 66),
        reportColumn("Cust#", "custnum", 56),    reportColumn("Last", "lastname", 90),
        reportColumn("First", "firstname", 70),  reportColumn("Company", "company", 90),
        reportColumn("Phone", "phone", 80),      money("Order Total", "odr_total", 66),
        money("Collected", "collected", 66)};
    // Collected is left out of the column totals because a payment repeats on the row of each of
    // its orders. A payment of 80.00 covering two orders shows 80.00 twice, and a column sum would
    // give 160.00.
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum}};
    platform::TextLine collected;
    // Reads the total OverPaymentsReport::buildReport stores under "totalcol", so the two names
    // must stay equal. With no such value the line falls back to a default Decimal. The lambda
    // captures nothing, which lets it outlive this function inside the catalog.
    collected.compute = [](const platform::ReportValues& values) {
        const auto found = values.find("totalcol");
        const platform::Decimal total =
            found == values.end() ? platform::Decimal() : platform::decimalOf(found->second);
        return "Total collected on the payments listed: " + total.toString(2);
    };
    layout.summary = {collected};
    catalog.add(std::move(layout));
}

void addRefundReasons(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kRefundReasonsLayout);
    // {vc_refund_type} is filled from the run value of that name, which tells whether reasons came
    // from orders or from order lines.
    layout.title = {centred(std::string(RefundReasonsReport::kTitle)),
                    centred(std::string(RefundReasonsReport::kSubtitle)),
                    centred("{vc_refund_type}"), centred("{begdate} to {enddate}")};
    layout.columns = {
        reportColumn("Order #", "ordernum", 66),   reportColumn("Date", "odr_date", 62),
        reportColumn("Cust#", "custnum", 56),      reportColumn("Sales ID", "sales_id", 48),
        reportColumn("Comments", "comments", 250), reportColumn("Count", "count", 40)};
    // Grouping relies on the rows arriving in reason order, which RefundReasonsReport::buildReport
    // sets before it returns.
    platform::GroupLevel reason;
    reason.field = "reason";
    reason.caption = "Reason:";
    reason.footer = [](const platform::Record& row, const platform::ReportValues&) {
        return platform::rtrim(platform::textOf(row.get("reason")));
    };
    // A row is inserted with a count of 1, so the sum is the number of rows under the reason. An
    // order split into three line reasons therefore adds 3.
    reason.totals = {{"count", platform::Aggregate::Sum}};
    layout.groups = {reason};
    layout.totals = {{"count", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

}  // namespace

// The names added here must match the layout names the buildReport methods put in their runs.
void registerRefundReportLayouts(platform::ReportCatalog& catalog) {
    addRefundReport(catalog);
    addOverPayments(catalog);
    addRefundReasons(catalog);
}

}  // namespace quorvane::receivables
