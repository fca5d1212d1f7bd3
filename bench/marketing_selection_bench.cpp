// The selection of an export event's new batch on each engine: `bhemmktp` in NEW mode over
// QUORVANE_BENCH_EVENT_CUSTOMERS (default 200,000) generated customers with five orders each
// (1,000,000 orders), an event of one customer rule, one order rule and a date range on the
// orders, a tenth of the orders tracked as exported before; against the engine's own C API
// running the raw CREATE TEMPORARY TABLE ... AS SELECT DISTINCT of the same rows with the same
// list line (in the engine's own formatting functions) and the four indexes, in the same run.
// Nothing here asserts a time; the summary shows both figures and their ratio to the goal.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "data_set_generator.h"
#include "marketing/event_selection.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultCustomers = 200'000;
constexpr double kGoalRatio = 3.0;
// The one event that fill() stores, gives its rules to and marks a tenth of the orders with.
// rawRun() puts the same number in its NOT IN subquery, so both sides leave out the same tracked
// orders.
constexpr int64_t kEvent = 1;
using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Date;
using platform::Engine;
using platform::Value;

// Times one selection in two ways over the same tables. fill() sets the date range and loads the
// event; storeRun() passes these on in its request, while rawRun() writes the dates and the rule
// conditions into its SQL. The data set must therefore be filled before either side runs, and a
// change to the rules in fill() needs the same change in rawRun().
class SelectionBench : public bench::BenchDataSet {
public:
    // Delegates to the private constructor so that the environment is read once and the one count
    // reaches both the base class and m_customers.
    SelectionBench(Engine engine, std::string postgresUri)
        : SelectionBench(
              engine, std::move(postgresUri),
              bench::countFromEnvironment("marketing_selection_bench",
                                          "QUORVANE_BENCH_EVENT_CUSTOMERS", kDefaultCustomers)) {}

    int64_t customers() const { return m_customers; }
    int64_t selected() const { return m_selected; }
    int64_t rawRows() const { return m_rawRows; }

    /// The new batch's selection as the batch screens run it.
    double storeRun() {
        // The session is fetched before the clock starts, so the cost of opening it stays out of
        // the measured time.
        core::Session& s = session();
        const auto start = Clock::now();
        marketing::SelectionRequest request{m_event, marketing::SelectionMode::New, 0, m_begin,
                                            m_end};
        const int64_t found = marketing::bhemmktp(s, request);
        const double seconds = secondsSince(start);
        // An empty selection would finish quickly and pass for a good time, so a count of zero or
        // less stops the run.
        if (found <= 0) {
            throw std::runtime_error("the event selected no rows");
        }
        // The summary prints this beside the raw side's row count, where a reader can see whether
        // both sides selected the same number of rows.
        m_selected = found;
        return seconds;
    }

    void rawPrepare() {
        (void)session();
        // The connection is held in a member because a temporary table is visible only to the
        // connection that made it: rawRun() creates, indexes and counts evraw through this one.
        m_raw = raw();
        // The CREATE in rawRun() fails if evraw already exists, so the table goes first, outside
        // the measured time. IF EXISTS lets the call pass when there is none.
        m_raw->exec("DROP TABLE IF EXISTS " + rawTable());
    }

    /// The same rows with the engine's own SQL: one CREATE ... AS SELECT DISTINCT, then the
    /// four indexes.
    double rawRun() {
        const platform::TableSchema& cust = registry().get("cust");
        const platform::TableSchema& orders = registry().get("orders");
        const platform::TableSchema& eventtrk = registry().get("eventtrk");
        // Both helpers turn a field name into the schema's column name behind the alias used in
        // the FROM clause, c for cust and o for orders. The field must exist in that schema, since
        // the result is dereferenced directly.
        auto c = [&](const char* f) { return "c." + cust.field(f)->column(); };
        auto o = [&](const char* f) { return "o." + orders.field(f)->column(); };
        const bool pg = engine() == Engine::Postgres;
        std::string columns;
        // Lists the columns of cust in schema order, without the card number and security code
        // fields, so these are neither compared by DISTINCT nor copied into the temporary table.
        // The first column gets no leading comma.
        for (const platform::FieldDef& field : cust.fields()) {
            const std::string& n = field.name;
            if (n == "cardnum_enc" || n == "cardnum_hmac" || n == "cardnum_first6" ||
                n == "cardnum_last4" || n == "cvv2" || n == "cvv2_enc") {
                continue;
            }
            columns += (columns.empty() ? "c." : ", c.") + field.column();
        }
        // The order number, total and date are needed further down by the list line and two of the
        // indexes. The customer number is taken from cust alone, because a second column of that
        // name would make s.custnum ambiguous.
        for (const char* f : {"ordernum", "overnight", "odr_total", "odr_date", "processed",
                              "advert", "ccbatchnum", "fxshipdate", "shiptrack"}) {
            columns += ", " + o(f);
        }
        // Both branches must build the same text. A total of 75.5 is rounded to 76 and becomes
        // "$76", set to the right in seven characters; the last name is cut at 17 characters and
        // the first name padded to 15. The outer rtrim removes the blanks left at the end when the
        // phone is empty.
        const std::string descline =
            pg ? "rtrim(lpad(s.ordernum::text, 10) || '  ' || lpad(s.custnum::text, 7) || '   ' "
                 "|| substr(trim(s.lastname), 1, 17) || ', ' || rpad(s.firstname, 15) || ' ' || "
                 "to_char(s.odr_date, 'MM/DD/YYYY') || '  ' || lpad('$' || "
                 "to_char(round(s.odr_total), 'FM999,999'), 7) || '    ' || s.phone)"
               : "rtrim(printf('%10d  %7d   %s, %-15s %s  %7s    %s', s.ordernum, s.custnum, "
                 "substr(trim(s.lastname), 1, 17), s.firstname, strftime('%m/%d/%Y', s.odr_date), "
                 "'$' || printf('%,d', CAST(round(s.odr_total) AS INTEGER)), s.phone))";
        // DISTINCT works on the plain columns in the inner query, so the list line is built only
        // for rows that remain. The state list and the minimum of 50 repeat the two rules stored
        // by fill(), and BETWEEN includes both end dates. NOT IN would select nothing if the
        // subquery returned a null, so each tracking row needs its order number.
        const std::string sql =
            "CREATE TEMPORARY TABLE evraw AS SELECT s.*, 'Yes' AS selected, " + descline +
            " AS descline FROM (SELECT DISTINCT " + columns + " FROM " + table("cust") +
            " c JOIN " + table("orders") + " o ON " + o("custnum") + " = " + c("custnum") +
            " AND " + o("historical") + (pg ? " = false" : " = 0") + " WHERE " + c("state") +
            " IN ('NY', 'CA', 'TX', 'FL') AND " + o("odr_total") + " >= 50 AND " + o("odr_date") +
            " BETWEEN '" + m_begin.toIso() + "' AND '" + m_end.toIso() + "' AND " + o("ordernum") +
            " NOT IN (SELECT e." + eventtrk.field("ordernum")->column() + " FROM " +
            table("eventtrk") + " e WHERE e." + eventtrk.field("eventnum")->column() + " = " +
            std::to_string(kEvent) + ")) s ORDER BY s.ordernum";
        // The statement text is finished by now; the clock covers the CREATE and the four indexes
        // but not the count that follows.
        const auto start = Clock::now();
        m_raw->exec(sql);
        // The engines want the temporary schema in different places. Postgres takes it on the
        // table, as in "CREATE INDEX evraw_custnum ON pg_temp.evraw (custnum)"; SQLite takes it on
        // the index name, as in "CREATE INDEX temp.evraw_custnum ON evraw (custnum)".
        const std::string on = pg ? " ON pg_temp.evraw (" : " ON evraw (";
        const std::string prefix = pg ? "" : "temp.";
        for (const char* column : {"selected", "odr_date", "custnum", "ordernum"}) {
            m_raw->exec("CREATE INDEX " + prefix + "evraw_" + column + on + column + ")");
        }
        const double seconds = secondsSince(start);
        m_rawRows = std::stoll(m_raw->rows("SELECT count(*) FROM " + rawTable(), {}).at(0).at(0));
        return seconds;
    }

private:
    SelectionBench(Engine engine, std::string postgresUri, int64_t customers)
        : BenchDataSet("marketing_selection_bench", "event_selection", "event_selection", customers,
                       engine, std::move(postgresUri)),
          m_customers(customers) {}

    // The schema prefix keeps the DROP and the count on the temporary table, even if a permanent
    // table had the same name.
    std::string rawTable() const {
        return engine() == Engine::Postgres ? "pg_temp.evraw" : "temp.evraw";
    }
    std::string table(const char* name) { return dataSet().qualified(name); }

    void fill(core::Session& s, platform::Database& db) override {
        bench::DataSetOptions options;
        options.customers = m_customers;
        options.linesAndPayments = false;
        // The position in the list is the number of orders, so the whole weight on position 5
        // gives each customer five.
        options.spread.orderWeights = {0, 0, 0, 0, 0, 1'000'000, 0};  // five orders each
        options.progress = stderr;
        options.progressEvery = std::chrono::seconds(30);
        fmt::print(stderr, "marketing_selection_bench {}: generating {} customers\n", name(),
                   m_customers);
        const bench::DataSetResult result = bench::generateDataSet(db, options);
        if (!result.ok) {
            throw std::runtime_error(result.message);
        }
        // The rules, the event and its date parameter on the orders.
        appendRow(db, "evopts",
                  {{"optnum", Value(int64_t{1})},
                   {"optname", Value("Large states")},
                   {"optquery", Value("INLIST(C.state, \"NY\", \"CA\", \"TX\", \"FL\")")},
                   {"inclorders", Value(false)}});
        // This condition reads the order's alias O and sets inclorders, while the rule before it
        // reads only the customer's alias C and leaves it off.
        appendRow(db, "evopts",
                  {{"optnum", Value(int64_t{2})},
                   {"optname", Value("Orders of $50 or more")},
                   {"optquery", Value("O.odr_total >= 50")},
                   {"inclorders", Value(true)}});
        appendRow(db, "events",
                  {{"eventnum", Value(kEvent)},
                   {"eventname", Value("Bench event")},
                   {"active", Value(true)},
                   {"datetable", Value("ORDERS")},
                   {"datecolumn", Value("odr_date")}});
        for (int64_t optnum : {1, 2}) {
            appendRow(db, "evrules", {{"eventnum", Value(kEvent)}, {"optnum", Value(optnum)}});
        }
        // The later half of the order dates, both ends included.
        const platform::TableSchema& orders = registry().get("orders");
        const std::string date = orders.field("odr_date")->column();
        auto bounds = db.connection().prepare("SELECT min(" + date + "), max(" + date + ") FROM " +
                                              db.qualified("orders"));
        if (!bounds->step()) {
            throw std::runtime_error("no orders");
        }
        const Date first = bounds->column(0, platform::ValueKind::Date).date();
        const Date last = bounds->column(1, platform::ValueKind::Date).date();
        // Whole-day division finds the middle: if the dates span 101 days, the range begins 50
        // days after the first order.
        m_begin = first.addDays((last.dayNumber() - first.dayNumber()) / 2);
        m_end = last;
        // A tenth of the orders were exported before.
        const platform::TableSchema& trk = registry().get("eventtrk");
        auto tracked = db.open(trk, "eventtrk_fill");
        // Order numbers divisible by 10 are taken, which is one in ten where the numbers run
        // without gaps: about 100,000 rows at the default size.
        auto read = db.connection().prepare("SELECT " + orders.field("custnum")->column() + ", " +
                                            orders.field("ordernum")->column() + " FROM " +
                                            db.qualified("orders") + " WHERE " +
                                            orders.field("ordernum")->column() + " % 10 = 0");
        // The rows are gathered first and appended in one call after the loop, so nothing is
        // written while the query on orders is still being stepped.
        std::vector<platform::Record> rows;
        while (read->step()) {
            platform::Record row(trk);
            row.set("eventnum", Value(kEvent));
            row.set("batchnum", Value(int64_t{1}));
            row.set("custnum", Value(read->columnInt(0)));
            row.set("ordernum", Value(read->columnInt(1)));
            rows.push_back(std::move(row));
        }
        tracked->appendAll(rows);
        s.login.lastid = "BEN";
        // The event is read back from its stored row, so the request carries what the table holds.
        // The order on eventnum is set first because the seek looks the number up in it.
        platform::Table& events = core::storedTable(s, "events");
        (void)events.setOrder("eventnum");
        if (!events.seek(Value(kEvent), platform::SeekMode::Exact)) {
            throw std::runtime_error("the event is missing");
        }
        m_event = marketing::ExportEvent::fromRecord(events.record());
    }

    int64_t m_customers;
    int64_t m_selected = 0;
    int64_t m_rawRows = 0;
    Date m_begin;
    Date m_end;
    marketing::ExportEvent m_event;
    std::unique_ptr<bench::RawEngine> m_raw;
};

// Each side runs once untimed first, so both are timed on tables read before.
void benchSelection(benchmark::State& state, SelectionBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.storeRun(); }, [&] { return bench.storeRun(); },
        bench.storeSeconds, bench.customers());
}

void benchRaw(benchmark::State& state, SelectionBench& bench) {
    bench::timedRun(
        state,
        [&] {
            bench.rawPrepare();
            (void)bench.rawRun();
            // The untimed run has just left its own evraw behind, so it must be dropped again
            // before the timed CREATE.
            bench.rawPrepare();
        },
        [&] { return bench.rawRun(); }, bench.rawSeconds, bench.customers());
}

void printSummary(SelectionBench& bench) {
    // Without a store time, the text the session wrote to its UI is printed, as it may hold the
    // reason.
    if (!bench.storeSeconds) {
        fmt::print(stderr, "{}", bench.uiOutput());
    }
    bench::printRatio("marketing_selection_bench", bench.name() + " event selection (NEW)",
                      bench.storeSeconds, bench.rawSeconds, kGoalRatio,
                      [&](double ours, double rawSeconds) {
                          // The order count is computed, not read: 200,000 customers times 5 gives
                          // 1,000,000. It holds only while fill() gives each customer five orders.
                          return fmt::format(
                              "bhemmktp over {} customers and {} orders ({} rows) {:.3f} s, raw "
                              "CREATE TEMP TABLE AS SELECT DISTINCT + 4 indexes ({} rows) {:.3f} s",
                              bench.customers(), bench.customers() * 5, bench.selected(), ours,
                              bench.rawRows(), rawSeconds);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<SelectionBench>(
        argc, argv, "marketing_selection_bench",
        {{"bhemmktp_new", benchSelection, benchmark::kMillisecond},
         {"raw_select_distinct", benchRaw, benchmark::kMillisecond}},
        printSummary);
}
