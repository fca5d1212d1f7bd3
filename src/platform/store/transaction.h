#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/store/connection.h"

namespace quorvane::platform {

class Table;

/// RAII write transaction: rolls back unless committed. Inside another transaction of the
/// same connection it becomes a savepoint, so an inner failure undoes only its own part.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    std::string m_savepoint;  // empty for the outermost transaction
    bool m_done = false;
};

/// A write transaction that no other writer of its tables can share, for a check and the
/// write it decides (a key found missing, then appended): no other session can append the
/// same key in between. On SQLite the immediate write transaction already shuts out every
/// other writer of the database; on PostgreSQL each table gets a lock that conflicts with
/// itself and with every write (SHARE ROW EXCLUSIVE), held to the end of the outermost
/// transaction. Reads made after the lock see every write committed before it. Rolls back
/// unless committed; inside another transaction it is a savepoint, as Transaction is.
class SerialWrite {
public:
    /// Begins the transaction on the table's connection and locks the table. Throws
    /// StoreError InUse at once (PostgreSQL) or after the busy timeout (SQLite) when another
    /// session holds it; nothing is then begun.
    explicit SerialWrite(Table& table);
    SerialWrite(const SerialWrite&) = delete;
    SerialWrite& operator=(const SerialWrite&) = delete;

    /// Locks one more table of the same connection (std::logic_error for a table of
    /// another connection). Throws StoreError InUse as the constructor does.
    void also(Table& table);
    void commit();

private:
    Connection& m_connection;
    Transaction m_tx;
};

/// How often a refused SerialWrite is asked for again.
struct SerialRetry {
    int attempts = 100;
    std::chrono::milliseconds pause{20};
};

/// Runs `work` inside a SerialWrite of `table` and commits. A refused lock is asked for
/// again up to `retry.attempts` times, and never once `attempts` × `pause` has passed (so
/// SQLite's own busy wait is not multiplied). True once `work` ran and the transaction committed;
/// false when the table stayed locked (nothing written, `work` not run). Whatever `work`
/// throws goes on to the caller, with its writes rolled back.
[[nodiscard]] bool runSerialWrite(Table& table, const std::function<void()>& work,
                                  SerialRetry retry = {});

}  // namespace quorvane::platform
