// The printed layouts of card batches: the batch report in its standard and extended forms,
// the failed and lost rows of a batch, and the chosen orders of a selection.

#include <string>
#include <utility>
#include <vector>

#include "card_batches/batch_reports.h"
#include "platform/report/report_layout.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::card_batches {

namespace {

using platform::ReportColumn;
using platform::TextLine;

// Base of the column builders: money(), flag() and name() start from it, so a format not set there
// keeps the ReportColumn default.
ReportColumn column(std::string caption, std::string field, double width) {
    ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

// Prints with two decimals and grouped thousands, so 1234.5 comes out as 1,234.50. The name tells
// of money, but no currency sign is set.
ReportColumn money(std::string caption, std::string field, double width) {
    ReportColumn made = column(std::move(caption), std::move(field), width);
    made.format.decimals = 2;
    made.format.thousands = true;
    return made;
}

// A false value prints as nothing, so a cell shows either Y or a blank.
ReportColumn flag(std::string caption, std::string field, double width) {
    ReportColumn made = column(std::move(caption), std::move(field), width);
    made.format.trueText = "Y";
    made.format.falseText = "";
    return made;
}

/// "Last, First" of the row.
ReportColumn name(double width) {
    // The field is left empty because the text comes from the expression, which needs lastname and
    // firstname in the row, whatever table the row is from.
    ReportColumn made = column("Name", "", width);
    made.name = "name";
    made.expression = [](const platform::Record& row, const platform::ReportValues&) {
        // Trailing blanks are cut first; otherwise the padding of a last name would stand between
        // it and the comma.
        const std::string last = platform::rtrim(platform::textOf(row.get("lastname")));
        const std::string first = platform::rtrim(platform::textOf(row.get("firstname")));
        // "Smith" and "Ann" give "Smith, Ann"; with an empty first name the result is "Smith",
        // without a dangling comma.
        return platform::Value(first.empty() ? last : last + ", " + first);
    };
    return made;
}

// Fills in a fixed text and leaves compute unset; addSelectedOrders() fills in compute instead
// because its title depends on the request.
TextLine line(std::string text, platform::Alignment alignment = platform::Alignment::Left) {
    return TextLine{.text = std::move(text), .alignment = alignment};
}

// Letter paper unless the caller passes another size, as the extended report does with Legal.
platform::PageSetup landscape(platform::PaperSize paper = platform::PaperSize::Letter) {
    platform::PageSetup page;
    page.paper = paper;
    page.orientation = platform::Orientation::Landscape;
    return page;
}

// The ten column widths add up to 720. Widening a column or adding one changes that sum, so weigh
// it against the landscape Letter page.
void addBatchReport(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kBatchReportLayout);
    layout.page = landscape();
    // The layout is built without a batch at hand, so the second line carries the placeholder
    // {batchno} rather than a number.
    layout.title = {line(std::string(kBatchReportTitle)), line("Batch # {batchno}")};
    layout.columns = {
        column("Order #", "ordernum", 56), name(112),
        column("Address", "addr", 120),    column("Zip", "zipcode", 54),
        column("Phone", "cphone", 74),     column("Type", "ttype", 70),
        column("CC", "cardtype", 20),      column("Card #", "cardnum", 92),
        money("Amount", "odr_total", 60),  column("Approval", "approval", 62),
    };
    // Totals refer to columns by field, not by caption, so renaming a field above means renaming
    // it here as well.
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

// Same title and totals as addBatchReport(), with the payment number, code, state flags and
// failure columns added. The seventeen widths come to 936 against 720 there, which is why this one
// takes Legal paper and smaller type.
void addExtendedBatchReport(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kBatchReportExtendedLayout);
    layout.page = landscape(platform::PaperSize::Legal);
    // Detail and column headers are set to the same size so that captions stay in step with the
    // narrow columns; the other fonts keep their defaults.
    layout.fonts.detail.pointSize = 8.0;
    layout.fonts.columnHeader.pointSize = 8.0;
    layout.title = {line(std::string(kBatchReportTitle)), line("Batch # {batchno}")};
    layout.columns = {
        column("Order #", "ordernum", 54),
        column("Pay #", "paynum", 50),
        name(104),
        column("Address", "addr", 112),
        column("Zip", "zipcode", 50),
        column("Phone", "cphone", 66),
        column("Type", "ttype", 64),
        column("Code", "firstfield", 28),
        column("CC", "cardtype", 18),
        column("Card #", "cardnum", 84),
        money("Amount", "odr_total", 56),
        column("Approval", "approval", 56),
        flag("Sent", "senttoicv", 24),
        flag("Proc", "processed", 24),
        flag("Setl", "settled", 24),
        column("Fail", "failedtype", 22),
        column("Reason", "failreas", 100),
    };
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

// Sets neither page nor fonts, so the defaults apply, and its eight widths come to 540.
void addFailedRows(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kFailedRowsLayout);
    layout.title = {line("Credit Card Batch - Failed Transactions"), line("Batch # {batchno}")};
    layout.columns = {
        column("Order #", "ordernum", 54),
        column("Pay #", "paynum", 50),
        name(110),
        column("CC", "cardtype", 20),
        column("Card #", "cardnum", 90),
        money("Amount", "odr_total", 56),
        column("Code", "firstfield", 28),
        column("Reason", "failreas", 132),
    };
    // Rows are grouped by failedtype, each group with its own count and sum. Nothing in this
    // layout states a row order.
    layout.groups = {platform::GroupLevel{
        .field = "failedtype",
        .header =
            [](const platform::Record& row, const platform::ReportValues&) {
                // A failedtype of "D " gives "Failure type: D"; an empty or blank one gives
                // "Failure type: (none)", so the heading does not end at the colon.
                const std::string letter = platform::rtrim(platform::textOf(row.get("failedtype")));
                return "Failure type: " + (letter.empty() ? std::string("(none)") : letter);
            },
        .footer =
            [](const platform::Record& row, const platform::ReportValues&) {
                // Trims and replaces blanks the same way as the header; change both together, or
                // the two lines of one group will name it differently.
                const std::string letter = platform::rtrim(platform::textOf(row.get("failedtype")));
                return "Total type " + (letter.empty() ? std::string("(none)") : letter);
            },
        .totals = {{"ordernum", platform::Aggregate::Count},
                   {"odr_total", platform::Aggregate::Sum}},
    }};
    // The same two aggregates as in the group, here for the whole report, so the group figures add
    // up to these.
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

// An ungrouped list on the default page. It has no failure columns, and shows batchdate under the
// caption "Built".
void addLostRows(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kLostRowsLayout);
    layout.title = {line("Credit Card Batch - Sent Without an Answer"), line("Batch # {batchno}")};
    layout.columns = {
        column("Order #", "ordernum", 56),
        column("Pay #", "paynum", 52),
        name(124),
        column("CC", "cardtype", 20),
        column("Card #", "cardnum", 92),
        money("Amount", "odr_total", 60),
        column("Code", "firstfield", 30),
        column("Built", "batchdate", 64),
    };
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

void addSelectedOrders(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kSelectedOrdersLayout);
    TextLine title;
    // Worked out when the report runs, from the values sent with the request. A missing title and
    // one made of blanks both end as empty text and fall back to kSelectedOrdersTitle.
    title.compute = [](const platform::ReportValues& values) {
        const auto given = values.find(std::string(kSelectedOrdersTitleValue));
        const std::string text = given == values.end()
                                     ? std::string()
                                     : platform::alltrim(platform::textOf(given->second));
        return text.empty() ? std::string(kSelectedOrdersTitle) : text;
    };
    layout.title = {std::move(title)};
    // The rows come from the selection table rather than from a batch, hence card_type here where
    // the batch layouts read cardtype.
    layout.columns = {
        column("Order #", "ordernum", 62),
        column("Cust #", "custnum", 58),
        name(150),
        column("Order Date", "odr_date", 66),
        column("Type", "odr_type", 34),
        column("CC", "card_type", 28),
        money("Total", "odr_total", 72),
    };
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

}  // namespace

// Reports are requested by layout name, as SelectedOrders::printReport() does, so this has to run
// on the catalog before the first such request.
void registerCardBatchLayouts(platform::ReportCatalog& catalog) {
    addBatchReport(catalog);
    addExtendedBatchReport(catalog);
    addFailedRows(catalog);
    addLostRows(catalog);
    addSelectedOrders(catalog);
}

}  // namespace quorvane::card_batches
