#pragma once

#include <functional>

#include "platform/store/connection.h"

namespace quorvane::platform {

/// While it lives, the long statements of a connection (a pack, an index build, a VACUUM)
/// call `tick` now and then from their own thread, so that a progress display stays alive
/// within one statement: every `steps` virtual-machine steps on SQLite (its progress
/// handler), every tenth of a second the server is still busy on PostgreSQL.
class EngineProgress {
public:
    EngineProgress(Connection& connection, std::function<void()> tick, int steps = 200000);
    ~EngineProgress();
    EngineProgress(const EngineProgress&) = delete;
    EngineProgress& operator=(const EngineProgress&) = delete;

private:
    Connection& m_connection;
};

}  // namespace quorvane::platform
