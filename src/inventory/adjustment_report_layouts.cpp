/*
 * Builds the printable layouts of the adjustments report from one shared landscape table and adds
 * them to the catalog. They differ in name, in the order phrase of the page header and in
 * grouping: two break on item or SKU with a quantity subtotal, the third has no groups. The header
 * lines are computed when the report runs, from its values `begdate`, `enddate` and
 * `report_filter`.
 */
#include "inventory/adjustment_report.h"

#include <string>
#include <utility>

#include "platform/report/report_layout.h"
#include "platform/store/record.h"

namespace quorvane::inventory {

namespace {

using platform::ReportColumn;
using platform::ReportValues;
using platform::Value;

ReportColumn column(std::string caption, std::string field, double width) {
    ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

// A value the run did not supply gives an empty text, so the header line still prints around it.
std::string dateText(const ReportValues& values, const char* name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second.display();
}

/// The criteria lines side by side: each of `report_filter`'s lines ends with a CR.
std::string filterText(const ReportValues& values) {
    const auto found = values.find("report_filter");
    if (found == values.end() || !found->second.isText()) {
        return {};
    }
    std::string text;
    std::string line;
    for (char c : found->second.text()) {
        if (c != '\r') {
            line += c;
            continue;
        }
        // Three blanks go between lines and none before the first: "A", CR, "B", CR becomes "A
        // B".
        text += (text.empty() ? "" : "   ") + line;
        line.clear();
    }
    // Text after the last CR is kept as a line of its own, so a missing final CR loses nothing.
    return line.empty() ? text : text + (text.empty() ? "" : "   ") + line;
}

platform::ReportLayout adjustmentLayout(std::string name, std::string order) {
    platform::ReportLayout layout;
    layout.name = std::move(name);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = std::string(kAdjustmentReportCaption)}};
    layout.pageHeader = {
        platform::TextLine{.compute =
                               [order](const ReportValues& values) {
                                   // `order` is captured by value because this runs after
                                   // adjustmentLayout() has returned.
                                   return "Effective " + dateText(values, "begdate") + " to " +
                                          dateText(values, "enddate") + "   " + order;
                               }},
        platform::TextLine{.compute = filterText},
    };
    // This column has no field behind it: the expression turns each row's `transtype` number into
    // its name.
    ReportColumn type = column("Type", "", 110);
    type.name = "ttype";
    type.expression = [](const platform::Record& row, const ReportValues&) {
        return Value(ttype(platform::integerOf(row.get("transtype"))));
    };
    ReportColumn qty = column("Qty", "qty", 50);
    qty.format = {.decimals = 0, .thousands = true};
    layout.columns = {
        column("Adj #", "invadjnum", 44),
        column("Item", "item", 90),
        column("SKU", "sku", 90),
        column("Description", "desc", 170),
        column("Entered", "entdate", 58),
        column("Effective", "effectdate", 58),
        column("Done", "datedone", 58),
        type,
        qty,
        column("Vendor", "vendornum", 50),
        column("PO #", "po_number", 50),
        column("Invoice", "invoicenum", 60),
    };
    // The work table already holds returns and transfers out as negatives, so this is a net
    // figure: a receipt of 10 and a return of 4 total 6.
    layout.totals = {{.column = "qty"}};
    return layout;
}

}  // namespace

void registerAdjustmentReportLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout byItem = adjustmentLayout("InvAdj", "By Item");
    byItem.groups = {
        platform::GroupLevel{.field = "item", .caption = "Item:", .totals = {{"qty"}}}};
    catalog.add(std::move(byItem));

    platform::ReportLayout bySku = adjustmentLayout("InvAdj2", "By SKU");
    bySku.groups = {platform::GroupLevel{.field = "sku", .caption = "SKU:", .totals = {{"qty"}}}};
    catalog.add(std::move(bySku));

    catalog.add(adjustmentLayout("InvAdj3", "By Effective Date"));
}

}  // namespace quorvane::inventory
