// Order Type Summary in operations_reports_bench: on each engine, over a generated data set of
// QUORVANE_BENCH_OPERATIONS_CUSTOMERS customers (default 100,000; the full measure is 1,000,000),
// one Print of the report for 20 source keys over the last year of orders (the pick tables chosen
// beforehand, untimed), against the raw grouped SELECTs of the same figures (the orders' counts and
// charges, the merchandise lines') through the engine's own C API in the same run. The cases
// register themselves with the executable's others; each engine's data set is made when its first
// case runs and removed after its last, which prints both figures and their ratio. Nothing here
// asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdint>
#include <cstdlib>
#include <map>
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
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "raw_engine.h"
#include "reports/operations/order_type_summary.h"

using namespace quorvane;

namespace {

constexpr const char* kBench = "operations_reports_bench";
constexpr int64_t kDefaultCustomers = 100'000;
constexpr int64_t kFullCustomers = 1'000'000;
constexpr double kGoalRatio = 1.5;
constexpr size_t kKeys = 20;
using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Date;
using platform::Engine;
using platform::Value;

class OrderTypeBench : public bench::BenchDataSet {
public:
    OrderTypeBench(Engine engine, std::string postgresUri, int64_t customers)
        : BenchDataSet(kBench, "operations_reports_order_type", "order_type", customers, engine,
                       std::move(postgresUri)),
          m_customers(customers) {}

    int64_t customers() const { return m_customers; }
    Date begin() const { return m_end.addMonths(-12).addDays(1); }
    Date end() const { return m_end; }

    /// The screen with its 20 keys chosen and the year set, made once (untimed).
    void openScreen() {
        if (m_screen != nullptr) {
            return;
        }
        core::Session& s = session();
        context().setReports(nullptr);  // the report's rows, not a layout's pages, are timed
        m_screen = std::make_unique<reports::operations::OrderTypeScreen>(s);
        m_screen->setBegdate(begin());
        m_screen->setEnddate(end());
        for (const std::string& key : keys()) {
            for (size_t n = 0; n < m_screen->availableLines().size(); ++n) {
                if (m_screen->availableLines()[n].text.starts_with(key + " ")) {
                    m_screen->setAvailableCurrent(static_cast<int>(n));
                    m_screen->MoveAllItem();
                    break;
                }
            }
        }
    }
    /// One Print: the selections of the live tables and of the archived years, the eight
    /// rows per key in the work table.
    double print() {
        const auto start = Clock::now();
        m_screen->print();
        return secondsSince(start);
    }

    void rawPrepare() {
        (void)session();
        if (m_raw == nullptr) {
            m_raw = raw();
        }
    }
    /// The same grouped selections, every row of each read.
    double rawSelects() {
        std::string in;
        for (const std::string& key : keys()) {
            in += (in.empty() ? "'" : ", '") + key + "'";
        }
        const std::string orders = dataSet().qualified("orders");
        const std::string scope = " WHERE o.advert IN (" + in + ") AND o.odr_date >= '" +
                                  begin().toIso() + "' AND o.odr_date <= '" + end().toIso() +
                                  "' AND o.odr_type <> 'E' AND o.odr_status <> 'E'";
        const std::string flags =
            "o.advert, o.odr_type, CASE WHEN o.odr_status = 'D' THEN 1 ELSE 0 END, CASE WHEN "
            "o.processed THEN 1 ELSE 0 END, CASE WHEN o.senttopos <> '0001-01-01' THEN 1 ELSE "
            "0 END";
        const std::vector<std::string> statements = {
            "SELECT " + flags + ", COUNT(*), SUM(o.shipping), SUM(o.tax) FROM " + orders + " o" +
                scope + " GROUP BY 1, 2, 3, 4, 5",
            "SELECT " + flags + ", SUM(i.quanto * i.it_unlist) FROM " + orders + " o JOIN " +
                dataSet().qualified("items") + " i ON i.ordernum = o.ordernum JOIN " +
                dataSet().qualified("skus") + " s ON s.item = i.item JOIN " +
                dataSet().qualified("skumast") + " m ON m.sku = s.sku AND NOT m.nonmerch" +
                scope + " GROUP BY 1, 2, 3, 4, 5",
        };
        const auto start = Clock::now();
        for (const std::string& sql : statements) {
            (void)m_raw->scan(sql);
        }
        return secondsSince(start);
    }

private:
    /// The 20 keys with the most orders in the year, in key order.
    const std::vector<std::string>& keys() {
        if (m_keys.empty()) {
            std::multimap<int64_t, std::string, std::greater<>> byCount;
            for (const std::vector<std::string>& row : raw()->rows(
                     "SELECT advert, COUNT(*) FROM " + dataSet().qualified("orders") +
                         " WHERE odr_date >= '" + begin().toIso() + "' AND odr_date <= '" +
                         end().toIso() + "' AND TRIM(advert) <> '' GROUP BY advert",
                     {})) {
                byCount.emplace(std::stoll(row.at(1)), row.at(0));
            }
            for (const auto& [count, key] : byCount) {
                if (m_keys.size() == kKeys) {
                    break;
                }
                m_keys.push_back(key);
            }
            std::sort(m_keys.begin(), m_keys.end());
        }
        return m_keys;
    }

    void fill(core::Session& s, platform::Database& db) override {
        (void)maintenance::createInstallationTables(s.store().installation(), 0,
                                                    platform::SystemClock().now());
        (void)maintenance::createWorkstationTables(s.store().workstation(), 0);
        generateCustomers(db, m_customers);
        for (const std::vector<std::string>& row :
             raw()->rows("SELECT DISTINCT advert FROM " + db.qualified("orders"), {})) {
            appendRow(db, "adverts",
                      {{"advert", Value(row.at(0))}, {"addesc", Value("Source key " + row.at(0))}});
        }
        // The year list, with no year archived: the archived-years steps run and find none.
        if (!db.hasTable(s.store().registry().get("ordrhist"))) {
            db.createTable(s.store().registry().get("ordrhist"));
        }
        setFirstRow(db, "datacfg", {});
        connectAsSupervisor(s, "BEN");
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    }

    int64_t m_customers;
    Date m_end = bench::lastOrderDay();
    std::vector<std::string> m_keys;
    std::unique_ptr<reports::operations::OrderTypeScreen> m_screen;
    std::unique_ptr<bench::RawEngine> m_raw;
};

/// The engines' objects, made when an engine's first case runs.
std::map<Engine, std::unique_ptr<OrderTypeBench>>& benches() {
    static std::map<Engine, std::unique_ptr<OrderTypeBench>> made;
    return made;
}

OrderTypeBench& benchOn(Engine engine) {
    std::unique_ptr<OrderTypeBench>& bench = benches()[engine];
    if (bench == nullptr) {
        std::string uri;
        if (engine == Engine::Postgres) {
            uri = bench::benchPostgresUri(kBench).value_or(std::string());
        }
        bench = std::make_unique<OrderTypeBench>(
            engine, uri,
            bench::countFromEnvironment(kBench, "QUORVANE_BENCH_OPERATIONS_CUSTOMERS",
                                        kDefaultCustomers));
    }
    return *bench;
}

void printSummary(OrderTypeBench& bench) {
    bench::printScaledSize(kBench, bench.name(), bench.customers(), kFullCustomers, "customers",
                           "QUORVANE_BENCH_OPERATIONS_CUSTOMERS");
    bench::printRatio(kBench, bench.name() + " order type summary", bench.storeSeconds,
                      bench.rawSeconds, kGoalRatio, [&](double ours, double rawSeconds) {
                          return fmt::format(
                              "{} source keys over {} - {} ({} customers) {:.3f} s, its raw "
                              "grouped SELECTs {:.3f} s",
                              kKeys, bench.begin().toMdy(), bench.end().toMdy(),
                              bench.customers(), ours, rawSeconds);
                      });
}

// Each side runs once untimed first, so both are timed on tables read before.
void benchReport(benchmark::State& state, Engine engine) {
    OrderTypeBench& bench = benchOn(engine);
    bench::timedRun(
        state,
        [&] {
            bench.openScreen();
            (void)bench.print();
        },
        [&] { return bench.print(); }, bench.storeSeconds);
}

// The engine's last case: the summary, then the data set goes.
void benchRaw(benchmark::State& state, Engine engine) {
    OrderTypeBench& bench = benchOn(engine);
    bench::timedRun(
        state,
        [&] {
            bench.rawPrepare();
            (void)bench.rawSelects();
        },
        [&] { return bench.rawSelects(); }, bench.rawSeconds);
    printSummary(bench);
    benches().erase(engine);
}

/// Registers the cases on SQLite, and on PostgreSQL when the test server is given.
const bool kRegistered = [] {
    std::vector<std::pair<Engine, const char*>> engines = {{Engine::Sqlite, "sqlite"}};
    if (const char* uri = std::getenv("QUORVANE_TEST_PG_URI"); uri != nullptr && *uri != '\0') {
        engines.emplace_back(Engine::Postgres, "postgres");
    }
    for (const auto& [engine, name] : engines) {
        bench::registerOnce(
            std::string("order_type_summary/") + name,
            [engine = engine](benchmark::State& state) { benchReport(state, engine); },
            benchmark::kMillisecond);
        bench::registerOnce(
            std::string("raw_order_type_selects/") + name,
            [engine = engine](benchmark::State& state) { benchRaw(state, engine); },
            benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
