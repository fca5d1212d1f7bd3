/*
 * Reports order counts, merchandise, shipping and tax for the chosen source keys, eight rows to a
 * key. The screen moves keys between two picker lists; gather then runs an orders selection and a
 * lines selection over the live tables and the archived years. The database returns grouped sums,
 * which addOrderTypeGroup spreads over the rows of a map indexed by trimmed key. Amounts stay in
 * whole cents until buildReport rounds them into the work table, which printing and the
 * spreadsheet copy both read.
 */
#include "reports/operations/order_type_summary.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_sql.h"
#include "reports/frame/source_key_picker.h"

namespace quorvane::reports::operations {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Names the work table, its registered record layout, its area and the page layout alike, so a
// change here has to reach all of them.
constexpr std::string_view kRows = "ordrtype";
constexpr std::string_view kGathering = "Gathering Data...";
constexpr std::string_view kCreating = "Creating Report...";

// These values index kOrderTypeRows and the per-row arrays of the totals, so their order must
// match the row captions. kOrders must stay first, since buildReport writes that row apart and
// loops from kBackorders on.
enum Row { kOrders, kBackorders, kRefunds, kZeroValues, kCancellations, kProcessed, kSent, kNet };

/// The columns of the spreadsheet copy, in order.
const std::vector<std::string> kExportColumns = {"advert",     "addesc",    "ordertyp", "quantity",
                                                 "merchdollr", "shipdollr", "taxdollr"};

/// The inner selection of one pass: the order's key, type and the three flags, and the
/// amount columns `amounts` (already SQL), from `from` with the scope's conditions.
std::string groupedSelection(const std::string& amounts, const std::string& from,
                             const frame::SqlConditions& where, const std::string& sums) {
    // The inner query reduces status and dates to 0/1 flags so the outer one can group on them.
    // The placeholder in the sent flag comes before those of the WHERE clause, so its value must
    // lead the parameter list.
    return "SELECT q.advert, q.odr_type, q.cancelled, q.processed, q.sent" + sums +
           " FROM (SELECT o.advert AS advert, o.odr_type AS odr_type, CASE WHEN o.odr_status = "
           "'D' THEN 1 ELSE 0 END AS cancelled, CASE WHEN o.processed THEN 1 ELSE 0 END AS "
           "processed, CASE WHEN o.senttopos <> ? THEN 1 ELSE 0 END AS sent" +
           amounts + from + where.where() +
           ") q GROUP BY q.advert, q.odr_type, q.cancelled, q.processed, q.sent";
}

/// Runs one grouped selection and adds its groups to `totals` (keys trimmed).
void addGroups(platform::Connection& connection, const std::string& sql,
               const std::vector<Value>& params, bool lines,
               std::map<std::string, OrderTypeTotals>& totals) {
    auto st = connection.prepare(sql);
    st->bindAll(params);
    while (st->step()) {
        OrderTypeGroup group;
        group.advert = platform::alltrim(st->columnText(0));
        group.type = platform::alltrim(st->columnText(1));
        group.cancelled = st->columnInt(2) != 0;
        group.processed = st->columnInt(3) != 0;
        group.sent = st->columnInt(4) != 0;
        // Column 5 is the merchandise sum in the lines selection and the order count in the other,
        // which also has columns 6 and 7. The flag must therefore match the statement passed in.
        if (lines) {
            group.merchandiseCents = st->columnInt(5);
        } else {
            group.orders = st->columnInt(5);
            group.shippingCents = st->columnInt(6);
            group.taxCents = st->columnInt(7);
        }
        // Stored keys that differ only in padding come back as separate groups and are merged here
        // under the trimmed key.
        addOrderTypeGroup(totals[group.advert], group, lines);
    }
}

}  // namespace

// --- the rows' rules -------------------------------------------------------------------------

int64_t wholeUnitsOf(int64_t cents) {
    // Rounds halves away from zero: 150 gives 2, 149 gives 1 and -150 gives -2. Integer division
    // truncates toward zero, so a negative amount is rounded as a positive one and negated
    // afterwards.
    return cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100);
}

void addOrderTypeGroup(OrderTypeTotals& totals, const OrderTypeGroup& group, bool lines) {
    const bool standard = group.type == "S";
    const bool back = group.type == "B";
    const bool refund = group.type == "R";
    const bool zero = group.type == "Z";
    const bool sales = standard || back;
    // Which rows count the group's orders, and which sum its amounts.
    std::array<bool, 8> counts{};
    std::array<bool, 8> sums{};
    // Back orders add their amounts to the Orders, Processed, Sent and Net rows without being
    // counted there. Three standard orders, processed and sent, add 3 to each of those four rows;
    // three such back orders add 3 to Backorders alone, while their amounts go to all five. A
    // cancelled group also keeps its place in the row of its type.
    counts[kOrders] = standard;
    sums[kOrders] = sales;
    counts[kBackorders] = sums[kBackorders] = back;
    counts[kRefunds] = sums[kRefunds] = refund;
    counts[kZeroValues] = sums[kZeroValues] = zero;
    counts[kCancellations] = sums[kCancellations] = group.cancelled;
    counts[kProcessed] = standard && group.processed;
    sums[kProcessed] = sales && group.processed;
    counts[kSent] = standard && group.sent;
    sums[kSent] = sales && group.sent;
    counts[kNet] = (standard || zero) && group.sent;
    sums[kNet] = (sales || zero) && group.sent;
    // Taken once per group whatever its type, and from the orders selection alone, so that neither
    // the overlapping rows nor the second selection can count an order twice.
    if (!lines) {
        totals.orders += group.orders;
    }
    for (size_t row = 0; row < kOrderTypeRows.size(); ++row) {
        // Refunds are stored negative and shown positive.
        const int64_t sign = row == kRefunds ? -1 : 1;
        // The lines selection supplies merchandise and nothing else; quantity, shipping and tax
        // come from the orders selection. Each figure thus has a single source.
        if (lines) {
            if (sums[row]) {
                totals.merchandise[row] += sign * group.merchandiseCents;
            }
            continue;
        }
        if (counts[row]) {
            totals.quantity[row] += group.orders;
        }
        if (sums[row]) {
            totals.shipping[row] += sign * group.shippingCents;
            totals.tax[row] += sign * group.taxCents;
        }
    }
}

// Both statements share one set of conditions and one parameter list, so either can be run with
// the same values. A placeholder added to one must be added to the other at the same position.
OrderTypeSelections orderTypeSelections(const platform::Dialect& dialect,
                                        const std::string& ordersSql, const std::string& itemsSql,
                                        const std::string& skusSql,
                                        const std::string& skumastSql,
                                        const std::vector<std::string>& keys, Date begin,
                                        Date end) {
    frame::SqlConditions where;
    // With no key chosen, an IN list would be empty, which is not standard SQL. The false
    // condition keeps the statement valid and returns no rows.
    if (keys.empty()) {
        where.add("1 = 0");
    } else {
        std::string marks;
        std::vector<Value> values;
        for (const std::string& key : keys) {
            marks += marks.empty() ? "?" : ", ?";
            values.emplace_back(key);
        }
        where.add("o.advert IN (" + marks + ")", std::move(values));
    }
    frame::addDateTest(where, "o.odr_date", begin, end);
    where.add("o.odr_type <> 'E' AND o.odr_status <> 'E'");
    // An engine of exact decimals sums the amounts and scales the sum; the other scales each
    // amount to whole cents before summing, so both give the same cents.
    const bool exact = dialect.exactDecimals();
    const auto amount = [&](const std::string& expression, const char* name) {
        return ", " + expression + " AS " + name;
    };
    // The sum over no rows is null, which COALESCE turns into 0. With exact decimals the scaling
    // to cents happens here; otherwise money has already done it for each amount.
    const auto sum = [&](const char* name) {
        const std::string summed = "COALESCE(SUM(q." + std::string(name) + "), 0)";
        return ", " + (exact ? frame::cents(dialect, summed) : dialect.integerOf(summed));
    };
    const auto money = [&](const std::string& column) {
        return exact ? column : frame::cents(dialect, column);
    };
    OrderTypeSelections made;
    made.orders = groupedSelection(amount(money("o.shipping"), "ship") +
                                       amount(money("o.tax"), "tax"),
                                   " FROM " + ordersSql + " o", where, ", COUNT(*)" + sum("ship") +
                                                                          sum("tax"));
    // An order gives one inner row per matching line, which is why orders are not counted from
    // this statement. The inner joins drop lines whose item has no SKU or master row, and nonmerch
    // masters are excluded. Without exact decimals, 3 units at 19.99 become 3 * 1999 = 5997 cents.
    made.lines = groupedSelection(
        amount(exact ? "i.quanto * i.it_unlist"
                     : dialect.integerOf("i.quanto") + " * " + money("i.it_unlist"),
               "merch"),
        " FROM " + ordersSql + " o JOIN " + itemsSql + " i ON i.ordernum = o.ordernum JOIN " +
            skusSql + " s ON s.item = i.item JOIN " + skumastSql +
            " m ON m.sku = s.sku AND NOT m.nonmerch",
        where, sum("merch"));
    // The empty date belongs to the sent flag, whose placeholder comes first in both statements.
    made.params.emplace_back(Date());
    made.params.insert(made.params.end(), where.params().begin(), where.params().end());
    return made;
}

// --- the screen ----------------------------------------------------------------------------

OrderTypeScreen::OrderTypeScreen(core::Session& session)
    : ReportScreen(session,
                   frame::FrameDates{.opening = core::ReportRange::Today,
                                     .all = core::kAllBeginEmpty}),
      m_picker(frame::BuildEverySKeyPickTables(session)) {
    activate();
}

OrderTypeScreen::~OrderTypeScreen() = default;

// Derives the button states afresh from the two lists. The move and remove methods adjust them
// step by step instead.
void OrderTypeScreen::activate() {
    m_addEnabled = !m_picker->availableLines().empty();
    m_removeEnabled = !m_picker->selectedLines().empty();
    m_removeAllEnabled = m_removeEnabled;
}

// Remove-all is switched on from two selected lines upward, and is not switched off here when
// there is just one.
void OrderTypeScreen::movedOne() {
    m_removeEnabled = true;
    if (m_picker->selectedLines().size() >= 2) {
        m_removeAllEnabled = true;
    }
}

// Moves a single line, the current one, in spite of its name. An empty list is left alone.
void OrderTypeScreen::MoveAllItem() {
    if (m_picker->availableLines().empty()) {
        return;
    }
    m_picker->moveOne();
    movedOne();
}

void OrderTypeScreen::chooseAvailable(int index) {
    setAvailableCurrent(index);
    MoveAllItem();
}

void OrderTypeScreen::RemoveItem() {
    if (m_picker->selectedLines().empty()) {
        return;
    }
    m_picker->removeOne();
    // The line just removed is available again, so adding is possible. Both remove buttons go off
    // once the last selected line is gone.
    m_addEnabled = true;
    if (m_picker->selectedLines().empty()) {
        m_removeEnabled = false;
        m_removeAllEnabled = false;
    }
}

void OrderTypeScreen::chooseSelected(int index) {
    setSelectedCurrent(index);
    RemoveItem();
}

void OrderTypeScreen::removeAll() {
    m_picker->removeAll();
    m_addEnabled = true;
    m_removeEnabled = false;
    m_removeAllEnabled = false;
}

void OrderTypeScreen::setMatch(std::string_view typed) {
    m_match.assign(typed);
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char above 127 can have.
    std::transform(m_match.begin(), m_match.end(), m_match.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

void OrderTypeScreen::MoveMatching() {
    m_focusMatch = false;
    const std::string text = platform::alltrim(m_match);
    if (text.empty()) {
        session().ui().message(std::string(kOrderTypeNoMatch));
        m_focusMatch = true;
        return;
    }
    (void)m_picker->moveMatching(text);
    // This looks at the whole selected list, not at what the match moved, so lines chosen earlier
    // also keep the remove button on.
    if (!m_picker->selectedLines().empty()) {
        movedOne();
    }
}

// Keys are read in record order and trimmed, which is the form the totals map uses too.
std::vector<std::string> OrderTypeScreen::chosenKeys() {
    std::vector<std::string> keys;
    auto st = session().store().work().connection().prepare(
        "SELECT advert FROM " + core::sqlSource(m_picker->selectedTable()) + " ORDER BY _recno");
    while (st->step()) {
        keys.push_back(platform::alltrim(st->columnText(0)));
    }
    return keys;
}

void OrderTypeScreen::exit() {
    if (session().ui().yesno(std::string(kOrderTypeExit), true)) {
        close();
    }
}

std::map<std::string, OrderTypeTotals> OrderTypeScreen::gather() {
    core::Session& s = session();
    platform::Connection& connection = s.store().work().connection();
    const platform::Dialect& dialect = connection.dialect();
    const std::vector<std::string> keys = chosenKeys();
    const std::string skus = core::sqlSource(core::storedTable(s, "skus"));
    const std::string skumast = core::sqlSource(core::storedTable(s, "skumast"));
    std::map<std::string, OrderTypeTotals> totals;
    const auto pass = [&](const std::string& orders, const std::string& items, bool lines,
                          Date begin, Date end) {
        // Both statements are built on each pass and one of them is run. The sums of every pass go
        // into the same map, so live and archived figures add up.
        const OrderTypeSelections sql =
            orderTypeSelections(dialect, orders, items, skus, skumast, keys, begin, end);
        addGroups(connection, lines ? sql.lines : sql.orders, sql.params, lines, totals);
    };
    const std::string liveOrders = core::sqlSource(core::storedTable(s, "orders"));
    const std::string liveItems = core::sqlSource(core::storedTable(s, "items"));
    pass(liveOrders, liveItems, false, begdate(), enddate());
    // The archived years: an empty begin reads from 1980, an empty end up to today, and the
    // screen keeps the dates so filled in.
    const Date begin = begdate().isEmpty() ? frame::kAllFrom1980 : begdate();
    const Date end = enddate().isEmpty() ? s.clock().today() : enddate();
    keepDates(begin, end);
    // Visits the archived years for one kind of selection. A year may have no ihist table; the
    // items name is then empty, which does no harm to an orders pass because it does not run the
    // lines statement.
    const auto years = [&](bool lines) {
        platform::WaitNotice wait(s.ui(), std::string(frame::kLoadingArchivedData));
        (void)frame::forEachArchiveYear(
            s, frame::archiveSpan(begin, end, lines), [&](frame::ArchiveYearTables& year) {
                pass(core::sqlSource(year.ohist),
                     year.ihist != nullptr ? core::sqlSource(*year.ihist) : std::string(), lines,
                     begin, end);
            });
    };
    years(false);
    // The merchandise lines, live and then of each year.
    pass(liveOrders, liveItems, true, begdate(), enddate());
    years(true);
    return totals;
}

std::optional<frame::ReportRun> OrderTypeScreen::buildReport(Output) {
    core::Session& s = session();
    platform::Store& store = s.store();
    std::map<std::string, OrderTypeTotals> totals;
    {
        // The inner scope takes the notice down once the sums are in, before any row is written.
        platform::WaitNotice wait(s.ui(), std::string(kGathering));
        totals = gather();
    }
    // The "Orders" row of each key in the order chosen, then the other seven rows key by key
    // in key order.
    std::vector<Record> first;
    std::vector<std::pair<std::string, Record>> keyed;
    (void)s.closeArea(kRows);
    Table& rows = s.addArea(
        platform::WorkTable::create(store.work(), store.registry().layout(kRows), std::string(kRows)));
    // Expects a trimmed key. Looking up a key without orders creates an entry of zeros, so it
    // still gets its eight rows. Rounding comes after the cents of all passes are summed, so
    // errors do not build up.
    const auto filled = [&](const std::string& key, size_t row, Record made) {
        const OrderTypeTotals& sums = totals[key];
        made.set("ordertyp", Value(std::string(kOrderTypeRows[row])));
        made.set("quantity", Value(sums.quantity[row]));
        made.set("merchdollr", Value(wholeUnitsOf(sums.merchandise[row])));
        made.set("shipdollr", Value(wholeUnitsOf(sums.shipping[row])));
        made.set("taxdollr", Value(wholeUnitsOf(sums.tax[row])));
        made.set("odrtotal", Value(sums.orders));
        return made;
    };
    // Tells whether anything was found and is no count of orders, since one order can appear in
    // several rows.
    int64_t counted = 0;
    {
        auto st = store.work().connection().prepare(
            "SELECT advert, addesc, admaildate, descline FROM " +
            core::sqlSource(m_picker->selectedTable()) + " ORDER BY _recno");
        std::vector<std::pair<std::string, std::string>> keys;
        while (st->step()) {
            const std::string advert = st->columnText(0);
            const std::string addesc = st->columnText(1);
            const std::string key = platform::alltrim(advert);
            Record row(rows.schema());
            row.set("advert", Value(advert));
            row.set("addesc", Value(addesc));
            row.set("admaildate", st->column(2, platform::ValueKind::Date));
            row.set("descline", Value(st->columnText(3)));
            first.push_back(filled(key, kOrders, std::move(row)));
            keys.emplace_back(advert, addesc);
        }
        std::sort(keys.begin(), keys.end());
        std::vector<Record> rest;
        for (const auto& [advert, addesc] : keys) {
            const std::string key = platform::alltrim(advert);
            // The Orders row is skipped because the loop above has already written it. Three keys
            // make 3 records there and 21 here, 24 in all.
            for (size_t row = kBackorders; row < kOrderTypeRows.size(); ++row) {
                Record made(rows.schema());
                made.set("advert", Value(advert));
                made.set("addesc", Value(addesc));
                rest.push_back(filled(key, row, std::move(made)));
            }
            for (int64_t quantity : totals[key].quantity) {
                counted += quantity;
            }
        }
        first.insert(first.end(), std::make_move_iterator(rest.begin()),
                     std::make_move_iterator(rest.end()));
    }
    rows.appendAll(first);
    if (counted == 0) {
        s.ui().message(std::string(kOrderTypeNothing));
        return std::nullopt;
    }
    // Printed by key, each key's rows in the order written ("Orders" first, "NET" last).
    (void)rows.setOrder("advert");
    rows.goTop();
    frame::ReportRun run;
    run.rowsAlias = std::string(kRows);
    run.layout = std::string(kRows);
    run.exportFile = std::string(kOrderTypeExportFile);
    // The closure keeps a pointer to the screen and reads its dates when printing, so the screen
    // must outlive the run. Without a report service it returns false; otherwise it returns true,
    // also when the user declines to print.
    run.replacesPrinting = [this](Output output, Table& printed) {
        core::Session& session = this->session();
        platform::ReportService* reports = session.context().reports();
        if (reports == nullptr) {
            return false;
        }
        platform::WaitNotice wait(session.ui(), std::string(kCreating));
        platform::ReportRequest request;
        request.layout = std::string(kRows);
        request.rows = &printed;
        request.values["begdate"] = Value(begdate());
        request.values["enddate"] = Value(enddate());
        request.output = platform::ReportRequest::Output::PrintDialog;
        if (output == Output::Preview) {
            request.output = platform::ReportRequest::Output::Preview;
            (void)reports->run(request);
            // The notice is cleared before the question is asked. On yes, the table is rewound so
            // that the printout starts again from the first row.
            wait.clear();
            if (!session.ui().yesno(std::string(kOrderTypeSendToPrinter), true)) {
                return true;
            }
            printed.goTop();
            request.output = platform::ReportRequest::Output::PrintDialog;
        }
        (void)reports->run(request);
        return true;
    };
    // The spreadsheet takes the rows in the order they were written.
    run.exportRows = [](core::Session& session) -> Table& {
        // The report's work area must still be open here. The field list and the SELECT list are
        // built in the same loop, so their positions agree.
        Table& written = *session.area(kRows);
        platform::TableDef def{.name = std::string(frame::kFrameExportRows),
                               .database = platform::DatabaseKind::Work};
        std::string columns;
        for (const std::string& column : kExportColumns) {
            def.fields.push_back(core::fieldOf(written, column));
            columns += (columns.empty() ? "" : ", ") + column;
        }
        (void)session.closeArea(frame::kFrameExportRows);
        platform::Database& work = session.store().work();
        return session.addArea(platform::WorkTable::fromQuery(
            work, std::make_shared<const platform::TableSchema>(std::move(def)),
            "SELECT " + columns + " FROM " + core::sqlSource(written) + " ORDER BY _recno", {},
            std::string(frame::kFrameExportRows)));
    };
    return run;
}

// --- module and layout -----------------------------------------------------------------------

bool ordrtype(core::Session& session) {
    OrderTypeScreen screen(session);
    session.screens().show(screen);
    return true;
}

void registerOrderTypeModules(core::Modules& modules) {
    modules.add("ordrtype", [](core::Session& session, const std::vector<Value>&) {
        (void)ordrtype(session);
    });
}

void registerOrderTypeLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = std::string(kRows);
    layout.title = {
        platform::TextLine{.text = std::string(kOrderTypeTitle)},
        frame::datesTitleLine("Order Dates")};
    // The amounts are already whole units in the work table, so no decimals are shown.
    platform::ValueFormat amount;
    amount.thousands = true;
    amount.decimals = 0;
    auto money = [&](std::string caption, std::string field) {
        platform::ReportColumn made = column(std::move(caption), std::move(field), 90);
        made.format = amount;
        return made;
    };
    layout.columns = {column("Order Type", "ordertyp", 130), column("Orders", "quantity", 60),
                      money("Merchandise", "merchdollr"), money("Shipping", "shipdollr"),
                      money("Tax", "taxdollr")};
    // Grouping by key relies on the rows arriving in advert order, which buildReport sets before
    // printing.
    platform::GroupLevel key;
    key.field = "advert";
    // The order total is written to all eight rows of a key, so the header can take it from
    // whichever row it is given. It counts types that have no row of their own as well.
    key.header = [](const Record& row, const platform::ReportValues&) {
        return platform::alltrim(platform::textOf(row.get("advert"))) + "  " +
               platform::alltrim(platform::textOf(row.get("addesc"))) + "   (" +
               std::to_string(platform::integerOf(row.get("odrtotal"))) + " orders in range)";
    };
    key.footer = [](const Record&, const platform::ReportValues&) { return std::string(); };
    layout.groups = {key};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::operations
