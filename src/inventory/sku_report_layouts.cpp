/*
 * Builds the two printed layouts of the SKU report and adds them to the report catalog. One
 * builder makes both, so they share columns, page header and total; the location layout then gets
 * a group level of its own. Columns name fields of the report's rows, while the notes column picks
 * its field from the values passed with the run.
 */
#include "inventory/sku_report.h"

#include <string>
#include <utility>

#include "inventory/report_layouts.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::inventory {

namespace {

// The format is set after `reportColumn` has made the column, so number columns differ from text
// columns just in decimals and thousands separators.
platform::ReportColumn number(std::string caption, std::string field, double width, int decimals) {
    platform::ReportColumn made = reportColumn(std::move(caption), std::move(field), width);
    made.format = {.decimals = decimals, .thousands = true};
    return made;
}

/// The notes column: the text of the stock-record field the run names in `c_skucomments`.
platform::ReportColumn notesColumn() {
    platform::ReportColumn made = reportColumn("Notes", "", 150);
    made.name = "notes";
    // The field is looked up again for each row, which lets one registered layout serve both notes
    // choices.
    made.expression = [](const platform::Record& row, const platform::ReportValues& values) {
        const auto named = values.find("c_skucomments");
        // A value that is absent, is not a text or names a field the row lacks gives an empty
        // cell.
        if (named == values.end() || !named->second.isText() || !row.has(named->second.text())) {
            return platform::Value(std::string());
        }
        const platform::Value& notes = row.get(named->second.text());
        if (!notes.isText()) {
            return platform::Value(std::string());
        }
        // The first line is what fits the column; the rest stays in the record.
        const std::string text = notes.text();
        // Without a line break the search gives `npos` and the whole text is taken; "Call
        // first\r\nthen ship" prints as "Call first".
        return platform::Value(text.substr(0, text.find_first_of("\r\n")));
    };
    return made;
}

// `order` is heading text and sorts nothing; the rows must already come in that order.
platform::ReportLayout skuLayout(std::string name, std::string order) {
    platform::ReportLayout layout;
    layout.name = std::move(name);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {reportLine("SKU Report")};
    layout.pageHeader = {reportLine("Sorted by " + order), reportLine("Notes: {c_notestitle}")};
    layout.columns = {
        reportColumn("Location", "itemlot", 62),
        reportColumn("SKU", "sku", 80),
        reportColumn("POS SKU", "possku", 70),
        reportColumn("Item", "item", 80),
        reportColumn("Description", "defaultdsc", 130),
        number("On Hand", "onhand", 44, 0),
        number("Reserved", "reserved", 44, 0),
        number("Unit Cost", "uncost", 50, -1),
        number("Cost of Goods", "cost_goods", 62, 2),
        notesColumn(),
    };
    layout.totals = {{.column = "cost_goods"}};
    return layout;
}

}  // namespace

void registerSkuReportLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout byLocation =
        skuLayout(std::string(skuReportLayout(SkuReportSort::Location)), "Location, then SKU");
    // Grouping needs rows of equal `itemlot` next to each other, which the location sort gives.
    byLocation.groups = {platform::GroupLevel{.field = "itemlot", .caption = "Location"}};
    catalog.add(std::move(byLocation));
    catalog.add(skuLayout(std::string(skuReportLayout(SkuReportSort::PosSku)), "SKU (CLIENT SKU)"));
}

}  // namespace quorvane::inventory
