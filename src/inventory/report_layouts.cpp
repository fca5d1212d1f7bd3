#include "inventory/report_layouts.h"

#include <string>
#include <utility>

#include "inventory/adjustment_report.h"
#include "inventory/count_sheets.h"
#include "inventory/impact_report_layouts.h"
#include "inventory/sku_report.h"

namespace quorvane::inventory {

namespace {

platform::TextLine line(std::string text) {
    return platform::TextLine{.text = std::move(text)};
}

platform::ReportColumn column(std::string caption, std::string field, double width) {
    platform::ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

}  // namespace

void registerInventoryLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout reserved;
    reserved.name = "items_on_reserve";
    reserved.title = {line("Items on Reserve")};
    reserved.columns = {
        column("Order #", "ordernum", 54),
        column("Date", "odr_date", 58),
        column("Type", "odr_type", 28),
        column("Status", "odr_status", 34),
        column("SKU", "sku", 80),
        column("Item", "item", 80),
        column("Qty", "quanto", 36),
        column("Cust #", "custnum", 50),
        column("First Name", "firstname", 70),
        column("Last Name", "lastname", 80),
    };
    reserved.totals = {{"quanto", platform::Aggregate::Sum}};
    catalog.add(std::move(reserved));

    platform::ReportLayout onOrder;
    onOrder.name = "onorder_by_item";
    onOrder.title = {line("Open Purchase Orders by Item")};
    onOrder.columns = {
        column("PO #", "po_number", 50),    column("PO Date", "po_date", 58),
        column("Required", "required", 58), column("Vendor", "company", 120),
        column("Item", "item", 80),         column("Description", "defaultdsc", 140),
        column("Ordered", "qtyord", 48),    column("Received", "qtyrec", 48),
    };
    catalog.add(std::move(onOrder));

    platform::ReportLayout reserves;
    reserves.name = "reserves_updated";
    reserves.title = {line("Reserved Counts Updated")};
    const auto number = [](std::string caption, std::string field) {
        platform::ReportColumn made = column(std::move(caption), std::move(field), 66.0);
        made.format = {.decimals = 0, .thousands = true};
        return made;
    };
    reserves.columns = {
        column("SKU", "sku", 110.0),
        column("Description", "defaultdsc", 200.0),
        number("Was", "reserved"),
        number("Now", "new_res"),
        number("Change", "reschange"),
    };
    reserves.totals = {{.column = "reschange"}};
    catalog.add(std::move(reserves));

    // The SKU report's two orders.
    registerSkuReportLayouts(catalog);
    // The inventory adjustments report.
    registerAdjustmentReportLayouts(catalog);
    // The count sheets and the warehouse receiving report.
    registerCountSheetLayouts(catalog);
    // The inventory impact report.
    registerImpactReportLayouts(catalog);
}

}  // namespace quorvane::inventory
