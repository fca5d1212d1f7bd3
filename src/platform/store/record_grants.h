#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/store/lock_manager.h"

namespace quorvane::platform {

/// Record-lock grants of rows of one table, given back (those grants only, the locks held
/// before keep theirs) however the scope ends. take() asks for them all or none; a refusal
/// is a result, where HeldRecordLocks throws.
class RecordGrants {
public:
    RecordGrants(LockManager& locks, LockTable table) : m_locks(locks), m_table(std::move(table)) {}
    /// Grants the caller has taken already, to be given back here.
    RecordGrants(LockManager& locks, LockTable table, std::vector<int64_t> recnos)
        : m_locks(locks), m_table(std::move(table)), m_recnos(std::move(recnos)) {}
    ~RecordGrants() {
        if (!m_recnos.empty()) {
            m_locks.unlockRecords(m_table, m_recnos);
        }
    }
    RecordGrants(const RecordGrants&) = delete;
    RecordGrants& operator=(const RecordGrants&) = delete;

    /// True when every record is held (no rows: true, nothing asked); false after the
    /// retries with none of them taken. Once per object.
    [[nodiscard]] bool take(const std::vector<int64_t>& recnos, LockRetry retry) {
        if (recnos.empty()) {
            return true;
        }
        if (!m_locks.lockRecords(m_table, recnos, retry)) {
            return false;
        }
        m_recnos = recnos;
        return true;
    }

private:
    LockManager& m_locks;
    LockTable m_table;
    std::vector<int64_t> m_recnos;
};

}  // namespace quorvane::platform
