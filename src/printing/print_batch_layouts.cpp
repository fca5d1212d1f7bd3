/*
 * Builds the report layouts for the picking ticket, the two packing slips, the drop ship form and
 * the gift cards, and adds them to the report catalog. A layout holds no order data: its lines are
 * either fixed text with `{name}` placeholders or functions that work out their text later from
 * the values given to the report. One builder makes the four order documents, with two flags
 * choosing the price columns and the address blocks, and the same section grouping serves them
 * all.
 */
#include "printing/print_batch_layouts.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/report/report_layout.h"
#include "platform/store/value.h"
#include "printing/print_order.h"

namespace quorvane::printing {

using platform::ReportValues;
using platform::TextLine;
using platform::Value;

namespace {

TextLine text(std::string line) {
    return TextLine{.text = std::move(line)};
}

// The function is kept in the line and called after the builder has returned, so it must hold
// copies of what it needs, not references to the builder's locals.
TextLine computed(platform::ValuesText compute) {
    TextLine line;
    line.compute = std::move(compute);
    return line;
}

// A value that is not there reads as empty text, so callers test for an empty result and need not
// check first whether the value was passed.
std::string valueText(const ReportValues& values, const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end()) {
        return {};
    }
    if (found->second.isDecimal()) {
        return found->second.decimal().toString(2);
    }
    if (found->second.isText()) {
        return platform::rtrim(found->second.text());
    }
    // A numeric value goes to `display()` even when it counts as empty; other empty values give no
    // text.
    return found->second.isEmpty() && !found->second.isNumeric() ? std::string()
                                                                 : found->second.display();
}

/// Line `n` of a block of lines separated by carriage returns (empty past its end).
std::string blockLine(const std::string& block, size_t n) {
    // For the block "A\rB\rC" and `n` = 1, one pass moves `start` to 2, the next separator is at
    // 3, and "B" is returned. With `n` = 3 the third pass finds no separator and the result is
    // empty. The last line has no separator after it, so it runs to the end of the block.
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t next = block.find('\r', start);
        if (next == std::string::npos) {
            return {};
        }
        start = next + 1;
    }
    const size_t end = block.find('\r', start);
    return block.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

/// An address block of up to seven lines from the value `block`; the order screen hands
/// the lines one by one (`<prefix>name` ...), which stand in when the block is missing.
void addAddress(std::vector<TextLine>& lines, const std::string& title, const std::string& block,
                const std::string& prefix) {
    lines.push_back(text(title));
    // Seven lines are added even when the address is shorter, so the block keeps its height; the
    // drop ship form counts back over exactly these seven.
    for (size_t n = 0; n < 7; ++n) {
        lines.push_back(computed([=](const ReportValues& values) {
            // Presence decides, not content: a block that was passed but is empty prints blank
            // lines and does not fall back to the single parts.
            if (values.count(block) != 0) {
                return blockLine(valueText(values, block), n);
            }
            static const char* const kParts[] = {"name", "company", "street", "place", "country"};
            return n < 5 ? valueText(values, prefix + kParts[n]) : std::string();
        }));
    }
}

platform::ReportColumn column(std::string caption, std::string field, double width) {
    platform::ReportColumn c;
    c.caption = std::move(caption);
    c.field = std::move(field);
    c.width = width;
    return c;
}

/// Sections of the line table: the shipment's own lines, each ship-alone group, then the
/// related sections, each under its heading.
platform::GroupLevel sections() {
    platform::GroupLevel level;
    level.key = [](const platform::Record& row, const ReportValues&) {
        // The bar keeps the two parts apart: "1" with group "12" gives "1|12", while "11" with
        // group "2" gives "11|2". Without the group part, two ship-alone groups of the same status
        // would share one heading.
        return Value(platform::textOf(row.get("status")) + "|" +
                     platform::alltrim(platform::textOf(row.get("sa_group"))));
    };
    level.header = [](const platform::Record& row, const ReportValues&) {
        return platform::rtrim(platform::textOf(row.get("statline")));
    };
    level.footer = [](const platform::Record&, const ReportValues&) { return std::string(); };
    return level;
}

platform::ReportLayout orderDocument(std::string_view name, std::string title, bool prices,
                                     bool dropShip) {
    platform::ReportLayout layout;
    layout.name = std::string(name);
    layout.title = {text(std::move(title))};
    layout.pageHeader = {
        text("Order #: {ordernum}    Date: {odr_date}    Batch: {batchno}"),
        computed([](const ReportValues& values) {
            // Three spaces go between banners that have text, so a missing one leaves no gap: "A",
            // nothing and "C" give "A   C".
            std::string banners;
            for (const char* banner :
                 {"specialshippingbanner", "shippingcarrierbanner", "packandholdbanner"}) {
                if (const std::string shown = valueText(values, banner); !shown.empty()) {
                    banners += (banners.empty() ? "" : "   ") + shown;
                }
            }
            const auto wrap = values.find("gwbannerflag");
            // The type is tested before the flag is read, so a missing or non-logical value adds
            // no banner.
            if (wrap != values.end() && wrap->second.isLogical() && wrap->second.logical()) {
                banners += (banners.empty() ? "" : "   ") + std::string("GIFT WRAP");
            }
            return banners;
        }),
        text(""),
    };
    if (dropShip) {
        addAddress(layout.pageHeader, "Ship From:", "shiptoaddr", "none_");
        // This must stay the last block added before the insert below: the seven lines from the
        // end are then its address lines, and the name lands between the "Ship To:" title and the
        // first of them.
        addAddress(layout.pageHeader, "Ship To:", "curbilltoaddr", "none_");
        // The receiver's block names no person: the name goes above it.
        layout.pageHeader.insert(
            layout.pageHeader.end() - 7, computed([](const ReportValues& values) {
                // Trimming the joined text also drops the space between the names when one of them
                // is missing.
                return platform::alltrim(valueText(values, "tocust.firstname") + " " +
                                         valueText(values, "tocust.lastname"));
            }));
        layout.pageHeader.push_back(
            text("Cartons: {no_of_cartons}    Weight: {totalshipweight}    Shipping: "
                 "{totalshipcost}"));
    } else {
        addAddress(layout.pageHeader, "Bill To:", "gc_bill_to_cust", "bill_");
        addAddress(layout.pageHeader, "Ship To:", "gc_ship_to_cust", "ship_");
    }
    layout.columns = {column("Item", "item", 90), column("Description", "desc", 220),
                      column("Qty", "quanto", 40), column("Location", "il_lot", 70)};
    // The four columns above take 420 of width; the two price columns bring it to 540.
    if (prices) {
        layout.columns.push_back(column("Price", "it_unlist", 60));
        layout.columns.push_back(column("Total", "itemtotal", 60));
    }
    layout.groups = {sections()};
    layout.summary = {text(""), computed([](const ReportValues& values) {
                          const std::string message = valueText(values, "giftmsg");
                          return message.empty() ? std::string() : "Gift message: " + message;
                      })};
    return layout;
}

platform::ReportLayout giftCard() {
    platform::ReportLayout layout;
    layout.name = std::string(kGiftCardLayout);
    layout.title = {text("Gift Cards")};
    platform::ReportColumn order = column("Order #", "ordernum", 70);
    platform::ReportColumn message = column("Gift Message", "giftmsg", 380);
    layout.columns = {order, message};
    return layout;
}

}  // namespace

void registerPrintBatchLayouts(platform::ReportCatalog& catalog) {
    catalog.add(orderDocument(kPickTicketLayout, "Picking Ticket", false, false));
    catalog.add(orderDocument(kPackSlp1Layout, "Packing Slip", true, false));
    catalog.add(orderDocument(kPackSlp2Layout, "Packing Slip", true, false));
    catalog.add(orderDocument(kDropShipLayout, "Drop Ship Packing Slip", false, true));
    catalog.add(giftCard());
}

}  // namespace quorvane::printing
