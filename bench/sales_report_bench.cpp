// The sales report screens on each engine, from criteria to filled work table, against the
// raw SQL of the same selection and aggregation into a temporary table through the engine's
// C API, on a data set made by the customer generator with its oldest year moved into the
// archive tables of that year.
//
// Each measurement is a row of kMeasurements: its name, the screen's run and the raw side's
// statements. The data set is shared; a measurement that needs rows of its own adds them in
// prepare().
//
// Sales (MOP) runs over "All" on "Date payment settled": the payment join, every order's
// share of its payment and the rounding correction. Quantity Sold by Item runs over "All" on
// "All orders": lines, orders, item records, stock records and payments joined, grouped per
// item in each pass, the passes merged into one row per item. One order in four shares the payment of
// the order before it, so the shares and the correction have work to do.
//
// At full size (QUORVANE_BENCH_SALES_CUSTOMERS=1000000) the data set holds 1,000,000
// customers with their orders, lines and payments. Nothing here asserts a time; the summary
// shows both figures and their ratio. Each side runs kRepeats times and keeps its fastest
// run: neither side writes to the data set, the screen makes its work table anew on every
// run and the raw side drops and makes its own, so every run does the same work (the
// summary says so when the runs of one side made different rows).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/date_pickers.h"
#include "core/session.h"
#include "data_set_plan.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "raw_engine.h"
#include "reports/sales/dailyrep.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/sales/mop_selection.h"
#include "reports/sales/itsoldrp.h"

using namespace quorvane;
namespace frame = quorvane::reports::frame;

namespace {

constexpr int64_t kFullCustomers = 1'000'000;
constexpr double kGoalRatio = 1.5;
/// Each side's runs per iteration, the fastest kept: the machine's speed comes and goes.
constexpr int kRepeats = 3;
constexpr const char* kDataSet = "salesrep";
using platform::Engine;
using platform::Value;

int64_t customerCount() {
    static const int64_t customers = bench::countFromEnvironment(
        "sales_report_bench", "QUORVANE_BENCH_SALES_CUSTOMERS", kFullCustomers);
    return customers;
}

class SalesReportBench;

/// One measurement: the screen's run and the raw statements of the same work, each giving
/// the rows it made.
struct Measurement {
    const char* name;
    std::function<int64_t(SalesReportBench&)> ours;
    std::function<int64_t(SalesReportBench&, bench::RawEngine&)> raw;
};

class SalesReportBench : public bench::BenchDataSet {
public:
    SalesReportBench(Engine engine, std::string postgresUri)
        : BenchDataSet("sales_report_bench", "salesrep", kDataSet, customerCount(), engine,
                       std::move(postgresUri)) {}
    ~SalesReportBench() override { closeSession(); }

    double fillSeconds = 0;
    int archivedYear = 0;
    int64_t archivedOrders = 0;
    /// Rows made by each side, by measurement.
    std::map<std::string, std::pair<int64_t, int64_t>> rows;
    /// The measurements whose runs did not all make the same rows on one side.
    std::map<std::string, bool> uneven;
    std::map<std::string, std::pair<std::optional<double>, std::optional<double>>> seconds;

    std::string stored(platform::Database& db, const char* table) {
        return db.qualified(db.physicalName(registry().get(table)));
    }
    std::string column(const char* table, const char* field) {
        return registry().get(table).field(field)->column();
    }
    platform::Database& year() { return *session().store().yearFolder(kDataSet, archivedYear); }

protected:
    void fill(core::Session& s, platform::Database& db) override {
        const auto start = std::chrono::steady_clock::now();
        generateCustomers(db, customerCount());
        const auto c = [&](const char* table, const char* field) { return column(table, field); };
        // One order in four pays with the payment of the order numbered before it.
        db.connection().exec("UPDATE " + db.qualified(db.physicalName(registry().get("orders")) +
                                                      "__all") +
                             " SET " + c("orders", "paynum") + " = " + c("orders", "paynum") +
                             " - 1 WHERE " + c("orders", "ordernum") + " % 4 = 0 AND " +
                             c("orders", "paynum") + " > 1");
        // The first year of orders goes to the archive.
        archivedYear = bench::firstOrderDay().year();
        platform::Database& y = *s.store().yearFolder(kDataSet, archivedYear);
        const std::string from = "'" + std::to_string(archivedYear) + "-01-01'";
        const std::string to = "'" + std::to_string(archivedYear) + "-12-31'";
        const std::string live = db.qualified(db.physicalName(registry().get("orders")) + "__all");
        const std::string moved = "SELECT " + c("orders", "ordernum") + " FROM " + live +
                                  " WHERE " + c("orders", "odr_date") + " BETWEEN " + from +
                                  " AND " + to;
        const std::string movedPayments = "SELECT " + c("orders", "paynum") + " FROM " + live +
                                          " WHERE " + c("orders", "odr_date") + " BETWEEN " +
                                          from + " AND " + to;
        for (const char* table : {"orders", "items", "payments"}) {
            const platform::TableSchema& schema = registry().get(table);
            if (!y.hasTable(schema)) {
                y.createTable(schema);
            }
            const std::string source = db.qualified(db.physicalName(schema) + "__all");
            const std::string target = y.qualified(y.physicalName(schema) + "__all");
            const std::string where =
                std::string(table) == "payments"
                    ? c("payments", "paynum") + " IN (" + movedPayments + ")"
                    : c(table, "ordernum") + " IN (" + moved + ")";
            db.connection().exec("INSERT INTO " + target + " SELECT * FROM " + source +
                                 " WHERE " + where);
        }
        for (const char* table : {"items", "payments", "orders"}) {
            const platform::TableSchema& schema = registry().get(table);
            const std::string source = db.qualified(db.physicalName(schema) + "__all");
            const std::string where =
                std::string(table) == "payments"
                    ? c("payments", "paynum") + " IN (" + movedPayments + ")"
                    : c(table, "ordernum") + " IN (" + moved + ")";
            db.connection().exec("DELETE FROM " + source + " WHERE " + where);
        }
        const platform::TableSchema& ordrhist = registry().get("ordrhist");
        if (!db.hasTable(ordrhist)) {
            db.createTable(ordrhist);
        }
        appendRow(db, "ordrhist",
                  {{"year", Value(archivedYear)}, {"dirname", Value(std::to_string(archivedYear))}});
        for (platform::Database* d : {&db, &y}) {
            for (const char* table : {"orders", "items", "payments"}) {
                d->connection().exec("ANALYZE " +
                                     d->qualified(d->physicalName(registry().get(table)) + "__all"));
            }
        }
        setFirstRow(s.store().installation(), "cfg", {});
        setFirstRow(db, "datacfg", {});
        connectAsSupervisor(s, "BEN");
        fillSeconds = bench::secondsSince(start);
    }
};

/// A bound value as the raw engine takes it: text, dates as ISO text, logical values and
/// whole numbers as integers.
bench::Param rawParam(const Value& value) {
    if (value.isDate()) {
        return {value.date().isEmpty() ? std::string("0001-01-01") : value.date().toIso()};
    }
    if (value.isLogical()) {
        return {value.logical() ? "1" : "0", true};
    }
    if (value.isText()) {
        return {value.text()};
    }
    return {value.decimal().toString(value.isInteger() ? 0 : 6), value.isInteger()};
}

/// Runs `sql` with its values on the raw engine, prepared under `name`.
void rawRun(bench::RawEngine& raw, const std::string& name, const std::string& sql,
            const std::vector<Value>& params) {
    std::vector<bench::Param> bound;
    for (const Value& value : params) {
        bound.push_back(rawParam(value));
    }
    raw.prepare(name, sql, static_cast<int>(bound.size()));
    (void)raw.run(name, bound);
}

// --- Sales (MOP) --------------------------------------------------------------------------

int64_t mopOurs(SalesReportBench& bench) {
    reports::sales::Dailyrep screen(bench.session());
    screen.chooseRange(core::ReportRange::All);
    screen.setUsedates(reports::sales::MopBasis::Settled);
    screen.preview();
    return screen.lastRowCount();
}

/// The same statements through the engine's C API into a temporary table without the
/// store: the live and the archived year's selection (with each row's names and share), the
/// correction, the index of the final order and the layout's figures.
int64_t mopRaw(SalesReportBench& bench, bench::RawEngine& raw) {
    core::Session& s = bench.session();
    platform::Database& db = bench.dataSet();
    platform::Database& year = bench.year();
    const platform::Dialect& dialect = db.connection().dialect();
    const platform::TableSchema& work = *s.store().registry().layout("tmpodrs");
    reports::sales::MopCriteria criteria;
    criteria.basis = reports::sales::MopBasis::Settled;
    criteria.paymentForm = true;
    criteria.excludeZeroValues = true;
    criteria.cust = bench.stored(db, "cust");
    criteria.pmtmthds = bench.stored(db, "pmtmthds");
    criteria.liveOrders = bench.stored(db, "orders");
    const platform::Date today = s.clock().today();
    std::string columns;
    std::string create;
    for (const platform::FieldDef& field : work.fields()) {
        columns += (columns.empty() ? "" : ", ") + field.column();
        create += (create.empty() ? "" : ", ") + field.column() + " " + dialect.columnType(field);
    }
    raw.exec("DROP TABLE IF EXISTS raw_mop");
    raw.exec("CREATE TEMP TABLE raw_mop (" + create + ", rowordinal BIGINT)");
    int pass = 0;
    for (const frame::SelectionSource& source :
         {frame::SelectionSource{.orders = bench.stored(db, "orders"),
                                 .payments = bench.stored(db, "payments"),
                                 .enddate = today},
          frame::SelectionSource{.year = bench.archivedYear,
                                 .orders = bench.stored(year, "orders"),
                                 .payments = bench.stored(year, "payments"),
                                 .begdate = platform::Date(1980, 1, 1),
                                 .enddate = today}}) {
        const frame::Selection selection =
            reports::sales::mopSelection(work, source, criteria, dialect);
        rawRun(raw, "mop_pass" + std::to_string(pass),
               "INSERT INTO raw_mop (" + columns + ", rowordinal) SELECT " + selection.select +
                   ", o._recno + " + std::to_string(pass * int64_t{1'000'000'000'000}) + selection.from +
                   " ORDER BY " + selection.order,
               selection.params);
        ++pass;
    }
    raw.exec(reports::sales::mopCorrectionSql(dialect, "raw_mop"));
    raw.exec("CREATE INDEX raw_mop_order ON raw_mop (paymop, paycctype, rowordinal)");
    raw.prepare("mop_figures",
                "SELECT COUNT(*), COUNT(CASE WHEN odr_type <> 'B' THEN 1 END), " +
                    frame::sumCents(dialect, "odr_total") + " FROM raw_mop",
                0);
    std::vector<std::string> row;
    return raw.first("mop_figures", {}, &row) && !row.empty() ? std::stoll(row.front()) : 0;
}

// --- Quantity Sold by Item ------------------------------------------------------------------

int64_t soldOurs(SalesReportBench& bench) {
    reports::sales::Itsoldrp screen(bench.session());
    screen.chooseRange(core::ReportRange::All);
    screen.setIncludeorders(reports::sales::SoldOrders::All);
    screen.setSortbtn(reports::sales::SoldSort::Item);
    screen.preview();
    return screen.lastRowCount();
}

/// The same selection (four joins and the grouping per item) over the live tables and the
/// archived year into a temporary table, the department names and the merge of each item's
/// rows, the final order's index and the rows the layouts read (one per kit component).
int64_t soldRaw(SalesReportBench& bench, bench::RawEngine& raw) {
    core::Session& s = bench.session();
    platform::Database& db = bench.dataSet();
    platform::Database& year = bench.year();
    const platform::Dialect& dialect = db.connection().dialect();
    const platform::TableSchema& work = *s.store().registry().layout("tmpitems");
    reports::sales::SoldCriteria criteria;
    criteria.orders = reports::sales::SoldOrders::All;
    criteria.skus = bench.stored(db, "skus");
    criteria.skumast = bench.stored(db, "skumast");
    criteria.description = "k." + bench.column("skus", "desc");
    const platform::Date today = s.clock().today();
    std::string create;
    for (const platform::FieldDef& field : work.fields()) {
        create += (create.empty() ? "" : ", ") + field.column() + " " + dialect.columnType(field);
    }
    std::string columns;
    for (const std::string& name : reports::sales::soldColumns()) {
        columns += (columns.empty() ? "" : ", ") + work.field(name)->column();
    }
    raw.exec("DROP TABLE IF EXISTS raw_sold");
    raw.exec("CREATE TEMP TABLE raw_sold (" + create + ", rowordinal BIGINT)");
    int pass = 0;
    for (const frame::SelectionSource& source :
         {frame::SelectionSource{.orders = bench.stored(db, "orders"),
                                 .items = bench.stored(db, "items"),
                                 .payments = bench.stored(db, "payments"),
                                 .begdate = platform::Date(1980, 1, 1),
                                 .enddate = today},
          frame::SelectionSource{.year = bench.archivedYear,
                                 .orders = bench.stored(year, "orders"),
                                 .items = bench.stored(year, "items"),
                                 .payments = bench.stored(year, "payments"),
                                 .begdate = platform::Date(1980, 1, 1),
                                 .enddate = today}}) {
        const frame::Selection selection = reports::sales::soldSelection(criteria, source, dialect);
        rawRun(raw, "sold_pass" + std::to_string(pass),
               "INSERT INTO raw_sold (" + columns + ", rowordinal) SELECT " + selection.select +
                   ", " + std::to_string(pass * int64_t{1'000'000'000}) +
                   " + ROW_NUMBER() OVER (ORDER BY " + selection.order + ") " + selection.from,
               selection.params);
        ++pass;
    }
    // The work table's item tag serves the merge.
    raw.exec("CREATE INDEX raw_sold_order ON raw_sold (item, rowordinal)");
    for (const std::string& sql :
         reports::sales::soldMergeSql(dialect, "raw_sold", bench.stored(db, "subdept"))) {
        raw.exec(sql);
    }
    raw.prepare("sold_rows",
                "SELECT COUNT(*) FROM raw_sold t LEFT JOIN " + bench.stored(db, "bom") +
                    " b ON b." + bench.column("bom", "parentsku") + " = t.sku",
                0);
    std::vector<std::string> row;
    return raw.first("sold_rows", {}, &row) && !row.empty() ? std::stoll(row.front()) : 0;
}

const std::vector<Measurement>& measurements() {
    static const std::vector<Measurement> list = {
        {"sales_mop", mopOurs, mopRaw},
        {"quantity_sold", soldOurs, soldRaw},
    };
    return list;
}

/// Ours: the screen's run of measurement N, from criteria to filled work table (the session
/// has no report service, so nothing is laid out, and no spreadsheet is offered).
template <size_t N>
void benchOurs(benchmark::State& state, SalesReportBench& bench) {
    const Measurement& m = measurements()[N];
    auto& [rows, unused] = bench.rows[m.name];
    (void)unused;
    bench::timedRun(
        state, [&] { bench.session(); },
        [&] {
            const auto start = std::chrono::steady_clock::now();
            const int64_t made = m.ours(bench);
            const double seconds = bench::secondsSince(start);
            bench.uneven[m.name] = bench.uneven[m.name] || (rows != 0 && rows != made);
            rows = made;
            return seconds;
        },
        bench.seconds[m.name].first, std::nullopt, kRepeats);
}

/// Raw: measurement N's statements through the engine's C API.
template <size_t N>
void benchRaw(benchmark::State& state, SalesReportBench& bench) {
    const Measurement& m = measurements()[N];
    std::unique_ptr<bench::RawEngine> raw;
    bench::timedRun(
        state,
        [&] {
            bench.session();
            raw = bench.raw();
        },
        [&] {
            const auto start = std::chrono::steady_clock::now();
            const int64_t made = m.raw(bench, *raw);
            const double seconds = bench::secondsSince(start);
            int64_t& rows = bench.rows[m.name].second;
            bench.uneven[m.name] = bench.uneven[m.name] || (rows != 0 && rows != made);
            rows = made;
            return seconds;
        },
        bench.seconds[m.name].second, std::nullopt, kRepeats);
}

void printSummary(SalesReportBench& bench) {
    const int64_t customers = customerCount();
    bench::printScaledSize("sales_report_bench", bench.name(), customers, kFullCustomers,
                           "customers", "QUORVANE_BENCH_SALES_CUSTOMERS");
    fmt::print("sales_report_bench {}: {} customers generated, the year {} archived; made in "
               "{:.1f} s\n",
               bench.name(), customers, bench.archivedYear, bench.fillSeconds);
    for (const Measurement& m : measurements()) {
        const auto& [ours, raw] = bench.rows[m.name];
        if (ours != raw) {
            fmt::print("sales_report_bench {}: {}: the two sides differ: ours {} rows, raw {}\n",
                       bench.name(), m.name, ours, raw);
        }
        if (bench.uneven[m.name]) {
            fmt::print("sales_report_bench {}: {}: the runs of one side made different rows\n",
                       bench.name(), m.name);
        }
        const auto& [oursSeconds, rawSeconds] = bench.seconds[m.name];
        bench::printRatio("sales_report_bench", bench.name(), oursSeconds, rawSeconds,
                          kGoalRatio, [&](double o, double r) {
                              return fmt::format(
                                  "{} ({} rows) {:.3f} s, raw SQL of the same work {:.3f} s "
                                  "(fastest of {} each)",
                                  m.name, ours, o, r, kRepeats);
                          });
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<SalesReportBench>(
        argc, argv, "sales_report_bench",
        {{"raw_sales_mop", benchRaw<0>, benchmark::kMillisecond},
         {"sales_mop", benchOurs<0>, benchmark::kMillisecond},
         {"raw_quantity_sold", benchRaw<1>, benchmark::kMillisecond},
         {"quantity_sold", benchOurs<1>, benchmark::kMillisecond}},
        printSummary);
}
