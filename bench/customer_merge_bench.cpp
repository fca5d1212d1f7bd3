// The merge of one customer into another on each engine, against the engine's own C API
// doing the same rewrite: the merged-away customer has QUORVANE_BENCH_MERGE_ORDERS orders
// (default 2,000) spread over the live orders and five archive years, with ship-to orders,
// comments, card-batch rows and a club membership beside them, and as many orders of other
// customers in the same tables. The raw side runs, in one transaction, one UPDATE per
// customer-number field of every table the merge rewrites, the kept row's values and the
// merged-away row's deleted mark. Each side merges a customer of its own, planted alike.
// Nothing here asserts a time; the summary shows both figures and their ratio.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/schema_catalog.h"
#include "bench_support.h"
#include "raw_engine.h"
#include "core/session.h"
#include "customers/customer_merge.h"
#include "data_set_generator.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/console_ui.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultOrders = 2'000;
constexpr int kYears = 5;
constexpr int kFirstYear = 2015;
constexpr const char* kDataSet = "merge";
constexpr double kGoalRatio = 3.0;
constexpr int64_t kKept = 1;

using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Record;
using platform::Value;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class MergeBench {
public:
    MergeBench(Engine engine, std::string postgresUri)
        : m_engine(engine),
          m_orders(bench::countFromEnvironment("customer_merge_bench",
                                               "QUORVANE_BENCH_MERGE_ORDERS", kDefaultOrders)),
          m_place(bench::makeBenchPlace("merge", m_orders, false, engine, std::move(postgresUri))) {
        app::registerAllTables(m_registry);
    }
    ~MergeBench() {
        m_session.reset();
        m_context.reset();
        bench::removeBenchPlace(m_place, false, m_engine, "customer_merge_bench");
    }
    MergeBench(const MergeBench&) = delete;
    MergeBench& operator=(const MergeBench&) = delete;

    std::string name() const { return m_engine == Engine::Sqlite ? "sqlite" : "postgres"; }
    int64_t orders() const { return m_orders; }

    core::Session& session() {
        if (!m_session) {
            auto store = std::make_unique<platform::Store>(m_registry, m_place.config);
            platform::Database& db = bench::openDataSet(*store, kDataSet);
            m_context = std::make_unique<platform::Context>(std::move(store), m_ui, m_clock);
            m_session = std::make_unique<core::Session>(*m_context);
            m_session->dataSet.originaldir = m_place.config.home.string();
            m_session->dataSet.datadir = m_context->store().dataSetFolder(kDataSet).string();
            makeYears(db);
            addCustomer(db, kKept);
            // Orders of other customers, as many as the merged-away customer's.
            plantOrders(db, 1'000'000, m_orders, /*custnum=*/0);
        }
        return *m_session;
    }

    /// A customer of its own for one side, with its orders over the live table and the years.
    int64_t plantCustomer() {
        core::Session& s = session();
        platform::Database& db = dataSet();
        const int64_t custnum = ++m_lastCustomer;
        addCustomer(db, custnum);
        plantOrders(db, custnum * 100'000, m_orders, custnum);
        for (const char* table : {"custcmts", "ccbatch", "orvlcust", "ticklers"}) {
            std::unique_ptr<platform::Table> t = db.open(m_registry.get(table), "plant");
            std::vector<Record> rows;
            for (int i = 0; i < 20; ++i) {
                Record r(t->schema());
                r.set("custnum", Value(custnum));
                rows.push_back(std::move(r));
            }
            t->appendAll(rows);
        }
        (void)s;
        return custnum;
    }

    double storeRun(int64_t away) {
        core::Session& s = session();
        const auto start = Clock::now();
        const customers::MergeOutcome outcome =
            customers::mergeCustomers(s, {.kept = kKept, .away = away, .first = kKept});
        const double seconds = secondsSince(start);
        if (outcome != customers::MergeOutcome::Merged) {
            throw std::runtime_error("the merge did not go through: " + m_uiOutput.str());
        }
        return seconds;
    }

    double rawRun(int64_t away) {
        core::Session& s = session();
        platform::Database& db = dataSet();
        const std::vector<customers::MergeTarget> targets = customers::mergeTargets(s);
        std::unique_ptr<bench::RawEngine> raw =
            m_engine == Engine::Sqlite
                ? bench::rawSqlite(m_context->store().dataSetFolder(kDataSet) / "data.db",
                                   db.schemaName())
                : bench::rawPostgres(m_place.config.postgresUri);
        std::vector<std::string> names;
        for (const customers::MergeTarget& target : targets) {
            for (const std::string& field : target.fields) {
                const std::string name = target.physical + "_" + field;
                raw->prepare(name,
                             "UPDATE " + db.qualified(target.physical + "__all") + " SET " + field +
                                 " = ? WHERE " + field + " = ?",
                             2);
                names.push_back(name);
            }
        }
        const std::string cust = db.qualified("cust__all");
        raw->prepare(
            "kept",
            "UPDATE " + cust + " SET gross = gross + 1, ord_freq = ord_freq + 1 WHERE custnum = ?",
            1);
        raw->prepare("away", "UPDATE " + cust + " SET _deleted = ? WHERE custnum = ?", 2);
        std::vector<bench::Param> params(2);
        params[0].integer = true;
        params[1].integer = true;
        params[0].text = std::to_string(kKept);
        params[1].text = std::to_string(away);
        const auto start = Clock::now();
        raw->begin();
        for (const std::string& name : names) {
            (void)raw->run(name, params);
        }
        (void)raw->run("kept", {params[0]});
        bench::Param deleted;
        deleted.text = m_engine == Engine::Sqlite ? "1" : "true";
        deleted.integer = m_engine == Engine::Sqlite;
        (void)raw->run("away", {deleted, params[1]});
        raw->commit();
        return secondsSince(start);
    }

    std::optional<double> storeSeconds;
    std::optional<double> rawSeconds;

private:
    platform::Database& dataSet() {
        platform::Database* db = session().store().dataSet(kDataSet);
        if (db == nullptr) {
            throw std::runtime_error("the data set is gone");
        }
        return *db;
    }

    void makeYears(platform::Database& db) {
        std::unique_ptr<platform::Table> ordrhist = db.open(m_registry.get("ordrhist"), "years");
        for (int y = 0; y < kYears; ++y) {
            const int year = kFirstYear + y;
            platform::Database& folder = *m_context->store().yearFolder(kDataSet, year);
            for (const char* table : {"orders", "items", "payments"}) {
                if (!folder.hasTable(m_registry.get(table))) {
                    folder.createTable(m_registry.get(table));
                }
            }
            Record row(ordrhist->schema());
            row.set("year", Value(year));
            row.set("dirname", Value(std::to_string(year)));
            (void)ordrhist->append(row);
        }
    }

    void addCustomer(platform::Database& db, int64_t custnum) {
        std::unique_ptr<platform::Table> cust = db.open(m_registry.get("cust"), "plant");
        Record row(cust->schema());
        row.set("custnum", Value(custnum));
        row.set("lastname", Value(fmt::format("CUSTOMER{}", custnum)));
        row.set("custtype", Value("O"));
        row.set("active", Value(true));
        (void)cust->append(row);
    }

    /// `count` orders from `first` on, spread over the live table and the five years; every
    /// tenth also ships to the customer. `custnum` 0 gives each order a customer of its own.
    void plantOrders(platform::Database& db, int64_t first, int64_t count, int64_t custnum) {
        const int folders = kYears + 1;
        for (int f = 0; f < folders; ++f) {
            platform::Database& folder =
                f == 0 ? db : *m_context->store().yearFolder(kDataSet, kFirstYear + f - 1);
            std::unique_ptr<platform::Table> orders =
                folder.open(m_registry.get("orders"), "plant");
            std::vector<Record> rows;
            for (int64_t i = f; i < count; i += folders) {
                Record r(orders->schema());
                const int64_t owner = custnum == 0 ? 10'000'000 + i : custnum;
                r.set("ordernum", Value(first + i));
                r.set("custnum", Value(owner));
                if (i % 10 == 0) {
                    r.set("shiptocust", Value(owner));
                }
                rows.push_back(std::move(r));
            }
            orders->appendAll(rows);
        }
    }

    Engine m_engine;
    int64_t m_orders;
    bench::BenchPlace m_place;
    platform::SchemaRegistry m_registry;
    std::ostringstream m_uiOutput;
    platform::ConsoleUi m_ui{m_uiOutput};
    platform::SystemClock m_clock;
    std::unique_ptr<platform::Context> m_context;
    std::unique_ptr<core::Session> m_session;
    int64_t m_lastCustomer = kKept;
};

void benchStore(benchmark::State& state, MergeBench& bench) {
    for (auto _ : state) {
        try {
            state.PauseTiming();
            const int64_t away = bench.plantCustomer();
            state.ResumeTiming();
            bench.storeSeconds = bench.storeRun(away);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

void benchRaw(benchmark::State& state, MergeBench& bench) {
    for (auto _ : state) {
        try {
            state.PauseTiming();
            const int64_t away = bench.plantCustomer();
            state.ResumeTiming();
            bench.rawSeconds = bench.rawRun(away);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

void printSummary(const MergeBench& bench) {
    const std::string head = "customer_merge_bench " + bench.name() + ":";
    if (!bench.storeSeconds || !bench.rawSeconds) {
        fmt::print("{} not measured\n", head);
        return;
    }
    const double ratio = *bench.storeSeconds / *bench.rawSeconds;
    fmt::print(
        "{} merge of a customer with {} orders over five archive years {:.1f} ms, raw UPDATEs in "
        "one transaction {:.1f} ms: {:.2f}x raw (goal <= {:.0f}x, {})\n",
        head, bench.orders(), *bench.storeSeconds * 1000, *bench.rawSeconds * 1000, ratio,
        kGoalRatio, ratio <= kGoalRatio ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<MergeBench>(argc, argv, "customer_merge_bench",
                                              {{"merge", benchStore, benchmark::kMillisecond},
                                               {"raw_updates", benchRaw, benchmark::kMillisecond}},
                                              printSummary);
}
