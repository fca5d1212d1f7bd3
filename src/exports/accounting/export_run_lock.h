#pragma once

#include <cstdint>
#include <string_view>

#include "core/session.h"
#include "platform/store/lock_manager.h"

namespace quorvane::exports {

/// The lock of one export run, held while a workstation selects, writes and publishes a
/// batch, so that two sessions never run the same export at once: a record lock on a row
/// number above every real row of `table` (`run` tells the exports of one table apart).
/// Dies with the process. Not held on a store without record locks between sessions.
class ExportRunLock {
public:
    ExportRunLock(core::Session& session, std::string_view table, int64_t run);
    ~ExportRunLock();
    ExportRunLock(const ExportRunLock&) = delete;
    ExportRunLock& operator=(const ExportRunLock&) = delete;
    /// False when another session runs this export now.
    [[nodiscard]] bool held() const { return m_held; }

private:
    platform::LockBackend* m_backend = nullptr;
    uint64_t m_key = 0;
    int64_t m_record = 0;
    bool m_held = false;
};

}  // namespace quorvane::exports
