/*
 * Builds the printed form of the impact report and adds it to the report catalog under the name
 * the report code runs it by. The detail columns show one movement per row. The SKU group around
 * them takes its heading and footer from fields of the row it is handed, so the rows must already
 * carry the counts, the impact total and the variance. Only the sum of the quantity column is left
 * to the report engine.
 */
#include "inventory/impact_report_layouts.h"

#include <string>
#include <utility>

#include "inventory/impact_report.h"
#include "inventory/report_layouts.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::inventory {

namespace {

std::string textOf(const platform::Record& row, const char* field) {
    return platform::rtrim(row.get(field).display());
}

}  // namespace

void registerImpactReportLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kImpactLayout);
    layout.title = {platform::TextLine{.text = std::string(kImpactHeading)}};
    // A value missing from the run prints as empty text instead of failing. The end date is
    // exclusive: an end of 03/08 covers movements up to 03/07, hence the wording.
    layout.pageHeader = {platform::TextLine{.compute = [](const platform::ReportValues& values) {
        const auto date = [&](const char* name) {
            const auto found = values.find(name);
            return found == values.end() ? std::string() : found->second.display();
        };
        return "From " + date("begdate") + " through the day before " + date("enddate");
    }}};
    platform::ReportColumn order = reportColumn("Order #", "ordernum", 44);
    order.format.blankWhenZero = true;
    const auto date = [](std::string caption, std::string field) {
        platform::ReportColumn made = reportColumn(std::move(caption), std::move(field), 50);
        made.format.dateFormat = "MM/DD/YY";
        return made;
    };
    layout.columns = {
        date("Date", "transdate"),
        reportColumn("Description", "transdesc", 128),
        std::move(order),
        reportColumn("Type", "odr_type", 26),
        reportColumn("Item", "item", 70),
        reportColumn("Qty Ord", "quanto", 40),
        reportColumn("Qty", "qty", 36),
        date("Refunded", "payprocdt"),
        reportColumn("Comments", "comments", 92),
    };
    platform::GroupLevel sku;
    sku.field = "sku";
    // The counts are trimmed on both sides because they can hold text: " None Avail" then prints
    // as "Start: None Avail" without a doubled gap.
    sku.header = [](const platform::Record& row, const platform::ReportValues&) {
        return textOf(row, "sku") + "  " + textOf(row, "defaultdsc") +
               "   Location: " + textOf(row, "itemlot") +
               "   Start: " + platform::alltrim(row.get("startonhan").display()) +
               "   End: " + platform::alltrim(row.get("endonhand").display());
    };
    // Impact and variance are read from the row, not from the quantity total requested below.
    sku.footer = [](const platform::Record& row, const platform::ReportValues&) {
        return "Total " + textOf(row, "sku") + "   Impact: " + textOf(row, "impactttl") +
               "   Variance: " + textOf(row, "variance");
    };
    sku.totals = {{.column = "qty"}};
    layout.groups = {std::move(sku)};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::inventory
