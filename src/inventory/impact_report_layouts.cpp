#include "inventory/impact_report_layouts.h"

#include <string>
#include <utility>

#include "inventory/impact_report.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::inventory {

namespace {

platform::ReportColumn column(std::string caption, std::string field, double width) {
    platform::ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

std::string textOf(const platform::Record& row, const char* field) {
    return platform::rtrim(row.get(field).display());
}

}  // namespace

void registerImpactReportLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kImpactLayout);
    layout.title = {platform::TextLine{.text = std::string(kImpactHeading)}};
    layout.pageHeader = {platform::TextLine{.compute = [](const platform::ReportValues& values) {
        const auto date = [&](const char* name) {
            const auto found = values.find(name);
            return found == values.end() ? std::string() : found->second.display();
        };
        return "From " + date("begdate") + " through the day before " + date("enddate");
    }}};
    platform::ReportColumn order = column("Order #", "ordernum", 44);
    order.format.blankWhenZero = true;
    const auto date = [](std::string caption, std::string field) {
        platform::ReportColumn made = column(std::move(caption), std::move(field), 50);
        made.format.dateFormat = "MM/DD/YY";
        return made;
    };
    layout.columns = {
        date("Date", "transdate"),
        column("Description", "transdesc", 128),
        std::move(order),
        column("Type", "odr_type", 26),
        column("Item", "item", 70),
        column("Qty Ord", "quanto", 40),
        column("Qty", "qty", 36),
        date("Refunded", "payprocdt"),
        column("Comments", "comments", 92),
    };
    platform::GroupLevel sku;
    sku.field = "sku";
    sku.header = [](const platform::Record& row, const platform::ReportValues&) {
        return textOf(row, "sku") + "  " + textOf(row, "defaultdsc") +
               "   Location: " + textOf(row, "itemlot") +
               "   Start: " + platform::alltrim(row.get("startonhan").display()) +
               "   End: " + platform::alltrim(row.get("endonhand").display());
    };
    sku.footer = [](const platform::Record& row, const platform::ReportValues&) {
        return "Total " + textOf(row, "sku") + "   Impact: " + textOf(row, "impactttl") +
               "   Variance: " + textOf(row, "variance");
    };
    sku.totals = {{.column = "qty"}};
    layout.groups = {std::move(sku)};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::inventory
