/*
 * Installs a tick callback on whichever engine lies behind a Connection and removes it when the
 * object goes; a connection of another type is left untouched.
 */
#include "platform/store/engine_progress.h"

#include "platform/store/pg_connection.h"
#include "platform/store/sqlite_connection.h"

namespace quorvane::platform {

namespace {

/// How often a busy PostgreSQL statement ticks.
constexpr std::chrono::milliseconds kPostgresTickEvery{100};

}  // namespace

EngineProgress::EngineProgress(Connection& connection, std::function<void()> tick, int steps)
    : m_connection(connection) {
    if (auto* sqlite = dynamic_cast<SqliteConnection*>(&m_connection)) {
        sqlite->setProgressHandler(steps, std::move(tick));
    } else if (auto* postgres = dynamic_cast<PgConnection*>(&m_connection)) {
        postgres->setBusyTick(std::move(tick), kPostgresTickEvery);
    }
}

// The connection is held by reference and must outlive this object. An earlier callback is not put
// back, only cleared.
EngineProgress::~EngineProgress() {
    if (auto* sqlite = dynamic_cast<SqliteConnection*>(&m_connection)) {
        sqlite->setProgressHandler(0, {});
    } else if (auto* postgres = dynamic_cast<PgConnection*>(&m_connection)) {
        postgres->setBusyTick({}, kPostgresTickEvery);
    }
}

}  // namespace quorvane::platform
