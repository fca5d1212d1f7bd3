#pragma once

#include <string>

#include "platform/store/connection.h"

namespace quorvane::platform {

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

}  // namespace quorvane::platform
