#include "platform/store/transaction.h"

#include <cstdint>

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

}  // namespace quorvane::platform
