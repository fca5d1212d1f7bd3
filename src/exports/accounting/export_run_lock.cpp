/*
 * Tries for a record lock in the constructor and releases it in the destructor; a non-null
 * m_backend marks a lock to give back.
 */
#include "exports/accounting/export_run_lock.h"

#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"

namespace quorvane::exports {
namespace {

// Run locks stand on row numbers no table reaches.
constexpr int64_t kRunLockBase = 2'050'000'000;

}  // namespace

// Run 3, for example, locks row 2,050,000,003.
ExportRunLock::ExportRunLock(core::Session& session, std::string_view table, int64_t run)
    : m_record(kRunLockBase + run) {
    platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
    // With no lock backend the run counts as held, so exporting still works.
    if (data == nullptr || data->lockBackend() == nullptr) {
        m_held = true;
        return;
    }
    m_backend = data->lockBackend();
    m_key = data->lockKey(data->physicalName(session.store().registry().get(std::string(table))));
    m_held = m_backend->tryLockRecord(m_key, m_record);
    // Forgetting the backend stops the destructor from unlocking another session's record.
    if (!m_held) {
        m_backend = nullptr;
    }
}

ExportRunLock::~ExportRunLock() {
    if (m_backend != nullptr) {
        m_backend->unlockRecord(m_key, m_record);
    }
}

}  // namespace quorvane::exports
