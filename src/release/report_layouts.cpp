// The printed layouts of the release jobs: the pending orders chosen for release.

#include "release/report_layouts.h"

#include <string>
#include <utility>

#include "inventory/report_layouts.h"
#include "platform/report/report_layout.h"
#include "release/bo_release.h"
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

/// The back-order release log of one batch: one line per order handled, with the note that
/// tells how its release ended.
void addReleaseLog(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kBkorelsLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Back Order Release Processing Log",
                                       .alignment = platform::Alignment::Center},
                    platform::TextLine{.text = "Release Batch No.:  {relsbtch}",
                                       .alignment = platform::Alignment::Center}};
    platform::ReportColumn released = reportColumn("Released", "released", 56);
    released.format.trueText = "Yes";
    released.format.falseText = "No";
    platform::ReportColumn split = reportColumn("Split", "split", 40);
    split.format.trueText = "Yes";
    split.format.falseText = "No";
    platform::ReportColumn newOrder = reportColumn("New B/O #", "splitbo_no", 76);
    newOrder.format.blankWhenZero = true;
    platform::ReportColumn outcome = reportColumn("Outcome", "", 380);
    outcome.name = "outcome";
    outcome.expression = [](const platform::Record& row, const platform::ReportValues&) {
        const std::string notes = platform::textOf(row.get("rels_notes"));
        const size_t last = notes.find_last_of('\r');
        return platform::Value(last == std::string::npos ? notes : notes.substr(last + 1));
    };
    layout.columns = {
        reportColumn("Order #", "ordernum", 76),
        reportColumn("Date", "relsdate", 62),
        std::move(released),
        std::move(split),
        std::move(newOrder),
        std::move(outcome),
    };
    layout.totals = {{"ordernum", platform::Aggregate::Count}};
    catalog.add(std::move(layout));
}

}  // namespace

void registerReleaseLayouts(platform::ReportCatalog& catalog) {
    addPendingOrders(catalog);
    addReleaseLog(catalog);
}

}  // namespace quorvane::release
