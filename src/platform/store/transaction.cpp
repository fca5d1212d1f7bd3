#include "platform/store/transaction.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>

#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"

namespace quorvane::platform {

Transaction::Transaction(Connection& connection) : m_connection(connection) {
    if (m_connection.inTransaction()) {
        // The guard's address is unique among the guards alive on this connection, so
        // nested savepoints never share a name.
        m_savepoint = "sp_" + std::to_string(reinterpret_cast<uintptr_t>(this));
        m_connection.exec("SAVEPOINT " + m_savepoint);
    } else {
        m_connection.begin();
    }
}

Transaction::~Transaction() {
    if (m_done) {
        return;
    }
    try {
        if (m_savepoint.empty()) {
            m_connection.rollback();
        } else if (m_connection.inTransaction()) {
            m_connection.exec("ROLLBACK TO SAVEPOINT " + m_savepoint + "; RELEASE SAVEPOINT " +
                              m_savepoint);
        }
    } catch (...) {
        // A destructor may run during unwinding; the engine error that caused it is the one
        // the caller sees, and an outer guard still rolls back the whole transaction.
    }
}

void Transaction::commit() {
    if (m_done) {
        return;
    }
    if (m_savepoint.empty()) {
        m_connection.commit();
    } else {
        m_connection.exec("RELEASE SAVEPOINT " + m_savepoint);
    }
    m_done = true;
}

namespace {

/// The SQL that locks `table` against every other writer; empty where the write
/// transaction itself does (SQLite).
std::string serialLockSql(Table& table) {
    Database& db = table.database();
    const std::string stored =
        table.hasDeletedMarks() ? table.physicalName() + "__all" : table.physicalName();
    return db.connection().dialect().lockTableForInsertSql(db.qualified(stored));
}

}  // namespace

SerialWrite::SerialWrite(Table& table)
    : m_connection(table.database().connection()), m_tx(m_connection) {
    also(table);
}

void SerialWrite::also(Table& table) {
    if (&table.database().connection() != &m_connection) {
        throw std::logic_error("the table " + table.physicalName() +
                               " is stored on another connection than the serial write");
    }
    const std::string sql = serialLockSql(table);
    if (!sql.empty()) {
        m_connection.exec(sql);
    }
}

void SerialWrite::commit() {
    m_tx.commit();
}

bool runSerialWrite(Table& table, const std::function<void()>& work, SerialRetry retry) {
    // The retries are bounded by time as well as by count: an engine that itself waits for
    // a busy database before refusing (SQLite's busy timeout) would otherwise multiply that
    // wait by the attempts.
    const auto deadline =
        std::chrono::steady_clock::now() + retry.pause * std::max(retry.attempts, 1);
    for (int attempt = 1;; ++attempt) {
        std::unique_ptr<SerialWrite> write;
        try {
            write = std::make_unique<SerialWrite>(table);
        } catch (const StoreError& e) {
            if (e.code() != StoreErrorCode::InUse || attempt >= retry.attempts ||
                std::chrono::steady_clock::now() >= deadline) {
                if (e.code() == StoreErrorCode::InUse) {
                    return false;
                }
                throw;
            }
            std::this_thread::sleep_for(retry.pause);
            continue;
        }
        work();
        write->commit();
        return true;
    }
}

}  // namespace quorvane::platform
