/*
 * Describes printed inventory reports as data and adds them to the report catalog. Each layout has
 * a name by which a report request picks it, a title, and columns that refer to row fields by
 * name, so a field renamed in the rows has to be renamed here too. Two small helpers build the
 * columns and title lines, and the remaining reports are added by their own registration functions
 * at the end.
 */
#include "inventory/report_layouts.h"

#include <string>
#include <utility>

#include "inventory/adjustment_report.h"
#include "inventory/count_sheets.h"
#include "inventory/impact_report_layouts.h"
#include "inventory/sku_report.h"

namespace quorvane::inventory {

platform::ReportColumn reportColumn(std::string caption, std::string field, double width) {
    // Members not set here keep their defaults; a caller that needs a number format sets it on the
    // returned column.
    platform::ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

platform::TextLine reportLine(std::string text) {
    return platform::TextLine{.text = std::move(text)};
}

void registerInventoryLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout reserved;
    reserved.name = "items_on_reserve";
    reserved.title = {reportLine("Items on Reserve")};
    // The widths add up to 570 points, which matters when a column is added or widened.
    reserved.columns = {
        reportColumn("Order #", "ordernum", 54),
        reportColumn("Date", "odr_date", 58),
        reportColumn("Type", "odr_type", 28),
        reportColumn("Status", "odr_status", 34),
        reportColumn("SKU", "sku", 80),
        reportColumn("Item", "item", 80),
        reportColumn("Qty", "quanto", 36),
        reportColumn("Cust #", "custnum", 50),
        reportColumn("First Name", "firstname", 70),
        reportColumn("Last Name", "lastname", 80),
    };
    // Only the quantity is summed.
    reserved.totals = {{"quanto", platform::Aggregate::Sum}};
    catalog.add(std::move(reserved));

    platform::ReportLayout onOrder;
    onOrder.name = "onorder_by_item";
    onOrder.title = {reportLine("Open Purchase Orders by Item")};
    onOrder.columns = {
        reportColumn("PO #", "po_number", 50),    reportColumn("PO Date", "po_date", 58),
        reportColumn("Required", "required", 58), reportColumn("Vendor", "company", 120),
        reportColumn("Item", "item", 80),         reportColumn("Description", "defaultdsc", 140),
        reportColumn("Ordered", "qtyord", 48),    reportColumn("Received", "qtyrec", 48),
    };
    catalog.add(std::move(onOrder));

    platform::ReportLayout reserves;
    reserves.name = "reserves_updated";
    reserves.title = {reportLine("Reserved Counts Updated")};
    // The three count columns share one width and a format without decimals and with grouped
    // thousands.
    const auto number = [](std::string caption, std::string field) {
        platform::ReportColumn made = reportColumn(std::move(caption), std::move(field), 66.0);
        made.format = {.decimals = 0, .thousands = true};
        return made;
    };
    // The change is the old count minus the recomputed one: was 12, now 9 prints 3, so a positive
    // figure means that the reserved count went down.
    reserves.columns = {
        reportColumn("SKU", "sku", 110.0),
        reportColumn("Description", "defaultdsc", 200.0),
        number("Was", "reserved"),
        number("Now", "new_res"),
        number("Change", "reschange"),
    };
    // Names just the column, leaving the kind of total at its default.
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
