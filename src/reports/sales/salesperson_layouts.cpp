/*
 * Describes four printed reports as data: each builder fills a ReportLayout with title lines,
 * columns, groups and totals, then moves it into the catalog under the name by which a report run
 * asks for it. The lambdas kept in a layout work later, on the row and the named values handed to
 * them. The averages layout also needs figures from a second table, so addSalespersonTotals copies
 * them into the named values before printing, and the footer finds them again through
 * salespersonTotalName. Field names here must match the columns of the work tables the reports
 * fill.
 */
#include "reports/sales/salesperson_layouts.h"

#include <utility>
#include <vector>

#include "platform/store/decimal.h"
#include "platform/store/table.h"

namespace quorvane::reports::sales {

using platform::ReportColumn;
using platform::ReportValues;
using platform::Value;

namespace {

// These strings are both column names of `salidttl` and the first part of the value names, so a
// spelling changed here must change in the table and in the `salprsnd` footer too.
const std::vector<std::string> kTotalFields = {"odrtotal", "odravg", "numofodrs", "numofboodr",
                                               "boodrtotal"};

/// A named value as text: a date as MM/DD/YYYY, anything else trimmed.
std::string valueText(const ReportValues& values, const char* name) {
    const auto found = values.find(name);
    // A value that was not supplied prints as blank instead of failing, so without `advert` the
    // heading is just "Source Key: ".
    if (found == values.end()) {
        return {};
    }
    if (found->second.isDate()) {
        // An empty date is blank as well: with no `begdate` and an `enddate` of January 31, 2024
        // the range line reads "From  To 01/31/2024".
        return found->second.date().isEmpty() ? std::string() : found->second.date().toMdy();
    }
    return found->second.isText() ? platform::alltrim(found->second.text())
                                  : found->second.display();
}

/// An amount written with two decimals.
std::string amountText(const Value& value) {
    // Anything that is not a number is written as 0.00, so a figure without a usable value still
    // fills its place in the line.
    return value.isNumeric() ? platform::decimalOf(value).toString(2) : std::string("0.00");
}

// The dates are read when the line is evaluated, not when the layout is registered, so one
// registered layout serves runs over different ranges.
platform::TextLine rangeLine() {
    return platform::TextLine{.compute = [](const ReportValues& values) {
        return "From " + valueText(values, "begdate") + " To " + valueText(values, "enddate");
    }};
}

// The result is an ordinary column that callers may still adjust: 1234.5 prints as 1,234.50 here,
// while addSalesprd sets the decimals back to 0 for its totals column.
ReportColumn amount(const char* caption, const char* field, double width) {
    ReportColumn made = platform::fieldColumn(caption, field, width);
    made.format.decimals = 2;
    made.format.thousands = true;
    return made;
}

std::string rowText(const platform::Record& row, const char* field) {
    const Value& value = row.get(field);
    return value.isText() ? platform::alltrim(value.text()) : value.display();
}

void addSalbyprs(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = "salbyprs";
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {
        platform::TextLine{.text = "Sales by Sales Person Report"},
        rangeLine(),
        platform::TextLine{.compute =
                               [](const ReportValues& values) {
                                   return "Source Key: " + valueText(values, "advert");
                               }},
    };
    layout.columns = {platform::fieldColumn("Date", "odr_date", 58),
                      platform::fieldColumn("Order #", "ordernum", 70),
                      platform::fieldColumn("Last Name", "lastname", 80),
                      platform::fieldColumn("First Name", "firstname", 70),
                      platform::fieldColumn("Phone", "phone", 75),
                      amount("Subtotal", "odr_total", 60),
                      platform::fieldColumn("Item", "item", 60),
                      platform::fieldColumn("Description", "desc", 110),
                      platform::fieldColumn("Qty", "quanto", 35),
                      amount("Price", "it_unlist", 55),
                      amount("Item Total", "itemtotal", 65)};
    // A group ends where `sales_id` changes, so the rows must arrive sorted by it; an ID that came
    // back later in the rows would get a second footer.
    platform::GroupLevel bySalesperson;
    bySalesperson.field = "sales_id";
    bySalesperson.caption = "Sales ID:";
    bySalesperson.footer = [](const platform::Record& row, const ReportValues&) {
        return "Total " + rowText(row, "sales_id");
    };
    // Only quantity and item total are summed. The rows are order lines, while Subtotal belongs to
    // the order, so summing it would count an order once for each line that carries it.
    bySalesperson.totals = {{"quanto"}, {"itemtotal"}};
    layout.groups = {bySalesperson};
    layout.totals = {{"quanto"}, {"itemtotal"}};
    catalog.add(std::move(layout));
}

void addSalprsnd(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = "salprsnd";
    layout.title = {
        platform::TextLine{.text = "Sales By Salesperson Averages Report"},
        rangeLine(),
        platform::TextLine{.compute =
                               [](const ReportValues& values) {
                                   return "Source Key: " + valueText(values, "advert");
                               }},
    };
    layout.columns = {platform::fieldColumn("Order #", "ordernum", 80),
                      platform::fieldColumn("Date", "odr_date", 60),
                      platform::fieldColumn("Type", "odr_type", 35),
                      platform::fieldColumn("Last Name", "lastname", 100),
                      platform::fieldColumn("First Name", "firstname", 90),
                      amount("Subtotal", "odr_total", 80)};
    platform::GroupLevel byKind;
    byKind.field = "proxyodr";
    byKind.header = [](const platform::Record& row, const ReportValues&) {
        // A blank `proxyodr` is what marks an in-house order; any other content counts as proxy.
        // The footer below makes the same test, so header and footer of a group agree.
        return rowText(row, "proxyodr").empty() ? std::string("In-House Orders")
                                                : std::string("Proxy Orders");
    };
    byKind.footer = [](const platform::Record& row, const ReportValues&) {
        return rowText(row, "proxyodr").empty() ? std::string("Total In-House")
                                                : std::string("Total Proxy");
    };
    byKind.totals = {{"odr_total"}};
    platform::GroupLevel bySalesperson;
    bySalesperson.field = "sales_id";
    bySalesperson.caption = "Sales ID:";
    bySalesperson.footer = [](const platform::Record& row, const ReportValues& values) {
        // The kind is part of the lookup because one salesperson can have a group under both
        // kinds. For ABE the proxy count is found as "numofodrs|PRXY|ABE" and the in-house count,
        // whose kind is blank, as "numofodrs||ABE".
        const std::string kind = platform::rtrim(platform::textOf(row.get("proxyodr")));
        const std::string id = rowText(row, "sales_id");
        const auto figure = [&](const char* field) {
            const auto found = values.find(salespersonTotalName(field, kind, id));
            // A figure missing from the values gives a default Value rather than an exception, so
            // the footer still prints when addSalespersonTotals supplied no row for this person
            // and kind.
            return found == values.end() ? Value() : found->second;
        };
        // With 4 orders, 1 back order worth 25 and an average of 31.5 this gives "ABE  Orders: 4
        // Back Orders: 1 (25.00)  Average: 31.50  Total"; the summed subtotal comes from the group
        // totals, not from this text.
        return id + "  Orders: " + std::to_string(platform::integerOf(figure("numofodrs"))) +
               "  Back Orders: " + std::to_string(platform::integerOf(figure("numofboodr"))) +
               " (" + amountText(figure("boodrtotal")) +
               ")  Average: " + amountText(figure("odravg")) + "  Total";
    };
    bySalesperson.totals = {{"odr_total"}};
    // The kind is the outer group and the salesperson the inner one. The rows must be sorted the
    // same way, by `proxyodr` and then `sales_id`, or the groups break apart.
    layout.groups = {byKind, bySalesperson};
    layout.summary = {
        platform::TextLine{.compute =
                               [](const ReportValues& values) {
                                   // The test with count() comes first because at() throws for an
                                   // absent name. The count itself goes through valueText, so a
                                   // missing one is blank while a missing average goes through
                                   // amountText.
                                   return "In-House Orders: " + valueText(values, "inhousecnt") +
                                          "  Average: " +
                                          amountText(values.count("inhouseavg") != 0
                                                         ? values.at("inhouseavg")
                                                         : Value());
                               }},
        platform::TextLine{.compute =
                               [](const ReportValues& values) {
                                   return "Proxy Orders: " + valueText(values, "proxycnt") +
                                          "  Average: " +
                                          amountText(values.count("proxyavg") != 0
                                                         ? values.at("proxyavg")
                                                         : Value());
                               }},
        platform::TextLine{.compute =
                               [](const ReportValues& values) {
                                   return "Back Orders: " + valueText(values, "bocnt") +
                                          "  Total: " +
                                          amountText(values.count("bototal") != 0
                                                         ? values.at("bototal")
                                                         : Value());
                               }},
    };
    catalog.add(std::move(layout));
}

void addSalesprd(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = "salesprd";
    layout.page.paper = platform::PaperSize::Legal;
    layout.page.orientation = platform::Orientation::Landscape;
    layout.fonts.detail.pointSize = 7.0;
    layout.fonts.columnHeader.pointSize = 7.0;
    layout.fonts.group.pointSize = 7.0;
    layout.title = {platform::TextLine{.text = "Sales Associate Productivity Report"}, rangeLine(),
                    platform::TextLine{.text = "Orders / whole dollars taken in each hour"}};
    layout.columns = {platform::fieldColumn("Date", "ordrdate", 52)};
    // The bounds and the field names must agree with kFirstSalesHour and kLastSalesHour, from
    // which the work table's columns are named. The seventeen cells, 47 wide each, take 799 of the
    // row's total width of 939, so a further hour needs room found for it.
    for (int hour = 5; hour <= 21; ++hour) {
        const std::string orders = "numords" + std::to_string(hour);
        const std::string dollars = "numdllr" + std::to_string(hour);
        ReportColumn cell;
        cell.name = "hour" + std::to_string(hour);
        cell.caption = (hour < 10 ? "0" : "") + std::to_string(hour) + ":00";
        cell.width = 47;
        cell.alignment = platform::Alignment::Right;
        // The two names are captured by value because the strings end with this pass of the loop,
        // while the expression runs when rows are printed.
        cell.expression = [orders, dollars](const platform::Record& row, const ReportValues&) {
            const int64_t count = platform::integerOf(row.get(orders));
            // An hour without orders stays blank instead of showing "0/0", which keeps the busy
            // hours easy to pick out; 3 orders worth 125.00 print as "3/125".
            if (count == 0) {
                return Value(std::string());
            }
            return Value(std::to_string(count) + "/" +
                         platform::decimalOf(row.get(dollars)).toString(0));
        };
        layout.columns.push_back(std::move(cell));
    }
    layout.columns.push_back(platform::fieldColumn("Orders", "ttlords", 36));
    ReportColumn total = amount("Dollars", "ttldllr", 52);
    // Replaces the two decimals set by amount() and keeps the thousands separator; the stored
    // values are whole units already.
    total.format.decimals = 0;
    layout.columns.push_back(std::move(total));
    platform::GroupLevel byAssociate;
    byAssociate.field = "sales_id";
    byAssociate.header = [](const platform::Record& row, const ReportValues&) {
        return rowText(row, "sales_id") + "   " + rowText(row, "salesname");
    };
    byAssociate.footer = [](const platform::Record& row, const ReportValues&) {
        return "Total " + rowText(row, "sales_id");
    };
    // The hour cells are text of two figures and cannot be summed, so the totals use the two
    // numeric columns at the end of the row.
    byAssociate.totals = {{"ttlords"}, {"ttldllr"}};
    layout.groups = {byAssociate};
    layout.totals = {{"ttlords"}, {"ttldllr"}};
    catalog.add(std::move(layout));
}

void addProdrevw(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = "prodrevw";
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Productivity Review"}, rangeLine(),
                    platform::TextLine{.compute = [](const ReportValues& values) {
                        // The ID and name come from the run's values, not from a row, so the run
                        // must supply both; otherwise they print blank.
                        return "Sales ID: " + valueText(values, "sales_id") + "   " +
                               valueText(values, "salesname");
                    }}};
    layout.columns = {platform::fieldColumn("Order #", "ordernum", 75),
                      platform::fieldColumn("Date", "odr_date", 60),
                      platform::fieldColumn("Customer", "custnum", 60),
                      platform::fieldColumn("Type", "odr_type", 35),
                      platform::fieldColumn("Order Comment", "odr_comm", 245),
                      platform::fieldColumn("Customer Comment", "custcomm", 245)};
    // Order numbers are counted, not added, which is why the totals line is labelled "Orders".
    layout.totals = {{"ordernum", platform::Aggregate::Count}};
    layout.totalsLabel = "Orders";
    catalog.add(std::move(layout));
}

}  // namespace

std::string salespersonTotalName(std::string_view field, std::string_view proxyodr,
                                 std::string_view salesId) {
    // Trailing blanks are cut so that padded fields and trimmed text give the same name: "ABE  "
    // and "ABE" both end in "|ABE". Writer and reader both build the name here, so its form can
    // change in this one place.
    return std::string(field) + "|" + platform::rtrim(proxyodr) + "|" + platform::rtrim(salesId);
}

void addSalespersonTotals(platform::Table& salidttl, ReportValues& values) {
    // Taken before goTop() because the loop moves the table's current row through to the end.
    platform::KeptPlace kept(salidttl);
    for (salidttl.goTop(); !salidttl.eof(); salidttl.skip()) {
        const std::string kind = platform::textOf(salidttl.get("proxyodr"));
        const std::string id = platform::textOf(salidttl.get("sales_id"));
        for (const std::string& field : kTotalFields) {
            // Assignment replaces an earlier value of the same name, so `salidttl` should hold one
            // row per kind and salesperson; with two, the later row's figures would print.
            values[salespersonTotalName(field, kind, id)] = salidttl.get(field);
        }
    }
}

void registerSalespersonLayouts(platform::ReportCatalog& catalog) {
    addSalbyprs(catalog);
    addSalprsnd(catalog);
    addSalesprd(catalog);
    addProdrevw(catalog);
}

}  // namespace quorvane::reports::sales
