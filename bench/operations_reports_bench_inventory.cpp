// General Inventory on each engine over the generated data set of
// QUORVANE_BENCH_OPERATIONS_CUSTOMERS customers (default 100,000; the full measure is 1,000,000),
// every 50th SKU made a kit of the next two and an adjustment of each kind for every tenth SKU: one
// run of all the sums (the work table `rpInvGen` built by the report's selection and its text file
// made from it, over the last three months of orders) against the raw SQL of the same grouped
// selection through the engine's own C API in the same run. The cases register themselves in the
// operations_reports_bench executable and print their own summary after the raw side; nothing here
// asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "core/table_open.h"
#include "data_set_plan.h"
#include "maintenance/new_data_set.h"
#include "platform/context.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "raw_engine.h"
#include "reports/operations/general_inventory.h"

using namespace quorvane;

namespace {

constexpr const char* kBench = "operations_reports_bench";
constexpr int64_t kDefaultCustomers = 100'000;
constexpr int64_t kFullCustomers = 1'000'000;
constexpr double kGoalRatio = 1.5;
using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Date;
using platform::Engine;
using platform::Value;

/// The screen with its run reachable: buildReport() as Preview asks for it, without the
/// layout or the questions that follow it.
class TimedInventory : public reports::operations::GeneralInventoryScreen {
public:
    using GeneralInventoryScreen::GeneralInventoryScreen;
    int64_t run() {
        const std::optional<reports::frame::ReportRun> made = buildReport(Output::Preview);
        int64_t rows = 0;
        if (made) {
            m_rows = made->rowsAlias;
            if (platform::Table* table = session().area(m_rows)) {
                rows = table->count();
            }
        }
        return rows;
    }
    /// Closes the last run's rows, as the frame does once the layout has run.
    void close() {
        if (!m_rows.empty()) {
            (void)session().closeArea(m_rows);
            m_rows.clear();
        }
    }

private:
    std::string m_rows;
};

class InventoryBench : public bench::BenchDataSet {
public:
    InventoryBench(Engine engine, std::string postgresUri, int64_t customers)
        : BenchDataSet(kBench, "operations_inventory", "operations_inventory", customers, engine,
                       std::move(postgresUri)),
          m_customers(customers) {}

    int64_t customers() const { return m_customers; }
    int64_t rows() const { return m_rows; }

    /// The report's criteria: the last three months up to the last order day.
    reports::operations::GeneralInventoryCriteria criteria() const {
        return {bench::lastOrderDay().addMonths(-3), bench::lastOrderDay(), false};
    }

    /// The screen made, or the last run's rows closed: untimed.
    void oursPrepare() {
        if (m_screen == nullptr) {
            m_screen = std::make_unique<TimedInventory>(session());
            m_screen->setBegdate(criteria().begdate);
            m_screen->setEnddate(criteria().enddate);
        }
        m_screen->close();
    }
    double ours() {
        const auto start = Clock::now();
        m_rows = m_screen->run();
        const double sec = secondsSince(start);
        return sec;
    }

    /// The same selection as one statement with its values written in as literals (dates
    /// as ISO text, texts quoted; none holds a quote), as the engine plans a query it is
    /// given whole.
    void rawPrepare() {
        if (m_raw != nullptr) {
            return;
        }
        const reports::operations::GeneralInventorySql sql =
            reports::operations::generalInventorySql(session(), criteria());
        const std::string text = "SELECT " + sql.select + sql.from + " ORDER BY m.sku";
        size_t next = 0;
        for (const char c : text) {
            if (c != '?') {
                m_rawSql += c;
                continue;
            }
            const Value& value = sql.params.at(next++);
            m_rawSql += "'" + (value.isDate() ? value.date().toIso() : platform::textOf(value)) + "'";
        }
        m_raw = raw();
    }
    double rawRun() {
        const auto start = Clock::now();
        m_rawRows = m_raw->scan(m_rawSql);
        return secondsSince(start);
    }
    int64_t rawRows() const { return m_rawRows; }

private:
    void fill(core::Session& s, platform::Database& db) override {
        (void)maintenance::createInstallationTables(s.store().installation(), 0,
                                                    platform::SystemClock().now());
        (void)maintenance::createWorkstationTables(s.store().workstation(), 0);
        generateCustomers(db, m_customers);
        const std::vector<std::vector<std::string>> skus =
            raw()->rows("SELECT sku FROM " + db.qualified("skumast") + " ORDER BY _recno", {});
        const Date done = bench::lastOrderDay().addDays(-10);
        for (size_t n = 0; n < skus.size(); ++n) {
            const std::string& sku = skus[n].at(0);
            if (n % 50 == 0 && n + 2 < skus.size()) {
                for (size_t c = 1; c <= 2; ++c) {
                    appendRow(db, "bom", {{"parentsku", Value(sku)},
                                          {"compsku", Value(skus[n + c].at(0))},
                                          {"qty", Value(static_cast<int64_t>(c))}});
                }
            }
            if (n % 10 == 0) {
                for (const int64_t type : {1, 3, 4, 7}) {
                    appendRow(db, "invadj", {{"item", Value(sku)}, {"sku", Value(sku)},
                                             {"transtype", Value(type)},
                                             {"qty", Value(int64_t{5})},
                                             {"variance", Value(int64_t{-1})},
                                             {"effectdate", Value(done)},
                                             {"datedone", Value(done)}});
                }
            }
        }
        // The stored rows themselves: the table's name is a view of its live rows.
        db.connection().exec(
            "UPDATE " + db.qualified(db.physicalName(registry().get("skumast")) + "__all") +
            " SET setsku = (1 = 1) WHERE sku IN (SELECT parentsku FROM " + db.qualified("bom") +
            ")");
        setFirstRow(db, "datacfg", {});
        connectAsSupervisor(s, "BEN");
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    }

    int64_t m_customers;
    int64_t m_rows = 0;
    int64_t m_rawRows = 0;
    std::unique_ptr<TimedInventory> m_screen;
    std::unique_ptr<bench::RawEngine> m_raw;
    std::string m_rawSql;
};

void printSummary(InventoryBench& bench) {
    if (!bench.storeSeconds) {
        fmt::print("{} {}: General Inventory said: {}\n", kBench, bench.name(), bench.uiOutput());
    }
    bench::printScaledSize(kBench, bench.name(), bench.customers(), kFullCustomers, "customers",
                           "QUORVANE_BENCH_OPERATIONS_CUSTOMERS");
    bench::printRatio(kBench, bench.name() + " General Inventory (all sums)", bench.storeSeconds,
                      bench.rawSeconds, kGoalRatio, [&](double ours, double rawSeconds) {
                          return fmt::format(
                              "one run over {} customers ({} SKUs; raw {} rows) {:.3f} s, the raw "
                              "grouped selection {:.3f} s",
                              bench.customers(), bench.rows(), bench.rawRows(), ours, rawSeconds);
                      });
}

/// The benchmark object of each engine, made by its first case and ended after its summary.
struct EngineSlot {
    Engine engine;
    std::string uri;
    std::unique_ptr<InventoryBench> bench;

    InventoryBench& get() {
        if (bench == nullptr) {
            bench = std::make_unique<InventoryBench>(
                engine, uri,
                bench::countFromEnvironment(kBench, "QUORVANE_BENCH_OPERATIONS_CUSTOMERS",
                                            kDefaultCustomers));
        }
        return *bench;
    }
};

std::vector<EngineSlot>& slots() {
    static std::vector<EngineSlot> made;
    return made;
}

// Each side runs once untimed first, so both are timed on tables read before.
void benchOurs(benchmark::State& state, EngineSlot& slot) {
    InventoryBench& b = slot.get();
    bench::timedRun(
        state,
        [&] {
            b.oursPrepare();
            (void)b.ours();
            b.oursPrepare();
        },
        [&] { return b.ours(); }, b.storeSeconds);
}

void benchRaw(benchmark::State& state, EngineSlot& slot) {
    InventoryBench& b = slot.get();
    bench::timedRun(
        state,
        [&] {
            b.rawPrepare();
            (void)b.rawRun();
        },
        [&] { return b.rawRun(); }, b.rawSeconds);
    printSummary(b);
    slot.bench.reset();
}

/// Registers the cases on each engine before main runs them; the engines as the other cases
/// of the executable take them (PostgreSQL when QUORVANE_TEST_PG_URI is set).
[[maybe_unused]] const bool kRegistered = [] {
    std::vector<EngineSlot>& all = slots();
    all.push_back({Engine::Sqlite, "", nullptr});
    if (const char* uri = std::getenv("QUORVANE_TEST_PG_URI"); uri != nullptr && *uri != '\0') {
        all.push_back({Engine::Postgres, uri, nullptr});
    }
    for (EngineSlot& slot : all) {
        const std::string engine = slot.engine == Engine::Sqlite ? "sqlite" : "postgres";
        bench::registerOnce(
            "general_inventory_sums/" + engine,
            [&slot](benchmark::State& state) { benchOurs(state, slot); }, benchmark::kMillisecond);
        bench::registerOnce(
            "raw_general_inventory_selection/" + engine,
            [&slot](benchmark::State& state) { benchRaw(state, slot); }, benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
