#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/connection.h"
#include "platform/store/statement_cache.h"

struct sqlite3;

namespace quorvane::platform {

struct SqliteOptions {
    /// Create the file when it is missing; when false a missing file is InvalidPath.
    bool create = true;
    /// PRAGMA synchronous: 2 FULL, 1 NORMAL.
    int synchronous = 2;
    /// How long a writer waits for another session's write lock before InUse.
    std::chrono::milliseconds busyTimeout{10000};
    /// WAL journal (ignored for ":memory:").
    bool wal = true;
};

/// A connection to an SQLite database file (or ":memory:"), with further files attached as
/// schemas. Not for use from more than one thread at a time.
class SqliteConnection : public Connection {
public:
    /// Throws StoreError: InvalidPath for a missing file without `create` or a missing
    /// folder, NotATable for a file that is not a database, InUse when it stays locked.
    explicit SqliteConnection(const std::filesystem::path& file, SqliteOptions options = {});
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Engine engine() const override { return Engine::Sqlite; }
    const Dialect& dialect() const override;
    void exec(std::string_view sql) override;
    std::unique_ptr<Statement> prepare(std::string_view sql) override;
    Statement& cached(std::string_view sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    std::optional<int64_t> lastInsertRowId() const override;

    /// Attaches a database file as `schema` (lower-case letters, digits and '_', else
    /// std::invalid_argument), in WAL mode with this connection's synchronous setting.
    /// Throws StoreError as the constructor does.
    void attach(const std::filesystem::path& file, std::string_view schema, bool create);
    void detach(std::string_view schema);

    /// Sets how long a writer waits for another session's lock from now on.
    void setBusyTimeout(std::chrono::milliseconds timeout);
    /// Calls `tick` about every `steps` steps of the engine while a statement runs, from
    /// the statement's own thread, until it is set again; an empty `tick` ends it.
    void setProgressHandler(int steps, std::function<void()> tick);

    const std::filesystem::path& file() const { return m_file; }
    const SqliteOptions& options() const { return m_options; }

private:
    std::filesystem::path m_file;
    SqliteOptions m_options;
    sqlite3* m_db = nullptr;
    std::function<void()> m_progress;
    StatementCache m_cache;
};

}  // namespace quorvane::platform
