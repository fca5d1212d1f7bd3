#pragma once

#include <cstdint>

#include "platform/store/lock_manager.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// The message when another workstation works the batch.
inline constexpr const char* kBatchInUse =
    "This batch is being worked on another workstation.  Please try again when it is done.";

/// A lock on one card batch, held while a workstation builds, sends, evaluates, cancels or
/// releases it. It lies beside the record locks of the session (releasing every record lock
/// after an evaluation keeps it) and dies with the process. held() is false, after the
/// message kBatchInUse unless `quiet`, when another session holds the batch.
class BatchLock {
public:
    BatchLock(core::Session& session, int64_t batchno, bool quiet = false);
    ~BatchLock();
    BatchLock(const BatchLock&) = delete;
    BatchLock& operator=(const BatchLock&) = delete;

    [[nodiscard]] bool held() const { return m_held; }

private:
    platform::LockBackend* m_backend = nullptr;
    uint64_t m_key = 0;
    int64_t m_recno = 0;
    bool m_held = false;
};

}  // namespace quorvane::card_batches
