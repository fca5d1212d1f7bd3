/*
 * Selects back-order lines from several order sources into one work table and hands the report
 * frame a run that describes what to print or export. The screen's setters keep the filters, and
 * buildReport() turns them into SQL conditions each time a report is made. The rows land in
 * `tmpodrs`, from which the order count and the summary export are then computed. The layouts
 * registered at the end print the same rows, grouped either by customer or by item, and the sort
 * choice decides which of them a run names.
 */
#include "reports/operations/back_orders.h"

#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "inventory/sku_lookup.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/associates.h"

namespace quorvane::reports::operations {

using platform::Date;
using platform::Value;

namespace {

/// The columns of `tmpodrs` from one pass: the order `o`, its line `i`, the customer `c`,
/// the item record `s` and its stock record `m`; `expectdate` is computed apart.
const std::vector<std::pair<const char*, const char*>> kLineColumns = {
    {"odr_date", "o.odr_date"},     {"ordernum", "o.ordernum"},   {"odr_total", "o.odr_total"},
    {"shpcmplt", "o.shpcmplt"},     {"item", "i.item"},           {"quanto", "i.quanto"},
    {"it_unlist", "i.it_unlist"},   {"itemtotal", "i.it_total"},  {"giftwrap", "i.giftwrap"},
    {"discount", "i.discount"},     {"backorderd", "i.backorderd"}, {"custnum", "c.custnum"},
    {"lastname", "c.lastname"},     {"firstname", "c.firstname"}, {"phone", "c.phone"},
    {"desc", "s.descrip"},          {"onhand", "m.onhand"},       {"onorder", "m.onorder"},
    {"reserved", "m.reserved"},     {"outofstk", "m.outofstk"},   {"releasdate", "o.releasdate"},
    {"fxshipdate", "o.fxshipdate"},
};

/// The columns of the detailed spreadsheet copy, in order.
const std::vector<std::string> kDetailCopy = {
    "odr_date",  "ordernum",  "lastname",   "firstname",  "phone",      "odr_total",
    "item",      "desc",      "quanto",     "it_unlist",  "itemtotal",  "expectdate",
    "releasdate", "fxshipdate", "sales_id"};

// This only changes case. The width is the callers' business: the setters refuse text that is too
// long, while lookUpItem() cuts it.
std::string upperCut(std::string_view typed) {
    return platform::upper(typed);
}

}  // namespace

BackOrdersScreen::BackOrdersScreen(core::Session& session)
    : frame::ReportScreen(session, frame::FrameDates{.opening = core::ReportRange::All,
                                                     .all = core::kAllBeginEmpty}) {}

// The width is checked in bytes on the text as typed, before it is stored, so a refused entry
// leaves the former filter in force.
bool BackOrdersScreen::setSalesId(std::string_view typed) {
    if (typed.size() > kBackOrdersSalesIdWidth) {
        return false;
    }
    m_salesId = upperCut(typed);
    return true;
}

// Blanks count towards the width here, as they are trimmed only when the report is built.
bool BackOrdersScreen::setItem(std::string_view typed) {
    if (typed.size() > kBackOrdersItemWidth) {
        return false;
    }
    m_item = upperCut(typed);
    return true;
}

// An empty answer from the lookup leaves the box as it was. A chosen item longer than the box is
// cut to its 18 characters instead of being refused, so the filter then holds only the start of
// that item.
void BackOrdersScreen::lookUpItem() {
    guarded([this] {
        const std::string chosen = inventory::skulkup(session(), {});
        if (!chosen.empty()) {
            m_item = upperCut(chosen).substr(0, kBackOrdersItemWidth);
        }
    });
}

std::optional<frame::ReportRun> BackOrdersScreen::buildReport(Output output) {
    (void)output;
    core::Session& s = session();
    const platform::Dialect& dialect = s.store().work().connection().dialect();
    const std::string cust = core::sqlSource(core::storedTable(s, "cust"));
    const std::string skus = core::sqlSource(core::storedTable(s, "skus"));
    const std::string skumast = core::sqlSource(core::storedTable(s, "skumast"));
    const std::string bom = core::sqlSource(core::storedTable(s, "bom"));
    const std::string item = platform::alltrim(m_item);
    // The empty date stands for "no date" in two places: as the fallback for a set without an
    // expected date, and as the value `fxshipdate` must equal when shipped orders are left out.
    const Value empty{Date()};
    // Cleared before the selection runs, so a run that fails on the way shows 0 rather than the
    // count of the run before.
    m_orderCount = 0;

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kBackOrdersRows);
    declaration.waitText = std::string(kBackOrdersLoading);
    declaration.withItems = true;
    // The order named here has to suit the grouping of the layout chosen below, because both
    // follow the same sort switch.
    declaration.order = m_byItem ? "item" : "custonum";
    declaration.debugName = "Back Orders";
    // The lambda captures the locals of this method by reference, which holds only because
    // fillWorkTable() is called with it before the method returns. It builds the statement for the
    // source it is given, so the table names and dates must come from `source`.
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        // Column names and expressions are appended in step, because the selected values are
        // matched to `selection.columns` by position. Anything added to one list needs its partner
        // in the other at the same place.
        for (const auto& [column, expression] : kLineColumns) {
            selection.columns.emplace_back(column);
            selection.select += (selection.select.empty() ? "" : ", ") + std::string(expression);
        }
        // A set expects its stock on the latest expected date of its components.
        selection.columns.emplace_back("expectdate");
        // With components expected on 03/01 and 03/20 a set shows 03/20, the day its last part is
        // due. MAX over no components gives NULL, which COALESCE turns into the empty date; an
        // item that is not a set shows its own `expectdate`.
        selection.select += ", CASE WHEN m.setsku = ? THEN COALESCE((SELECT MAX(cm.expectdate) FROM " +
                            bom + " b JOIN " + skumast +
                            " cm ON cm.sku = b.compsku WHERE b.parentsku = m.sku), ?) ELSE "
                            "m.expectdate END";
        selection.columns.emplace_back("sales_id");
        selection.select += ", ?";
        selection.columns.emplace_back("summdet");
        selection.select += ", ?";
        // These four values belong to the question marks of the select list, in order: the set
        // test, the fallback date, then the blank `sales_id` and `summdet`. They must stay ahead
        // of the values of the WHERE clause, which comes later in the text.
        std::vector<Value> params = {Value(true), empty, Value(std::string(3, ' ')),
                                     Value(std::string(7, ' '))};

        frame::SqlConditions where;
        where.add("o.odr_type = ?", {Value(std::string("B"))});
        where.add("i.it_status <> ? AND i.it_status <> ?",
                  {Value(std::string("D")), Value(std::string("N"))});
        // Lines from a source that is not live must have a blank status or 'A'. On the live pass a
        // line with another status is kept too, as long as it is neither 'D' nor 'N'.
        if (!source.live()) {
            where.add("(i.it_status = '' OR i.it_status = ?)", {Value(std::string("A"))});
        }
        frame::addLiveOrderTest(where, "o");
        frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
        frame::addSalesIdTest(where, dialect, "o.sales_id", m_salesId);
        // The word ALL lifts the item filter, in whatever case it was typed, since the box holds
        // upper case. Other text is handed to the prefix test, so AB is meant to find AB100 as
        // well as AB.
        if (item != "ALL") {
            frame::addPrefixTest(where, dialect, "i.item", item);
        }
        // The four switches work by omission: a switch that is on adds no condition, and one that
        // is off adds a test that drops those orders. With all of them off an order must pass all
        // four tests.
        if (!m_inclreleased) {
            where.add("o.released = ?", {Value(false)});
        }
        if (!m_inclpending) {
            where.add("o.pending = ?", {Value(false)});
        }
        // An order counts as shipped here as soon as it has either a `fxshipdate` or a tracking
        // entry, so both must be empty for it to stay.
        if (!m_inclshipped) {
            where.add("o.fxshipdate = ? AND o.shiptrack = ''", {empty});
        }
        if (!m_inclprocessed) {
            where.add("o.processed = ?", {Value(false)});
        }
        // These are inner joins, so a line whose customer, item record or stock record is missing
        // does not appear in the report at all.
        selection.from = "FROM " + source.orders + " o JOIN " + source.items +
                         " i ON i.ordernum = o.ordernum JOIN " + cust +
                         " c ON c.custnum = o.custnum JOIN " + skus + " s ON s.item = i.item JOIN " +
                         skumast + " m ON m.sku = s.sku" + where.where();
        // The condition values follow the four of the select list, in the order in which the
        // conditions were added.
        params.insert(params.end(), where.params().begin(), where.params().end());
        selection.params = std::move(params);
        // The record number keeps the lines of one order in the order in which they were entered
        // in the table.
        selection.order = "o.ordernum, i._recno";
        return selection;
    };
    platform::Table& rows = fillWorkTable(declaration);
    const std::string rowsSql = sales::workSql(s, rows);
    // An order with three selected lines gives three rows, so the count is of distinct order
    // numbers. It is taken from the filled work table and thus covers all sources together.
    m_orderCount = s.store()
                       .work()
                       .connection()
                       .queryInt("SELECT COUNT(DISTINCT t.ordernum) FROM " + rowsSql + " t")
                       .value_or(0);

    frame::ReportRun run;
    run.rowsAlias = std::string(kBackOrdersRows);
    run.layout = std::string(m_byItem ? kBackOrdersByItemLayout : kBackOrdersByCustomerLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.summaryOnly = m_detsumm == 2;
    run.values["ordercount"] = Value(m_orderCount);
    run.exportFile = std::string(kBackOrdersFile);
    // The detailed copy is simply a list of columns of the work table. The summary needs grouped
    // rows, so it supplies a function that makes them and names no columns.
    if (m_detsumm != 2) {
        run.exportColumns = kDetailCopy;
        return run;
    }
    // The sort choice and the table's SQL are captured by value, because the function is stored in
    // the run and called after this method's locals are gone. It also reads no member, so a later
    // change of the switch does not alter this run.
    const bool byItem = m_byItem;
    // By item, the line totals are added up for each date and item. By customer, `odr_total` is
    // repeated on each line of its order, so MAX takes it once per order before the sum: an order
    // of 55.00 with two lines adds 55.00, not 110.00.
    run.exportRows = [byItem, rowsSql](core::Session& session) -> platform::Table& {
        const platform::Dialect& d = session.store().work().connection().dialect();
        if (byItem) {
            return sales::fillFieldsTable(
                session, frame::kFrameExportRows,
                {{"date", 'D', 8, 0}, {"item", 'C', 18, 0}, {"quantity", 'N', 12, 0},
                 {"total", 'N', 14, 2}},
                "SELECT t.odr_date, t.item, " + d.integerOf("SUM(t.quanto)") + ", " +
                    frame::money(d, frame::sumCents(d, "t.itemtotal")) + " FROM " + rowsSql +
                    " t GROUP BY t.odr_date, t.item ORDER BY t.odr_date, t.item",
                {});
        }
        // Each order once, however many of its lines were selected.
        return sales::fillFieldsTable(
            session, frame::kFrameExportRows,
            {{"date", 'D', 8, 0}, {"orders", 'N', 10, 0}, {"total", 'N', 14, 2}},
            "SELECT p.odr_date, COUNT(*), " + frame::money(d, d.integerOf("SUM(p.odrcents)")) +
                " FROM (SELECT t.odr_date, t.ordernum, MAX(" + frame::cents(d, "t.odr_total") +
                ") AS odrcents FROM " + rowsSql +
                " t GROUP BY t.odr_date, t.ordernum) p GROUP BY p.odr_date ORDER BY p.odr_date",
            {});
    };
    return run;
}

void bkodrrep(core::Session& session) {
    BackOrdersScreen screen(session);
    session.screens().show(screen);
}

void registerBackOrdersModules(core::Modules& modules) {
    modules.add("bkodrrep", [](core::Session& session, const std::vector<Value>&) {
        bkodrrep(session);
    });
}

namespace {

// A name without a value gives an empty text, as does an empty date, so the title line still
// prints.
std::string valueText(const platform::ReportValues& values, const char* name) {
    const auto found = values.find(name);
    if (found == values.end()) {
        return {};
    }
    if (found->second.isDate()) {
        const Date date = found->second.date();
        // Cutting the century out of the date turns 03/15/2024 into 03/15/24: the first six
        // characters, then those from the ninth on.
        return date.isEmpty() ? std::string() : date.toMdy().substr(0, 6) + date.toMdy().substr(8);
    }
    // Numbers are printed whole, which suits the order count; an amount with cents would lose them
    // here.
    return found->second.isNumeric() ? std::to_string(platform::integerOf(found->second))
                                     : platform::rtrim(platform::textOf(found->second));
}

/// A back-order layout: dates with two-digit years, the range and the number of orders
/// under the title.
platform::ReportLayout backOrderLayout(std::string_view name) {
    const auto column = platform::fieldColumn;
    // The helper lambdas hold `column` by reference and are used only inside this function, so
    // they must not be stored in the layout.
    const auto shortDate = [&column](const char* caption, const char* field) {
        platform::ReportColumn made = column(caption, field, 62);
        made.format.dateFormat = "MM/DD/YY";
        return made;
    };
    const auto amount = [&column](const char* caption, const char* field) {
        platform::ReportColumn made = column(caption, field, 60);
        made.format.decimals = 2;
        made.format.thousands = true;
        return made;
    };
    platform::ReportLayout layout;
    layout.name = std::string(name);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {
        platform::TextLine{.text = std::string(kBackOrdersHeading)},
        platform::TextLine{.compute = [](const platform::ReportValues& values) {
            return "From " + valueText(values, "begdate") + " To " + valueText(values, "enddate");
        }},
        platform::TextLine{.compute = [](const platform::ReportValues& values) {
            return "Orders: " + valueText(values, "ordercount");
        }}};
    layout.columns = {shortDate("Order Date", "odr_date"), column("Order #", "ordernum", 55),
                      column("Customer", "lastname", 80),  column("Item", "item", 70),
                      column("Description", "desc", 100), column("Qty", "quanto", 35),
                      amount("Price", "it_unlist"),        amount("Total", "itemtotal"),
                      column("On Hand", "onhand", 50),     column("On Order", "onorder", 52),
                      shortDate("Expected", "expectdate")};
    // These totals are for the whole report. The registration below repeats the same two fields on
    // its groups for the subtotals.
    layout.totals = {{"quanto"}, {"itemtotal"}};
    return layout;
}

}  // namespace

void registerBackOrdersLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout byCustomer = backOrderLayout(kBackOrdersByCustomerLayout);
    // The groups break on the customer number and not on the name, so two customers with the same
    // name stay apart. The header is computed from the row, for instance "Customer 1042", two
    // blanks, last and first name, two blanks and the phone.
    byCustomer.groups = {platform::GroupLevel{
        .field = "custnum",
        .header =
            [](const platform::Record& row, const platform::ReportValues&) {
                return "Customer " + std::to_string(platform::integerOf(row.get("custnum"))) +
                       "  " +
                       platform::rtrim(platform::textOf(row.get("lastname"))) + ", " +
                       platform::rtrim(platform::textOf(row.get("firstname"))) + "  " +
                       platform::rtrim(platform::textOf(row.get("phone")));
            },
        .totals = {{"quanto"}, {"itemtotal"}}}};
    catalog.add(std::move(byCustomer));
    platform::ReportLayout byItem = backOrderLayout(kBackOrdersByItemLayout);
    byItem.groups = {platform::GroupLevel{
        .field = "item", .caption = "Item:", .totals = {{"quanto"}, {"itemtotal"}}}};
    catalog.add(std::move(byItem));
}

}  // namespace quorvane::reports::operations
