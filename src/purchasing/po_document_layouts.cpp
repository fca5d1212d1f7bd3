#include "purchasing/po_sending.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/report/report_layout.h"
#include "platform/store/value.h"
#include "purchasing/po_addresses.h"

namespace quorvane::purchasing {

namespace {

using platform::ReportValues;
using platform::TextLine;

TextLine textLine(std::string text) {
    return TextLine{.text = std::move(text)};
}

/// An address text of the values (lines separated by carriage returns): the value `name`
/// when the run gives it, else made from the fields of the record values under `prefix`.
std::string addressOf(const ReportValues& values, const std::string& name, const char* kind,
                      const std::string& prefix) {
    if (const auto it = values.find(name); it != values.end()) {
        return platform::textOf(it->second);
    }
    return address_information(kind, [&](std::string_view field) {
        const auto it = values.find(prefix + "." + std::string(field));
        return it == values.end() ? std::string() : platform::textOf(it->second);
    });
}

/// Line `index` of a text of lines separated by carriage returns; empty past its last line.
std::string lineOf(const std::string& text, size_t index) {
    size_t start = 0;
    for (size_t line = 0; line < index; ++line) {
        const size_t at = text.find('\r', start);
        if (at == std::string::npos) {
            return {};
        }
        start = at + 1;
    }
    const size_t end = text.find('\r', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void addAddressBlock(std::vector<TextLine>& lines, std::string caption, const char* value,
                     const char* kind, const char* prefix, size_t count) {
    lines.push_back(textLine(std::move(caption)));
    for (size_t i = 0; i < count; ++i) {
        TextLine line;
        line.compute = [name = std::string(value), kind, prefix = std::string(prefix),
                        i](const ReportValues& values) {
            return "    " + lineOf(addressOf(values, name, kind, prefix), i);
        };
        lines.push_back(std::move(line));
    }
}

/// A caption and an amount of the values, with its cents.
TextLine moneyLine(std::string caption, std::string value) {
    TextLine line;
    line.compute = [caption = std::move(caption),
                    value = std::move(value)](const ReportValues& values) {
        const auto it = values.find(value);
        const platform::Decimal amount =
            it == values.end() ? platform::Decimal() : platform::decimalOf(it->second);
        return caption + amount.round(2).toString(2);
    };
    return line;
}

platform::ReportColumn column(std::string caption, std::string field, double width) {
    return platform::fieldColumn(std::move(caption), std::move(field), width);
}

/// The purchase order document over `po_itemtemp`, with the PO's header (`porders.*`), its
/// vendor (`vendor.*`), the data set's settings (`datacfg.*`), the ship method's name and
/// the three address texts as values.
platform::ReportLayout purchaseOrderDocument(std::string_view name, std::string title) {
    platform::ReportLayout layout;
    layout.name = std::string(name);
    layout.title = {TextLine{.text = "{datacfg.co_name}", .alignment = platform::Alignment::Center},
                    TextLine{.text = std::move(title), .alignment = platform::Alignment::Center},
                    textLine("")};
    addAddressBlock(layout.title, "Vendor:", "vendor_information", "VENDOR", "vendor", 5);
    addAddressBlock(layout.title, "Bill To:", "bill_to_address", "BILLTO", "porders", 4);
    addAddressBlock(layout.title, "Ship To:", "ship_to_address", "SHIPTO", "porders", 5);
    layout.title.push_back(textLine(""));
    layout.pageHeader = {
        textLine("Purchase Order #: {porders.po_number}    Order Date: {porders.po_date}    "
                 "Required Date: {porders.required}    Ship Via: {lc_shipvia_description}")};
    layout.columns = {column("Item", "item", 95),
                      column("Vendor SKU", "possku", 85),
                      column("Description", "descrip", 170),
                      column("Qty", "qtyord", 40),
                      column("Cost", "cost", 55),
                      column("Total", "total", 65)};
    layout.summary = {textLine(""),
                      moneyLine("Subtotal: ", "porders.subtotal"),
                      moneyLine("Tax: ", "porders.tax"),
                      moneyLine("Shipping: ", "porders.shipping"),
                      moneyLine("Total: ", "porders.total"),
                      textLine(""),
                      textLine("Comments: {porders.comment}")};
    return layout;
}

}  // namespace

void registerPoDocumentLayouts(platform::ReportCatalog& catalog) {
    catalog.add(purchaseOrderDocument(kPurchaseOrderLayout, "PURCHASE ORDER"));
    catalog.add(purchaseOrderDocument(kPurchaseOrderFaxLayout, "PURCHASE ORDER - FAX"));
}

}  // namespace quorvane::purchasing
