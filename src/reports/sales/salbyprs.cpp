/*
 * Reports orders by salesperson, as plain lines or as averages that keep in-house and proxy orders
 * apart. buildReport fills one work table with the order lines in range, and the printing, chart
 * and spreadsheet paths all derive from it. For the averages, GetAvgTotals reduces the lines to
 * one row per order, then to totals per salesperson, then to six overall figures. Since a subtotal
 * is repeated on each line of its order, totals are taken over orders reduced to one row. Amounts
 * are summed as whole cents and turned back into money at the end.
 */
#include "reports/sales/salbyprs.h"

#include <utility>
#include <vector>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/frame/source_key_picker.h"
#include "reports/sales/associates.h"
#include "reports/sales/salesperson_layouts.h"

namespace quorvane::reports::sales {

using platform::Decimal;
using platform::Value;

namespace {

constexpr std::string_view kAverageRows = "tmorders";
constexpr std::string_view kTotalRows = "salidttl";
constexpr std::string_view kGraphRows = "tmpodrs2";
constexpr std::string_view kSummaryCopy = "export_to_excell";
// GetAvgTotals writes this mark into proxyodr and later tests for it to split the figures, so both
// uses must share the one constant.
const char* const kProxy = "PRXY";

/// The columns of `tmpodrs` with their source in one pass: the order `o`, its line `i`, the
/// customer `c`, the item record `s` and its stock record `m`.
const std::vector<std::pair<const char*, const char*>> kLineColumns = {
    {"sales_id", "o.sales_id"},
    {"odr_date", "o.odr_date"},
    {"ordernum", "o.ordernum"},
    {"oth_odrnum", "o.oth_odrnum"},
    {"zerovalue", "o.zerovalue"},
    {"odr_total", "o.subtotal"},
    {"odr_type", "o.odr_type"},
    {"processed", "o.processed"},
    {"fxshipdate", "o.fxshipdate"},
    {"mop", "o.mop"},
    {"item", "i.item"},
    {"quanto", "i.quanto"},
    {"it_unlist", "i.it_unlist"},
    {"itemtotal", "i.it_total"},
    {"giftwrap", "i.giftwrap"},
    {"discount", "i.discount"},
    {"lastname", "c.lastname"},
    {"firstname", "c.firstname"},
    {"phone", "c.phone"},
    {"desc", "s.\"desc\""},
    {"expectdate", "m.expectdate"},
    {"odr_count", "1"},
};

/// The columns of the detailed spreadsheet copy, in order.
const std::vector<std::string> kDetailCopy = {
    "sales_id",  "odr_date",   "ordernum", "lastname", "firstname", "phone",     "odr_total",
    "processed", "fxshipdate", "item",     "desc",     "quanto",    "it_unlist", "itemtotal"};

const platform::Dialect& workDialect(core::Session& session) {
    return session.store().work().connection().dialect();
}

/// One row per order of `tmpodrs`: its salesperson, number and subtotal in cents.
std::string ordersOnce(core::Session& session, const std::string& lines) {
    const platform::Dialect& dialect = workDialect(session);
    // Each line carries its order's subtotal, so MAX takes it once. An order of 50.00 with three
    // lines gives 5000 cents here, where SUM would give 15000.
    return "(SELECT t.sales_id, t.ordernum, MAX(" + frame::cents(dialect, "t.odr_total") +
           ") AS odrcents FROM " + lines + " t GROUP BY t.sales_id, t.ordernum)";
}

/// `tmpodrs2`: one row per salesperson in sales ID order with the subtotals of the
/// salesperson's orders, each order once.
platform::Table& totalBySalesperson(core::Session& session, const std::string& lines) {
    const platform::Dialect& dialect = workDialect(session);
    // The outer SUM runs over rows that are already one per order. The final sort fixes the stored
    // order, which the chart follows through _recno.
    return fillLayoutTable(
        session, kGraphRows, {"sales_id", "odr_total"},
        "SELECT p.sales_id, " + frame::money(dialect, dialect.integerOf("SUM(p.odrcents)")) +
            " FROM " + ordersOnce(session, lines) + " p GROUP BY p.sales_id ORDER BY p.sales_id",
        {});
}

}  // namespace

// Needs the line table already filled and open under its alias, and leaves tmorders and salidttl
// open for the chart, the layout and the printing. Each stage reads the table made by the one
// before, so their order cannot change.
SalespersonAverages GetAvgTotals(core::Session& session) {
    platform::Database& work = session.store().work();
    const platform::Dialect& dialect = work.connection().dialect();
    platform::Table& lines = *session.area(kSalbyprsRows);
    const std::string source = workSql(session, lines);

    // One row per standard or back order that is not a zero-value order: its first line.
    std::vector<std::string> columns;
    std::string select;
    for (const platform::FieldDef& field :
         session.store().registry().layout(kAverageRows)->fields()) {
        // The line table has no proxyodr to copy, as the CASE expression computes it. Its name is
        // therefore added after the loop, to match the place of the CASE at the end of the SELECT
        // list.
        if (field.name == "proxyodr") {
            continue;
        }
        columns.push_back(field.name);
        select += (select.empty() ? "" : ", ") + std::string("t.") + field.column();
    }
    columns.push_back("proxyodr");
    platform::Table& orders = fillLayoutTable(
        session, kAverageRows, columns,
        "SELECT " + select + ", CASE WHEN t.oth_odrnum <> ? THEN ? ELSE ? END FROM " + source +
            " t WHERE t." + std::string(frame::kOrdinalColumn) + " IN (SELECT MIN(f." +
            std::string(frame::kOrdinalColumn) + ") FROM " + source +
            " f GROUP BY f.ordernum) AND t.odr_type IN (?, ?) AND t.zerovalue = ? ORDER BY t." +
            std::string(frame::kOrdinalColumn),
        {Value(std::string()), Value(std::string(kProxy)), Value(std::string()),
         Value(std::string("S")), Value(std::string("B")), Value(false)},
        "repidx");

    // One row per salesperson and kind; in-house rows before proxy rows.
    const std::string ordersSql = workSql(session, orders);
    // This text is used twice below, each time with its own parameter: "S" for the standard count,
    // then "B" for the back-order count. The third parameter, "B", belongs to the back-order
    // total.
    const std::string typeCount = "SUM(CASE WHEN t.odr_type = ? THEN 1 ELSE 0 END)";
    platform::Table& totals = fillLayoutTable(
        session, kTotalRows,
        {"sales_id", "proxyodr", "odrtotal", "odravg", "numofodrs", "numofboodr", "boodrtotal"},
        "SELECT g.sales_id, g.proxyodr, " + frame::money(dialect, "g.total") + ", " +
            frame::money(dialect, frame::roundedQuotient(dialect, "g.total", "g.standard")) +
            ", g.standard, g.back, " + frame::money(dialect, "g.backtotal") +
            " FROM (SELECT t.sales_id, t.proxyodr, " + frame::sumCents(dialect, "t.odr_total") +
            " AS total, " + dialect.integerOf(typeCount) + " AS standard, " +
            dialect.integerOf(typeCount) + " AS back, " +
            frame::sumCents(dialect, "CASE WHEN t.odr_type = ? THEN t.odr_total ELSE 0 END") +
            " AS backtotal FROM " + ordersSql +
            " t GROUP BY t.sales_id, t.proxyodr) g ORDER BY g.proxyodr, g.sales_id",
        {Value(std::string("S")), Value(std::string("B")), Value(std::string("B"))}, "posales_id");

    // The six values of the layout.
    const std::string table = workSql(session, totals);
    // Sums a column over the rows that pass the test, in cents when money is true. COALESCE turns
    // the null that SUM gives over no rows into 0. Each test holds one question mark, so the
    // number of calls must agree with the parameters bound below.
    const auto kindSum = [&](const std::string& test, const std::string& column, bool money) {
        const std::string value = money ? frame::cents(dialect, column) : column;
        return dialect.integerOf("COALESCE(SUM(CASE WHEN " + test + " THEN " + value +
                                 " ELSE 0 END), 0)");
    };
    // The averages divide summed totals by summed counts, so a salesperson weighs in by number of
    // orders. With standard orders only, one order of 100.00 and three totalling 60.00 give 16000
    // / 4 = 4000 cents, or 40.00; the mean of the two averages would be 60.00. The column
    // positions here are the ones read by number after the step.
    const std::string sql =
        "SELECT a.pc, " + frame::roundedQuotient(dialect, "a.pt", "a.pc") + ", a.ic, " +
        frame::roundedQuotient(dialect, "a.it", "a.ic") + ", a.bc, a.bt FROM (SELECT " +
        kindSum("t.proxyodr = ?", "t.numofodrs", false) + " AS pc, " +
        kindSum("t.proxyodr = ?", "t.odrtotal", true) + " AS pt, " +
        kindSum("t.proxyodr <> ?", "t.numofodrs", false) + " AS ic, " +
        kindSum("t.proxyodr <> ?", "t.odrtotal", true) + " AS it, " +
        dialect.integerOf("COALESCE(SUM(t.numofboodr), 0)") + " AS bc, " +
        frame::sumCents(dialect, "t.boodrtotal") + " AS bt FROM " + table + " t) a";
    auto st = work.connection().prepare(sql);
    st->bindAll({Value(std::string(kProxy)), Value(std::string(kProxy)), Value(std::string(kProxy)),
                 Value(std::string(kProxy))});
    SalespersonAverages out;
    if (st->step()) {
        // Converts cents to a Decimal's raw units: 4000 cents times kScale / 100 is 40.00. This is
        // exact as long as kScale is a multiple of 100.
        const auto amount = [&](int column) {
            return Decimal::fromRaw(st->columnInt(column) * (Decimal::kScale / 100));
        };
        out.proxycnt = st->columnInt(0);
        out.proxyavg = amount(1);
        out.inhousecnt = st->columnInt(2);
        out.inhouseavg = amount(3);
        out.bocnt = st->columnInt(4);
        out.bototal = amount(5);
    }
    totals.goTop();
    orders.goTop();
    return out;
}

SalbyprsScreen::SalbyprsScreen(core::Session& session)
    : frame::ReportScreen(session, frame::FrameDates{.opening = core::ReportRange::All,
                                                     .all = core::kAllBeginEmpty}) {}

// A text that is too long is refused and the former key stays. The length is tested before any
// trimming, so blanks count towards it.
bool SalbyprsScreen::setAdvert(std::string_view typed) {
    if (typed.size() > frame::kSourceKeyWidth) {
        return false;
    }
    m_advert = platform::upper(typed);
    return true;
}

void SalbyprsScreen::lookUpSourceKey() {
    guarded([this] {
        core::Session& s = session();
        // The variable is emptied before the lookup so that a value left from earlier use cannot
        // pass for the user's choice.
        s.setMemvar("itemvalue", Value(std::string()));
        if (!s.modules.run(s, "advtlkup")) {
            return;
        }
        const Value* chosen = s.memvar("itemvalue");
        const std::string key =
            chosen == nullptr ? std::string() : platform::alltrim(platform::textOf(*chosen));
        // No choice leaves the current key alone. A chosen key that is too long is cut to the
        // width, unlike a typed one, which setAdvert refuses.
        if (!key.empty()) {
            m_advert = platform::upper(key).substr(0, frame::kSourceKeyWidth);
        }
    });
}

// Fills the line table first, since the averages, chart, printing and copy all read it. The
// callbacks stored in the run hold this screen and the session, so both must outlive it.
std::optional<frame::ReportRun> SalbyprsScreen::buildReport(Output output) {
    core::Session& s = session();
    const platform::Dialect& dialect = workDialect(s);
    platform::WaitNotice loading(s.ui(), std::string(frame::kLoadingData));
    // Cleared at the start so that a run without rows, which returns early, does not keep the
    // averages of the run before.
    m_averages = SalespersonAverages{};
    const std::string cust = core::sqlSource(core::storedTable(s, "cust"));
    const std::string skus = core::sqlSource(core::storedTable(s, "skus"));
    const std::string skumast = core::sqlSource(core::storedTable(s, "skumast"));
    const std::string key = platform::alltrim(m_advert);

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kSalbyprsRows);
    declaration.withItems = true;
    declaration.order = "mainidx";
    // Captures locals by reference, so it may be called only while buildReport is running;
    // fillWorkTable receives it below.
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        // Names and expressions are added in step, which keeps each selected value under its own
        // column.
        for (const auto& [column, expression] : kLineColumns) {
            selection.columns.emplace_back(column);
            selection.select += (selection.select.empty() ? "" : ", ") + std::string(expression);
        }
        frame::SqlConditions where;
        frame::addLiveOrderTest(where, "o");
        frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
        // The key "ALL" switches the source key test off; any other key, trimmed of outer blanks,
        // goes to the prefix test.
        if (key != "ALL") {
            frame::addPrefixTest(where, dialect, "o.advert", key);
        }
        if (m_ccsalesonly) {
            where.add("o.mop = ?", {Value(std::string("R"))});
        }
        // These are inner joins, so an order line drops out of the report when its customer, skus
        // or skumast row is missing.
        selection.from =
            "FROM " + source.orders + " o JOIN " + source.items +
            " i ON i.ordernum = o.ordernum JOIN " + cust + " c ON c.custnum = o.custnum JOIN " +
            skus + " s ON s.item = i.item JOIN " + skumast + " m ON m.sku = s.sku" + where.where();
        selection.params = where.params();
        // Orders stand in stored order with their lines together, so the lowest ordinal of an
        // order is its first stored line.
        selection.order = "o._recno, i._recno";
        return selection;
    };
    platform::Table& lines = fillWorkTable(declaration);
    const std::string linesSql = workSql(s, lines);
    loading.clear();

    frame::ReportRun run;
    run.rowsAlias = std::string(kSalbyprsRows);
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.summaryOnly = m_detsumm == 2;
    run.values["advert"] = Value(m_advert);
    run.values["detsumm"] = Value(int64_t{m_detsumm});
    run.alsoClose = {std::string(kAverageRows), std::string(kTotalRows), std::string(kGraphRows)};
    // Without lines the run goes back with no layout, graph or export callback, just the text for
    // an empty result.
    if (lines.count() == 0) {
        return run;
    }

    if (m_useavgrep) {
        // Must come before addSalespersonTotals, which reads the salidttl table that this call
        // opens.
        m_averages = GetAvgTotals(s);
        run.layout = std::string(kSalprsndLayout);
        run.values["inhouseavg"] = Value(m_averages.inhouseavg);
        run.values["inhousecnt"] = Value(m_averages.inhousecnt);
        run.values["proxyavg"] = Value(m_averages.proxyavg);
        run.values["proxycnt"] = Value(m_averages.proxycnt);
        run.values["bocnt"] = Value(m_averages.bocnt);
        run.values["bototal"] = Value(m_averages.bototal);
        addSalespersonTotals(*s.area(kTotalRows), run.values);
    } else {
        run.layout = std::string(kSalbyprsLayout);
    }

    if (output == Output::Graph) {
        frame::GraphDeclaration graph;
        graph.stem = "Sales_Id";
        graph.title =
            m_useavgrep ? "Sales By Salesperson Averages Report" : "Sales By Salesperson Report";
        graph.leftAxisTitle = m_useavgrep ? "Average Sales (in $)" : "Sales (in $)";
        graph.bottomAxisTitle = "Sales ID";
        // One bar per row of the totalled table, in its stored order.
        graph.key = "_recno";
        graph.label = "sales_id";
        // The averages chart reuses the totals just built, where a salesperson with both in-house
        // and proxy orders has two rows and so two bars. The plain chart needs its own table of
        // totals.
        if (m_useavgrep) {
            graph.amount = "odravg";
            run.rowsAlias = std::string(kTotalRows);
        } else {
            graph.amount = "odr_total";
            run.rowsAlias = totalBySalesperson(s, linesSql).alias();
        }
        // The run now names the chart's table as its rows, so the line table has to be listed here
        // to be closed as well.
        run.alsoClose.push_back(std::string(kSalbyprsRows));
        run.graph = std::move(graph);
    }

    // The averages print `tmorders`; either layout is previewed first and then offered to
    // the printer.
    run.replacesPrinting = [this, &s, layout = run.layout, values = run.values,
                            summary = run.summaryOnly](Output out, platform::Table& rows) {
        platform::ReportRequest request;
        request.layout = layout;
        request.values = values;
        // The dates are read when the report is printed, not when it is built, and try_emplace
        // keeps any date already among the values.
        request.values.try_emplace("begdate", Value(begdate()));
        request.values.try_emplace("enddate", Value(enddate()));
        request.summaryOnly = summary;
        // The averages layout runs over tmorders, one row per order, and not over the rows passed
        // in. If that area is no longer open, the callback returns true without printing.
        request.rows = m_useavgrep ? s.area(kAverageRows) : &rows;
        if (request.rows == nullptr) {
            return true;
        }
        if (summary && m_useavgrep) {
            platform::Database& work = s.store().work();
            // There is no WHERE clause, so the mark is set on the whole table. It must be written
            // before the report runs over these rows.
            auto st = work.connection().prepare(
                "UPDATE " + work.qualified(request.rows->physicalName()) + " SET summdet = ?");
            st->bind(1, Value(std::string("SUMMARY")));
            st->step();
        }
        platform::KeptPlace kept(*request.rows);
        request.rows->goTop();
        if (out == Output::Preview) {
            // Any output other than Preview takes the print dialog branch, which does nothing when
            // the session has no report service.
            previewThenAskToPrint(s, request, std::string(kSalbyprsAskPrint));
        } else if (platform::ReportService* reports = s.context().reports()) {
            request.output = platform::ReportRequest::Output::PrintDialog;
            (void)reports->run(request);
        }
        return true;
    };

    run.exportFile = "Sales By Salesperson.XLS";
    const bool summary = m_detsumm == 2;
    // linesSql is a copied piece of SQL that refers to the line table, so that table must still be
    // open when the copy is made.
    run.exportRows = [this, summary, linesSql](core::Session& session) -> platform::Table& {
        const platform::Dialect& d = workDialect(session);
        if (summary) {
            // COUNT(*) counts orders and not lines, because ordersOnce has already grouped them:
            // two orders with three lines and one line give 2. The two date parameters follow the
            // totals in the SELECT list and fill begin and end.
            return fillLayoutTable(
                session, kSummaryCopy, {"sales_id", "odr_count", "odr_total", "begin", "end"},
                "SELECT p.sales_id, COUNT(*), " + frame::money(d, d.integerOf("SUM(p.odrcents)")) +
                    ", " + d.dateParameter() + ", " + d.dateParameter() + " FROM " +
                    ordersOnce(session, linesSql) + " p GROUP BY p.sales_id ORDER BY p.sales_id",
                {Value(begdate()), Value(enddate())});
        }
        platform::Table& from = *session.area(kSalbyprsRows);
        std::vector<platform::FieldDef> fields;
        std::string select;
        for (const std::string& column : kDetailCopy) {
            const platform::FieldDef& field = core::fieldOf(from, column);
            // Fields and SELECT list are built together in the order of kDetailCopy, so each value
            // lands in its own column.
            fields.push_back(field);
            select += (select.empty() ? "" : ", ") + field.column();
        }
        return fillFieldsTable(session, frame::kFrameExportRows, std::move(fields),
                               "SELECT " + select + " FROM " + linesSql + " ORDER BY " +
                                   std::string(frame::kOrdinalColumn),
                               {});
    };
    return run;
}

void salbyprs(core::Session& session) {
    // The screen is a local object, so the callbacks that captured it must not be used once show
    // has returned.
    SalbyprsScreen screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::reports::sales
