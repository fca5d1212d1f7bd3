/*
 * Describes how the count sheets and the receiving report are printed and adds their layouts to
 * the report catalog. Columns name fields of the work tables that count_sheets.cpp builds, while
 * headings and the on-hand column also read named values which the screens' runreport fills for
 * each run. A field or value name therefore has to be spelled alike on both sides.
 */
#include "inventory/count_sheets.h"

#include <string>
#include <utility>

#include "inventory/report_layouts.h"

namespace quorvane::inventory {

using platform::Value;

namespace {

// A value that is missing or not logical counts as off, so the on-hand figures stay hidden unless
// a run asks for them.
bool valueOn(const platform::ReportValues& values, std::string_view name) {
    const auto found = values.find(std::string(name));
    return found != values.end() && found->second.isLogical() && found->second.logical();
}

std::string valueText(const platform::ReportValues& values, std::string_view name) {
    const auto found = values.find(std::string(name));
    return found != values.end() && found->second.isText() ? found->second.text() : std::string();
}

platform::ReportLayout countSheet(std::string_view name, std::string_view order) {
    platform::ReportLayout layout;
    layout.name = std::string(name);
    layout.title = {platform::TextLine{.text = std::string(kCountSheetHeading)}};
    layout.pageHeader = {
        platform::TextLine{.compute = [order](const platform::ReportValues& values) {
            const std::string range = valueText(values, kLocationRangeValue);
            return std::string(order) +
                   (range.empty() ? std::string(", all locations") : ", locations " + range);
        }}};
    platform::ReportColumn onHand = reportColumn("On Hand", "onhand", 52);
    // The count is printed only when asked for, so counters are not led by it.
    onHand.expression = [](const platform::Record& row, const platform::ReportValues& values) {
        return valueOn(values, kShowInventoryValue) ? row.get("onhand") : Value(std::string());
    };
    onHand.alignment = platform::Alignment::Right;
    onHand.format = {.decimals = 0, .thousands = true};
    layout.columns = {
        reportColumn("Location", "itemlot", 70),
        reportColumn("SKU", "sku", 96),
        reportColumn("Bar Code", "sku_bc", 96),
        reportColumn("Description", "defaultdsc", 190),
        std::move(onHand),
        reportColumn("Counted", "", 60),
    };
    // Relies on "Counted" being the last column: one added after it would take this name and the
    // blank line to write on instead.
    layout.columns.back().name = "counted";
    layout.columns.back().expression = [](const platform::Record&, const platform::ReportValues&) {
        return Value(std::string("__________"));
    };
    return layout;
}

}  // namespace

void registerCountSheetLayouts(platform::ReportCatalog& catalog) {
    catalog.add(countSheet(kCountSheetBySkuLayout, "By SKU"));
    catalog.add(countSheet(kCountSheetByLocLayout, "By location"));

    platform::ReportLayout receiving;
    receiving.name = std::string(kReceivingLayout);
    receiving.title = {platform::TextLine{.text = std::string(kReceivingHeading)}};
    receiving.pageHeader = {platform::TextLine{.text = "{vc_vendor_banner}"}};
    platform::ReportColumn ordered = reportColumn("Ordered", "qtyord", 48);
    ordered.format = {.decimals = 0, .thousands = true};
    platform::ReportColumn received = reportColumn("Received", "qtyrec", 48);
    received.format = {.decimals = 0, .thousands = true};
    receiving.columns = {
        reportColumn("PO #", "po_number", 48),
        reportColumn("SKU", "sku", 90),
        reportColumn("POS SKU", "possku", 70),
        reportColumn("UPC", "upc", 80),
        reportColumn("Description", "defaultdsc", 170),
        reportColumn("Location", "itemloc", 56),
        std::move(ordered),
        std::move(received),
    };
    // The query sorts by company first, which keeps a vendor's rows together for this group.
    receiving.groups = {platform::GroupLevel{.field = "company", .caption = "Vendor:"}};
    catalog.add(std::move(receiving));
}

}  // namespace quorvane::inventory
