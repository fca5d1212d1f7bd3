// The operations reports on each engine over the generated data set of
// QUORVANE_BENCH_OPERATIONS_CUSTOMERS customers (default 100,000; the full measure is 1,000,000):
// one refresh of the sales dashboard (today's totals and costs, the salesperson panel with its two
// counts, the source keys and items of the last three months, the pending orders, each into its
// work table) against the raw grouped SELECTs of the same figures run through the engine's own C
// API in the same run. "Today" is the last day the generated orders fall on. Nothing here asserts a
// time; the summary shows both figures and their ratio against the goal.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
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
#include "reports/operations/dashboard.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultCustomers = 100'000;
constexpr int64_t kFullCustomers = 1'000'000;
constexpr double kGoalRatio = 1.5;
using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Date;
using platform::Engine;
using platform::Value;

class OperationsReportsBench : public bench::BenchDataSet {
public:
    OperationsReportsBench(Engine engine, std::string postgresUri)
        : OperationsReportsBench(engine, std::move(postgresUri),
                                 bench::countFromEnvironment("operations_reports_bench",
                                                             "QUORVANE_BENCH_OPERATIONS_CUSTOMERS",
                                                             kDefaultCustomers)) {}

    int64_t customers() const { return m_customers; }
    int64_t pending() const { return m_pending; }

    /// The dashboard opened once (the tables before today built), untimed.
    void openDashboard() {
        if (m_board == nullptr) {
            m_board = std::make_unique<reports::operations::Dashboard>(session(), m_clock);
            m_board->open();
        }
    }
    /// One tick of the dashboard's timer.
    double dashboardRefresh() {
        const auto start = Clock::now();
        m_board->refresh();
        const double seconds = secondsSince(start);
        m_pending = m_board->pendingCount();
        return seconds;
    }

    void rawPrepare() {
        (void)session();
        if (m_raw == nullptr) {
            m_raw = raw();
        }
    }
    /// The same figures as grouped SELECTs, every row of each read.
    double rawRefresh() {
        const Date today = m_clock.today();
        const std::string d = "'" + today.toIso() + "'";
        const std::string monthStart = "'" + Date(today.year(), today.month(), 1).toIso() + "'";
        const std::string monthEnd =
            "'" + Date(today.year(), today.month(), 1).addMonths(1).addDays(-1).toIso() + "'";
        const std::string since = "'" + today.addMonths(-3).toIso() + "'";
        const std::string orders = dataSet().qualified("orders");
        const std::string items = dataSet().qualified("items");
        const std::string counted = "o.odr_status <> 'D' AND o.odr_type <> 'Z'";
        const std::vector<std::string> statements = {
            "SELECT SUM(o.odr_total), SUM(CASE WHEN o.odr_type = 'S' THEN 1 ELSE 0 END), "
            "SUM(o.shipping), SUM(o.tax) FROM " + orders + " o WHERE " + counted +
                " AND o.odr_date = " + d,
            "SELECT SUM(i.it_uncost * i.quanto) FROM " + items + " i JOIN " + orders +
                " o ON o.ordernum = i.ordernum WHERE " + counted + " AND o.odr_date = " + d +
                " AND i.it_status NOT IN ('D', 'N')",
            "SELECT o.sales_id, SUM(o.odr_total) FROM " + orders + " o WHERE " + counted +
                " AND o.odr_date = " + d + " GROUP BY o.sales_id",
            "SELECT o.sales_id, COUNT(*) FROM " + orders + " o WHERE o.odr_type <> 'E' AND " +
                "o.odr_date >= " + monthStart + " AND o.odr_date <= " + monthEnd +
                " GROUP BY o.sales_id",
            "SELECT o.sales_id, COUNT(*) FROM " + orders + " o WHERE o.odr_type <> 'E' AND " +
                "o.odr_date = " + d + " GROUP BY o.sales_id",
            "SELECT o.advert, MIN(a.addesc), SUM(o.odr_total), COUNT(*) FROM " + orders +
                " o JOIN " + dataSet().qualified("adverts") + " a ON a.advert = o.advert WHERE " +
                counted + " AND o.odr_date >= " + since + " GROUP BY o.advert",
            "SELECT i.item, SUM(i.it_total) FROM " + items + " i JOIN " + orders +
                " o ON o.ordernum = i.ordernum WHERE " + counted + " AND o.odr_date >= " + since +
                " AND EXISTS (SELECT 1 FROM " + dataSet().qualified("skus") +
                " k WHERE k.item = i.item) GROUP BY i.item",
            "SELECT * FROM " + orders + " o WHERE o.pending AND o.odr_status <> 'D' AND NOT " +
                "o.completed",
        };
        const auto start = Clock::now();
        for (const std::string& sql : statements) {
            (void)m_raw->scan(sql);
        }
        return secondsSince(start);
    }

private:
    OperationsReportsBench(Engine engine, std::string postgresUri, int64_t customers)
        : BenchDataSet("operations_reports_bench", "operations_reports", "operations_reports",
                       customers, engine, std::move(postgresUri)),
          m_customers(customers) {}

    void fill(core::Session& s, platform::Database& db) override {
        (void)maintenance::createInstallationTables(s.store().installation(), 0,
                                                    m_clock.now());
        (void)maintenance::createWorkstationTables(s.store().workstation(), 0);
        generateCustomers(db, m_customers);
        // The generated orders name source keys and salespersons the data set does not list:
        // one row each, so the panels join them.
        std::set<std::string> adverts;
        std::set<std::string> salesIds;
        for (const std::vector<std::string>& row :
             raw()->rows("SELECT DISTINCT advert, sales_id FROM " + db.qualified("orders"), {})) {
            adverts.insert(row.at(0));
            salesIds.insert(row.at(1));
        }
        for (const std::string& advert : adverts) {
            appendRow(db, "adverts",
                      {{"advert", Value(advert)}, {"addesc", Value("Source key " + advert)}});
        }
        for (const std::string& id : salesIds) {
            appendRow(s.store().installation(), "logins",
                      {{"sales_id", Value(id)}, {"salesname", Value("Salesperson " + id)}});
        }
        setFirstRow(db, "datacfg", {});
        appendRow(db, "dashboard_cfg",
                  {{"inc_sales", Value(true)}, {"inc_ytd", Value(true)}, {"sales_gph", Value(true)},
                   {"inc_s_by_s", Value(true)}, {"s_sprn_gph", Value(true)},
                   {"inc_s_advt", Value(true)}, {"s_advt_gph", Value(true)},
                   {"inc_ncodes", Value(true)}, {"inc_pend", Value(true)},
                   {"inc_items", Value(true)}, {"items_gph", Value(true)}});
        connectAsSupervisor(s, "BEN");
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    }

    int64_t m_customers;
    int64_t m_pending = 0;
    platform::FixedClock m_clock{platform::DateTime(bench::lastOrderDay(), 12, 0, 0)};
    std::unique_ptr<reports::operations::Dashboard> m_board;
    std::unique_ptr<bench::RawEngine> m_raw;
};

// Each side runs once untimed first, so both are timed on tables read before.
void benchDashboard(benchmark::State& state, OperationsReportsBench& bench) {
    bench::timedRun(
        state,
        [&] {
            bench.openDashboard();
            (void)bench.dashboardRefresh();
        },
        [&] { return bench.dashboardRefresh(); }, bench.storeSeconds);
}

void benchRaw(benchmark::State& state, OperationsReportsBench& bench) {
    bench::timedRun(
        state,
        [&] {
            bench.rawPrepare();
            (void)bench.rawRefresh();
        },
        [&] { return bench.rawRefresh(); }, bench.rawSeconds);
}

void printSummary(OperationsReportsBench& bench) {
    if (!bench.storeSeconds) {
        fmt::print("operations_reports_bench {}: the dashboard said: {}\n", bench.name(),
                   bench.uiOutput());
    }
    bench::printScaledSize("operations_reports_bench", bench.name(), bench.customers(),
                           kFullCustomers, "customers", "QUORVANE_BENCH_OPERATIONS_CUSTOMERS");
    bench::printRatio("operations_reports_bench", bench.name() + " dashboard refresh",
                      bench.storeSeconds, bench.rawSeconds, kGoalRatio,
                      [&](double ours, double rawSeconds) {
                          return fmt::format(
                              "one refresh over {} customers ({} pending orders) {:.3f} s, its "
                              "raw grouped SELECTs {:.3f} s",
                              bench.customers(), bench.pending(), ours, rawSeconds);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<OperationsReportsBench>(
        argc, argv, "operations_reports_bench",
        {{"dashboard_refresh", benchDashboard, benchmark::kMillisecond},
         {"raw_dashboard_selects", benchRaw, benchmark::kMillisecond}},
        printSummary);
}
