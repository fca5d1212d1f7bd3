#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "core/session.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/value.h"
#include "platform/ui/console_ui.h"
#include "raw_engine.h"

namespace quorvane::bench {

/// What a benchmark on one engine works in: a place of its own (makeBenchPlace, dropped and
/// removed at the end), the registry of every table, a Ui, the system clock, and a session
/// over a store with one data set open, made the first time it is asked for. The Ui is a
/// console Ui whose output is kept (uiOutput) unless a benchmark gives its own (ui()).
class BenchDataSet {
public:
    /// `bench` names the benchmark in its messages, `place` its folder and schema prefix,
    /// `dataSet` the data set's code; `size` names a kept place.
    BenchDataSet(std::string_view bench, std::string_view place, std::string_view dataSet,
                 int64_t size, platform::Engine engine, std::string postgresUri);
    virtual ~BenchDataSet();
    BenchDataSet(const BenchDataSet&) = delete;
    BenchDataSet& operator=(const BenchDataSet&) = delete;

    /// "sqlite" or "postgres".
    [[nodiscard]] std::string name() const;
    [[nodiscard]] platform::Engine engine() const { return m_engine; }
    [[nodiscard]] const BenchPlace& place() const { return m_place; }
    [[nodiscard]] const platform::SchemaRegistry& registry() const { return m_registry; }

    /// The session over the data set: the store made, the data set opened (created when
    /// missing), `originaldir` and `datadir` set, then fill() run once.
    core::Session& session();
    /// The data set's database, through the session's store.
    platform::Database& dataSet();
    /// The engine's own C API on the data set's tables.
    [[nodiscard]] std::unique_ptr<RawEngine> raw();
    /// The raw side's next numbers, drawn as GetRecNo draws them: on a connection of their
    /// own (SQLite: the next-number file), the `recnos` row read under its lock and raised.
    class RawNumbers {
    public:
        explicit RawNumbers(BenchDataSet& bench);
        /// The first of `count` numbers of a table's key field, committed at once; with
        /// `highest` (a query of no parameters prepared on `checked`) read in between, as
        /// the store checks the numbered table's highest key.
        int64_t draw(const char* table, const char* field, int64_t count, RawEngine* checked,
                     const char* highest);

    private:
        std::unique_ptr<RawEngine> m_raw;
    };
    /// What the console Ui has shown so far.
    [[nodiscard]] std::string uiOutput() const { return m_uiOutput.str(); }

    /// The two figures of the summary, when measured.
    std::optional<double> storeSeconds;
    std::optional<double> rawSeconds;

protected:
    /// Fills the data set once the session stands over it; nothing by default.
    virtual void fill(core::Session& session, platform::Database& dataSet);
    /// Fills the data set with `customers` generated customers and their orders, saying so
    /// and how far it is every 30 seconds on the error output; a refusal is thrown.
    void generateCustomers(platform::Database& dataSet, int64_t customers);
    /// Appends a row to a table of `db`: the fields given, the rest blank.
    void appendRow(platform::Database& db, const char* table,
                   const std::vector<std::pair<std::string, platform::Value>>& fields);
    /// Sets fields of a one-row table's first row (made when missing, appended blank when
    /// the table is empty).
    void setFirstRow(platform::Database& db, const char* table,
                     const std::vector<std::pair<std::string, platform::Value>>& fields);
    /// Connects the session as the program does, then sets the folders the runs read
    /// (`dataroot`, `tempdir`, made when missing, the current folder), opens `cfg` and
    /// `datacfg`, and logs in `user` as a supervisor. For fill(), once the rows are in.
    void connectAsSupervisor(core::Session& session, std::string_view user);
    /// The Ui the session is made with.
    virtual platform::Ui& ui() { return m_consoleUi; }
    platform::Context& context() { return *m_context; }
    /// Ends the session and its context; a benchmark whose Ui or screens are its own calls
    /// it in its destructor, before they go.
    void closeSession();

private:
    std::string m_bench;
    std::string m_dataSet;
    platform::Engine m_engine;
    BenchPlace m_place;
    platform::SchemaRegistry m_registry;
    std::ostringstream m_uiOutput;
    platform::ConsoleUi m_consoleUi{m_uiOutput};
    platform::SystemClock m_clock;
    std::unique_ptr<platform::Context> m_context;
    std::unique_ptr<core::Session> m_session;
};

}  // namespace quorvane::bench
