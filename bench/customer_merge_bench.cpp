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
#include "customers/customer_merge.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultOrders = 2'000;
constexpr int kYears = 5;
constexpr int kFirstYear = 2015;
constexpr const char* kDataSet = "merge";
constexpr double kGoalRatio = 3.0;
constexpr int64_t kKept = 1;

using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Engine;
using platform::Record;
using platform::Value;

/// One engine: the session over the kept customer, the archive years and the orders of
/// others, and the two figures.
class MergeBench : public bench::BenchDataSet {
public:
    MergeBench(Engine engine, std::string postgresUri)
        : MergeBench(engine, std::move(postgresUri),
                     bench::countFromEnvironment("customer_merge_bench",
                                                 "QUORVANE_BENCH_MERGE_ORDERS", kDefaultOrders)) {}

    int64_t orders() const { return m_orders; }

    /// A customer of its own for one side, with its orders over the live table and the years.
    int64_t plantCustomer() {
        platform::Database& db = dataSet();
        const int64_t custnum = ++m_lastCustomer;
        addCustomer(db, custnum);
        plantOrders(db, custnum * 100'000, m_orders, custnum);
        for (const char* table : {"custcmts", "ccbatch", "orvlcust", "ticklers"}) {
            std::unique_ptr<platform::Table> t = db.open(registry().get(table), "plant");
            std::vector<Record> rows;
            for (int i = 0; i < 20; ++i) {
                Record r(t->schema());
                r.set("custnum", Value(custnum));
                rows.push_back(std::move(r));
            }
            t->appendAll(rows);
        }
        return custnum;
    }

    double storeRun(int64_t away) {
        core::Session& s = session();
        const auto start = Clock::now();
        const customers::MergeOutcome outcome =
            customers::mergeCustomers(s, {.kept = kKept, .away = away, .first = kKept});
        const double seconds = secondsSince(start);
        if (outcome != customers::MergeOutcome::Merged) {
            throw std::runtime_error("the merge did not go through: " + uiOutput());
        }
        return seconds;
    }

    double rawRun(int64_t away) {
        core::Session& s = session();
        platform::Database& db = dataSet();
        const std::vector<customers::MergeTarget> targets = customers::mergeTargets(s);
        std::unique_ptr<bench::RawEngine> raw = this->raw();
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
        deleted.text = engine() == Engine::Sqlite ? "1" : "true";
        deleted.integer = engine() == Engine::Sqlite;
        (void)raw->run("away", {deleted, params[1]});
        raw->commit();
        return secondsSince(start);
    }

private:
    MergeBench(Engine engine, std::string postgresUri, int64_t orders)
        : BenchDataSet("customer_merge_bench", "merge", kDataSet, orders, engine,
                       std::move(postgresUri)),
          m_orders(orders) {}

    /// The archive years, the kept customer and as many orders of other customers as the
    /// merged-away customer's.
    void fill(core::Session& /*session*/, platform::Database& db) override {
        makeYears(db);
        addCustomer(db, kKept);
        plantOrders(db, 1'000'000, m_orders, /*custnum=*/0);
    }

    void makeYears(platform::Database& db) {
        std::unique_ptr<platform::Table> ordrhist = db.open(registry().get("ordrhist"), "years");
        for (int y = 0; y < kYears; ++y) {
            const int year = kFirstYear + y;
            platform::Database& folder = *session().store().yearFolder(kDataSet, year);
            for (const char* table : {"orders", "items", "payments"}) {
                if (!folder.hasTable(registry().get(table))) {
                    folder.createTable(registry().get(table));
                }
            }
            Record row(ordrhist->schema());
            row.set("year", Value(year));
            row.set("dirname", Value(std::to_string(year)));
            (void)ordrhist->append(row);
        }
    }

    void addCustomer(platform::Database& db, int64_t custnum) {
        std::unique_ptr<platform::Table> cust = db.open(registry().get("cust"), "plant");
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
                f == 0 ? db : *session().store().yearFolder(kDataSet, kFirstYear + f - 1);
            std::unique_ptr<platform::Table> orders =
                folder.open(registry().get("orders"), "plant");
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

    int64_t m_orders;
    int64_t m_lastCustomer = kKept;
};

void benchStore(benchmark::State& state, MergeBench& bench) {
    bench::timedRun(
        state, [&] { return bench.plantCustomer(); },
        [&](int64_t away) { return bench.storeRun(away); }, bench.storeSeconds);
}

void benchRaw(benchmark::State& state, MergeBench& bench) {
    bench::timedRun(
        state, [&] { return bench.plantCustomer(); },
        [&](int64_t away) { return bench.rawRun(away); }, bench.rawSeconds);
}

void printSummary(const MergeBench& bench) {
    bench::printRatio("customer_merge_bench", bench.name(), bench.storeSeconds,
                      bench.rawSeconds, kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "merge of a customer with {} orders over five archive years "
                              "{:.1f} ms, raw UPDATEs in one transaction {:.1f} ms",
                              bench.orders(), ours * 1000, raw * 1000);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<MergeBench>(argc, argv, "customer_merge_bench",
                                              {{"merge", benchStore, benchmark::kMillisecond},
                                               {"raw_updates", benchRaw, benchmark::kMillisecond}},
                                              printSummary);
}
