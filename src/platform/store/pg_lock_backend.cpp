#include "platform/store/lock_manager.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/connection.h"
#include "platform/store/store_error.h"

namespace quorvane::platform {

namespace {

constexpr const char* kTryRecord = "SELECT pg_try_advisory_lock(?::int4, ?::int4)::int4";
constexpr const char* kUnlockRecord = "SELECT pg_advisory_unlock(?::int4, ?::int4)::int4";
// Several records of one table in one statement: every one is tried (the function runs for
// each row), the answers in the order given.
constexpr const char* kTryRecords =
    "SELECT k.r, pg_try_advisory_lock(?::int4, k.r::int4)::int4 FROM unnest(?::int8[]) "
    "WITH ORDINALITY AS k(r, n) ORDER BY k.n";
constexpr const char* kUnlockRecords =
    "SELECT count(*) FROM unnest(?::int8[]) AS k(r) WHERE pg_advisory_unlock(?::int4, k.r::int4)";
// Records of several tables in one statement, as above: pairs of table and record.
constexpr const char* kTryRecordSets =
    "SELECT k.t, k.r, pg_try_advisory_lock(k.t::int4, k.r::int4)::int4 FROM "
    "unnest(?::int8[], ?::int8[]) WITH ORDINALITY AS k(t, r, n) ORDER BY k.n";
constexpr const char* kUnlockRecordSets =
    "SELECT count(*) FROM unnest(?::int8[], ?::int8[]) AS k(t, r) WHERE "
    "pg_advisory_unlock(k.t::int4, k.r::int4)";
constexpr const char* kTryExclusive = "SELECT pg_try_advisory_lock(?::int8)::int4";
constexpr const char* kTryShared = "SELECT pg_try_advisory_lock_shared(?::int8)::int4";
constexpr const char* kUnlockExclusive = "SELECT pg_advisory_unlock(?::int8)::int4";
constexpr const char* kUnlockShared = "SELECT pg_advisory_unlock_shared(?::int8)::int4";

// The two-key space takes int4 keys: a record number past int4 would wrap onto another
// record's lock, so it is refused instead.
std::vector<Value> recordKey(uint64_t table, int64_t recno) {
    if (table > std::numeric_limits<uint32_t>::max() || recno < 0 ||
        recno > std::numeric_limits<int32_t>::max()) {
        throw StoreError(StoreErrorCode::Engine, "record lock key out of range: table " +
                                                     std::to_string(table) + ", record " +
                                                     std::to_string(recno));
    }
    // OIDs are unsigned 32-bit; the same bits as a signed int4 keep them distinct.
    auto oid = static_cast<int32_t>(static_cast<uint32_t>(table));
    return {Value(static_cast<int64_t>(oid)), Value(recno)};
}

std::vector<Value> tableKey(uint64_t table) {
    if (table > std::numeric_limits<uint32_t>::max()) {
        throw StoreError(StoreErrorCode::Engine,
                         "table lock key out of range: " + std::to_string(table));
    }
    return {Value(static_cast<int64_t>(table))};
}

bool run(Connection& connection, const char* sql, const std::vector<Value>& params) {
    Statement& st = connection.cached(sql);
    st.reset();
    st.bindAll(params);
    if (!st.step()) {
        throw StoreError(StoreErrorCode::Engine, std::string("no result from ") + sql);
    }
    bool result = st.columnInt(0) != 0;
    st.reset();
    return result;
}

// An unlock of a lock the session does not hold means the bookkeeping has gone wrong and
// another session may hold what we think is ours.
void runUnlock(Connection& connection, const char* sql, const std::vector<Value>& params) {
    if (!run(connection, sql, params)) {
        throw StoreError(StoreErrorCode::Engine, "advisory lock was not held at unlock");
    }
}

}  // namespace

PgLockBackend::PgLockBackend(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection)) {}

// The connection closes with the backend, and the server frees its advisory locks then.
PgLockBackend::~PgLockBackend() = default;

bool PgLockBackend::tryLockRecord(uint64_t table, int64_t recno) {
    return run(*m_connection, kTryRecord, recordKey(table, recno));
}

void PgLockBackend::unlockRecord(uint64_t table, int64_t recno) {
    runUnlock(*m_connection, kUnlockRecord, recordKey(table, recno));
}

namespace {

/// The records as an int8[] literal, each checked as recordKey checks it; the table's key.
std::pair<Value, Value> recordKeys(uint64_t table, const std::vector<int64_t>& recnos) {
    std::string array = "{";
    Value oid;
    for (const int64_t recno : recnos) {
        std::vector<Value> key = recordKey(table, recno);
        oid = key[0];
        array += (array.size() > 1 ? "," : "") + std::to_string(recno);
    }
    return {oid, Value(array + "}")};
}

void unlockAll(Connection& connection, const Value& oid, const Value& array, size_t count) {
    Statement& st = connection.cached(kUnlockRecords);
    st.reset();
    st.bind(1, array);
    st.bind(2, oid);
    if (!st.step()) {
        throw StoreError(StoreErrorCode::Engine, "no result from an advisory unlock");
    }
    const int64_t freed = st.columnInt(0);
    st.reset();
    if (freed != static_cast<int64_t>(count)) {
        throw StoreError(StoreErrorCode::Engine, "advisory lock was not held at unlock");
    }
}

}  // namespace

bool PgLockBackend::tryLockRecords(uint64_t table, const std::vector<int64_t>& recnos,
                                   int64_t& refused) {
    if (recnos.empty()) {
        return true;
    }
    const auto [oid, array] = recordKeys(table, recnos);
    Statement& st = m_connection->cached(kTryRecords);
    st.reset();
    st.bind(1, oid);
    st.bind(2, array);
    std::vector<int64_t> granted;
    bool all = true;
    while (st.step()) {
        if (st.columnInt(1) != 0) {
            granted.push_back(st.columnInt(0));
        } else if (all) {
            all = false;
            refused = st.columnInt(0);
        }
    }
    st.reset();
    if (!all && !granted.empty()) {
        const auto [grantedOid, grantedArray] = recordKeys(table, granted);
        unlockAll(*m_connection, grantedOid, grantedArray, granted.size());
    }
    return all;
}

void PgLockBackend::unlockRecords(uint64_t table, const std::vector<int64_t>& recnos) {
    if (recnos.empty()) {
        return;
    }
    const auto [oid, array] = recordKeys(table, recnos);
    unlockAll(*m_connection, oid, array, recnos.size());
}

namespace {

/// The records of several tables as two int8[] literals of the same length (table keys and
/// record numbers), each checked as recordKey checks it; and how many records they hold.
struct RecordPairs {
    Value tables;
    Value records;
    size_t count = 0;
};

RecordPairs recordPairs(const RecordSets& sets) {
    std::string tables = "{";
    std::string records = "{";
    size_t count = 0;
    for (const auto& [table, recnos] : sets) {
        for (const int64_t recno : recnos) {
            const std::vector<Value> key = recordKey(table, recno);
            const char* comma = count == 0 ? "" : ",";
            tables += comma + std::to_string(key[0].integer());
            records += comma + std::to_string(recno);
            ++count;
        }
    }
    return {Value(tables + "}"), Value(records + "}"), count};
}

void unlockPairs(Connection& connection, const RecordPairs& pairs) {
    Statement& st = connection.cached(kUnlockRecordSets);
    st.reset();
    st.bind(1, pairs.tables);
    st.bind(2, pairs.records);
    if (!st.step()) {
        throw StoreError(StoreErrorCode::Engine, "no result from an advisory unlock");
    }
    const int64_t freed = st.columnInt(0);
    st.reset();
    if (freed != static_cast<int64_t>(pairs.count)) {
        throw StoreError(StoreErrorCode::Engine, "advisory lock was not held at unlock");
    }
}

}  // namespace

bool PgLockBackend::tryLockRecordSets(const RecordSets& sets, uint64_t& refusedTable,
                                      int64_t& refused) {
    const RecordPairs pairs = recordPairs(sets);
    if (pairs.count == 0) {
        return true;
    }
    Statement& st = m_connection->cached(kTryRecordSets);
    st.reset();
    st.bind(1, pairs.tables);
    st.bind(2, pairs.records);
    // The answers come in the order asked, so the n-th names the n-th record of the sets.
    std::vector<std::pair<size_t, size_t>> order;
    for (size_t set = 0; set < sets.size(); ++set) {
        for (size_t i = 0; i < sets[set].second.size(); ++i) {
            order.emplace_back(set, i);
        }
    }
    RecordSets granted;
    bool all = true;
    size_t n = 0;
    while (st.step()) {
        const auto [set, i] = order.at(n++);
        if (st.columnInt(2) != 0) {
            if (granted.empty() || granted.back().first != sets[set].first) {
                granted.emplace_back(sets[set].first, std::vector<int64_t>{});
            }
            granted.back().second.push_back(sets[set].second[i]);
        } else if (all) {
            all = false;
            refusedTable = sets[set].first;
            refused = sets[set].second[i];
        }
    }
    st.reset();
    if (!all && !granted.empty()) {
        unlockPairs(*m_connection, recordPairs(granted));
    }
    return all;
}

void PgLockBackend::unlockRecordSets(const RecordSets& sets) {
    const RecordPairs pairs = recordPairs(sets);
    if (pairs.count > 0) {
        unlockPairs(*m_connection, pairs);
    }
}

bool PgLockBackend::tryLockTable(uint64_t table, bool exclusive) {
    auto key = tableKey(table);
    auto held = m_tables.find(table);
    if (held != m_tables.end() && held->second == exclusive) {
        return true;
    }
    // Advisory locks of one session never conflict with each other, so a conversion takes
    // the new kind first and then lets go of the old one; a refused upgrade keeps the
    // shared lock, as a byte-range lock conversion does.
    if (!run(*m_connection, exclusive ? kTryExclusive : kTryShared, key)) {
        return false;
    }
    if (held != m_tables.end()) {
        runUnlock(*m_connection, held->second ? kUnlockExclusive : kUnlockShared, key);
        held->second = exclusive;
    } else {
        m_tables.emplace(table, exclusive);
    }
    return true;
}

void PgLockBackend::unlockTable(uint64_t table, bool exclusive) {
    auto key = tableKey(table);
    auto held = m_tables.find(table);
    if (held == m_tables.end()) {
        return;
    }
    // The kind actually held is the one to free; `exclusive` only says what the caller
    // believes it holds.
    (void)exclusive;
    bool wasExclusive = held->second;
    m_tables.erase(held);
    runUnlock(*m_connection, wasExclusive ? kUnlockExclusive : kUnlockShared, key);
}

}  // namespace quorvane::platform
