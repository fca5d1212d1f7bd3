#include "platform/store/connection.h"

#include "platform/store/statement_cache.h"

namespace quorvane::platform {

std::optional<int64_t> Connection::queryInt(std::string_view sql,
                                            const std::vector<Value>& params) {
    auto st = prepare(sql);
    st->bindAll(params);
    if (!st->step()) {
        return std::nullopt;
    }
    return st->columnInt(0);
}

Statement& StatementCache::get(Connection& connection, std::string_view sql) {
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        it = m_statements.emplace(std::string(sql), connection.prepare(sql)).first;
    } else {
        it->second->reset();
    }
    return *it->second;
}

}  // namespace quorvane::platform
