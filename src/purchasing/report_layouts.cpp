/*
 * Builds the report layouts of purchasing as data: page, title lines, columns, groups and totals,
 * with lambdas where a text has to be worked out from the row or the report's values.
 * registerPurchasingLayouts is the entry that runs the builders in turn. Each builder fills a
 * local ReportLayout and moves it into the catalog last, so a layout is complete before it is
 * added. The link to the data is by name alone: the field names must match the columns of the
 * table printed, and values such as begdate must be supplied under exactly these names.
 */
#include "purchasing/report_layouts.h"

#include <string>
#include <utility>

#include "purchasing/po_print_batches.h"
#include "purchasing/po_report.h"
#include "purchasing/po_receiving.h"
#include "purchasing/po_sending.h"
#include "purchasing/vendor_search.h"
#include "platform/report/report_layout.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::purchasing {

using platform::Record;
using platform::ReportColumn;
using platform::ReportValues;
using platform::Value;

// Each row shows a vendor with one purchase order's number and date beside it. The work table
// filtered_vendors has all the fields named here, as it joins vendorFields with po_date and
// po_number; a column added here needs its field there too.
void addVendorsLayout(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = std::string(kVendorsLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Vendors"}};
    platform::ReportColumn po = column("PO #", "po_number", 50);
    // A row without a purchase order holds 0 here; the cell stays blank instead of showing an
    // order number 0.
    po.format.blankWhenZero = true;
    platform::ReportColumn phone = column("Phone", "phone", 95);
    // The order in this list is the order of the columns. po and phone are moved from, so neither
    // may be used after this statement.
    layout.columns = {std::move(po),
                      column("PO Date", "po_date", 60),
                      column("Vendor #", "vendornum", 55),
                      column("Vendor (Company)", "company", 170),
                      column("City", "city", 100),
                      column("State", "state", 35),
                      std::move(phone),
                      column("Contact", "c1lastname", 90),
                      column("Active", "activevend", 40),
                      column("Entered", "entered", 60)};
    // Vendor numbers are counted, not added up: rows with 10, 11 and 15 give 3, not 36.
    layout.totals = {{"vendornum", platform::Aggregate::Count}};
    layout.totalsLabel = "Total";
    catalog.add(std::move(layout));
}

namespace {

// Gives the display text of a report value, trimmed on both sides. A name that is not among the
// values yields an empty string, so a title line still prints with a gap instead of failing.
std::string valueText(const ReportValues& values, const char* name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : platform::alltrim(found->second.display());
}

// Starts from a plain field column and changes only its number format, so 1234.5 shows as
// 1,234.50. Amounts that should look alike across the batch layouts go through here.
ReportColumn moneyColumn(std::string caption, std::string field, double width) {
    ReportColumn made = platform::fieldColumn(std::move(caption), std::move(field), width);
    made.format.decimals = 2;
    made.format.thousands = true;
    return made;
}

}  // namespace

// --- print batches --------------------------------------------------------------------------

void registerPoBatchLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    {
        // The selected purchase orders of a batch about to be printed, over `srchtemp`.
        platform::ReportLayout layout;
        // Each layout is built in a block of its own, because the catalog takes it by move and the
        // emptied object must not be filled again for the next one.
        layout.name = std::string(kSelectionLayout);
        layout.title = {platform::TextLine{.text = "Selected Purchase Orders"}};
        layout.columns = {
            column("PO #", "po_number", 55),         column("Vendor", "company", 170),
            moneyColumn("Order Total", "total", 70), column("Phone", "phone", 90),
            column("Order Date", "po_date", 60),     column("Printed?", "successful", 50)};
        // The order total is summed while the order number is only counted; both name the field,
        // not the caption.
        layout.totals = {{"po_number", platform::Aggregate::Count},
                         {"total", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
    {
        // A batch's detail rows, over `temp_po`, under the batch number and its date and time.
        platform::ReportLayout layout;
        layout.name = std::string(kDetailsLayout);
        layout.page.orientation = platform::Orientation::Landscape;
        layout.title = {platform::TextLine{.text = "Purchase Order Batch Details"},
                        platform::TextLine{.compute = [](const ReportValues& values) {
                            // Worked out when the report runs, from the values given for that run.
                            // Batch 7 without a print time gives "Batch No: 7    Print Date/Time:
                            // ", since valueText turns the absent value into an empty text.
                            return "Batch No: " + valueText(values, "pobatchnum") +
                                   "    Print Date/Time: " + valueText(values, "print_dttm");
                        }}};
        ReportColumn printed = column("Printed?", "successful", 50);
        printed.format.trueText = "Yes";
        printed.format.falseText = "No";
        // No field stands behind this column: the empty field name leaves the cell to the
        // expression below, and the column gets its own name so that it can still be identified.
        ReportColumn log = column("Print Log", "", 300);
        log.name = "print_log";
        log.expression = [](const Record& row, const ReportValues&) {
            // The log's lines stand one after the other in the cell.
            std::string text = platform::rtrim(platform::textOf(row.get("print_log")));
            // Each break character becomes one blank, so the length stays the same:
            // "sent\r\nprinted" comes out with two blanks between the words.
            for (char& c : text) {
                c = c == '\r' || c == '\n' ? ' ' : c;
            }
            return Value(text);
        };
        layout.columns = {column("PO #", "po_number", 50),
                          column("Vendor", "company", 140),
                          column("Phone", "phone", 80),
                          moneyColumn("Order Total", "odr_total", 65),
                          std::move(printed),
                          std::move(log)};
        // The amount is called odr_total here but total in the selection layout above, because the
        // two reports read different tables. The names are not interchangeable.
        layout.totals = {{"po_number", platform::Aggregate::Count},
                         {"odr_total", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
}

// --- the purchase orders report -------------------------------------------------------------

void registerPoReportLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    // Shared by the detail and summary titles. It captures nothing, so the copies kept in the
    // layouts do not depend on this function's locals after it returns.
    const auto range = [](const ReportValues& values) {
        return "From " + valueText(values, "begdate") + " to " + valueText(values, "enddate");
    };
    // Makes a fresh group level on each call, so the detail and the summary own separate copies,
    // yet group by vendor with the same header, footer and subtotals. A change here alters both
    // reports.
    const auto vendorGroup = [] {
        return platform::GroupLevel{
            .field = "vendornum",
            .header =
                [](const Record& row, const ReportValues&) {
                    // Reads the vendor's data from a detail row, so the vendor columns must be
                    // repeated on every item row. Only trailing blanks are cut; an empty contact
                    // or phone leaves its label standing with nothing after it.
                    return "Vendor " + std::to_string(platform::integerOf(row.get("vendornum"))) +
                           "  " + platform::rtrim(platform::textOf(row.get("company"))) +
                           "   Contact: " + platform::rtrim(platform::textOf(row.get("contact"))) +
                           "   Phone: " + platform::rtrim(platform::textOf(row.get("phone"))) +
                           "   Terms: " + platform::rtrim(platform::textOf(row.get("terms"))) +
                           "   Avg. Delivery: " +
                           std::to_string(platform::integerOf(row.get("deliveravg"))) + " days";
                },
            .footer =
                [](const Record& row, const ReportValues&) {
                    return "Total " + platform::rtrim(platform::textOf(row.get("company")));
                },
            .totals = {{"qtyord", platform::Aggregate::Sum}, {"qtyrec", platform::Aggregate::Sum}},
        };
    };
    {
        platform::ReportLayout layout;
        layout.name = std::string(kPoReportDetailLayout);
        layout.page.orientation = platform::Orientation::Landscape;
        layout.title = {platform::TextLine{.text = std::string(kPoReportTitle)},
                        platform::TextLine{.compute = range}};
        ReportColumn rvk = column("R.V.K", "sendtorvk", 35);
        layout.columns = {
            column("PO #", "po_number", 50),    column("Order Date", "po_date", 60),
            column("Required", "required", 60), column("Received", "received", 60),
            column("Item", "item", 90),         column("Description", "defaultdsc", 170),
            column("Ordered", "qtyord", 50),    column("Received Qty", "qtyrec", 55),
            column("On Hand", "onhand", 50),    std::move(rvk),
            column("Comment", "comment", 120)};
        // The vendor level prints its own subtotals, and the layout's totals below cover the whole
        // report: vendors with 10 and 5 ordered show 10 and 5 in their footers and 15 at the end.
        layout.groups = {vendorGroup()};
        layout.totals = {{"qtyord", platform::Aggregate::Sum},
                         {"qtyrec", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
    {
        // The summary: one line per purchase order and item, the vendor's totals.
        platform::ReportLayout layout;
        layout.name = std::string(kPoReportSummaryLayout);
        layout.title = {platform::TextLine{.text = std::string(kPoReportTitle) + " - Summary"},
                        platform::TextLine{.compute = range}};
        layout.columns = {column("PO #", "po_number", 50),    column("Order Date", "po_date", 60),
                          column("Received", "received", 60), column("Item", "item", 100),
                          column("Ordered", "qtyord", 55),    column("Received Qty", "qtyrec", 60)};
        // The summary leaves out columns but keeps the vendor grouping, so its subtotals are
        // formed from the same two quantities as in the detail.
        layout.groups = {vendorGroup()};
        layout.totals = {{"qtyord", platform::Aggregate::Sum},
                         {"qtyrec", platform::Aggregate::Sum}};
        catalog.add(std::move(layout));
    }
}

// Lists the waiting customer orders item by item. Unlike the report above, its title takes the
// dates through placeholders in the text, so begdate and enddate have to be supplied under those
// names.
void registerReceivingLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    // Back-ordered items: the back orders that wait for the items of a receipt.
    platform::ReportLayout layout;
    layout.name = std::string(kBackorderLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Back Ordered Items"},
                    platform::TextLine{.text = "From {begdate} To {enddate}"}};
    platform::ReportColumn name = column("Customer", "", 120);
    name.name = "customer";
    // Joins two fields into one cell, for which a plain field column would not do.
    name.expression = [](const platform::Record& row, const platform::ReportValues&) {
        const std::string last = platform::alltrim(platform::textOf(row.get("lastname")));
        const std::string first = platform::alltrim(platform::textOf(row.get("firstname")));
        // "Lee" and "Ann" give "Lee, Ann". With both names blank the cell stays empty instead of
        // showing a lone comma.
        return Value(last.empty() && first.empty() ? std::string() : last + ", " + first);
    };
    platform::ReportColumn price = column("Price", "it_unlist", 50);
    price.format.decimals = 2;
    platform::ReportColumn itemTotal = column("Item Total", "itemtotal", 60);
    itemTotal.format.decimals = 2;
    itemTotal.format.thousands = true;
    layout.columns = {column("Item", "item", 80),
                      column("Description", "desc", 150),
                      column("Order #", "ordernum", 55),
                      column("Order Date", "odr_date", 60),
                      std::move(name),
                      column("Phone", "phone", 75),
                      column("Qty", "quanto", 35),
                      std::move(price),
                      std::move(itemTotal),
                      column("Expected", "expectdate", 60),
                      column("Released", "releasdate", 60)};
    // Groups on the item code and subtotals the quantity waiting, which can be compared with what
    // a receipt brought in.
    layout.groups = {platform::GroupLevel{
        .field = "item",
        .header =
            [](const platform::Record& row, const platform::ReportValues&) {
                return "Item: " + platform::rtrim(platform::textOf(row.get("item")));
            },
        .totals = {{"quanto", platform::Aggregate::Sum}},
    }};
    layout.totals = {{"quanto", platform::Aggregate::Sum}};
    // The number of orders must come in as the value numorders: the totals of this layout add up
    // quantities and do not count orders.
    layout.summary = {platform::TextLine{.text = "Number of orders: {numorders}"}};
    catalog.add(std::move(layout));
}

// The one call that adds these layouts together. The autopo_error_log layout is registered
// separately, by registerReorderLayouts.
void registerPurchasingLayouts(platform::ReportCatalog& catalog) {
    addVendorsLayout(catalog);
    registerPoBatchLayouts(catalog);
    registerPoReportLayouts(catalog);
    registerReceivingLayouts(catalog);
    // The purchase order document and its fax copy.
    registerPoDocumentLayouts(catalog);
}

}  // namespace quorvane::purchasing
