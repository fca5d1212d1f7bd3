// The copy for reporting tools on each engine over the generated data set of
// QUORVANE_BENCH_REPORTCOPY_CUSTOMERS customers (default 100,000; the full measure is
// 1,000,000): the customer, order and order-line tables copied with every tag, into the
// reporting file on SQLite and into a reporting schema on PostgreSQL, against the engine's
// own INSERT ... SELECT (CREATE TABLE ... AS SELECT and the same indexes) of the same
// tables in the same run. On SQLite also every table copied against VACUUM INTO of the data
// set's file. Nothing here asserts a time; the summary shows both figures and their ratio.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "maintenance/new_data_set.h"
#include "maintenance/reporting_copy.h"
#include "maintenance/table_list.h"
#include "platform/store/database.h"
#include "platform/store/sqlite_connection.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

using namespace quorvane;

namespace {

namespace fs = std::filesystem;
constexpr int64_t kDefaultCustomers = 100'000;
constexpr int64_t kFullCustomers = 1'000'000;
constexpr double kGoalRatio = 1.5;
constexpr const char* kBench = "reporting_copy_bench";
constexpr const char* kVariable = "QUORVANE_BENCH_REPORTCOPY_CUSTOMERS";
using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using platform::Engine;
using platform::Value;

// rawCopy names the same three tables in its own loop. The two lists must stay alike, or the ratio
// compares different work.
const std::vector<std::string> kTables = {"CUST.DBF", "ORDERS.DBF", "ITEMS.DBF"};

// The three measuring methods, copy, rawCopy and vacuumInto, each do their preparation first, time
// just the copying and return the seconds, which the bench functions below hand to timedRun.
class ReportingCopyBench : public bench::BenchDataSet {
public:
    // Delegates to the private constructor so that the customer count is read once and given to
    // both the base class and m_customers. The base is constructed before the members, so it could
    // not take the count from m_customers.
    ReportingCopyBench(Engine engine, std::string postgresUri)
        : ReportingCopyBench(engine, std::move(postgresUri),
                             bench::countFromEnvironment(kBench, kVariable, kDefaultCustomers)) {}

    int64_t customers() const { return m_customers; }
    // These two stay empty on PostgreSQL, where benchWhole and benchVacuum skip themselves.
    std::optional<double> wholeSeconds;
    std::optional<double> vacuumSeconds;

    /// Our copy of the three tables (every table with `everyTable`).
    double copy(bool everyTable) {
        core::Session& s = session();
        auto list = maintenance::TableList::build(s, s.dataSet.datadir,
                                                  maintenance::TableListKind::ReportingCopies,
                                                  "Include");
        if (list == nullptr) {
            throw std::runtime_error("the data set lists no table");
        }
        // setAll has to come first, since it would overwrite the three actions set in the loop.
        // With everyTable the list keeps the actions it was built with.
        if (!everyTable) {
            list->setAll("Empty");
            for (const std::string& table : kTables) {
                list->setAction(list->find(table), "Include Data");
            }
        }
        // Just the three-table copy on PostgreSQL goes to a schema; the other cases go to a
        // folder. reports() creates that folder here, before the clock starts.
        const std::string target = engine() == Engine::Postgres && !everyTable
                                       ? std::string("pg:reportbench")
                                       : reports().string();
        const auto start = Clock::now();
        // A result other than zero becomes an exception carrying the session's output, so a failed
        // copy cannot return a time.
        if (maintenance::copy_to_backup_for_odbc(s, *list, false, target) != 0) {
            throw std::runtime_error("the copy failed: " + uiOutput());
        }
        return secondsSince(start);
    }

    /// The same tables by the engine's own CREATE TABLE ... AS SELECT and CREATE INDEX.
    double rawCopy() {
        platform::Database& db = dataSet();
        platform::Connection& c = db.connection();
        const fs::path file = place().folder / "raw_copy.db";
        // Clears what an interrupted run may have left; removing a file that does not exist is no
        // error. The DROP SCHEMA IF EXISTS below does the same for PostgreSQL.
        fs::remove(file);
        std::string schema = "rawcopy";
        if (engine() == Engine::Sqlite) {
            // Attaching the new file to the data set's own connection lets one statement read from
            // the data set and write to the file. The cast relies on the engine check just above.
            static_cast<platform::SqliteConnection&>(c).attach(file, schema, true);
        } else {
            schema = db.store().config().schemaPrefix + "rawbench";
            c.exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
            c.exec("CREATE SCHEMA " + schema);
        }
        const auto start = Clock::now();
        for (const char* name : {"cust", "orders", "items"}) {
            const platform::TableSchema& table = db.registry().get(name);
            // One transaction per table: its rows and its indexes are committed together, and the
            // commit falls inside the measured time.
            platform::Transaction tx(c);
            // The WHERE clause leaves out the rows flagged as deleted, and SELECT * brings along
            // the columns that the indexes below need.
            c.exec("CREATE TABLE " + schema + "." + name + " AS SELECT * FROM " +
                   db.qualified(std::string(name) + "__all") + " WHERE NOT _deleted");
            for (const platform::CompiledTag& tag : table.tags()) {
                // The table's name goes in front because index names share one namespace within a
                // schema, so two tables with a tag of the same name would clash. A tag CUSTNUM on
                // orders would give orders__custnum.
                const std::string index = std::string(name) + "__" + platform::lower(tag.def.name);
                // SQLite wants the schema on the index name and a bare table name. PostgreSQL
                // wants it on the table and puts the index in the table's schema.
                c.exec(engine() == Engine::Sqlite
                           ? "CREATE INDEX " + schema + "." + index + " ON " + name + " (" +
                                 tag.column + ")"
                           : "CREATE INDEX " + index + " ON " + schema + "." + name + " (" +
                                 tag.column + ")");
            }
            tx.commit();
        }
        // Read before the cleanup, so detaching and dropping are not counted. SQLite cannot detach
        // a database inside a transaction, so this part must stay after the loop, and the file is
        // removed once it is detached.
        const double seconds = secondsSince(start);
        if (engine() == Engine::Sqlite) {
            static_cast<platform::SqliteConnection&>(c).detach(schema);
            fs::remove(file);
        } else {
            c.exec("DROP SCHEMA " + schema + " CASCADE");
        }
        return seconds;
    }

    /// VACUUM INTO of the data set's whole file.
    double vacuumInto() {
        platform::Database& db = dataSet();
        const fs::path file = place().folder / "vacuum_copy.db";
        // VACUUM INTO refuses a target file that already has content, so an old copy has to go
        // first.
        fs::remove(file);
        const auto start = Clock::now();
        // The schema name is an identifier and must be part of the SQL text, while the file name
        // is an expression and can be bound. The single step below does the whole copy.
        auto vacuum = db.connection().prepare("VACUUM " + db.schemaName() + " INTO ?");
        vacuum->bind(1, Value(file.string()));
        (void)vacuum->step();
        // Ends the statement before the clock is read and the file is removed.
        vacuum.reset();
        const double seconds = secondsSince(start);
        fs::remove(file);
        return seconds;
    }

private:
    ReportingCopyBench(Engine engine, std::string postgresUri, int64_t customers)
        : BenchDataSet(kBench, "reporting_copy", "reporting_copy", customers, engine,
                       std::move(postgresUri)),
          m_customers(customers) {}

    fs::path reports() {
        const fs::path folder = place().folder / "reports";
        fs::create_directories(folder);
        return folder;
    }

    // The session connects last, once the tables and their rows are there. This override reads
    // m_customers and m_clock, so it must not run before the object is fully constructed.
    void fill(core::Session& s, platform::Database& db) override {
        (void)maintenance::createInstallationTables(s.store().installation(), 0,
                                                    m_clock.now());
        (void)maintenance::createWorkstationTables(s.store().workstation(), 0);
        generateCustomers(db, m_customers);
        setFirstRow(db, "datacfg", {});
        connectAsSupervisor(s, "BEN");
    }

    int64_t m_customers;
    platform::SystemClock m_clock;
};

// The first callback opens the session ahead of the work; the second returns the seconds that copy
// measured itself, so opening the session is not part of them.
void benchCopy(benchmark::State& state, ReportingCopyBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.copy(false); },
        bench.storeSeconds);
}

void benchRaw(benchmark::State& state, ReportingCopyBench& bench) {
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.rawCopy(); },
        bench.rawSeconds);
}

// Pairs with benchVacuum: every table is copied here, because VACUUM INTO takes the whole file and
// cannot be limited to three tables.
void benchWhole(benchmark::State& state, ReportingCopyBench& bench) {
    if (bench.engine() != Engine::Sqlite) {
        state.SkipWithError("VACUUM INTO is SQLite's");
        return;
    }
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.copy(true); },
        bench.wholeSeconds);
}

void benchVacuum(benchmark::State& state, ReportingCopyBench& bench) {
    if (bench.engine() != Engine::Sqlite) {
        state.SkipWithError("VACUUM INTO is SQLite's");
        return;
    }
    bench::timedRun(
        state, [&] { (void)bench.session(); }, [&] { return bench.vacuumInto(); },
        bench.vacuumSeconds);
}

// The first ratio sets storeSeconds, filled by benchCopy, against rawSeconds, filled by benchRaw.
// The second is left out on PostgreSQL, where neither of its times is measured.
void printSummary(ReportingCopyBench& bench) {
    bench::printScaledSize(kBench, bench.name(), bench.customers(), kFullCustomers, "customers",
                           kVariable);
    bench::printRatio(kBench, bench.name() + " three tables", bench.storeSeconds,
                      bench.rawSeconds, kGoalRatio, [&](double ours, double raw) {
                          return fmt::format(
                              "cust, orders and items of {} customers copied {:.3f} s, "
                              "INSERT ... SELECT {:.3f} s",
                              bench.customers(), ours, raw);
                      });
    if (bench.engine() == Engine::Sqlite) {
        bench::printRatio(kBench, bench.name() + " every table", bench.wholeSeconds,
                          bench.vacuumSeconds, kGoalRatio, [&](double ours, double raw) {
                              return fmt::format(
                                  "every table copied {:.3f} s, VACUUM INTO {:.3f} s", ours,
                                  raw);
                          });
    }
}

}  // namespace

// All four benchmarks are listed for every engine; the two that need SQLite check the engine
// themselves.
int main(int argc, char** argv) {
    return bench::runOnEachEngine<ReportingCopyBench>(
        argc, argv, kBench,
        {{"reporting_copy", benchCopy, benchmark::kMillisecond},
         {"raw_insert_select", benchRaw, benchmark::kMillisecond},
         {"reporting_copy_every_table", benchWhole, benchmark::kMillisecond},
         {"raw_vacuum_into", benchVacuum, benchmark::kMillisecond}},
        printSummary);
}
