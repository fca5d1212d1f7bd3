#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace quorvane::platform {

/// One engine's way of taking locks that no other session can take at the same time and
/// that die with the process. `table` is the backend's key of a table (its registry id on
/// SQLite, its OID on PostgreSQL). All calls are non-blocking; a key out of the backend's
/// range and any engine failure throw StoreError(Engine). Callers take each record lock once
/// and free it once (LockManager counts re-entry): engines differ on repeated grants.
/// Record numbers of several tables, each under the backend's key of its table.
using RecordSets = std::vector<std::pair<uint64_t, std::vector<int64_t>>>;

class LockBackend {
public:
    virtual ~LockBackend() = default;
    /// False when another session holds the record.
    [[nodiscard]] virtual bool tryLockRecord(uint64_t table, int64_t recno) = 0;
    virtual void unlockRecord(uint64_t table, int64_t recno) = 0;
    /// Tries several records (distinct, none held by this session) at once: true when every
    /// one was granted; otherwise none is kept and `refused` is the first refused record.
    /// The default asks for them one by one.
    [[nodiscard]] virtual bool tryLockRecords(uint64_t table, const std::vector<int64_t>& recnos,
                                              int64_t& refused);
    /// Frees several records this session holds; the default frees them one by one.
    virtual void unlockRecords(uint64_t table, const std::vector<int64_t>& recnos);
    /// tryLockRecords for records of several tables at once: true when every one was
    /// granted; otherwise none is kept and `refusedTable`/`refused` name the first refused
    /// record. The default asks table by table.
    [[nodiscard]] virtual bool tryLockRecordSets(const RecordSets& sets, uint64_t& refusedTable,
                                                 int64_t& refused);
    /// unlockRecords for several tables; the default frees them table by table.
    virtual void unlockRecordSets(const RecordSets& sets);
    /// Shared locks are held by every session that has the table open; an exclusive lock
    /// is refused while any other session holds either kind. A backend holds at most one
    /// kind per table: asking for the other kind converts the held lock (a refused upgrade
    /// leaves the shared lock in place; a downgrade is always granted).
    [[nodiscard]] virtual bool tryLockTable(uint64_t table, bool exclusive) = 0;
    /// Frees the table lock of this session, whichever kind it is.
    virtual void unlockTable(uint64_t table, bool exclusive) = 0;
};

/// Byte-range locks on a lock file beside an SQLite database (open-file-description locks,
/// so two sessions in one process still exclude each other). Records at (table << 32 |
/// recno) with 30-bit table ids and 32-bit record numbers, tables in a range of their own
/// at 2^62 + table.
class OfdLockBackend : public LockBackend {
public:
    /// Opens (creating) the lock file; throws StoreError when it cannot.
    explicit OfdLockBackend(const std::string& lockFilePath);
    ~OfdLockBackend() override;
    OfdLockBackend(const OfdLockBackend&) = delete;
    OfdLockBackend& operator=(const OfdLockBackend&) = delete;
    [[nodiscard]] bool tryLockRecord(uint64_t table, int64_t recno) override;
    void unlockRecord(uint64_t table, int64_t recno) override;
    [[nodiscard]] bool tryLockTable(uint64_t table, bool exclusive) override;
    void unlockTable(uint64_t table, bool exclusive) override;

private:
    int m_fd = -1;
};

class Connection;

/// PostgreSQL session-level advisory locks on a connection of their own: records keyed by
/// (table OID as int4, record number up to 2^31-1) in the two-key space, tables by OID in
/// the one-key space. The connection must be used for nothing else.
class PgLockBackend : public LockBackend {
public:
    explicit PgLockBackend(std::unique_ptr<Connection> connection);
    ~PgLockBackend() override;
    [[nodiscard]] bool tryLockRecord(uint64_t table, int64_t recno) override;
    void unlockRecord(uint64_t table, int64_t recno) override;
    /// One statement for all the records, so a merge of thousands of rows is not thousands
    /// of round trips.
    [[nodiscard]] bool tryLockRecords(uint64_t table, const std::vector<int64_t>& recnos,
                                      int64_t& refused) override;
    void unlockRecords(uint64_t table, const std::vector<int64_t>& recnos) override;
    /// One statement for the records of every table, both ways.
    [[nodiscard]] bool tryLockRecordSets(const RecordSets& sets, uint64_t& refusedTable,
                                         int64_t& refused) override;
    void unlockRecordSets(const RecordSets& sets) override;
    [[nodiscard]] bool tryLockTable(uint64_t table, bool exclusive) override;
    void unlockTable(uint64_t table, bool exclusive) override;

private:
    std::unique_ptr<Connection> m_connection;
    std::map<uint64_t, bool> m_tables;  // table locks held: key -> exclusive
};

/// How often a lock request is tried: `attempts` requests (fewer than 1 counts as 1) with
/// `pause` between them, or until granted (or until the wait hook says stop).
struct LockRetry {
    static constexpr int kUntilGranted = -1;
    int attempts = kUntilGranted;
    std::chrono::milliseconds pause{2};
};

/// A table as the lock manager knows it: its backend, the backend's key and a name for
/// messages. Tables of different databases never share a key space.
struct LockTable {
    LockBackend* backend = nullptr;
    uint64_t key = 0;
    std::string name;
    friend bool operator<(const LockTable& a, const LockTable& b) {
        return std::tie(a.backend, a.key) < std::tie(b.backend, b.key);
    }
};

/// The locks one session holds. Record locks are re-entrant and many at once; release-all
/// frees record locks only, never open-table locks or the workstation lock. Within the
/// session an exclusive lock on a table replaces its shared lock while held; closing the
/// last exclusive opening goes back to shared when shared openings remain. The backends
/// must outlive the manager: its destructor frees what it still holds through them.
class LockManager {
public:
    /// Called between attempts of an until-granted request (after the first refusal, then
    /// about every 500 ms) with what is waited for and the attempts made so far; returns
    /// false when the user cancels the wait. Without a hook the request waits unasked.
    using WaitHook = std::function<bool(const std::string& what, int attempt)>;

    LockManager() = default;
    LockManager(const LockManager&) = delete;
    LockManager& operator=(const LockManager&) = delete;
    ~LockManager();

    void setWaitHook(WaitHook hook) { m_wait = std::move(hook); }

    /// True when the record is locked by this session (now or already; each grant needs
    /// one unlockRecord). False when refused after the retries or the wait was cancelled.
    [[nodiscard]] bool lockRecord(const LockTable& table, int64_t recno, LockRetry retry = {});
    /// True for a record lock or the workstation lock held by this session.
    [[nodiscard]] bool holdsRecord(const LockTable& table, int64_t recno) const;
    /// Takes back one grant; the lock goes when none remain. Unheld records are ignored.
    void unlockRecord(const LockTable& table, int64_t recno);
    /// lockRecord for several records of one table, all or none: true when every one is
    /// held (each occurrence one grant); false after the retries with none of them taken
    /// (those held before keep their grants) and `*refused` (when given) the record refused.
    /// The backend is asked for the records not yet held in one request per attempt.
    [[nodiscard]] bool lockRecords(const LockTable& table, const std::vector<int64_t>& recnos,
                                   LockRetry retry, int64_t* refused = nullptr);
    /// unlockRecord for each record, the backend's locks freed in one request.
    void unlockRecords(const LockTable& table, const std::vector<int64_t>& recnos);
    /// lockRecords for records of several tables of one backend, all or none, the records
    /// not yet held asked for in one request per attempt. std::invalid_argument when the
    /// tables have different backends.
    [[nodiscard]] bool lockRecordSets(
        const std::vector<std::pair<LockTable, std::vector<int64_t>>>& sets, LockRetry retry);
    /// unlockRecords for several tables of one backend, freed in one request.
    void unlockRecordSets(const std::vector<std::pair<LockTable, std::vector<int64_t>>>& sets);
    /// Every record lock of one table, except the workstation lock.
    void unlockTable(const LockTable& table);
    /// Every record lock of the session except the workstation lock.
    void releaseAll();
    [[nodiscard]] int recordLockCount() const { return static_cast<int>(m_records.size()); }

    /// The session's workstation row; kept by releaseAll and by unlockTable. Taking another
    /// row moves the workstation lock there once granted.
    [[nodiscard]] bool lockWorkstation(const LockTable& table, int64_t recno, LockRetry retry);
    void releaseWorkstation();
    [[nodiscard]] bool holdsWorkstation() const { return m_workstation.has_value(); }

    /// Shared "open" lock, taken once per open table instance (counted); one attempt, false
    /// when another session holds the table exclusively.
    [[nodiscard]] bool openShared(const LockTable& table);
    /// Exclusive lock on a whole table (exclusive opening, run locks); counted; one
    /// attempt, false while another session holds the table in either mode.
    [[nodiscard]] bool openExclusive(const LockTable& table);
    /// Ends one opening of the given mode; the table lock goes with the last opening.
    void close(const LockTable& table, bool exclusive);
    [[nodiscard]] bool holdsExclusive(const LockTable& table) const;
    /// True while any opening (shared or exclusive) of the table is held.
    [[nodiscard]] bool isOpen(const LockTable& table) const;

private:
    using RecordKey = std::pair<LockTable, int64_t>;

    bool attempt(const std::string& what, LockRetry retry, const std::function<bool()>& tryOnce);
    bool isWorkstation(const LockTable& table, int64_t recno) const;
    /// Frees the backend's record lock unless a record lock or the workstation still needs it.
    void freeRecordIfUnused(const RecordKey& key);

    WaitHook m_wait;
    std::map<RecordKey, int> m_records;  // re-entry counts
    std::optional<RecordKey> m_workstation;
    std::map<LockTable, int> m_shared;
    std::map<LockTable, int> m_exclusive;
};

}  // namespace quorvane::platform
