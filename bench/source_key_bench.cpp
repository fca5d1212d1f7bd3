// Opening the source-key lookup on each engine: `advtlkup` over QUORVANE_BENCH_SOURCE_KEYS
// (default 50,000) keys, of which about seven in ten are in force and active: its work table
// made and filled with the keys in force and active, and the first page of its list read,
// against the engine's own C API running the raw INSERT INTO a temporary table ... SELECT ...
// WHERE of the same rows, in the same run, into a plain temporary table and into one of the
// work table's own shape and indexes. Nothing here asserts a time; the summary shows
// both figures and their ratio against the goal.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "core/table_open.h"
#include "marketing/source_key_lookup.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultKeys = 50'000;
constexpr double kGoalRatio = 1.5;
using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Date;
using platform::Engine;
using platform::Value;

class SourceKeyBench : public bench::BenchDataSet {
public:
    SourceKeyBench(Engine engine, std::string postgresUri)
        : SourceKeyBench(engine, std::move(postgresUri),
                         bench::countFromEnvironment("source_key_bench",
                                                     "QUORVANE_BENCH_SOURCE_KEYS", kDefaultKeys)) {}

    int64_t keys() const { return m_keys; }
    int64_t listed() const { return m_listed; }

    /// What `advtlkup` does before its screen shows: the work table filled with the keys in
    /// force and active, the first line read.
    double storeRun() {
        core::Session& s = session();
        const auto start = Clock::now();
        marketing::SourceKeyLookup lookup(s);
        if (lookup.rowCount() == 0 || lookup.line(0).empty()) {
            throw std::runtime_error("the source-key lookup is empty");
        }
        const double seconds = secondsSince(start);
        m_listed = lookup.rowCount();
        return seconds;
    }

    /// Makes the raw side's temporary table, of the same columns, empty.
    void rawPrepare() {
        (void)session();
        m_raw = raw();
        m_raw->exec("DROP TABLE IF EXISTS " + rawTable());
        m_raw->exec("CREATE TEMPORARY TABLE skraw AS SELECT " + columns() + " FROM " + adverts() +
                    " WHERE 1 = 0");
    }

    /// The raw INSERT INTO ... SELECT ... WHERE of the same rows.
    double rawRun() {
        const platform::TableSchema& a = registry().get("adverts");
        auto c = [&](const char* field) { return a.field(field)->column(); };
        const std::string today = session().clock().today().toIso();
        const auto start = Clock::now();
        m_raw->exec("INSERT INTO " + rawTable() + " SELECT " + columns() + " FROM " + adverts() +
                    " WHERE (" + c("stop_date") + " = '0001-01-01' OR (" + c("start_date") +
                    " <= '" + today + "' AND " + c("stop_date") + " >= '" + today + "')) AND " +
                    c("active"));
        const double seconds = secondsSince(start);
        m_rawRows = std::stoll(m_raw->rows("SELECT count(*) FROM " + rawTable(), {}).at(0).at(0));
        return seconds;
    }

    int64_t rawRows() const { return m_rawRows; }

    /// Makes the second raw side's temporary table: the work table's own shape (its record
    /// number, typed columns that are never null, the hidden key of `not_exp`), empty.
    void shapedPrepare() {
        (void)session();
        m_raw = raw();
        const platform::Dialect& dialect = session().store().work().connection().dialect();
        std::string ddl = "CREATE TEMPORARY TABLE skshaped (" + dialect.recnoColumn();
        for (const platform::FieldDef& field : registry().get("adverts").fields()) {
            ddl += ", " + field.column() + " " + dialect.columnType(field) + " NOT NULL DEFAULT " +
                   dialect.defaultLiteral(field);
        }
        const platform::FieldDef key{"_k_not_exp", 'L', 1, 0};
        ddl += ", _k_not_exp " + dialect.columnType(key) + " NOT NULL DEFAULT " +
               dialect.defaultLiteral(key) + ")" + dialect.createTableSuffix();
        m_raw->exec("DROP TABLE IF EXISTS " + shapedTable());
        m_raw->exec(ddl);
    }

    /// The same INSERT into that table with the `not_exp` key, then its two indexes (the
    /// key and `not_exp`, each with the record number), built once over the rows.
    double shapedRun() {
        const platform::TableSchema& a = registry().get("adverts");
        auto c = [&](const char* field) { return a.field(field)->column(); };
        const std::string today = session().clock().today().toIso();
        const auto start = Clock::now();
        m_raw->exec("INSERT INTO " + shapedTable() + " (" + columns() + ", _k_not_exp) SELECT " +
                    columns() + ", (" + c("start_date") + " <= '" + today + "' AND " +
                    c("stop_date") + " >= '" + today + "') FROM " + adverts() + " WHERE (" +
                    c("stop_date") + " = '0001-01-01' OR (" + c("start_date") + " <= '" + today +
                    "' AND " + c("stop_date") + " >= '" + today + "')) AND " + c("active"));
        // SQLite names the index's schema, PostgreSQL the table's.
        const bool pg = engine() == Engine::Postgres;
        const std::string on = pg ? " ON pg_temp.skshaped (" : " ON skshaped (";
        const std::string prefix = pg ? "" : "temp.";
        m_raw->exec("CREATE INDEX " + prefix + "skshaped_advert" + on + c("advert") + ", _recno)");
        m_raw->exec("CREATE INDEX " + prefix + "skshaped_not_exp" + on + "_k_not_exp, _recno)");
        return secondsSince(start);
    }

    std::optional<double> shapedSeconds;

private:
    SourceKeyBench(Engine engine, std::string postgresUri, int64_t keys)
        : BenchDataSet("source_key_bench", "source_keys", "source_keys", keys, engine,
                       std::move(postgresUri)),
          m_keys(keys) {}

    std::string shapedTable() const {
        return engine() == Engine::Postgres ? "pg_temp.skshaped" : "temp.skshaped";
    }
    std::string rawTable() const {
        return engine() == Engine::Postgres ? "pg_temp.skraw" : "temp.skraw";
    }
    std::string adverts() { return dataSet().qualified("adverts"); }
    std::string columns() const {
        std::string out;
        for (const platform::FieldDef& field : registry().get("adverts").fields()) {
            out += (out.empty() ? "" : ", ") + field.column();
        }
        return out;
    }

    void fill(core::Session& s, platform::Database& db) override {
        auto table = db.open(registry().get("adverts"), "adverts_fill");
        const Date today = s.clock().today();
        std::vector<platform::Record> rows;
        rows.reserve(static_cast<size_t>(m_keys));
        for (int64_t i = 0; i < m_keys; ++i) {
            platform::Record row(table->schema());
            // Keys arrive order by order from the importers: not in key order.
            row.set("advert", Value(fmt::format("K{:08}", (i * 7919) % m_keys)));
            row.set("addesc", Value(fmt::format("IMPORTED FROM WEB ORDERS BATCH {}", i / 100)));
            row.set("addate", Value(today.addDays(-(i % 700))));
            row.set("admailqty", Value(i % 5000));
            row.set("active", Value(i % 10 != 9));
            switch (i % 10) {
                case 7:  // expired yesterday
                    row.set("start_date", Value(today.addDays(-60)));
                    row.set("stop_date", Value(today.addDays(-1)));
                    break;
                case 8:  // not started yet
                    row.set("start_date", Value(today.addDays(5)));
                    row.set("stop_date", Value(today.addDays(90)));
                    break;
                case 3:
                case 4:
                case 5:  // a span around today
                    row.set("start_date", Value(today.addDays(-30)));
                    row.set("stop_date", Value(today.addDays(30 + i % 60)));
                    break;
                default:  // no stop date
                    break;
            }
            rows.push_back(std::move(row));
        }
        table->appendAll(rows);
        s.login.lastid = "BEN";
        core::OPENTABLE(s, "adverts", s.dataSet.datadir, core::ModeClause::SHARED);
    }

    int64_t m_keys;
    int64_t m_listed = 0;
    int64_t m_rawRows = 0;
    std::unique_ptr<bench::RawEngine> m_raw;
};

// Each side runs once untimed first, so both are timed on tables read before (on
// PostgreSQL the first reader of freshly written rows also writes their hint bits).
void benchOpen(benchmark::State& state, SourceKeyBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.storeRun(); }, [&] { return bench.storeRun(); },
        bench.storeSeconds, bench.keys());
}
void benchRaw(benchmark::State& state, SourceKeyBench& bench) {
    bench::timedRun(
        state,
        [&] {
            bench.rawPrepare();
            (void)bench.rawRun();
            bench.rawPrepare();
        },
        [&] { return bench.rawRun(); }, bench.rawSeconds, bench.keys());
}

void benchShaped(benchmark::State& state, SourceKeyBench& bench) {
    bench::timedRun(
        state,
        [&] {
            bench.shapedPrepare();
            (void)bench.shapedRun();
            bench.shapedPrepare();
        },
        [&] { return bench.shapedRun(); }, bench.shapedSeconds, bench.keys());
}

void printSummary(SourceKeyBench& bench) {
    bench::printRatio("source_key_bench", bench.name() + " opening advtlkup", bench.storeSeconds,
                      bench.rawSeconds, kGoalRatio, [&](double ours, double rawSeconds) {
                          return fmt::format(
                              "fill and first page over {} keys ({} listed) {:.3f} s, raw INSERT "
                              "INTO temp ... SELECT ... WHERE ({} rows) {:.3f} s",
                              bench.keys(), bench.listed(), ours, bench.rawRows(), rawSeconds);
                      });
    // What the engine itself takes for a table of the work table's shape and indexes: the
    // part of the figure above that the table's definition costs, not the store.
    bench::printRatio("source_key_bench", bench.name() + " opening advtlkup", bench.storeSeconds,
                      bench.shapedSeconds, kGoalRatio, [&](double ours, double shaped) {
                          return fmt::format(
                              "fill and first page {:.3f} s, raw INSERT INTO a temp table of the "
                              "work table's shape with its two indexes {:.3f} s",
                              ours, shaped);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<SourceKeyBench>(
        argc, argv, "source_key_bench",
        {{"open_advtlkup", benchOpen, benchmark::kMillisecond},
         {"raw_insert_select", benchRaw, benchmark::kMillisecond},
         {"raw_insert_select_shaped", benchShaped, benchmark::kMillisecond}},
        printSummary);
}
