/*
 * Builds the printed layouts of the drop-ship, accounting, catalog-item and order exports and adds
 * them to a `ReportCatalog`. A layout is plain data here: a name, title lines, columns that tie a
 * heading to a row field, and in some cases groups and totals; no rows are read. Text that depends
 * on the run comes in through names in braces or through `compute` functions that receive the
 * `ReportValues`, so whoever runs a report has to supply the values its title names.
 * `registerExportsLayouts` calls `registerDropShipLayouts` itself, so a caller of the first needs
 * no call to the second.
 */
#include "exports/report_layouts.h"

#include <string>
#include <utility>
#include <vector>

#include "exports/drop_ship/drop_ship_by_vendor.h"
#include "exports/drop_ship/drop_ship_files.h"
#include "inventory/report_layouts.h"
#include "platform/report/report_layout.h"
#include "platform/store/value.h"

namespace quorvane::exports {

namespace {

using platform::ReportValues;
using platform::TextLine;

// Sets just the text and leaves the other members of the line at their defaults. An empty text
// serves as a spacer line, as in `packingSlip`.
TextLine textLine(std::string text) {
    return TextLine{.text = std::move(text)};
}

// Appends `count` + 1 lines: the caption, then one indented line for each index from 0 to `count`
// - 1 of the block. `value` is the name of a report value, not its text, so the text is looked up
// when the line is computed. "Vendor:" with 7 therefore adds 8 lines.
void addBlock(std::vector<TextLine>& lines, std::string caption, std::string value, size_t count) {
    lines.push_back(textLine(std::move(caption)));
    for (size_t i = 0; i < count; ++i) {
        TextLine line;
        // The name and the index are captured by copy because the function is stored in the layout
        // and runs after `addBlock` has returned, when its parameters and the loop variable are
        // gone.
        line.compute = [value, i](const ReportValues& values) {
            return "    " + platform::blockLine(values, value, i);
        };
        lines.push_back(std::move(line));
    }
}

// The title comes to 27 lines: 4 fixed ones, 8 for the vendor, 7 each for the two customer blocks
// and a closing blank. The number is set here and does not depend on how long an address is.
platform::ReportLayout packingSlip() {
    platform::ReportLayout layout;
    layout.name = std::string(kDropShipSlipLayout);
    layout.title = {
        TextLine{.text = "{datacfg.co_name}", .alignment = platform::Alignment::Center},
        TextLine{.text = "DROP SHIPMENT ORDER", .alignment = platform::Alignment::Center},
        TextLine{.text = "Packing Slip", .alignment = platform::Alignment::Center}, textLine("")};
    // `addBlock` appends, so these calls must follow the assignment to `layout.title`, which would
    // otherwise replace the blocks. The order of the calls is the order on the slip.
    addBlock(layout.title, "Vendor:", "gc_vendor_info", 7);
    addBlock(layout.title, "Ship To:", "gc_ship_to_cust", 6);
    addBlock(layout.title, "Sold To:", "gc_bill_to_cust", 6);
    layout.title.push_back(textLine(""));
    layout.pageHeader = {textLine("Order #: {orders.ordernum}    Order Date: {orders.odr_date}")};
    layout.columns = {platform::fieldColumn("Item", "item", 95),
                      platform::fieldColumn("Description", "desc", 230),
                      platform::fieldColumn("Qty", "quanto", 40),
                      platform::fieldColumn("Bin", "il_lot", 60)};
    return layout;
}

// One report over several vendors: rows are grouped by `company`, and the quantity is summed per
// group and again for the whole report.
platform::ReportLayout dropShipByVendor() {
    platform::ReportLayout layout;
    layout.name = std::string(kDropShipByVendorLayout);
    layout.title = {textLine("Drop Ship By Vendor Report"),
                    TextLine{.compute = [](const ReportValues& values) {
                        // Looks a value up by name when the title is computed. A name the run did
                        // not supply gives an empty text, so the title line still prints with a
                        // gap in that place.
                        const auto text = [&](const char* name) {
                            const auto found = values.find(name);
                            if (found == values.end()) {
                                // Returns a `std::string` and not a literal, because both returns
                                // of a lambda with a deduced type must have the same type.
                                return std::string();
                            }
                            // Dates are formatted apart from other values so that `begdate` and
                            // `enddate` print as month, day and year.
                            return found->second.isDate() ? found->second.date().toMdy()
                                                          : platform::textOf(found->second);
                        };
                        return "Vendor: " + text("vc_vendor_name") + "   From " + text("begdate") +
                               " to " + text("enddate");
                    }}};
    layout.columns = {platform::fieldColumn("Order #", "ordernum", 60),
                      platform::fieldColumn("Item", "item", 90),
                      platform::fieldColumn("Description", "desc", 180),
                      platform::fieldColumn("Qty", "quanto", 40),
                      platform::fieldColumn("Ship To", "custname", 130),
                      platform::fieldColumn("ZIP", "zipcode", 60)};
    // The group heading is the trimmed `company` of a row, not the `vc_vendor_name` of the title,
    // which comes from the report values.
    layout.groups = {platform::GroupLevel{
        .field = "company",
        .header =
            [](const platform::Record& row, const ReportValues&) {
                return platform::alltrim(platform::textOf(row.get("company")));
            },
        .totals = {{"quanto", platform::Aggregate::Sum}},
    }};
    // The grand total, separate from the one in the group. With groups of 3 and 5 pieces, the
    // groups show 3 and 5 and the report ends with 8.
    layout.totals = {{"quanto", platform::Aggregate::Sum}};
    return layout;
}

/// A list of orders: one line per order under the title, the orders counted and their
/// `odr_total` summed at the end.
platform::ReportLayout orderList(std::string name, std::vector<TextLine> title,
                                 std::vector<platform::ReportColumn> columns) {
    // Both totals refer to row fields by name, so rows printed with this layout need `ordernum`
    // and `odr_total`. Two orders of 20.00 and 30.50 end in a count of 2 and a sum of 50.50.
    platform::ReportLayout layout;
    layout.name = std::move(name);
    layout.title = std::move(title);
    layout.columns = std::move(columns);
    layout.totals = {{"ordernum", platform::Aggregate::Count},
                     {"odr_total", platform::Aggregate::Sum}};
    return layout;
}

}  // namespace

void registerDropShipLayouts(platform::ReportCatalog& catalog) {
    catalog.add(packingSlip());
    catalog.add(dropShipByVendor());
}


void registerExportsLayouts(platform::ReportCatalog& catalog) {
    // The general-ledger summary journal over `great_plains_gl`, by account and department.
    platform::ReportLayout gl;
    // Neither this layout nor `gl_details_2` below sets totals, so a debit or credit sum appears
    // in print only if the rows already carry it.
    gl.name = "Great_Plains_GL";
    gl.title = {inventory::reportLine("General Ledger Summary")};
    gl.columns = {inventory::reportColumn("Account", "accountno", 90),
                  inventory::reportColumn("Dept", "dept", 40),
                  inventory::reportColumn("Description", "tagline", 200),
                  inventory::reportColumn("Debit", "deb_total", 90),
                  inventory::reportColumn("Credit", "crd_total", 90)};
    catalog.add(gl);
    // The postings of the orders whose credits and debits differ, over `gl_details`.
    platform::ReportLayout diff;
    diff.name = "gl_details_2";
    diff.title = {inventory::reportLine("G/L Differences")};
    diff.columns = {inventory::reportColumn("Order", "rep_desc", 160),
                    inventory::reportColumn("Tagline", "tagline", 160),
                    inventory::reportColumn("Debit", "deb_total", 80),
                    inventory::reportColumn("Credit", "crd_total", 80),
                    inventory::reportColumn("Difference", "diff", 80)};
    catalog.add(diff);
    // The drop-ship packing slip and the drop-ship by vendor report.
    registerDropShipLayouts(catalog);
    // The catalog item export's rows, over `SkuExpTemp`.
    platform::ReportLayout skus;
    skus.name = "illmskus";
    skus.title = {inventory::reportLine("Exported SKU's")};
    skus.columns = {inventory::reportColumn("Catalog", "catnum", 50),
                    inventory::reportColumn("Item", "item", 90),
                    inventory::reportColumn("SKU", "sku", 90),
                    inventory::reportColumn("Description", "defaultdsc", 180),
                    inventory::reportColumn("On Hand", "onhand", 50),
                    inventory::reportColumn("Reserved", "reserved", 50),
                    inventory::reportColumn("Safety", "safetystk", 50),
                    inventory::reportColumn("Price", "unlist", 55),
                    inventory::reportColumn("Expected", "expectdate", 65),
                    inventory::reportColumn("NLA", "nla", 30),
                    inventory::reportColumn("Out", "outofstk", 30)};
    catalog.add(skus);
    // The store export's pick screen: its fitting candidates, and the reasons of those that
    // do not fit (over `stemp_foo`).
    platform::ReportLayout pick;
    // The title takes `banner` and `n_batchnum` from the run. Unlike the layouts made by
    // `orderList`, this one shows `ordernum` and `odr_total` without counting or summing them.
    pick.name = "exp2dvp_pick";
    pick.title = {inventory::reportLine("{banner}"),
                  inventory::reportLine("Orders Ready for Export   Batch #: {n_batchnum}")};
    pick.columns = {inventory::reportColumn("Order #", "ordernum", 70),
                    inventory::reportColumn("Cust#", "custnum", 60),
                    inventory::reportColumn("Last", "lastname", 110),
                    inventory::reportColumn("First", "firstname", 90),
                    inventory::reportColumn("Date", "odr_date", 60),
                    inventory::reportColumn("Total", "odr_total", 70),
                    inventory::reportColumn("Phone", "phone", 90)};
    catalog.add(pick);
    platform::ReportLayout notFits;
    // A layout of its own because the rejected orders have other columns than the candidates:
    // `expcmts` holds the reasons and gets the widest column, 260.
    notFits.name = "export_dravik_notfits";
    notFits.title = {inventory::reportLine("Orders Not Exported")};
    notFits.columns = {inventory::reportColumn("Order #", "ordernum", 70),
                       inventory::reportColumn("Cust#", "custnum", 60),
                       inventory::reportColumn("Name", "cust_name", 90),
                       inventory::reportColumn("Ship Via", "shipvia", 50),
                       inventory::reportColumn("Type", "odr_type", 30),
                       inventory::reportColumn("Reasons", "expcmts", 260)};
    catalog.add(notFits);
    // The orders a QuickBooks run wrote, over `exported_orders`, titled by the run.
    catalog.add(orderList("exported_orders", {inventory::reportLine("{lc_report_title}")},
                          {inventory::reportColumn("Cust #", "custnum", 55),
                           inventory::reportColumn("Order #", "ordernum", 60),
                           inventory::reportColumn("Order Date", "odr_date", 60),
                           inventory::reportColumn("Ship Date", "fxshipdate", 60),
                           inventory::reportColumn("Bill To", "bt_name", 120),
                           inventory::reportColumn("Ship To", "st_name", 120),
                           inventory::reportColumn("Payment", "collected", 60),
                           inventory::reportColumn("Order Total", "odr_total", 65)}));
    // The orders of an old shipped-orders batch, over the pick list's "Yes" rows.
    catalog.add(orderList("export_shipped_orders_pick",
                          {inventory::reportLine("Shipped Orders Export"),
                           inventory::reportLine("Batch No.: {vn_batchno}")},
                          {inventory::reportColumn("Order #", "ordernum", 60),
                           inventory::reportColumn("Cust#", "custnum", 55),
                           inventory::reportColumn("Last", "lastname", 100),
                           inventory::reportColumn("First", "firstname", 80),
                           inventory::reportColumn("Date", "odr_date", 60),
                           inventory::reportColumn("Total", "odr_total", 65),
                           inventory::reportColumn("Phone", "phone", 90)}));
}

}  // namespace quorvane::exports
