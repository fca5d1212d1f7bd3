// Capitalize Addresses of the Company Setup screen over a generated data set of
// QUORVANE_BENCH_CAPITALIZE_CUSTOMERS customers (default 200,000), on each engine, against
// the engine's own C API doing the same writes: the rows read in stored order and the same
// nine fields written in proper case by a prepared UPDATE per row, committed in chunks of the
// same size. Before each run every customer's nine fields are put back in upper case, so
// both runs write every row. Nothing here asserts a time; the summary shows both figures and
// their ratio against the goal.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "raw_engine.h"
#include "app/schema_catalog.h"
#include "config/company_setup.h"
#include "core/session.h"
#include "data_set_generator.h"
#include "order_entry/order_services.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/ui/console_ui.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultCustomers = 200'000;
constexpr const char* kDataSet = "capitalize";
constexpr double kGoalRatio = 3.0;

using Clock = std::chrono::steady_clock;
using platform::Engine;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// One engine: a fresh folder, the store with the generated customers, a session over it
/// and the two figures. PostgreSQL schemas carry a prefix of their own, dropped at the end.
class CapitalizeBench {
public:
    CapitalizeBench(Engine engine, std::string postgresUri)
        : m_engine(engine),
          m_customers(bench::countFromEnvironment(
              "capitalize_bench", "QUORVANE_BENCH_CAPITALIZE_CUSTOMERS", kDefaultCustomers)) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvane-capitalize-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        m_folder = pattern;
        m_config.home = m_folder / "home";
        m_config.workstation = m_folder / "ws";
        std::filesystem::create_directories(m_config.home);
        std::filesystem::create_directories(m_config.workstation);
        if (engine == Engine::Postgres) {
            m_config.postgresUri = std::move(postgresUri);
            m_config.schemaPrefix = fmt::format("capitalize{}_", getpid());
        }
        app::registerAllTables(m_registry);
    }
    ~CapitalizeBench() {
        m_session.reset();
        m_context.reset();
        try {
            dropSchemas();
        } catch (const std::exception& error) {
            fmt::print(stderr, "capitalize_bench: {}\n", error.what());
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CapitalizeBench(const CapitalizeBench&) = delete;
    CapitalizeBench& operator=(const CapitalizeBench&) = delete;

    std::string name() const { return m_engine == Engine::Sqlite ? "sqlite" : "postgres"; }
    int64_t customers() const { return m_customers; }

    /// The session on the generated data set, made the first time.
    core::Session& session() {
        if (!m_session) {
            auto store = std::make_unique<platform::Store>(m_registry, m_config);
            platform::Database& db = bench::openDataSet(*store, kDataSet);
            bench::DataSetOptions options;
            options.customers = m_customers;
            options.progress = stderr;
            options.progressEvery = std::chrono::seconds(30);
            fmt::print(stderr, "capitalize_bench {}: generating {} customers\n", name(),
                       m_customers);
            const bench::DataSetResult result = bench::generateDataSet(db, options);
            if (!result.ok) {
                throw std::runtime_error(result.message);
            }
            m_context = std::make_unique<platform::Context>(std::move(store), m_ui, m_clock);
            m_session = std::make_unique<core::Session>(*m_context);
            m_session->dataSet.originaldir = m_config.home.string();
            m_session->dataSet.datadir = m_context->store().dataSetFolder(kDataSet).string();
        }
        return *m_session;
    }

    /// Every customer's nine fields in upper case again, so the next run writes every row.
    void upperCaseAll() {
        platform::Database& db = dataSet();
        const platform::TableSchema& cust = m_registry.get("cust");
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
        const platform::TableSchema& cust = m_registry.get("cust");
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
        std::unique_ptr<bench::RawEngine> raw =
            m_engine == Engine::Sqlite
                ? bench::rawSqlite(m_context->store().dataSetFolder(kDataSet) / "data.db",
                                   db.schemaName())
                : bench::rawPostgres(m_config.postgresUri);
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

    void dropSchemas() {
        if (m_engine == Engine::Postgres) {
            bench::dropSchemasWithPrefix(m_config.postgresUri, m_config.schemaPrefix);
        }
    }

    Engine m_engine;
    int64_t m_customers;
    std::filesystem::path m_folder;
    platform::StoreConfig m_config;
    platform::SchemaRegistry m_registry;
    std::ostringstream m_uiOutput;
    platform::ConsoleUi m_ui{m_uiOutput};
    platform::SystemClock m_clock;
    std::unique_ptr<platform::Context> m_context;
    std::unique_ptr<core::Session> m_session;
};

void benchStore(benchmark::State& state, CapitalizeBench& bench) {
    for (auto _ : state) {
        try {
            state.PauseTiming();
            bench.upperCaseAll();
            state.ResumeTiming();
            bench.storeSeconds = bench.storeRun();
            state.counters["rows_per_s"] =
                static_cast<double>(bench.customers()) / *bench.storeSeconds;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

void benchRaw(benchmark::State& state, CapitalizeBench& bench) {
    for (auto _ : state) {
        try {
            state.PauseTiming();
            bench.upperCaseAll();
            state.ResumeTiming();
            bench.rawSeconds = bench.rawRun();
            state.counters["rows_per_s"] =
                static_cast<double>(bench.customers()) / *bench.rawSeconds;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}

void printSummary(const CapitalizeBench& bench) {
    const std::string head = "capitalize_bench " + bench.name() + ":";
    if (!bench.storeSeconds || !bench.rawSeconds) {
        fmt::print("{} not measured\n", head);
        return;
    }
    const double ratio = *bench.storeSeconds / *bench.rawSeconds;
    fmt::print(
        "{} Capitalize Addresses over {} customers {:.2f} s, raw chunked UPDATEs {:.2f} s: "
        "{:.2f}x raw (goal <= {:.0f}x, {})\n",
        head, bench.customers(), *bench.storeSeconds, *bench.rawSeconds, ratio, kGoalRatio,
        ratio <= kGoalRatio ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<CapitalizeBench>(argc, argv, "capitalize_bench",
                                                   {{"capitalize", benchStore, benchmark::kSecond},
                                                    {"raw_updates", benchRaw, benchmark::kSecond}},
                                                   printSummary);
}
