/*
 * Fills a work table with one row per chosen associate and day, counting orders and whole units
 * for each hour, and hands it to the report frame to print. The associates are held twice, in
 * m_associates for the screen and in the `saleassc` table for SQL, and each change of choice must
 * reach both. buildReport declares the selection and two follow-up steps, and fillWorkTable uses
 * them: the live pass first, then archived years, then the merge of archived rows into live ones.
 * The filter for associates with sales comes last, once the totals are complete.
 */
#include "reports/sales/salesprd.h"

#include <utility>

#include "core/session.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"

namespace quorvane::reports::sales {

using platform::Value;

namespace {

// Both marks are three characters wide so the list stays aligned, and they are compared exactly: a
// "No" without its blank would not equal kNotChosen.
const char* const kChosen = "Yes";
const char* const kNotChosen = "No ";

/// The hour of a time of sale: the number its first two characters begin with (as the
/// HH of HH:MM:SS), 0 when they begin with none.
std::string hourOf(std::string_view time) {
    // The argument is an SQL expression such as a column name, and the result is SQL text that
    // repeats it several times, so it must not contain a parameter mark. "14:05:00" gives 14,
    // "9:30" and " 9:30" give 9, and empty or NULL gives 0, which the caller's hour limits then
    // drop.
    const std::string t(time);
    const std::string c1 = "SUBSTR(" + t + ", 1, 1)";
    const std::string c2 = "SUBSTR(" + t + ", 2, 1)";
    const auto digit = [](const std::string& c) { return "(" + c + " BETWEEN '0' AND '9')"; };
    const auto value = [](const std::string& c) { return "CAST(" + c + " AS INTEGER)"; };
    return "(CASE WHEN " + digit(c1) + " AND " + digit(c2) + " THEN 10 * " + value(c1) + " + " +
           value(c2) + " WHEN " + digit(c1) + " THEN " + value(c1) + " WHEN " + c1 + " = ' ' AND " +
           digit(c2) + " THEN " + value(c2) + " ELSE 0 END)";
}

/// The columns of `salesprd` in order, as one pass selects them.
std::vector<std::string> salesprdColumns() {
    // The order must match hoursSelect() position by position: four identifying columns, a count
    // and a value for each of seventeen hours, then two totals, 40 in all. The merge of archived
    // years also builds its column list from here.
    std::vector<std::string> columns = {"sales_id", "salesname", "usename", "ordrdate"};
    for (int hour = kFirstSalesHour; hour <= kLastSalesHour; ++hour) {
        columns.push_back("numords" + std::to_string(hour));
        columns.push_back("numdllr" + std::to_string(hour));
    }
    columns.emplace_back("ttlords");
    columns.emplace_back("ttldllr");
    return columns;
}

/// The select list of one pass over the hours `g` (sid, day, hr, n, units) of the
/// associates `a`, the day taken from `day`: the count and the whole units of each hour,
/// then their sums.
std::string hoursSelect(const platform::Dialect& dialect, const std::string& day) {
    std::string out = "a.sales_id, a.salesname, a.usename, " + day;
    const auto units = [&](const std::string& sum) {
        // The units are multiplied by 100 because frame::money is given hundredths: 125 units
        // become 12500, that is 125.00.
        return frame::money(dialect, "(" + dialect.integerOf(sum) + ") * 100");
    };
    for (int hour = kFirstSalesHour; hour <= kLastSalesHour; ++hour) {
        const std::string h = std::to_string(hour);
        // ELSE 0 also covers a day without orders, where the joined `g` columns are NULL, so the
        // hour shows 0 and not NULL.
        out += ", " + dialect.integerOf("SUM(CASE WHEN g.hr = " + h + " THEN g.n ELSE 0 END)");
        out += ", " + units("SUM(CASE WHEN g.hr = " + h + " THEN g.units ELSE 0 END)");
    }
    // These sums have no CASE, so COALESCE is what turns an empty day's NULL into 0. Adding the
    // already rounded hours makes the total equal the sum of the hour cells on the row.
    out += ", " + dialect.integerOf("COALESCE(SUM(g.n), 0)");
    out += ", " + units("COALESCE(SUM(g.units), 0)");
    return out;
}

}  // namespace

SalesprdScreen::SalesprdScreen(core::Session& session)
    : frame::ReportScreen(
          session,
          frame::FrameDates{.opening = core::ReportRange::Today, .all = core::kAllBeginEmpty},
          false),
      m_associates(buildSaleassc(session)) {}

// Closes the same two areas as exit(), so they are also released when the screen is destroyed
// without it.
SalesprdScreen::~SalesprdScreen() {
    (void)session().closeArea(kSalesprdRows);
    (void)session().closeArea(kSaleasscRows);
}

void SalesprdScreen::exit() {
    (void)session().closeArea(kSalesprdRows);
    (void)session().closeArea(kSaleasscRows);
    frame::ReportScreen::exit();
}

std::vector<Associate> SalesprdScreen::shownAssociates() const {
    std::vector<Associate> out;
    for (const Associate& row : m_associates) {
        if (!m_selonly || row.usename == kChosen) {
            out.push_back(row);
        }
    }
    return out;
}

std::vector<std::string> SalesprdScreen::listLines() const {
    std::vector<std::string> out;
    for (const Associate& row : shownAssociates()) {
        // The ID is padded to three characters so the names line up under each other.
        out.push_back(row.usename + "   " + platform::padRight(row.salesId, 3) + "   " +
                      row.salesname);
    }
    return out;
}

void SalesprdScreen::storeUsename(const Associate& row) {
    // Without the table only the copy in memory changes; buildReport also checks for the area and
    // refuses to run, so the two cannot disagree in a report.
    platform::Table* table = session().area(kSaleasscRows);
    if (table == nullptr) {
        return;
    }
    platform::Database& work = session().store().work();
    auto st = work.connection().prepare("UPDATE " + work.qualified(table->physicalName()) +
                                        " SET usename = ? WHERE sales_id = ?");
    // The mark is stored without its trailing blank, "No " as "No". The report's SQL looks only
    // for "Yes", so the shorter form does no harm there.
    st->bindAll({Value(platform::rtrim(row.usename)), Value(row.salesId)});
    st->step();
}

void SalesprdScreen::toggle(int shownRow) {
    int shown = -1;
    for (Associate& row : m_associates) {
        if (m_selonly && row.usename != kChosen) {
            continue;
        }
        // Positions count shown rows only. With A "Yes", B "No " and C "Yes" and only chosen rows
        // shown, row 1 is C; it becomes "No " and leaves the list. A negative position or one past
        // the end changes nothing.
        if (++shown == shownRow) {
            row.usename = row.usename == kChosen ? kNotChosen : kChosen;
            storeUsename(row);
            return;
        }
    }
}

void SalesprdScreen::allYes() {
    for (Associate& row : m_associates) {
        // When only chosen rows are shown they all hold "Yes" already, so nothing changes; rows
        // hidden from the list are left alone.
        if ((!m_selonly || row.usename == kChosen) && row.usename != kChosen) {
            row.usename = kChosen;
            storeUsename(row);
        }
    }
}

void SalesprdScreen::allNo() {
    for (Associate& row : m_associates) {
        // With only chosen rows shown, each of them is cleared and the list ends up empty. Rows
        // already "No " are skipped to spare a table update.
        if ((!m_selonly || row.usename == kChosen) && row.usename != kNotChosen) {
            row.usename = kNotChosen;
            storeUsename(row);
        }
    }
}

std::optional<frame::ReportRun> SalesprdScreen::buildReport(Output) {
    core::Session& s = session();
    m_focusList = false;
    int chosen = 0;
    for (const Associate& row : m_associates) {
        // Counts over all associates, shown or not, because the SQL below takes its choice from
        // the whole table.
        chosen += row.usename == kChosen ? 1 : 0;
    }
    platform::Table* associates = s.area(kSaleasscRows);
    if (chosen == 0 || associates == nullptr) {
        s.ui().message(std::string(kSalesprdNoAssociate));
        m_focusList = true;
        return std::nullopt;
    }
    platform::WaitNotice calculating(s.ui(), std::string(kSalesprdCalculating));
    if (begdate().isEmpty()) {
        // The live pass works out a number of days from the first date, so an open beginning needs
        // a real date before the selection is built.
        keepDates(platform::Date(1980, 1, 1), enddate());
    }
    const platform::Dialect& dialect = s.store().work().connection().dialect();
    const std::string saleassc = workSql(s, *associates);
    const std::string ordinal(frame::kOrdinalColumn);

    // The orders of one pass by associate, day and hour (5 to 21 only), each hour's value
    // rounded once to whole units; empty parents are left out, cancelled orders are not.
    const auto hours = [&](const frame::SelectionSource& source, std::vector<Value>& params) {
        // Adds the values in the order of the question marks in the text returned below. The
        // caller must therefore have added whatever stands earlier in its statement before
        // calling, and add later ones afterwards.
        params.insert(params.end(),
                      {Value(std::string("E")), Value(std::string("E")), Value(source.begdate),
                       Value(source.enddate), Value(std::string(kChosen))});
        return "(SELECT x.sid, x.day, x.hr, COUNT(*) AS n, " +
               frame::wholeUnits(dialect, frame::sumCents(dialect, "x.amount")) +
               " AS units FROM (SELECT o.sales_id AS sid, o.odr_date AS day, " +
               hourOf("o.timeofsale") + " AS hr, o.odr_total AS amount FROM " + source.orders +
               " o WHERE o.odr_type <> ? AND o.odr_status <> ? AND o.odr_date >= ? AND "
               "o.odr_date <= ? AND o.sales_id IN (SELECT u.sales_id FROM " +
               saleassc +
               " u WHERE u.usename = ?)) x WHERE x.hr >= " + std::to_string(kFirstSalesHour) +
               " AND x.hr <= " + std::to_string(kLastSalesHour) + " GROUP BY x.sid, x.day, x.hr) g";
    };

    // Set by afterLive and read by afterAll. Both hold it by reference, as they do other locals,
    // so fillWorkTable has to run inside this method.
    int64_t liveRows = 0;
    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kSalesprdRows);
    declaration.order = "s_iddate";
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        selection.columns = salesprdColumns();
        if (source.live()) {
            // One row per chosen associate and day of the range, whether or not orders fall
            // on it: the days are generated by the engine.
            const int64_t days = source.enddate.dayNumber() - source.begdate.dayNumber() + 1;
            selection.select = hoursSelect(dialect, "cal.d");
            // These four values belong to the marks before the hours subquery: the choice, the
            // recursion limit, the first date and the outer limit. For 3 days the recursion yields
            // 0, 1 and 2; the outer limit removes its starting 0 when the range is reversed and
            // the count is 0 or less.
            selection.params = {Value(std::string(kChosen)), Value(days), Value(source.begdate),
                                Value(days)};
            selection.from =
                "FROM (SELECT a.sales_id, a.salesname, a.usename FROM " + saleassc +
                " a WHERE a.usename = ?) a CROSS JOIN (WITH RECURSIVE days(n) AS (SELECT 0 UNION "
                "ALL SELECT n + 1 FROM days WHERE n + 1 < ?) SELECT " +
                dialect.datePlusDays(dialect.dateParameter(), "n") +
                " AS d FROM days WHERE n < ?) cal LEFT JOIN " + hours(source, selection.params) +
                " ON g.sid = a.sales_id AND g.day = cal.d GROUP BY a.sales_id, a.salesname, "
                "a.usename, cal.d";
            selection.order = "a.sales_id, cal.d";
        } else {
            // An archived year: the associates' days with orders in the hours counted, added
            // into the live rows afterwards.
            selection.select = hoursSelect(dialect, "g.day");
            selection.from = "FROM " + saleassc + " a JOIN " + hours(source, selection.params) +
                             " ON g.sid = a.sales_id WHERE a.usename = ? GROUP BY a.sales_id, "
                             "a.salesname, a.usename, g.day";
            // Added after hours() has put in its five values, because this mark stands behind the
            // subquery in the text.
            selection.params.push_back(Value(std::string(kChosen)));
            selection.order = "a.sales_id, g.day";
        }
        return selection;
    };
    declaration.afterLive = [&](const frame::PostStep& step) {
        // The highest ordinal after the live pass marks the border: rows added later for archived
        // years lie above it.
        liveRows = s.store()
                       .work()
                       .connection()
                       .queryInt("SELECT COALESCE(MAX(" + ordinal + "), 0) FROM " + step.workTable)
                       .value_or(0);
    };
    declaration.afterAll = [&](const frame::PostStep& step) {
        const int64_t allRows =
            s.store()
                .work()
                .connection()
                .queryInt("SELECT COALESCE(MAX(" + ordinal + "), 0) FROM " + step.workTable)
                .value_or(0);
        // No ordinal was added after the live pass, so there is nothing to merge.
        if (allRows == liveRows) {
            return;
        }
        // Each live row takes the archived years' counts and values of its associate and
        // day; archived days without a live row are dropped.
        const std::vector<std::string> columns = salesprdColumns();
        std::string list;
        std::string sums;
        for (const std::string& column : columns) {
            list += column + ", ";
            if (column == "sales_id" || column == "ordrdate") {
                sums += column + ", ";
            } else if (column == "salesname" || column == "usename") {
                // The grouping is by ID and day only, so name and mark need an aggregate; MAX
                // picks one value and, unlike SUM, works on text.
                sums += "MAX(" + column + "), ";
            } else {
                sums += "SUM(" + column + "), ";
            }
        }
        // Merged rows are first written above all existing ordinals, so they can be told from
        // their sources. With live rows 1 to 6 and archived rows 7 and 8, live row 2 merged with
        // row 7 becomes 10. Row 8, with no live partner, has a minimum above 6 and is dropped by
        // HAVING.
        const std::string shift = std::to_string(allRows);
        step.exec("INSERT INTO " + step.workTable + " (" + list + ordinal + ") SELECT " + sums +
                  shift + " + MIN(" + ordinal + ") FROM " + step.workTable +
                  " GROUP BY sales_id, ordrdate HAVING MIN(" + ordinal +
                  ") <= " + std::to_string(liveRows));
        // The sources must go before the ordinals are shifted back, or merged and old rows would
        // share numbers; in the example 10 then returns to 2.
        step.exec("DELETE FROM " + step.workTable + " WHERE " + ordinal + " <= " + shift);
        step.exec("UPDATE " + step.workTable + " SET " + ordinal + " = " + ordinal + " - " + shift);
    };
    platform::Table& rows = fillWorkTable(declaration);
    calculating.clear();
    if (m_withSales) {
        // Days without orders are hidden, not deleted. The filter waits until archived counts are
        // added, since a day may have sales only there, and goTop() then moves to the first row
        // that passes.
        rows.setFilter(platform::TableFilter{
            {platform::FieldCondition{"ttlords", platform::Comparison::Greater, Value(int64_t{0})}},
            nullptr});
        rows.goTop();
    }

    frame::ReportRun run;
    run.rowsAlias = rows.alias();
    run.layout = std::string(kSalesprdLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    return run;
}

void salesprd(core::Session& session) {
    // The screen lives only for this call, and its destructor closes the work areas on return.
    SalesprdScreen screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::reports::sales
