// The printed list of a print batch's orders, from the batch details.

#include <string>
#include <utility>

#include "platform/report/report_layout.h"
#include "platform/store/record.h"
#include "platform/store/value.h"
#include "printing/batch_details.h"

namespace quorvane::printing {

namespace {

using platform::ReportColumn;
using platform::TextLine;

// Fills just caption, field and width. Computed columns pass an empty field and then set a name
// and an expression of their own.
ReportColumn column(std::string caption, std::string field, double width) {
    ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

/// "Last, First" of the row.
ReportColumn customerName(double width) {
    ReportColumn made = column("Customer", "", width);
    made.name = "customer";
    made.expression = [](const platform::Record& row, const platform::ReportValues&) {
        // Trailing blanks go first so that a first name of blanks counts as empty: "Smith" with a
        // blank first name prints "Smith", not "Smith, ".
        const std::string last = platform::rtrim(platform::textOf(row.get("lastname")));
        const std::string first = platform::rtrim(platform::textOf(row.get("firstname")));
        return platform::Value(first.empty() ? last : last + ", " + first);
    };
    return made;
}

/// "Yes" for an order with a print date: the list's `printed` column, or the print date of
/// a list that has none.
ReportColumn printedFlag(double width) {
    ReportColumn made = column("Printed", "", width);
    made.name = "printed";
    made.expression = [](const platform::Record& row, const platform::ReportValues&) {
        // When the row has a `printed` column it decides alone; the print date is looked at only
        // without one.
        const bool printed = row.has("printed") ? platform::logicalOf(row.get("printed"))
                                                : !row.get("psprtdate").isEmpty();
        return platform::Value(std::string(printed ? "Yes" : "No"));
    };
    return made;
}

void addBatchList(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kBatchListLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    // {bdate} stays a placeholder here because the layout itself knows no particular batch.
    layout.title = {TextLine{.text = "Print Batch List"}, TextLine{.text = "Batch Date: {bdate}"}};
    // Built apart from the list because its number format is set after column() returns: 1234.5
    // prints with two decimals and a thousands separator. It is moved into the list below and must
    // not be used after that.
    ReportColumn total = column("Order Total", "odr_total", 72);
    total.format.decimals = 2;
    total.format.thousands = true;
    // The nine widths add up to 614; recheck that sum against the landscape page when a column is
    // added or widened.
    layout.columns = {
        column("Seq", "psbatchseq", 36),
        column("Grp", "psgroup", 28),
        column("Order #", "ordernum", 62),
        customerName(150),
        column("City", "city", 100),
        column("State", "state", 36),
        std::move(total),
        column("Printed Date", "psprtdate", 80),
        printedFlag(50),
    };
    // Counts the orders instead of adding their numbers: orders 1001, 1002 and 1003 give 3.
    layout.totals = {{"ordernum", platform::Aggregate::Count}};
    layout.totalsLabel = "Orders";
    catalog.add(std::move(layout));
}

}  // namespace

void registerBatchDetailsLayouts(platform::ReportCatalog& catalog) {
    addBatchList(catalog);
}

}  // namespace quorvane::printing
