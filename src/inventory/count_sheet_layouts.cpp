#include <string>
#include <utility>

#include "inventory/count_sheets.h"

namespace quorvane::inventory {

using platform::Value;

namespace {

platform::ReportColumn column(std::string caption, std::string field, double width) {
    platform::ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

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
    platform::ReportColumn onHand = column("On Hand", "onhand", 52);
    // The count is printed only when asked for, so counters are not led by it.
    onHand.expression = [](const platform::Record& row, const platform::ReportValues& values) {
        return valueOn(values, kShowInventoryValue) ? row.get("onhand") : Value(std::string());
    };
    onHand.alignment = platform::Alignment::Right;
    onHand.format = {.decimals = 0, .thousands = true};
    layout.columns = {
        column("Location", "itemlot", 70),
        column("SKU", "sku", 96),
        column("Bar Code", "sku_bc", 96),
        column("Description", "defaultdsc", 190),
        std::move(onHand),
        column("Counted", "", 60),
    };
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
    platform::ReportColumn ordered = column("Ordered", "qtyord", 48);
    ordered.format = {.decimals = 0, .thousands = true};
    platform::ReportColumn received = column("Received", "qtyrec", 48);
    received.format = {.decimals = 0, .thousands = true};
    receiving.columns = {
        column("PO #", "po_number", 48),
        column("SKU", "sku", 90),
        column("POS SKU", "possku", 70),
        column("UPC", "upc", 80),
        column("Description", "defaultdsc", 170),
        column("Location", "itemloc", 56),
        std::move(ordered),
        std::move(received),
    };
    receiving.groups = {platform::GroupLevel{.field = "company", .caption = "Vendor:"}};
    catalog.add(std::move(receiving));
}

}  // namespace quorvane::inventory
