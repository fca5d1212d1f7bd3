#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/stored_rows.h"
#include "platform/store/table_filter.h"

namespace quorvane::platform {

class Database;
class Statement;

enum class OpenMode { Shared, Exclusive };
/// Exact: the whole key must match. Prefix: the key must begin with the text sought (as far
/// as the shorter text reaches), as a seek with exact matching off.
enum class SeekMode { Exact, Prefix };

/// An open table: record access in the natural order or the order of a tag, seeks, appends,
/// replaces, deleted marks and the record locks of its rows. Reads go through the view of
/// undeleted rows unless deleted rows are shown; writes go through the full table.
///
/// A scan reads ahead: the rows after the current one come in batches that grow from 16
/// rows, doubling, up to readAhead(); a seek reads its first match alone. Buffered rows are used
/// only while no write of this session's connection may have changed them (its write counters
/// tell); writes by other sessions show up by the next batch at the latest, and lock() reads its
/// row afresh.
class Table {
public:
    /// Saved position, for procedures that must leave the table where they found it.
    struct Position {
        int64_t recno = 0;  // 0 at eof
        bool eof = true;
        bool bof = false;
    };

    Table(Database& database, std::shared_ptr<const TableSchema> schema, std::string physical,
          std::string alias, OpenMode mode);
    virtual ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const TableSchema& schema() const { return *m_schema; }
    const std::string& alias() const { return m_alias; }
    /// The stored name ("orders", "y2019__orders", a work table's name).
    const std::string& physicalName() const { return m_physical; }
    Database& database() const { return m_database; }
    OpenMode mode() const { return m_mode; }
    bool hasDeletedMarks() const;

    /// Makes a tag the controlling order; "" removes it. False for a tag the table lacks.
    [[nodiscard]] bool setOrder(std::string_view tag);
    const std::string& order() const { return m_order; }
    /// The names of the tags this table can be ordered by: the declared ones in their
    /// order, then those added by addFieldTag().
    std::vector<std::string> tagNames() const;
    /// Adds a tag on one field to this opening of the table only: the registry, the
    /// database and other openings keep their tags (no index is made; the engine orders by
    /// the column). A tag of that name already there is kept as it is. Throws
    /// std::out_of_range for a field the table lacks.
    void addFieldTag(std::string_view name, std::string_view field, bool descending);
    /// Shows deleted rows too (reads through the full table).
    void setShowDeleted(bool show);
    bool showDeleted() const { return m_showDeleted; }
    /// A filter that navigation applies after the order; nullptr removes it.
    void setFilter(std::function<bool(const Record&)> filter);
    /// A filter of field conditions, which the reading statements carry where the engine
    /// can judge them, and a C++ test for the rest. Throws std::out_of_range for a field the
    /// table lacks and std::invalid_argument for a value the field cannot hold.
    void setFilter(TableFilter filter);

    /// The most rows one statement of a scan reads (1000 unless set); 1 reads one row a
    /// statement, with no read-ahead.
    void setReadAhead(int maxRows);
    int readAhead() const { return m_readAheadMax; }

    void goTop();
    void goBottom();
    /// Every row from the top in the current order that passes the filter and meets the
    /// conditions `also` (judged as a filter's), read by one statement (a scan's batches each
    /// have the engine order the rows anew, which is a whole sort where the order has no
    /// index). Leaves the table at eof. Throws as setFilter() for a condition it cannot judge.
    std::vector<Record> readAll(const std::vector<FieldCondition>& also = {});
    /// Moves n rows in the current order (negative: back); past the end sets eof, before
    /// the beginning sets bof.
    void skip(int64_t n = 1);
    /// Goes to a record number; false (and eof) when there is no such visible row.
    bool go(int64_t recno);
    /// As go(), the row locked in the engine first until the transaction ends (waiting for
    /// another holder; on SQLite the write transaction already keeps other writers out), in
    /// one statement: the row read is the row as it stands under that lock.
    bool goLockingRow(int64_t recno);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    /// The record number of the current row; 0 at eof (bof stands on the first row).
    int64_t recno() const { return m_eof ? 0 : m_record.recno(); }
    Position position() const { return {recno(), m_eof, m_bof}; }
    void restore(const Position& position);

    /// Every stored row, deleted ones included (xBase reccount()).
    int64_t recordCount() const;
    /// Visible rows under the deleted-mark setting (no filter applied).
    int64_t count() const;

    /// Seeks in the controlling order; positions on the first match, or at eof (found()
    /// false). Throws std::logic_error without a controlling order.
    bool seek(const Value& key, SeekMode mode = SeekMode::Prefix);
    bool found() const { return m_found; }

    /// The current row; a blank record at eof or bof.
    const Record& record() const { return m_record; }
    const Value& get(std::string_view field) const { return m_record.get(field); }
    bool deleted() const { return m_record.deleted(); }
    /// Reads the current row again from storage.
    void refresh();

    /// Appends a row with the record's fields (its recno is ignored); the row becomes
    /// current. Returns the new record number.
    int64_t append(const Record& values);
    int64_t appendBlank();
    /// Appends many rows at once in the engine's bulk form, for batch runs: every field, the
    /// hidden keys and each row's deleted mark. The rows are written in order and get
    /// increasing record numbers; they are all checked first and land whole or not at all
    /// (StoreError "row N of the batch: ..." for a row that cannot be stored, the table left
    /// as it was). Leaves the table at its end, with no current row.
    void appendAll(const std::vector<Record>& rows);
    /// Writes fields of the current row. Takes the row's lock when the session does not
    /// hold it (and releases it again); throws StoreError(RecordLocked) when refused. A row
    /// the open transaction inserted needs no lock: no other session can see it yet. When
    /// the session did not hold the lock, the current record afterwards shows the row as
    /// stored.
    void replace(std::string_view field, const Value& value);
    void replace(const std::vector<std::pair<std::string, Value>>& fields);
    /// Writes the same fields into many rows, named by record number, in few statements:
    /// the stored rows as they are now take the values, deleted ones too, whatever the
    /// filter. Takes the locks of the rows the session does not hold, all or none (and
    /// releases them again); throws StoreError(RecordLocked) when one is refused, with
    /// nothing written. The current row, when among them, shows the new values; the rows
    /// read ahead are read again. A number that names no row is passed over. Throws
    /// std::out_of_range for a field the table lacks.
    void replaceRows(const std::vector<int64_t>& recnos,
                     const std::vector<std::pair<std::string, Value>>& fields);
    /// Moves numeric fields of the current row by an amount each, in storage (`SET c = c +
    /// ?`), so a change another session made meanwhile is kept; the current record then
    /// shows the row as stored. The same lock rule as replace(). Throws std::out_of_range for
    /// a field the table lacks and std::invalid_argument for one that is not a number.
    void add(std::string_view field, const Value& delta);
    void add(const std::vector<std::pair<std::string, Value>>& deltas);
    /// Moves numeric fields of the row with record number `recno` by an amount each, in
    /// storage, by one statement (`UPDATE ... SET c = c + ? WHERE _recno = ?`) that reads
    /// the row back only where asked: `stored`, when given, receives the moved fields as
    /// stored after the move, in the order of `deltas`. The row need not be current; only
    /// a row visible under the deleted-mark setting is moved. False (nothing written) when
    /// there is none. Takes the row's lock when the session does not hold it and the open
    /// transaction did not insert the row (and releases it again); throws
    /// StoreError(RecordLocked) when refused. The current row, when it is that row, shows
    /// the moved fields as stored; rows read ahead are read again. A hidden key that reads
    /// a moved field is written as add() writes it. Throws as add() for a field.
    bool addToRow(int64_t recno, const std::vector<std::pair<std::string, Value>>& deltas,
                  std::vector<Value>* stored = nullptr);
    /// Writes every field of a memory copy into the current row.
    void gather(const Record& values);
    void deleteRecord();
    void recall();

    /// The table as the lock manager knows it.
    LockTable lockTable() const;
    /// Locks the current row under the retry rule; true when granted. A granted lock reads
    /// the row again, so the current record and what is written back under the lock start
    /// from the row as it is stored now. Throws StoreError when the row is gone.
    bool lock(LockRetry retry = {});
    bool isLocked() const;
    /// True when the current row was inserted by append() in the transaction still open on
    /// this table's connection: no other session can read, lock or change it before the
    /// commit.
    bool isUncommittedAppend() const;
    void unlock();
    /// Every record lock of this table held by the session.
    void unlockAll();

protected:
    /// For a table no other connection can write (a work table): the whole of a read from
    /// the top that reached the end is kept, and goTop() serves it again while no write on
    /// this connection may have touched the table.
    void keepTopReads() { m_keepsTop = true; }
    /// True when the table keeps its top reads and is known to hold no row.
    [[nodiscard]] bool knownEmpty() const;
    /// After every row was removed: stands at the empty top, known empty, reading nothing.
    void emptied();

private:
    /// Stands on a record read by one of the row-by-number statements (`go`, `goLocking`).
    bool goBy(const std::string& sql, int64_t recno);
    /// The statements that read rows in the order; each is kept in one form per batch size.
    enum class Read {
        Top,
        Bottom,
        Next,
        Prev,
        SeekEq,
        SeekRange,
        SeekFrom,
        SeekEqOrRange,
        // Where the engine splits keyset reads (splitKeysetReads), Next and Prev in two.
        NextSameKey,
        NextLaterKeys,
        PrevSameKey,
        PrevEarlierKeys,
    };
    /// Rows read after the current one in one direction of the order, with the write
    /// counters as they were when read.
    struct ReadAhead {
        // Every row the read returned, the first (made current) included, as stored cells
        // (every column of the select), with its record number and deleted mark.
        std::shared_ptr<const StoredRows> rows;
        std::vector<int64_t> recnos;
        std::vector<char> deleted;
        size_t next = 0;        // next row to use
        int direction = 0;      // 1 forwards, -1 backwards, 0 nothing read ahead
        bool complete = false;  // the rows reach the end of the order in this direction
        int lastRows = 0;       // rows the last read returned; 0 to start afresh
        uint64_t tableWrites = 0;
        uint64_t anyWrites = 0;
    };

    /// The reads of one order under the filter and deleted-mark setting as they are, and
    /// their statements.
    struct OrderReads {
        // No LIMIT: read() adds one per batch size.
        std::string top, bottom, next, prev;
        std::string seekEq, seekRange, seekFrom, seekEqOrRange;
        // Where the engine splits keyset reads: next and prev as their two ranges (the rest
        // of the current key, the keys after it), each read on its own.
        std::string nextSameKey, nextLaterKeys, prevSameKey, prevEarlierKeys;
        std::map<std::pair<Read, int>, Statement*> statements;  // kept by the connection's cache
    };

    /// The statements that do not follow the order.
    struct Sql {
        std::string go, count, reccount, insert;
        std::string goLocking;  // go with the engine's row lock
    };

    /// Builds the SQL afresh for the filter and deleted-mark setting, forgetting the reads of
    /// every order.
    void buildSql();
    /// Makes the reads of the controlling order current, built on its first use since the
    /// last buildSql().
    void useOrderReads();
    void buildOrderReads(OrderReads& reads) const;
    /// The ORDER BY list of the current order, ties in record-number order.
    std::string orderClause() const;
    /// A declared tag, else one added by addFieldTag(); nullptr when there is neither.
    const CompiledTag* findTag(std::string_view name) const;
    /// `values` when it is a record of this table, else `scratch` (a record of this table)
    /// filled with the fields the two share by name.
    const Record& inLayout(const Record& values, Record& scratch) const;
    std::string selectList() const;
    std::string stored() const;
    std::string source() const;
    /// Reads the statement's one row (a go or a read again) as the current row.
    bool fetch(Statement& statement);
    /// Stored rows to fill: the spare ones when nothing reads from them any more, else new.
    std::shared_ptr<StoredRows> freshRows();
    /// Makes row `row` of `rows` the current row.
    void setCurrent(const std::shared_ptr<const StoredRows>& rows, size_t row, int64_t recno,
                    bool deleted);
    /// The statement of a read asking for `rows` rows, reset and ready to bind.
    Statement& read(Read kind, int rows);
    int bindFilter(Statement& statement, int first) const;
    /// True when next and prev read their two ranges apart (Sql::nextSameKey...).
    bool splitKeysetReads() const;
    /// Runs a bound read: its first row becomes current, the others are read ahead in
    /// `direction`. `reachesEnd`: the read is bounded only by the order's end. False when it
    /// returned no row (the current row is left as it was).
    bool takeRows(Statement& statement, int rows, int direction, bool reachesEnd);
    /// Steps a bound read through at most `most` rows, adding them to `stored` and the read
    /// ahead's record numbers and marks; returns how many it added.
    int storeRows(Statement& statement, StoredRows& stored, int most);
    /// Makes the rows stored the read ahead (`count` of the `rows` asked for), the first
    /// current; false (the current row left as it was) when there are none.
    bool keepRows(std::shared_ptr<StoredRows> stored, int count, int rows, int direction,
                  bool reachesEnd);
    /// The read after the current row where the engine splits it: the rest of the current
    /// key, then the keys after it as far as the batch reaches.
    bool takeSplitRows(int rows, int direction);
    /// Size of the next read: the engine's first read when starting afresh, then doubling.
    int nextRows() const;
    /// Loads the next row in `direction` (the SQL conditions of the filter applied), from
    /// the rows read ahead while they are current; false when there is none.
    bool advance(int direction);
    void loadAhead();
    void dropReadAhead();
    /// Reads the current row again, keeping bof and found; false when it is gone.
    bool reread();
    /// The kept top read made the current read (its first row current, or eof when the
    /// table was empty); false when there is none that serves.
    bool serveTop();
    /// The kept top read made the current read with the row `recno` of it current, as go()
    /// would read it; false when there is none that serves or the row is not in it.
    bool serveKeptRow(int64_t recno);
    /// Keeps the read just made from the top when it reached the end.
    void keepTop();
    /// Forgets the current row's key in the order, so orderKey() works it out again.
    void refreshOrderKey() { m_orderKeyKnown = false; }
    /// The key of the current row in the controlling order (its record number without one).
    const Value& orderKey() const;
    bool passes() const;
    void step(int direction);
    void setEof();
    void setBof();
    bool keyMatches(const Value& sought, SeekMode mode) const;
    void requireRow(const char* what) const;
    void writeFields(const std::vector<std::pair<int, Value>>& changes);
    void setDeletedMark(bool deleted);
    std::vector<Value> keyValues(const Record& r) const;

    Database& m_database;
    std::shared_ptr<const TableSchema> m_schema;
    std::string m_physical;
    std::string m_alias;
    OpenMode m_mode;
    std::string m_order;
    const CompiledTag* m_tag = nullptr;
    // Tags of this opening only (addFieldTag), each on one field; kept apart so the
    // pointers in m_tag stay valid.
    std::vector<std::unique_ptr<CompiledTag>> m_addedTags;
    bool m_showDeleted = false;
    CompiledFilter m_filter;
    Record m_record;
    // The current row as read, for its hidden keys: cells after the fields of m_rowSource's
    // row m_rowIndex while m_keysStored, else m_hiddenKeys (a row the table wrote itself).
    std::shared_ptr<const StoredRows> m_rowSource;
    size_t m_rowIndex = 0;
    bool m_keysStored = false;
    std::vector<Value> m_hiddenKeys;
    mutable Value m_orderKey;  // key of the current row in the controlling order
    mutable bool m_orderKeyKnown = false;
    std::vector<ValueKind> m_cellKinds;  // of every column of a select, in its order
    std::shared_ptr<const StoredRows> m_spareRows;
    int m_fieldBase = 2;  // first field's column in a select
    Sql m_sql;
    // The reads of each order used since the filter or deleted-mark setting last changed, so
    // going back and forth between tags builds nothing again; the entries' addresses stay.
    std::map<const CompiledTag*, OrderReads> m_orderReads;
    OrderReads* m_reads = nullptr;  // of the controlling order
    ReadAhead m_ahead;
    /// The last read from the top in the order and filter as they stand, when it reached
    /// the end (keepTopReads()).
    struct TopRead {
        bool valid = false;
        std::shared_ptr<const StoredRows> rows;  // nullptr: no row
        std::vector<int64_t> recnos;
        std::vector<char> deleted;
        int lastRows = 0;
        uint64_t tableWrites = 0;
        uint64_t anyWrites = 0;
    };
    TopRead m_top;
    bool m_keepsTop = false;
    int m_readAheadMax = 1000;
    const uint64_t* m_tableWrites = nullptr;  // the connection's counters (writes())
    const uint64_t* m_anyWrites = nullptr;
    Statement* m_insert = nullptr;  // kept by the connection's statement cache
    bool m_insertReturns = true;    // the insert returns the new row's number itself
    bool m_eof = true;
    bool m_bof = false;
    bool m_found = false;
    bool m_lockedOpen = false;
};

/// Puts a table back on the order and row it stood on, however the scope ends.
class KeptPlace {
public:
    explicit KeptPlace(Table& table)
        : m_table(table), m_order(table.order()), m_position(table.position()) {}
    ~KeptPlace() {
        (void)m_table.setOrder(m_order);
        m_table.restore(m_position);
    }
    KeptPlace(const KeptPlace&) = delete;
    KeptPlace& operator=(const KeptPlace&) = delete;

private:
    Table& m_table;
    std::string m_order;
    Table::Position m_position;
};

/// One record lock of a table, taken with bounded tries and given back (that grant only)
/// however the scope ends. A database without a lock backend takes none: take() is true.
class HeldRecordLock {
public:
    HeldRecordLock() = default;
    ~HeldRecordLock();
    HeldRecordLock(const HeldRecordLock&) = delete;
    HeldRecordLock& operator=(const HeldRecordLock&) = delete;

    /// False when another session held the record for every try.
    [[nodiscard]] bool take(Table& table, int64_t recno, LockRetry retry);

private:
    LockManager* m_locks = nullptr;
    LockTable m_table;
    int64_t m_recno = 0;
};

/// The record locks of many rows of one table that the session does not hold already, taken
/// in one request (all or none, with a write's bounded tries) and given back (those grants
/// only) however the scope ends; those held before stay held. Throws
/// StoreError(RecordLocked) when one is refused. A database without a lock backend takes none.
class HeldRecordLocks {
public:
    HeldRecordLocks(Table& table, const std::vector<int64_t>& recnos);
    /// The same for rows of several tables of one database (say an order and its lines),
    /// taken in one request and given back in one.
    explicit HeldRecordLocks(const std::vector<std::pair<Table*, std::vector<int64_t>>>& rows);
    ~HeldRecordLocks();
    HeldRecordLocks(const HeldRecordLocks&) = delete;
    HeldRecordLocks& operator=(const HeldRecordLocks&) = delete;

    /// The locks taken here, by table, for the caller to give back: none is given back here
    /// any more.
    std::vector<std::pair<LockTable, std::vector<int64_t>>> handOver();

private:
    Database* m_database = nullptr;
    // The rows locked here, by table.
    std::vector<std::pair<LockTable, std::vector<int64_t>>> m_taken;
};

}  // namespace quorvane::platform
