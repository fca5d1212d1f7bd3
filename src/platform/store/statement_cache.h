#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/connection.h"

namespace quorvane::platform {

/// The prepared statements a connection keeps, looked up by their SQL text. A statement is
/// reset each time it is handed out, so a caller never sees another caller's half-read run.
class StatementCache {
public:
    /// The statement for `sql`, prepared on `connection` on first use.
    Statement& get(Connection& connection, std::string_view sql);
    /// Drops every statement (before the connection's handle is closed).
    void clear() { m_statements.clear(); }

private:
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> m_statements;
};

}  // namespace quorvane::platform
