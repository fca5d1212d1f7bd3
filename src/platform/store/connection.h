#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/store/stored_rows.h"
#include "platform/store/value.h"

namespace quorvane::platform {

class Dialect;

enum class Engine { Sqlite, Postgres };

/// A prepared statement. Parameters are written `?` in the SQL text on both engines and are
/// numbered from 1; columns are numbered from 0. Values are always bound, never spliced.
class Statement {
public:
    virtual ~Statement() = default;
    virtual void bind(int index, const Value& value) = 0;
    void bindAll(const std::vector<Value>& values) {
        for (size_t i = 0; i < values.size(); ++i) {
            bind(static_cast<int>(i) + 1, values[i]);
        }
    }
    /// Runs the statement (first call) or moves to the next result row; false when no row.
    virtual bool step() = 0;
    /// Ends the current run so the statement can be bound and run again.
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual std::string columnName(int column) const = 0;
    /// The column of the current row read as the given kind (stored forms are decoded:
    /// the empty date, 0/1 logicals, decimals rounded to `decimals`).
    virtual Value column(int column, ValueKind kind, int decimals = 6) const = 0;
    virtual int64_t columnInt(int column) const = 0;
    /// Adds the current row's columns from `first` on, one for each of `kinds`, to `rows` as
    /// a new row, in the form that StoredRows::value reads as column() would: a column is
    /// read as its kind only when its value is asked for.
    virtual void storeCells(int first, const std::vector<ValueKind>& kinds,
                            StoredRows& rows) const = 0;
    virtual std::string columnText(int column) const = 0;
    /// Rows changed by the last run of an INSERT, UPDATE or DELETE.
    virtual int64_t changes() const = 0;
    /// Tells the engine that a run returns at most `rows` rows (a LIMIT of its own), so it
    /// may read the whole result in one piece instead of streaming it. Engines that always
    /// step through a result row by row ignore it.
    virtual void setResultBound(int rows) { (void)rows; }
};

/// What a run of a statement may change, as far as its SQL text tells.
struct WriteTarget {
    enum class Scope {
        None,   // reads, and transaction control other than a rollback
        Table,  // an INSERT, UPDATE or DELETE of the one qualified table in `table`
        Any,    // anything else: DDL, rollbacks, scripts that write several tables
    };
    Scope scope = Scope::None;
    std::string table;  // "schema.table" in lower case, "__all" of a full table dropped
};

/// The target of `sql` (one statement or a script of several).
WriteTarget writeTargetOf(std::string_view sql);

/// Counts the writes run on one connection: a counter per stored table and one for writes
/// no single table's counter holds. A caller that keeps copies of rows compares the counters
/// with the values they had when it read them, to know whether the rows may have changed.
class WriteCounters {
public:
    /// The counter of one stored table, named as SQL names it ("schema.table" or the full
    /// table's "schema.table__all"); lives as long as the connection.
    const uint64_t* table(std::string_view qualified);
    /// The counter of writes that name no single table.
    const uint64_t* any() const { return &m_any; }
    /// The counter a run of a write to `target` bumps; nullptr for None.
    uint64_t* counterFor(const WriteTarget& target);
    uint64_t* anyCounter() { return &m_any; }

    /// Called before every counted write runs, when set (tests that stop a process at a
    /// chosen write).
    std::function<void()> beforeWrite;

private:
    std::unordered_map<std::string, uint64_t> m_tables;
    uint64_t m_any = 0;
};

/// One connection to an engine. Throws StoreError for engine failures.
class Connection {
public:
    virtual ~Connection() = default;
    virtual Engine engine() const = 0;
    virtual const Dialect& dialect() const = 0;
    /// Runs SQL without parameters or results (may hold several statements).
    virtual void exec(std::string_view sql) = 0;
    virtual std::unique_ptr<Statement> prepare(std::string_view sql) = 0;
    /// A statement prepared once per connection and kept, looked up by its text.
    virtual Statement& cached(std::string_view sql) = 0;
    /// Begins a write transaction (SQLite: BEGIN IMMEDIATE under the busy timeout).
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    /// The row number the last INSERT of this connection gave, where the engine keeps it
    /// (SQLite); nullopt where an INSERT must return it itself (RETURNING).
    virtual std::optional<int64_t> lastInsertRowId() const { return std::nullopt; }
    /// Convenience: one row, first column as int64; nullopt when there is no row.
    std::optional<int64_t> queryInt(std::string_view sql, const std::vector<Value>& params = {});

    /// The writes run on this connection so far, each run of a writing statement and each
    /// exec counted once under what its text writes.
    WriteCounters& writes() { return m_writes; }

    /// Records that the open transaction inserted row `recno` of the stored table
    /// `qualified`: until it ends no other session can see the row.
    void noteNewRow(std::string_view qualified, int64_t recno);
    /// True when `recno` of `qualified` was inserted by the transaction still open, so that
    /// no other session can read, lock or change it yet.
    bool isNewRow(std::string_view qualified, int64_t recno) const;

protected:
    /// Engines call it from begin(): what noteNewRow() kept belongs to the transaction
    /// before.
    void transactionBegun() {
        m_newRows.clear();
        m_newRowCount = 0;
    }

public:

protected:
    /// `statement` (prepared from `sql`) as handed out: a statement that may write is
    /// wrapped so that every run of it is counted in writes(). Engines pass every statement
    /// they prepare through here.
    std::unique_ptr<Statement> counted(std::unique_ptr<Statement> statement, std::string_view sql);
    /// Counts a run of `sql` through exec (engines call it from exec).
    void countExec(std::string_view sql);

private:
    // The most rows noteNewRow() keeps for one transaction; later ones are not kept, and
    // writes to them take the usual record locks.
    static constexpr size_t kNewRowsKept = 4096;

    WriteCounters m_writes;
    std::unordered_map<std::string, std::unordered_set<int64_t>> m_newRows;
    size_t m_newRowCount = 0;
};

}  // namespace quorvane::platform
