/*
 * Gives one session at a time the right to work a card batch, through a record lock whose number
 * is computed from the batch number. The constructor tries once without waiting for a release, and
 * the destructor gives back only a lock that was really taken.
 */
#include "card_batches/batch_lock.h"

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"

namespace quorvane::card_batches {

namespace {

// The batch locks lie in a range of `ccbhinfo`'s record numbers that no row reaches.
constexpr int64_t kFirstBatchLock = 1'600'000'000;
// The highest lock number is 2,099,999,999, which still fits a signed 32-bit integer.
constexpr int64_t kBatchLockRange = 500'000'000;

}  // namespace

BatchLock::BatchLock(core::Session& session, int64_t batchno, bool quiet) {
    platform::Database* dataSet = core::folderDatabase(session, session.dataSet.datadir);
    if (dataSet == nullptr || dataSet->lockBackend() == nullptr) {
        // Without a lock backend the batch counts as held, and m_backend stays null, so nothing is
        // unlocked later.
        m_held = true;
        return;
    }
    m_backend = dataSet->lockBackend();
    m_key = dataSet->lockKey(dataSet->physicalName(session.store().registry().get("ccbhinfo")));
    // The second modulo keeps a negative number in range: -1 becomes 499,999,999.
    m_recno = kFirstBatchLock + (batchno % kBatchLockRange + kBatchLockRange) % kBatchLockRange;
    m_held = m_backend->tryLockRecord(m_key, m_recno);
    if (!m_held) {
        // Cleared so that the destructor does not release the other session's lock.
        m_backend = nullptr;
        if (!quiet) {
            session.ui().message(kBatchInUse);
        }
    }
}

BatchLock::~BatchLock() {
    if (m_backend != nullptr) {
        m_backend->unlockRecord(m_key, m_recno);
    }
}

}  // namespace quorvane::card_batches
