// The operations reports on each engine over one generated data set of
// QUORVANE_BENCH_OPERATIONS_CUSTOMERS customers (default 100,000; the full measure is 1,000,000)
// per engine, which the three reports' cases share: the Order Type Summary's, General
// Inventory's and the sales dashboard's cases run in turn on SQLite, then on PostgreSQL, and each
// engine's data set is made when its first case runs and removed after its last.
//
// The dashboard: one refresh (today's totals and costs, the salesperson panel with its two
// counts, the source keys and items of the last three months, the pending orders, each into its
// work table) against the raw grouped SELECTs of the same figures run through the engine's own C
// API in the same run. "Today" is the last day the generated orders fall on. Nothing here asserts a
// time; the summary shows both figures and their ratio against the goal.
#include "operations_reports_bench.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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
#include "platform/store/value.h"
#include "raw_engine.h"
#include "reports/operations/dashboard.h"

using namespace quorvane;

namespace quorvane::bench::operations {

OperationsDataSet::OperationsDataSet(platform::Engine engine, std::string postgresUri)
    : OperationsDataSet(
          engine, std::move(postgresUri),
          countFromEnvironment(kBench, "QUORVANE_BENCH_OPERATIONS_CUSTOMERS", kDefaultCustomers)) {}

OperationsDataSet::OperationsDataSet(platform::Engine engine, std::string postgresUri,
                                     int64_t customers)
    : BenchDataSet(kBench, "operations_reports", "operations_reports", customers, engine,
                   std::move(postgresUri)),
      m_customers(customers),
      m_clock(platform::DateTime(lastOrderDay(), 12, 0, 0)) {}

void OperationsDataSet::fill(core::Session& s, platform::Database& db) {
    (void)maintenance::createInstallationTables(s.store().installation(), 0, m_clock.now());
    (void)maintenance::createWorkstationTables(s.store().workstation(), 0);
    generateCustomers(db, m_customers);
    // The generated orders name source keys and salespersons the data set does not list: one
    // row each, so the panels join them and the key list shows them.
    std::set<std::string> adverts;
    std::set<std::string> salesIds;
    for (const std::vector<std::string>& row :
         raw()->rows("SELECT DISTINCT advert, sales_id FROM " + db.qualified("orders"), {})) {
        adverts.insert(row.at(0));
        salesIds.insert(row.at(1));
    }
    for (const std::string& advert : adverts) {
        appendRow(db, "adverts",
                  {{"advert", platform::Value(advert)},
                   {"addesc", platform::Value("Source key " + advert)}});
    }
    for (const std::string& id : salesIds) {
        appendRow(s.store().installation(), "logins",
                  {{"sales_id", platform::Value(id)},
                   {"salesname", platform::Value("Salesperson " + id)}});
    }
    // The year list, with no year archived: the archived-years steps run and find none.
    if (!db.hasTable(registry().get("ordrhist"))) {
        db.createTable(registry().get("ordrhist"));
    }
    addKitsAndAdjustments(db);
    setFirstRow(db, "datacfg", {});
    const platform::Value on(true);
    appendRow(db, "dashboard_cfg",
              {{"inc_sales", on},
               {"inc_ytd", on},
               {"sales_gph", on},
               {"inc_s_by_s", on},
               {"s_sprn_gph", on},
               {"inc_s_advt", on},
               {"s_advt_gph", on},
               {"inc_ncodes", on},
               {"inc_pend", on},
               {"inc_items", on},
               {"items_gph", on}});
    connectAsSupervisor(s, "BEN");
    core::OPENTABLE(s, "logins", s.dataSet.originaldir);
}

void OperationsDataSet::addKitsAndAdjustments(platform::Database& db) {
    using platform::Value;
    const std::vector<std::vector<std::string>> skus =
        raw()->rows("SELECT sku FROM " + db.qualified("skumast") + " ORDER BY _recno", {});
    const platform::Date done = lastOrderDay().addDays(-10);
    for (size_t n = 0; n < skus.size(); ++n) {
        const std::string& sku = skus[n].at(0);
        if (n % 50 == 0 && n + 2 < skus.size()) {
            for (size_t c = 1; c <= 2; ++c) {
                appendRow(db, "bom",
                          {{"parentsku", Value(sku)},
                           {"compsku", Value(skus[n + c].at(0))},
                           {"qty", Value(static_cast<int64_t>(c))}});
            }
        }
        if (n % 10 == 0) {
            for (const int64_t type : {1, 3, 4, 7}) {
                appendRow(db, "invadj",
                          {{"item", Value(sku)},
                           {"sku", Value(sku)},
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
        " SET setsku = (1 = 1) WHERE sku IN (SELECT parentsku FROM " + db.qualified("bom") + ")");
}

namespace {

/// An engine's data set and the reports running over it.
struct EngineRun {
    std::unique_ptr<OperationsDataSet> data;
    std::map<std::string, std::unique_ptr<ReportBench>, std::less<>> reports;

    /// The reports first, whose screens stand on the data set's session.
    void end() {
        reports.clear();
        data.reset();
    }
};

std::map<platform::Engine, EngineRun>& runs() {
    static std::map<platform::Engine, EngineRun> made;
    return made;
}

std::string& postgresUri() {
    static std::string uri;
    return uri;
}

}  // namespace

OperationsDataSet& dataSetOn(platform::Engine engine) {
    EngineRun& run = runs()[engine];
    if (run.data == nullptr) {
        run.data = std::make_unique<OperationsDataSet>(
            engine, engine == platform::Engine::Postgres ? postgresUri() : std::string());
    }
    return *run.data;
}

ReportBench* keptReport(platform::Engine engine, std::string_view key) {
    EngineRun& run = runs()[engine];
    const auto found = run.reports.find(key);
    return found == run.reports.end() ? nullptr : found->second.get();
}

ReportBench& keepReport(platform::Engine engine, std::string_view key,
                        std::unique_ptr<ReportBench> report) {
    std::unique_ptr<ReportBench>& kept = runs()[engine].reports[std::string(key)];
    kept = std::move(report);
    return *kept;
}

void reportDone(platform::Engine engine, std::string_view key) {
    EngineRun& run = runs()[engine];
    if (const auto found = run.reports.find(key); found != run.reports.end()) {
        run.reports.erase(found);
    }
}

namespace {

using Clock = std::chrono::steady_clock;
using platform::Date;
using platform::Engine;
using platform::Value;

class DashboardBench : public ReportBench {
public:
    using ReportBench::ReportBench;

    int64_t pending() const { return m_pending; }

    /// The dashboard opened once (the tables before today built), untimed.
    void openDashboard() {
        if (m_board == nullptr) {
            m_board =
                std::make_unique<reports::operations::Dashboard>(data().session(), data().clock());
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
        (void)data().session();
        if (m_raw == nullptr) {
            m_raw = data().raw();
        }
    }
    /// The same figures as grouped SELECTs, every row of each read.
    double rawRefresh() {
        const Date today = data().clock().today();
        const std::string d = "'" + today.toIso() + "'";
        const std::string monthStart = "'" + Date(today.year(), today.month(), 1).toIso() + "'";
        const std::string monthEnd =
            "'" + Date(today.year(), today.month(), 1).addMonths(1).addDays(-1).toIso() + "'";
        const std::string since = "'" + today.addMonths(-3).toIso() + "'";
        const std::string orders = data().dataSet().qualified("orders");
        const std::string items = data().dataSet().qualified("items");
        const std::string counted = "o.odr_status <> 'D' AND o.odr_type <> 'Z'";
        const std::vector<std::string> statements = {
            "SELECT SUM(o.odr_total), SUM(CASE WHEN o.odr_type = 'S' THEN 1 ELSE 0 END), "
            "SUM(o.shipping), SUM(o.tax) FROM " +
                orders + " o WHERE " + counted + " AND o.odr_date = " + d,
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
                " o JOIN " + data().dataSet().qualified("adverts") +
                " a ON a.advert = o.advert WHERE " + counted + " AND o.odr_date >= " + since +
                " GROUP BY o.advert",
            "SELECT i.item, SUM(i.it_total) FROM " + items + " i JOIN " + orders +
                " o ON o.ordernum = i.ordernum WHERE " + counted + " AND o.odr_date >= " + since +
                " AND EXISTS (SELECT 1 FROM " + data().dataSet().qualified("skus") +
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
    int64_t m_pending = 0;
    std::unique_ptr<reports::operations::Dashboard> m_board;
    std::unique_ptr<RawEngine> m_raw;
};

// Each side runs once untimed first, so both are timed on tables read before.
void benchDashboard(benchmark::State& state, DashboardBench& bench) {
    timedRun(
        state,
        [&] {
            bench.openDashboard();
            (void)bench.dashboardRefresh();
        },
        [&] { return bench.dashboardRefresh(); }, bench.storeSeconds);
}

void benchRaw(benchmark::State& state, DashboardBench& bench) {
    timedRun(
        state,
        [&] {
            bench.rawPrepare();
            (void)bench.rawRefresh();
        },
        [&] { return bench.rawRefresh(); }, bench.rawSeconds);
}

void printSummary(DashboardBench& bench) {
    bench.printSummary("dashboard refresh", "the dashboard said", [&](double ours, double raw) {
        return fmt::format(
            "one refresh over {} customers ({} pending orders) {:.3f} s, its raw grouped SELECTs "
            "{:.3f} s",
            bench.data().customers(), bench.pending(), ours, raw);
    });
}

}  // namespace

std::vector<ReportCase> dashboardCases(Engine engine, const std::string& engineName) {
    return reportCases<DashboardBench>(engine, engineName, "dashboard_refresh", benchDashboard,
                                       "raw_dashboard_selects", benchRaw, printSummary);
}

}  // namespace quorvane::bench::operations

/// Registers each engine's cases (SQLite, and PostgreSQL when the test server is given), the
/// reports in turn over the engine's data set, and ends the data set after the engine's last
/// case.
int main(int argc, char** argv) {
    namespace ops = bench::operations;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::vector<std::pair<platform::Engine, std::string>> engines = {
        {platform::Engine::Sqlite, "sqlite"}};
    if (const std::optional<std::string> uri = bench::benchPostgresUri(ops::kBench)) {
        ops::postgresUri() = *uri;
        engines.emplace_back(platform::Engine::Postgres, "postgres");
    }
    for (const auto& [engine, name] : engines) {
        std::vector<ops::ReportCase> cases;
        for (const auto report : {ops::orderTypeCases, ops::inventoryCases, ops::dashboardCases}) {
            for (ops::ReportCase& c : report(engine, name)) {
                cases.push_back(std::move(c));
            }
        }
        for (size_t n = 0; n < cases.size(); ++n) {
            const bool last = n + 1 == cases.size();
            bench::registerOnce(
                cases[n].name,
                [engine = engine, run = std::move(cases[n].run), last](benchmark::State& state) {
                    run(state);
                    if (last) {
                        ops::runs()[engine].end();
                    }
                },
                benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    for (auto& [engine, run] : ops::runs()) {
        run.end();
    }
    benchmark::Shutdown();
    return 0;
}
