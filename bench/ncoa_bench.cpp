// The NCOA address update of the customers' screen over a generated data set of
// QUORVANE_BENCH_NCOA_ROWS customers (default 100,000) with one NCOA row each, on each
// engine, against the engine's own C API doing the same writes: the loaded rows read in file
// order and each customer's name, address, code, date, note and revision date written by a
// prepared UPDATE per row on its number, committed in chunks of the same size. Before each
// run every customer's move code and comments are emptied, so both runs write every row.
// Nothing here asserts a time; the summary shows both figures and their ratio to the goal.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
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
#include "core/table_open.h"
#include "customers/ncoa_update.h"
#include "core/session.h"
#include "data_set_generator.h"
#include "order_entry/order_services.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/key_expression.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/console_ui.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultCustomers = 100'000;
constexpr const char* kDataSet = "ncoa";
constexpr double kGoalRatio = 3.0;

using Clock = std::chrono::steady_clock;
using platform::Engine;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// One engine: a fresh folder, the store with the generated customers, a session over it
/// and the two figures. PostgreSQL schemas carry a prefix of their own, dropped at the end.
class NcoaBench {
public:
    NcoaBench(Engine engine, std::string postgresUri)
        : m_engine(engine),
          m_customers(bench::countFromEnvironment("ncoa_bench", "QUORVANE_BENCH_NCOA_ROWS",
                                                  kDefaultCustomers)) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvane-ncoa-XXXXXX").string();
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
            m_config.schemaPrefix = fmt::format("ncoa{}_", getpid());
        }
        app::registerAllTables(m_registry);
    }
    ~NcoaBench() {
        m_session.reset();
        m_context.reset();
        try {
            dropSchemas();
        } catch (const std::exception& error) {
            fmt::print(stderr, "ncoa_bench: {}\n", error.what());
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    NcoaBench(const NcoaBench&) = delete;
    NcoaBench& operator=(const NcoaBench&) = delete;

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
            fmt::print(stderr, "ncoa_bench {}: generating {} customers\n", name(), m_customers);
            const bench::DataSetResult result = bench::generateDataSet(db, options);
            if (!result.ok) {
                throw std::runtime_error(result.message);
            }
            m_context = std::make_unique<platform::Context>(std::move(store), m_ui, m_clock);
            m_session = std::make_unique<core::Session>(*m_context);
            m_session->dataSet.originaldir = m_config.home.string();
            m_session->dataSet.datadir = m_context->store().dataSetFolder(kDataSet).string();
            fillNcoaRows();
            core::Session& s = *m_session;
            core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
            s.area("datacfg")->replace("caddrcase", platform::Value("PROPER"));
            core::OpenAliasTable(s, "cust_import_file", s.dataSet.datadir,
                                 core::ModeClause::EXCLUSIVE, "", "impfile", "NCOA_BENCH", 0);
        }
        return *m_session;
    }

    /// Every customer's move code and comments emptied, so the next run writes every row.
    void resetCustomers() {
        platform::Database& db = dataSet();
        const platform::TableSchema& cust = m_registry.get("cust");
        db.connection().exec("UPDATE " + db.qualified("cust__all") + " SET " +
                             cust.field("ncoa_code")->column() + " = '', " +
                             cust.field("comments")->column() + " = ''");
    }

    /// The raw side on the same rows.
    double rawRun() {
        platform::Database& db = dataSet();
        const platform::TableSchema& cust = m_registry.get("cust");
        const platform::TableSchema& file = m_registry.get("cust_import_file");
        const auto c = [&](std::string_view field) { return cust.field(field)->column(); };
        const auto f = [&](std::string_view field) { return file.field(field)->column(); };
        const std::string table = db.qualified("cust__all");
        const bool sqlite = m_engine == Engine::Sqlite;
        std::unique_ptr<bench::RawEngine> raw =
            sqlite ? bench::rawSqlite(m_context->store().dataSetFolder(kDataSet) / "data.db",
                                      db.schemaName())
                   : bench::rawPostgres(m_config.postgresUri);
        // The fields the update writes, and the hidden keys the store computes from them: the
        // raw side writes those keys too, so both sides change the same indexes.
        const std::vector<std::string> written = {"firstname", "lastname", "addr",   "addr2",
                                                  "city",      "state",    "zipcode"};
        std::vector<const platform::CompiledTag*> keys;
        for (const platform::CompiledTag& tag : cust.tags()) {
            if (!tag.hiddenColumn) {
                continue;
            }
            bool reads = false;
            for (int field : tag.key->fields()) {
                const std::string& name = cust.fields()[static_cast<size_t>(field)].name;
                reads = reads || std::find(written.begin(), written.end(), name) != written.end();
            }
            if (reads) {
                keys.push_back(&tag);
            }
        }
        std::string update = "UPDATE " + table + " SET ";
        for (const std::string& field : written) {
            update += c(field) + " = ?, ";
        }
        for (const platform::CompiledTag* tag : keys) {
            update += tag->column + " = ?, ";
        }
        update += c("ncoa_code") + " = ?, " + c("ncoadate") +
                  (sqlite ? " = ?, " : " = CAST(? AS date), ") + c("badaddr") +
                  (sqlite ? " = 0, " : " = false, ") + c("comments") + " = CASE WHEN trim(" +
                  c("comments") + ") = '' THEN ? ELSE trim(" + c("comments") + ") || ? END, " +
                  c("revdate") + (sqlite ? " = ?" : " = CAST(? AS date)") + " WHERE " +
                  c("custnum") + " = ? AND NOT _deleted";
        const size_t keyCount = keys.size();
        platform::Record newValues(cust);
        const platform::Date today = m_clock.now().date();
        const std::string note = customers::kNcoaNote + today.toMdy();
        const auto start = Clock::now();
        const std::vector<std::vector<std::string>> rows = raw->rows(
            "SELECT " + f("custnum") + ", " + f("firstname") + ", " + f("lastname") + ", " +
                f("addr") + ", " + f("addr2") + ", " + f("city") + ", " + f("state") + ", " +
                f("zipcode") + ", " + f("move") + ", " + f("ncoadate") + " FROM " +
                db.qualified("cust_import_file__all") + " WHERE NOT _deleted ORDER BY _recno",
            {});
        const int paramCount = static_cast<int>(13 + keyCount);
        raw->prepare("ncoa", update, paramCount);
        std::vector<bench::Param> params(static_cast<size_t>(paramCount));
        params.back().integer = true;
        raw->begin();
        int inChunk = 0;
        for (const std::vector<std::string>& row : rows) {
            size_t p = 0;
            for (size_t i = 0; i < 5; ++i) {
                params[p++].text = order_entry::convertCase(row[i + 1], "PROPER");
            }
            params[p++].text = platform::upper(row[6]);
            params[p++].text = row[7];
            for (size_t i = 0; i < written.size(); ++i) {
                newValues.set(written[i], platform::Value(params[i].text));
            }
            for (const platform::CompiledTag* tag : keys) {
                params[p++].text = tag->key->evaluate(newValues).text();
            }
            params[p++].text = row[8];
            params[p++].text = row[9];
            params[p++].text = note;
            params[p++].text = "\r" + note;
            params[p++].text = today.toIso();
            params[p++].text = std::to_string(customers::ncoaCustomerNumber(row[0]));
            (void)raw->run("ncoa", params);
            if (++inChunk >= customers::kNcoaChunk) {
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
        customers::NcoaCounters counters;
        const auto start = Clock::now();
        const customers::NcoaRunResult result = customers::processNcoaFile(s, counters);
        const double seconds = secondsSince(start);
        if (counters.updated != m_customers || !result.inUse.empty()) {
            throw std::runtime_error(
                fmt::format("{} of {} customers were updated", counters.updated, m_customers));
        }
        return seconds;
    }

    std::optional<double> storeSeconds;
    std::optional<double> rawSeconds;

private:
    /// One NCOA row per customer, in number order: a new name in upper case, a new street,
    /// the number with leading zeros, as a service sends them back.
    void fillNcoaRows() {
        platform::Database& db = dataSet();
        std::unique_ptr<platform::Table> cust = db.open(m_registry.get("cust"), "cust_read");
        (void)cust->setOrder("custnum");
        std::unique_ptr<platform::Table> file =
            db.open(m_registry.get("cust_import_file"), "cust_import_fill");
        std::vector<platform::Record> rows;
        platform::Transaction tx(db.connection());
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            const int64_t custnum = cust->get("custnum").integer();
            platform::Record row(file->schema());
            row.set("custnum", platform::Value(fmt::format("{:08}", custnum)));
            row.set("lastname", platform::Value(platform::upper(cust->get("lastname").text())));
            row.set("firstname", platform::Value(platform::upper(cust->get("firstname").text())));
            row.set("addr", platform::Value(fmt::format("{} NEW STREET", custnum)));
            row.set("addr2", platform::Value("SUITE 9"));
            row.set("city", platform::Value("NEWTOWN"));
            row.set("state", platform::Value("ca"));
            row.set("zipcode", platform::Value("95123-0001"));
            row.set("move", platform::Value("A"));
            row.set("ncoadate", platform::Value(platform::Date(2024, 2, 1)));
            rows.push_back(std::move(row));
            if (rows.size() == 1000) {
                file->appendAll(rows);
                rows.clear();
            }
        }
        file->appendAll(rows);
        tx.commit();
    }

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

void benchStore(benchmark::State& state, NcoaBench& bench) {
    for (auto _ : state) {
        try {
            state.PauseTiming();
            bench.resetCustomers();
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

void benchRaw(benchmark::State& state, NcoaBench& bench) {
    for (auto _ : state) {
        try {
            state.PauseTiming();
            bench.resetCustomers();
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

void printSummary(const NcoaBench& bench) {
    const std::string head = "ncoa_bench " + bench.name() + ":";
    if (!bench.storeSeconds || !bench.rawSeconds) {
        fmt::print("{} not measured\n", head);
        return;
    }
    const double ratio = *bench.storeSeconds / *bench.rawSeconds;
    fmt::print(
        "{} NCOA update of {} rows {:.2f} s, raw chunked UPDATEs {:.2f} s: "
        "{:.2f}x raw (goal <= {:.0f}x, {})\n",
        head, bench.customers(), *bench.storeSeconds, *bench.rawSeconds, ratio, kGoalRatio,
        ratio <= kGoalRatio ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<NcoaBench>(argc, argv, "ncoa_bench",
                                             {{"ncoa_update", benchStore, benchmark::kSecond},
                                              {"raw_updates", benchRaw, benchmark::kSecond}},
                                             printSummary);
}
