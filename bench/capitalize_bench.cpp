// Capitalize Addresses of the Company Setup screen over a generated data set of
// QUORVANE_BENCH_CAPITALIZE_CUSTOMERS customers (default 200,000), on each engine, against
// the engine's own C API doing the same writes: the rows read in stored order and the same
// nine fields written in proper case by a prepared UPDATE per row, committed in chunks of the
// same size. Before each run every customer's nine fields are put back in upper case, so
// both runs write every row. Nothing here asserts a time; the summary shows both figures and
// their ratio against the goal.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "config/company_setup.h"
#include "core/session.h"
#include "order_entry/order_services.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultCustomers = 200'000;
constexpr double kGoalRatio = 3.0;

using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Engine;

/// One engine: the session over the generated customers and the two figures.
class CapitalizeBench : public bench::BenchDataSet {
public:
    CapitalizeBench(Engine engine, std::string postgresUri)
        : CapitalizeBench(engine, std::move(postgresUri),
                          bench::countFromEnvironment("capitalize_bench",
                                                      "QUORVANE_BENCH_CAPITALIZE_CUSTOMERS",
                                                      kDefaultCustomers)) {}

    int64_t customers() const { return m_customers; }

    /// Every customer's nine fields in upper case again, so the next run writes every row.
    void upperCaseAll() {
        platform::Database& db = dataSet();
        const platform::TableSchema& cust = registry().get("cust");
        std::string set;
        for (std::string_view field : config::kCapitalizedFields) {
            const std::string column = cust.field(field)->column();
            set += (set.empty() ? "" : ", ") + column + " = upper(" + column + ")";
        }
        db.connection().exec("UPDATE " + db.qualified("cust__all") + " SET " + set);
    }

    /// The raw side on the same rows.
    double rawRun() {
        platform::Database& db = dataSet();
        const platform::TableSchema& cust = registry().get("cust");
        std::string columns;
        std::string set;
        for (std::string_view field : config::kCapitalizedFields) {
            const std::string column = cust.field(field)->column();
            columns += ", " + column;
            set += (set.empty() ? "" : ", ") + column + " = ?";
        }
        const std::string table = db.qualified("cust__all");
        // The engine's C API: every undeleted row read in stored order, then one prepared
        // UPDATE a row, a commit every kCapitalizeChunk rows.
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        const size_t fields = config::kCapitalizedFields.size();
        const auto start = Clock::now();
        const std::vector<std::vector<std::string>> rows = raw->rows(
            "SELECT _recno" + columns + " FROM " + table + " WHERE NOT _deleted ORDER BY _recno",
            {});
        raw->prepare("capitalize", "UPDATE " + table + " SET " + set + " WHERE _recno = ?",
                     static_cast<int>(fields) + 1);
        std::vector<bench::Param> params(fields + 1);
        params.back().integer = true;
        raw->begin();
        int inChunk = 0;
        for (const std::vector<std::string>& row : rows) {
            for (size_t f = 0; f < fields; ++f) {
                params[f].text = order_entry::convertCase(row[f + 1], "PROPER");
            }
            params.back().text = row[0];
            (void)raw->run("capitalize", params);
            if (++inChunk >= config::kCapitalizeChunk) {
                raw->commit();
                raw->begin();
                inChunk = 0;
            }
        }
        raw->commit();
        return secondsSince(start);
    }

    double storeRun() {
        core::Session& s = session();
        const auto start = Clock::now();
        const config::CapitalizeResult result = config::capitalizeAddresses(s);
        const double seconds = secondsSince(start);
        if (result.written != m_customers) {
            throw std::runtime_error(
                fmt::format("{} of {} customers were written", result.written, m_customers));
        }
        return seconds;
    }

private:
    CapitalizeBench(Engine engine, std::string postgresUri, int64_t customers)
        : BenchDataSet("capitalize_bench", "capitalize", "capitalize", customers, engine,
                       std::move(postgresUri)),
          m_customers(customers) {}

    /// The generated customers.
    void fill(core::Session& /*session*/, platform::Database& db) override {
        generateCustomers(db, m_customers);
    }

    int64_t m_customers;
};

void benchStore(benchmark::State& state, CapitalizeBench& bench) {
    bench::timedRun(
        state, [&] { bench.upperCaseAll(); }, [&] { return bench.storeRun(); },
        bench.storeSeconds, bench.customers());
}

void benchRaw(benchmark::State& state, CapitalizeBench& bench) {
    bench::timedRun(
        state, [&] { bench.upperCaseAll(); }, [&] { return bench.rawRun(); }, bench.rawSeconds,
        bench.customers());
}

void printSummary(const CapitalizeBench& bench) {
    bench::printRatio("capitalize_bench", bench.name(), bench.storeSeconds, bench.rawSeconds,
                      kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "Capitalize Addresses over {} customers {:.2f} s, raw chunked "
                              "UPDATEs {:.2f} s",
                              bench.customers(), ours, raw);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<CapitalizeBench>(argc, argv, "capitalize_bench",
                                                   {{"capitalize", benchStore, benchmark::kSecond},
                                                    {"raw_updates", benchRaw, benchmark::kSecond}},
                                                   printSummary);
}
