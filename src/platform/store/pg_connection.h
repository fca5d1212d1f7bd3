#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/connection.h"
#include "platform/store/statement_cache.h"

struct pg_conn;

namespace quorvane::platform {

class PgStatement;

/// SQL with `?` placeholders (and `?NNN`, numbered as SQLite numbers them) rewritten to
/// PostgreSQL's `$n`, leaving quoted strings, quoted identifiers, dollar-quoted text and
/// comments alone. `parameterCount` receives the highest parameter number.
std::string pgPlaceholders(std::string_view sql, int& parameterCount);

/// A connection to a PostgreSQL server through libpq. Statements are prepared on the server
/// with text parameters and text results. A run's rows stream (one at a time), so a long result
/// is never held whole; when another command must go out before a run has been read to its
/// end, the rest of that run is read into memory first, so statements can be interleaved
/// freely. Not for use from more than one thread at a time; its statements must not outlive it.
class PgConnection : public Connection {
public:
    /// Connects with a libpq connection string or URI; throws StoreError InvalidPath with
    /// the server's message when the connection fails.
    explicit PgConnection(const std::string& uri);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    Engine engine() const override { return Engine::Postgres; }
    const Dialect& dialect() const override;
    void exec(std::string_view sql) override;
    std::unique_ptr<Statement> prepare(std::string_view sql) override;
    Statement& cached(std::string_view sql) override;
    void begin() override;
    /// Throws StoreError (after rolling back) when an earlier error aborted the transaction:
    /// PostgreSQL would otherwise answer COMMIT with a silent rollback.
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;

    /// The server process serving this connection (for diagnostics and lock tests).
    int backendPid() const;

    /// Runs `COPY ... FROM STDIN` (text format) with the data `write` gives: each call
    /// appends the next piece to its (emptied) argument and returns false after the last.
    /// Returns the rows copied. The copy is one statement: it lands whole or not at all.
    /// Throws StoreError as a statement does; `refusedLine`, when given, receives the line
    /// of the data the server refused (0 when it names none). An exception from `write`
    /// abandons the copy and comes through.
    int64_t copyIn(std::string_view sql, const std::function<bool(std::string&)>& write,
                   int64_t* refusedLine = nullptr);

    /// While set, a statement that keeps the server busy calls `tick` every `every` from
    /// this thread until its first row or its end arrives, so a progress display stays
    /// alive within one statement. `tick` must not use this connection. An empty `tick`
    /// turns it off.
    void setBusyTick(std::function<void()> tick, std::chrono::milliseconds every);

    /// Runs a query with its `?` bound to `params` (sent as text, as a statement sends them;
    /// no bytea values) and gives every row of its result at once, each column's text as
    /// the server printed it, nullopt for NULL. For results of few rows.
    std::vector<std::vector<std::optional<std::string>>> queryRows(
        std::string_view sql, const std::vector<Value>& params);

private:
    friend class PgStatement;
    /// Queues a server-side statement for DEALLOCATE, run in batches when the connection
    /// can take it (never inside an aborted transaction).
    void release(const std::string& name);
    void flushReleased();
    /// Frees the connection for a command: the run streaming on it is read to its end.
    void settle();
    /// With a busy tick set, waits for the server's next result, ticking meanwhile; the
    /// PQgetResult that follows then does not block.
    void waitWhileBusy();

    pg_conn* m_conn = nullptr;
    PgStatement* m_stream = nullptr;  // the statement whose rows are still on the way
    bool m_streamInTransaction = false;
    int64_t m_nextStatement = 0;
    std::vector<std::string> m_released;
    std::function<void()> m_busyTick;
    std::chrono::milliseconds m_busyEvery{0};
    StatementCache m_cache;
};

}  // namespace quorvane::platform
