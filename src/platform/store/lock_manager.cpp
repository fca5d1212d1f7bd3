/*
 * Keeps one session's count of its record locks and table openings, so that repeated requests for
 * the same lock reach the backend once. A request first looks in the session's maps, asks the
 * backend only for what is not yet held, and enters the lock in the maps after it is granted. A
 * release works the other way: it lowers the count and frees the backend lock once nothing else in
 * the session needs it. One record may also be held as the workstation row, a claim kept apart
 * from the counts. The set operations of the backend are built here from its single-record calls.
 */
#include "platform/store/lock_manager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <thread>

#include "platform/store/store_error.h"

namespace quorvane::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Often enough that a cancel button answers at once, rarely enough that the Ui is not
// flooded while the holder keeps its lock.
constexpr std::chrono::milliseconds kAskEvery{500};
// An until-granted wait with no pause would spin on the engine.
constexpr std::chrono::milliseconds kMinUntilGrantedPause{1};

// The name plays no part: two handles with different names but the same backend and key count as
// one table.
bool sameTable(const LockTable& a, const LockTable& b) {
    return a.backend == b.backend && a.key == b.key;
}

// Requests run this before they ask a backend. Releases can do without it, because they act only
// on entries that a checked request has stored.
void requireBackend(const LockTable& table) {
    if (table.backend == nullptr) {
        throw std::invalid_argument("lock request on " + table.name + " without a lock backend");
    }
}

std::string describe(const LockTable& table, int64_t recno) {
    return table.name + " record " + std::to_string(recno);
}

// Runs every release even when one of them fails, so a destructor frees all it can.
template <typename F>
void quietly(F&& release) {
    try {
        release();
    } catch (...) {
        // The locks die with the connection or the process; nothing more to do here.
    }
}

}  // namespace

// Each entry gets one backend unlock whatever its count, since the backend was asked only once for
// it. The workstation row is skipped in the first loop and freed on its own, so a row held both
// ways is not unlocked twice.
LockManager::~LockManager() {
    for (const auto& entry : m_records) {
        const RecordKey& key = entry.first;
        if (!isWorkstation(key.first, key.second)) {
            quietly([&] { key.first.backend->unlockRecord(key.first.key, key.second); });
        }
    }
    if (m_workstation) {
        const RecordKey& key = *m_workstation;
        quietly([&] { key.first.backend->unlockRecord(key.first.key, key.second); });
    }
    for (const auto& entry : m_exclusive) {
        const LockTable& table = entry.first;
        quietly([&] { table.backend->unlockTable(table.key, true); });
    }
    for (const auto& entry : m_shared) {
        const LockTable& table = entry.first;
        // A table open both ways has a single backend lock, which the exclusive pass has already
        // freed.
        if (!m_exclusive.contains(table)) {
            quietly([&] { table.backend->unlockTable(table.key, false); });
        }
    }
}

// The first try comes at once, without a pause. With attempts = 3 there are up to three tries and
// two pauses; with 1 there is just the first try. The wait hook is consulted only in the
// until-granted mode, and its false answer ends the wait as a refusal.
bool LockManager::attempt(const std::string& what, LockRetry retry,
                          const std::function<bool()>& tryOnce) {
    if (tryOnce()) {
        return true;
    }
    if (retry.attempts != LockRetry::kUntilGranted) {
        for (int tried = 1; tried < retry.attempts; ++tried) {
            std::this_thread::sleep_for(retry.pause);
            if (tryOnce()) {
                return true;
            }
        }
        return false;
    }
    auto pause = std::max(retry.pause, kMinUntilGrantedPause);
    int tried = 1;
    // Starting at the current time makes the hook run before the first pause, so the user can
    // cancel right away. Without a hook the loop ends only when the lock is granted.
    auto nextAsk = Clock::now();
    for (;;) {
        if (m_wait && Clock::now() >= nextAsk) {
            if (!m_wait(what, tried)) {
                return false;
            }
            // Counted from the hook's return: a hook that shows a box may take a while.
            nextAsk = Clock::now() + kAskEvery;
        }
        std::this_thread::sleep_for(pause);
        ++tried;
        if (tryOnce()) {
            return true;
        }
    }
}

bool LockManager::isWorkstation(const LockTable& table, int64_t recno) const {
    return m_workstation && sameTable(m_workstation->first, table) &&
           m_workstation->second == recno;
}

// The caller must drop its own claim first, from m_records or from m_workstation. A claim still in
// place would be found here, and the backend lock would stay.
void LockManager::freeRecordIfUnused(const RecordKey& key) {
    if (m_records.contains(key)) {
        return;
    }
    if (isWorkstation(key.first, key.second)) {
        return;
    }
    key.first.backend->unlockRecord(key.first.key, key.second);
}

bool LockManager::lockRecord(const LockTable& table, int64_t recno, LockRetry retry) {
    requireBackend(table);
    RecordKey key{table, recno};
    auto it = m_records.find(key);
    // A nested lock only raises the count, so it needs as many unlockRecord calls before the row
    // is freed.
    if (it != m_records.end()) {
        ++it->second;
        return true;
    }
    // The workstation row is already held in the backend; a second backend request would
    // count twice on PostgreSQL and need two unlocks.
    if (!isWorkstation(table, recno) && !attempt(describe(table, recno), retry, [&] {
            return table.backend->tryLockRecord(table.key, recno);
        })) {
        return false;
    }
    m_records.emplace(std::move(key), 1);
    return true;
}

// All or nothing: on a refusal no count changes, and refused, if given, receives the record the
// backend reported. For {7, 3, 7} with 3 already held, the backend is asked for 7 alone; then 3
// gains one and 7 stands at two, so unlocking with the same list balances out.
bool LockManager::lockRecords(const LockTable& table, const std::vector<int64_t>& recnos,
                              LockRetry retry, int64_t* refused) {
    requireBackend(table);
    std::vector<int64_t> needed;
    for (const int64_t recno : recnos) {
        if (!m_records.contains(RecordKey{table, recno}) && !isWorkstation(table, recno)) {
            needed.push_back(recno);
        }
    }
    // Sorted and without duplicates, the list asks the backend for each row once and in ascending
    // order. The wait message then names the lowest needed row, which need not be the one refused.
    std::sort(needed.begin(), needed.end());
    needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
    if (!needed.empty()) {
        int64_t first = 0;
        if (!attempt(describe(table, needed.front()), retry,
                     [&] { return table.backend->tryLockRecords(table.key, needed, first); })) {
            if (refused != nullptr) {
                *refused = first;
            }
            return false;
        }
    }
    for (const int64_t recno : recnos) {
        ++m_records[RecordKey{table, recno}];
    }
    return true;
}

void LockManager::unlockRecords(const LockTable& table, const std::vector<int64_t>& recnos) {
    unlockRecordSets({{table, recnos}});
}

// Locks rows of several tables together, with the counts raised only after the whole request is
// granted.
bool LockManager::lockRecordSets(
    const std::vector<std::pair<LockTable, std::vector<int64_t>>>& sets, LockRetry retry) {
    if (sets.empty()) {
        return true;
    }
    LockBackend* backend = sets.front().first.backend;
    RecordSets needed;
    for (const auto& [table, recnos] : sets) {
        requireBackend(table);
        // All rows go out in one backend call, so the tables must share a backend. The throw comes
        // before any lock is requested or count raised.
        if (table.backend != backend) {
            throw std::invalid_argument("record locks of tables of different lock backends");
        }
        std::vector<int64_t> wanted;
        for (const int64_t recno : recnos) {
            if (!m_records.contains(RecordKey{table, recno}) && !isWorkstation(table, recno)) {
                wanted.push_back(recno);
            }
        }
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        if (!wanted.empty()) {
            needed.emplace_back(table.key, std::move(wanted));
        }
    }
    if (!needed.empty()) {
        // The needed sets carry only table keys, so the table is looked up again to give the wait
        // message its name. It is always found, because each key was taken from these sets.
        const LockTable* first = nullptr;
        for (const auto& [table, recnos] : sets) {
            if (table.key == needed.front().first) {
                first = &table;
                break;
            }
        }
        uint64_t refusedTable = 0;
        int64_t refused = 0;
        if (!attempt(describe(*first, needed.front().second.front()), retry,
                     [&] { return backend->tryLockRecordSets(needed, refusedTable, refused); })) {
            return false;
        }
    }
    for (const auto& [table, recnos] : sets) {
        for (const int64_t recno : recnos) {
            ++m_records[RecordKey{table, recno}];
        }
    }
    return true;
}

// Lowers all counts first, then frees the rows that reached zero in one backend call. That call
// goes to a single backend, so the sets must share one. Records not held are passed over.
void LockManager::unlockRecordSets(
    const std::vector<std::pair<LockTable, std::vector<int64_t>>>& sets) {
    RecordSets freed;
    LockBackend* backend = nullptr;
    for (const auto& [table, recnos] : sets) {
        std::vector<int64_t> gone;
        for (const int64_t recno : recnos) {
            auto it = m_records.find(RecordKey{table, recno});
            // The test itself lowers the count: 2 becomes 1 and the row stays held, while 1
            // becomes 0 and the row goes on to be freed.
            if (it == m_records.end() || --it->second > 0) {
                continue;
            }
            m_records.erase(it);
            if (!isWorkstation(table, recno)) {
                gone.push_back(recno);
            }
        }
        if (!gone.empty()) {
            backend = table.backend;
            freed.emplace_back(table.key, std::move(gone));
        }
    }
    if (backend != nullptr) {
        backend->unlockRecordSets(freed);
    }
}

// When set i is refused, tryLockRecords has already undone its own part, so only the sets before i
// are unlocked here.
bool LockBackend::tryLockRecordSets(const RecordSets& sets, uint64_t& refusedTable,
                                    int64_t& refused) {
    for (size_t i = 0; i < sets.size(); ++i) {
        if (!tryLockRecords(sets[i].first, sets[i].second, refused)) {
            refusedTable = sets[i].first;
            for (size_t j = 0; j < i; ++j) {
                unlockRecords(sets[j].first, sets[j].second);
            }
            return false;
        }
    }
    return true;
}

void LockBackend::unlockRecordSets(const RecordSets& sets) {
    for (const auto& [table, recnos] : sets) {
        unlockRecords(table, recnos);
    }
}

// For {4, 9, 12} with 12 refused, 4 and 9 are unlocked again and refused is 12. The caller thus
// never keeps part of a list.
bool LockBackend::tryLockRecords(uint64_t table, const std::vector<int64_t>& recnos,
                                 int64_t& refused) {
    for (size_t i = 0; i < recnos.size(); ++i) {
        if (!tryLockRecord(table, recnos[i])) {
            refused = recnos[i];
            for (size_t j = 0; j < i; ++j) {
                unlockRecord(table, recnos[j]);
            }
            return false;
        }
    }
    return true;
}

void LockBackend::unlockRecords(uint64_t table, const std::vector<int64_t>& recnos) {
    for (const int64_t recno : recnos) {
        unlockRecord(table, recno);
    }
}

// Answers from the session's own entries without asking the backend, so a lock held by another
// session reads as false.
bool LockManager::holdsRecord(const LockTable& table, int64_t recno) const {
    return isWorkstation(table, recno) || m_records.contains(RecordKey{table, recno});
}

void LockManager::unlockRecord(const LockTable& table, int64_t recno) {
    auto it = m_records.find(RecordKey{table, recno});
    if (it == m_records.end()) {
        return;
    }
    if (--it->second > 0) {
        return;
    }
    // The key is copied because erasing destroys the one in the map, and the entry must be gone
    // before freeRecordIfUnused looks for it.
    RecordKey key = it->first;
    m_records.erase(it);
    freeRecordIfUnused(key);
}

// Drops the table's record locks whatever their counts. The workstation row and the table's
// openings remain.
void LockManager::unlockTable(const LockTable& table) {
    // The smallest possible record number lands on the table's first entry; the walk relies on the
    // map keeping a table's records next to each other.
    auto it = m_records.lower_bound(RecordKey{table, std::numeric_limits<int64_t>::min()});
    while (it != m_records.end() && sameTable(it->first.first, table)) {
        RecordKey key = it->first;
        it = m_records.erase(it);
        freeRecordIfUnused(key);
    }
}

// Covers counted record locks only; the workstation row stays locked and tables stay open.
void LockManager::releaseAll() {
    while (!m_records.empty()) {
        RecordKey key = m_records.begin()->first;
        m_records.erase(m_records.begin());
        freeRecordIfUnused(key);
    }
}

// The new row is locked before the old one is given up, so a refusal leaves the session with its
// previous workstation row.
bool LockManager::lockWorkstation(const LockTable& table, int64_t recno, LockRetry retry) {
    requireBackend(table);
    if (isWorkstation(table, recno)) {
        return true;
    }
    RecordKey key{table, recno};
    if (!m_records.contains(key) && !attempt(describe(table, recno), retry, [&] {
            return table.backend->tryLockRecord(table.key, recno);
        })) {
        return false;
    }
    std::optional<RecordKey> previous = std::move(m_workstation);
    // This must precede the release below: a moved-from optional still holds a value, so the old
    // row could still pass for the workstation row and stay locked.
    m_workstation = std::move(key);
    if (previous) {
        freeRecordIfUnused(*previous);
    }
    return true;
}

void LockManager::releaseWorkstation() {
    if (!m_workstation) {
        return;
    }
    RecordKey key = std::move(*m_workstation);
    // Moving the key out does not empty the optional; without the reset the row would still count
    // as claimed. If m_records also holds it, the backend lock remains.
    m_workstation.reset();
    freeRecordIfUnused(key);
}

bool LockManager::openShared(const LockTable& table) {
    requireBackend(table);
    auto shared = m_shared.find(table);
    if (shared != m_shared.end()) {
        ++shared->second;
        return true;
    }
    // An exclusive lock of this session covers the shared opening; asking the backend for
    // shared now would turn the exclusive lock into a shared one.
    if (!m_exclusive.contains(table) && !table.backend->tryLockTable(table.key, false)) {
        return false;
    }
    // Counted even when the exclusive lock covers it, so that close knows to go back to shared
    // rather than unlock.
    m_shared.emplace(table, 1);
    return true;
}

bool LockManager::openExclusive(const LockTable& table) {
    requireBackend(table);
    auto exclusive = m_exclusive.find(table);
    if (exclusive != m_exclusive.end()) {
        ++exclusive->second;
        return true;
    }
    // When this session has the table open shared, the request converts that lock; a
    // refusal leaves it shared.
    if (!table.backend->tryLockTable(table.key, true)) {
        return false;
    }
    // An existing shared count is left as it is, which lets close restore the shared lock later.
    m_exclusive.emplace(table, 1);
    return true;
}

// The flag must match the opening being closed, as the two kinds are counted apart. With one
// shared and one exclusive opening, closing the exclusive one turns the backend lock back into a
// shared one, while closing the shared one first leaves the backend untouched.
void LockManager::close(const LockTable& table, bool exclusive) {
    auto& counts = exclusive ? m_exclusive : m_shared;
    auto it = counts.find(table);
    if (it == counts.end()) {
        return;
    }
    if (--it->second > 0) {
        return;
    }
    LockTable key = it->first;
    counts.erase(it);
    if (exclusive) {
        if (!m_shared.contains(key)) {
            key.backend->unlockTable(key.key, true);
        } else if (!key.backend->tryLockTable(key.key, false)) {
            // Nobody else can hold the table while we hold it exclusively, so a refused
            // downgrade means the backend lost our lock.
            m_shared.erase(key);
            // Both entries are gone by now, so isOpen reports the table as closed after the throw.
            throw StoreError(StoreErrorCode::Engine,
                             "the shared lock of " + key.name + " could not be restored");
        }
    } else if (!m_exclusive.contains(key)) {
        key.backend->unlockTable(key.key, false);
    }
}

bool LockManager::holdsExclusive(const LockTable& table) const {
    return m_exclusive.contains(table);
}

bool LockManager::isOpen(const LockTable& table) const {
    return m_exclusive.contains(table) || m_shared.contains(table);
}

}  // namespace quorvane::platform
