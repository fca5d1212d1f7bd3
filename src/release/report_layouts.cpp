// The printed layouts of the release jobs: the pending orders chosen for release.

#include "release/report_layouts.h"

#include <string>
#include <utility>

#include "platform/report/report_layout.h"
#include "release/release_pending_orders.h"

namespace quorvane::release {

namespace {

using platform::ReportColumn;

ReportColumn column(std::string caption, std::string field, double width) {
    ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

void addPendingOrders(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kReleasePendingOrdersLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Pending Orders Selected for Release",
                                       .alignment = platform::Alignment::Center}};
    ReportColumn total = column("Total", "odr_total", 64);
    total.format.decimals = 2;
    total.format.thousands = true;
    layout.columns = {
        column("Order #", "ordernum", 70), column("Cust#", "custnum", 60),
        column("Last", "lastname", 100),   column("First", "firstname", 80),
        column("Date", "odr_date", 62),    std::move(total),
        column("Phone", "phone", 90),      column("Hold Code", "holdcode", 66),
        column("MOP", "mop", 30),          column("2nd", "payothmop", 30),
    };
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

}  // namespace

void registerReleaseLayouts(platform::ReportCatalog& catalog) {
    addPendingOrders(catalog);
}

}  // namespace quorvane::release
