#include "platform/store/engine_progress.h"

#include "platform/store/sqlite_connection.h"

namespace quorvane::platform {

EngineProgress::EngineProgress(Connection& connection, std::function<void()> tick, int steps)
    : m_connection(connection) {
    if (auto* sqlite = dynamic_cast<SqliteConnection*>(&m_connection)) {
        sqlite->setProgressHandler(steps, std::move(tick));
    }
}

EngineProgress::~EngineProgress() {
    if (auto* sqlite = dynamic_cast<SqliteConnection*>(&m_connection)) {
        sqlite->setProgressHandler(0, {});
    }
}

}  // namespace quorvane::platform
