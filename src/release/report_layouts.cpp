// The printed layouts of the release jobs: the pending orders chosen for release, the
// back-order release list, the back-order release log, and the chosen order lines of an
// out-of-stock or NLA batch.

#include "release/report_layouts.h"

#include <string>
#include <utility>
#include <vector>

#include "inventory/report_layouts.h"
#include "platform/report/report_layout.h"
#include "release/bo_release.h"
#include "release/bo_release_screens.h"
#include "release/misc_batches.h"
#include "release/release_pending_orders.h"

namespace quorvane::release {

namespace {

using inventory::reportColumn;

/// The columns an order pick list prints of its rows, as it shows them.
std::vector<platform::ReportColumn> orderListColumns() {
    // Built apart from the list below because its number format must be set first: 1234.5 prints
    // with two decimals and a thousands separator.
    platform::ReportColumn total = reportColumn("Total", "odr_total", 64);
    total.format.decimals = 2;
    total.format.thousands = true;
    std::vector<platform::ReportColumn> columns = {
        reportColumn("Order #", "ordernum", 70), reportColumn("Cust#", "custnum", 60),
        reportColumn("Last", "lastname", 100),   reportColumn("First", "firstname", 80),
        reportColumn("Date", "odr_date", 62),
    };
    // Added here to stand between Date and Phone, since columns print in the order they are added.
    // `total` is moved from and must not be used afterwards.
    columns.push_back(std::move(total));
    columns.push_back(reportColumn("Phone", "phone", 90));
    // The widths add up to 526, which both layouts that start from these columns have to count in
    // when they add their own.
    return columns;
}

void addPendingOrders(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    // printReport asks for the layout by this same constant, so the name is shared, not typed
    // twice.
    layout.name = std::string(kReleasePendingOrdersLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Pending Orders Selected for Release",
                                       .alignment = platform::Alignment::Center}};
    layout.columns = orderListColumns();
    // These three bring the width to 652. They come from fields that the pending list has beyond
    // the common order columns.
    layout.columns.push_back(reportColumn("Hold Code", "holdcode", 66));
    layout.columns.push_back(reportColumn("MOP", "mop", 30));
    layout.columns.push_back(reportColumn("2nd", "payothmop", 30));
    // Totals go by field name, not by heading: the number of orders and the sum of their amounts.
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
    // The flags `released` and `split` are given words for both states, so a false one prints as
    // "No".
    platform::ReportColumn released = reportColumn("Released", "released", 56);
    released.format.trueText = "Yes";
    released.format.falseText = "No";
    platform::ReportColumn split = reportColumn("Split", "split", 40);
    split.format.trueText = "Yes";
    split.format.falseText = "No";
    platform::ReportColumn newOrder = reportColumn("New B/O #", "splitbo_no", 76);
    // An order without a new back order has 0 here, which prints as an empty cell.
    newOrder.format.blankWhenZero = true;
    // The field name is empty because the value is computed by the expression below; the column
    // gets its own name instead.
    platform::ReportColumn outcome = reportColumn("Outcome", "", 380);
    outcome.name = "outcome";
    outcome.expression = [](const platform::Record& row, const platform::ReportValues&) {
        const std::string notes = platform::textOf(row.get("rels_notes"));
        // Only the text after the last carriage return is printed, as `rels_notes` can hold
        // several entries. Notes of "A\rB" give "B", notes without a carriage return print whole,
        // and notes that end in one give an empty cell.
        const size_t last = notes.find_last_of('\r');
        return platform::Value(last == std::string::npos ? notes : notes.substr(last + 1));
    };
    // The outcome takes 380 of the 690 total width, as it is the one column of free text.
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
    // A new group, with its own header and subtotal, belongs to each `item` value. The layout sets
    // no sort order of its own.
    item.field = "item";
    // The item's figures are read from the row handed to the header, so they print once per group
    // and not on every line.
    item.header = [](const platform::Record& row, const platform::ReportValues&) {
        // Captures the row by reference, which is fine as it is used only within this call. The
        // header itself captures nothing and so can outlive this function inside the catalog.
        const auto number = [&row](const char* field) {
            return std::to_string(platform::integerOf(row.get(field)));
        };
        // Trailing blanks are cut from the item and its description so that padded fields leave no
        // gaps in the line.
        return "Item " + platform::rtrim(platform::textOf(row.get("item"))) + "  " +
               platform::rtrim(platform::textOf(row.get("descrip"))) + "    On hand " +
               number("onhand") + "   Reserved " + number("reserved") +
               "   Released, not shipped " + number("rel_notshp");
    };
    // Summed per item here and once more for the whole report in `layout.totals`: items with 3 and
    // 4 units show 3 and 4, then 7 at the end.
    item.totals = {{"quanto", platform::Aggregate::Sum}};
    layout.groups = {std::move(item)};
    layout.totals = {{"dispodrnum", platform::Aggregate::Count},
                     {"quanto", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

void addMiscPick(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kMiscPickLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Out of Stock & NLA Items - Selected Orders",
                                       .alignment = platform::Alignment::Center}};
    // Starts from the same columns as the pending orders layout, so a change to orderListColumns
    // alters both reports.
    layout.columns = orderListColumns();
    layout.columns.push_back(reportColumn("Item", "item", 90));
    layout.columns.push_back(reportColumn("Qty", "quanto", 40));
    layout.columns.push_back(reportColumn("Printed", "psprinted", 44));
    // Unlike the pending orders layout this one has no sum of `odr_total`. Its rows are order
    // lines, so an order of 50.00 with two lines chosen would add 100.00.
    layout.totals = {{"ordernum", platform::Aggregate::Count}};
    catalog.add(std::move(layout));
}

}  // namespace

// Each helper adds one layout under its own name constant; a new release report needs its helper
// called here to be in the catalog.
void registerReleaseLayouts(platform::ReportCatalog& catalog) {
    addPendingOrders(catalog);
    addReleaseLog(catalog);
    addBoReleaseReport(catalog);
    addMiscPick(catalog);
}

}  // namespace quorvane::release
