// Capitalize Addresses of the Company Setup screen over a generated data set of
// QUORVANE_BENCH_CAPITALIZE_CUSTOMERS customers (default 200,000), on each engine, against
// the engine's own C API doing the same writes: the rows read in stored order and the same
// nine fields written in proper case by a prepared UPDATE per row, committed in chunks of the
// same size. Before each run every customer's nine fields are put back in upper case, so
// both runs write every row. Nothing here asserts a time; the summary shows both figures and
// their ratio against the goal.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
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

int64_t customersToMake() {
    const char* text = std::getenv("QUORVANE_BENCH_CAPITALIZE_CUSTOMERS");
    if (text == nullptr || *text == '\0') {
        return kDefaultCustomers;
    }
    char* end = nullptr;
    const long long n = std::strtoll(text, &end, 10);
    if (*end != '\0' || n < 1) {
        fmt::print(stderr, "capitalize_bench: QUORVANE_BENCH_CAPITALIZE_CUSTOMERS={} is no count\n",
                   text);
        return kDefaultCustomers;
    }
    return n;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// One row as the raw side reads it: its record number and the nine fields.
struct RawRow {
    int64_t recno = 0;
    std::array<std::string, config::kCapitalizedFields.size()> fields;
};

/// The engine's C API on the customers table: read every undeleted row in stored order,
/// then one prepared UPDATE a row, a commit every `chunk` rows.
class RawEngine {
public:
    virtual ~RawEngine() = default;
    virtual std::vector<RawRow> readRows(const std::string& select) = 0;
    virtual void writeRows(const std::string& update, const std::vector<RawRow>& rows,
                           int chunk) = 0;
};

class RawSqlite : public RawEngine {
public:
    RawSqlite(const std::filesystem::path& file, const std::string& schema) {
        if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            throw std::runtime_error("sqlite: cannot open a connection");
        }
        exec(fmt::format("ATTACH DATABASE '{}' AS {}", file.string(), schema));
        // As durable as the store's own commits.
        exec(fmt::format("PRAGMA {}.synchronous = FULL", schema));
        sqlite3_busy_timeout(m_db, 10000);
    }
    ~RawSqlite() override { sqlite3_close_v2(m_db); }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    std::vector<RawRow> readRows(const std::string& select) override {
        sqlite3_stmt* st = prepare(select);
        std::vector<RawRow> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            RawRow row;
            row.recno = sqlite3_column_int64(st, 0);
            for (size_t f = 0; f < row.fields.size(); ++f) {
                const auto* text = sqlite3_column_text(st, static_cast<int>(f) + 1);
                row.fields[f] = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        return rows;
    }

    void writeRows(const std::string& update, const std::vector<RawRow>& rows, int chunk) override {
        sqlite3_stmt* st = prepare(update);
        exec("BEGIN IMMEDIATE");
        int inChunk = 0;
        std::array<std::string, config::kCapitalizedFields.size()> proper;
        for (const RawRow& row : rows) {
            for (size_t f = 0; f < row.fields.size(); ++f) {
                proper[f] = order_entry::convertCase(row.fields[f], "PROPER");
                sqlite3_bind_text(st, static_cast<int>(f) + 1, proper[f].c_str(),
                                  static_cast<int>(proper[f].size()), SQLITE_STATIC);
            }
            sqlite3_bind_int64(st, static_cast<int>(row.fields.size()) + 1, row.recno);
            if (sqlite3_step(st) != SQLITE_DONE) {
                throw std::runtime_error(fmt::format("sqlite: {}", sqlite3_errmsg(m_db)));
            }
            sqlite3_reset(st);
            if (++inChunk >= chunk) {
                exec("COMMIT");
                exec("BEGIN IMMEDIATE");
                inChunk = 0;
            }
        }
        exec("COMMIT");
        sqlite3_finalize(st);
    }

private:
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            throw std::runtime_error(fmt::format("sqlite: {}: {}", sqlite3_errmsg(m_db), sql));
        }
        return st;
    }
    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string text = error != nullptr ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(fmt::format("sqlite: {}: {}", text, sql));
        }
    }

    sqlite3* m_db = nullptr;
};

class RawPostgres : public RawEngine {
public:
    explicit RawPostgres(const std::string& uri) : m_conn(PQconnectdb(uri.c_str())) {
        if (PQstatus(m_conn) != CONNECTION_OK) {
            const std::string error = PQerrorMessage(m_conn);
            PQfinish(m_conn);
            throw std::runtime_error("postgres: " + error);
        }
        check(PQexec(m_conn, "SET client_min_messages = warning"), "SET");
    }
    ~RawPostgres() override { PQfinish(m_conn); }
    RawPostgres(const RawPostgres&) = delete;
    RawPostgres& operator=(const RawPostgres&) = delete;

    std::vector<RawRow> readRows(const std::string& select) override {
        PGresult* result = PQexec(m_conn, select.c_str());
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            PQclear(result);
            throw std::runtime_error(fmt::format("postgres: {}", PQerrorMessage(m_conn)));
        }
        std::vector<RawRow> rows;
        rows.reserve(static_cast<size_t>(PQntuples(result)));
        for (int r = 0; r < PQntuples(result); ++r) {
            RawRow row;
            row.recno = std::atoll(PQgetvalue(result, r, 0));
            for (size_t f = 0; f < row.fields.size(); ++f) {
                row.fields[f] = PQgetvalue(result, r, static_cast<int>(f) + 1);
            }
            rows.push_back(std::move(row));
        }
        PQclear(result);
        return rows;
    }

    void writeRows(const std::string& update, const std::vector<RawRow>& rows, int chunk) override {
        std::string text = update;
        int number = 0;
        for (size_t at = text.find('?'); at != std::string::npos; at = text.find('?', at)) {
            text.replace(at, 1, "$" + std::to_string(++number));
        }
        check(PQprepare(m_conn, "capitalize", text.c_str(), number, nullptr), text);
        check(PQexec(m_conn, "BEGIN"), "BEGIN");
        int inChunk = 0;
        std::array<std::string, config::kCapitalizedFields.size() + 1> values;
        std::array<const char*, config::kCapitalizedFields.size() + 1> pointers{};
        for (const RawRow& row : rows) {
            for (size_t f = 0; f < row.fields.size(); ++f) {
                values[f] = order_entry::convertCase(row.fields[f], "PROPER");
                pointers[f] = values[f].c_str();
            }
            values.back() = std::to_string(row.recno);
            pointers.back() = values.back().c_str();
            check(PQexecPrepared(m_conn, "capitalize", static_cast<int>(pointers.size()),
                                 pointers.data(), nullptr, nullptr, 0),
                  "capitalize");
            if (++inChunk >= chunk) {
                check(PQexec(m_conn, "COMMIT"), "COMMIT");
                check(PQexec(m_conn, "BEGIN"), "BEGIN");
                inChunk = 0;
            }
        }
        check(PQexec(m_conn, "COMMIT"), "COMMIT");
        check(PQexec(m_conn, "DEALLOCATE capitalize"), "DEALLOCATE");
    }

private:
    void check(PGresult* result, const std::string& what) {
        const auto status = PQresultStatus(result);
        PQclear(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw std::runtime_error(fmt::format("postgres: {}: {}", PQerrorMessage(m_conn), what));
        }
    }

    PGconn* m_conn;
};

/// One engine: a fresh folder, the store with the generated customers, a session over it
/// and the two figures. PostgreSQL schemas carry a prefix of their own, dropped at the end.
class CapitalizeBench {
public:
    CapitalizeBench(Engine engine, std::string postgresUri)
        : m_engine(engine), m_customers(customersToMake()) {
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
        std::unique_ptr<RawEngine> raw;
        if (m_engine == Engine::Sqlite) {
            raw = std::make_unique<RawSqlite>(
                m_context->store().dataSetFolder(kDataSet) / "data.db", db.schemaName());
        } else {
            raw = std::make_unique<RawPostgres>(m_config.postgresUri);
        }
        const auto start = Clock::now();
        const std::vector<RawRow> rows = raw->readRows(
            "SELECT _recno" + columns + " FROM " + table + " WHERE NOT _deleted ORDER BY _recno");
        raw->writeRows("UPDATE " + table + " SET " + set + " WHERE _recno = ?", rows,
                       config::kCapitalizeChunk);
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
