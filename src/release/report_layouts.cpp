// The printed layouts of the release jobs: the pending orders chosen for release and the
// back-order release list.

#include "release/report_layouts.h"

#include <string>
#include <utility>

#include "inventory/report_layouts.h"
#include "platform/report/report_layout.h"
#include "release/bo_release_screens.h"
#include "release/release_pending_orders.h"

namespace quorvane::release {

namespace {

using inventory::reportColumn;

void addPendingOrders(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kReleasePendingOrdersLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Pending Orders Selected for Release",
                                       .alignment = platform::Alignment::Center}};
    platform::ReportColumn total = reportColumn("Total", "odr_total", 64);
    total.format.decimals = 2;
    total.format.thousands = true;
    layout.columns = {
        reportColumn("Order #", "ordernum", 70), reportColumn("Cust#", "custnum", 60),
        reportColumn("Last", "lastname", 100),   reportColumn("First", "firstname", 80),
        reportColumn("Date", "odr_date", 62),    std::move(total),
        reportColumn("Phone", "phone", 90),      reportColumn("Hold Code", "holdcode", 66),
        reportColumn("MOP", "mop", 30),          reportColumn("2nd", "payothmop", 30),
    };
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

/// The release list by item: each item's lines under a header with its stock figures, the
/// units it has on orders released but not shipped, and its units to release.
void addBoReleaseReport(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kBoReleaseReportLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {
        platform::TextLine{.text = "B/O Release Report", .alignment = platform::Alignment::Center}};
    layout.columns = {
        reportColumn("Order #", "dispodrnum", 70), reportColumn("Date", "odr_date", 62),
        reportColumn("Cust #", "custnum", 60),     reportColumn("Last", "lastname", 100),
        reportColumn("First", "firstname", 80),    reportColumn("Company", "company", 120),
        reportColumn("Qty", "quanto", 44),         reportColumn("Available", "avail", 54),
        reportColumn("Release?", "selrls", 50),
    };
    platform::GroupLevel item;
    item.field = "item";
    item.header = [](const platform::Record& row, const platform::ReportValues&) {
        const auto number = [&row](const char* field) {
            return std::to_string(platform::integerOf(row.get(field)));
        };
        return "Item " + platform::rtrim(platform::textOf(row.get("item"))) + "  " +
               platform::rtrim(platform::textOf(row.get("descrip"))) + "    On hand " +
               number("onhand") + "   Reserved " + number("reserved") +
               "   Released, not shipped " + number("rel_notshp");
    };
    item.totals = {{"quanto", platform::Aggregate::Sum}};
    layout.groups = {std::move(item)};
    layout.totals = {{"dispodrnum", platform::Aggregate::Count},
                     {"quanto", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

}  // namespace

void registerReleaseLayouts(platform::ReportCatalog& catalog) {
    addPendingOrders(catalog);
    addBoReleaseReport(catalog);
}

}  // namespace quorvane::release
