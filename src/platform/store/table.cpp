#include "platform/store/table.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/store/bulk_writer.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/key_expression.h"
#include "platform/store/store_error.h"

namespace quorvane::platform {
namespace {

// The first read-ahead batch of a scan; each later one asks for twice as many rows.
constexpr int kFirstBatch = 16;

// A write takes the row's lock for itself only briefly; a longer wait belongs to callers
// that lock first under the session's retry rule.
constexpr LockRetry kWriteLockRetry{50, std::chrono::milliseconds(2)};

}  // namespace

Table::Table(Database& database, std::shared_ptr<const TableSchema> schema, std::string physical,
             std::string alias, OpenMode mode)
    : m_database(database),
      m_schema(std::move(schema)),
      m_physical(std::move(physical)),
      m_alias(std::move(alias)),
      m_mode(mode),
      m_record(*m_schema) {
    if (m_database.lockBackend() != nullptr) {
        LockTable lt = lockTable();
        bool granted = mode == OpenMode::Exclusive ? m_database.locks().openExclusive(lt)
                                                   : m_database.locks().openShared(lt);
        if (!granted) {
            throw StoreError(StoreErrorCode::InUse, "File is in use by another.");
        }
        m_lockedOpen = true;
    }
    m_fieldBase = hasDeletedMarks() ? 2 : 1;
    // A stored row holds every column of a select: the record number, the deleted mark,
    // the fields, the hidden keys.
    m_cellKinds.push_back(ValueKind::Integer);
    if (hasDeletedMarks()) {
        m_cellKinds.push_back(ValueKind::Logical);
    }
    for (const FieldDef& f : m_schema->fields()) {
        m_cellKinds.push_back(f.kind());
    }
    for (const CompiledTag& t : m_schema->tags()) {
        if (t.hiddenColumn) {
            m_cellKinds.push_back(t.keyKind);
        }
    }
    WriteCounters& writes = m_database.connection().writes();
    m_tableWrites = writes.table(m_database.qualified(m_physical));
    m_anyWrites = writes.any();
    buildSql();
    goTop();
}

Table::~Table() {
    if (m_lockedOpen) {
        try {
            // Closing a table frees its record locks, but not while another opening of the
            // same table in this session still works with them.
            LockTable lt = lockTable();
            m_database.locks().close(lt, m_mode == OpenMode::Exclusive);
            if (!m_database.locks().isOpen(lt)) {
                m_database.locks().unlockTable(lt);
            }
        } catch (...) {
            // Closing must not throw; the locks die with the connection or process anyway.
        }
    }
}

bool Table::hasDeletedMarks() const {
    return m_database.hasDeletedMarks();
}

std::string Table::selectList() const {
    std::string s = hasDeletedMarks() ? "_recno, _deleted" : "_recno";
    for (const FieldDef& f : m_schema->fields()) {
        s += ", " + f.column();
    }
    for (const CompiledTag& t : m_schema->tags()) {
        if (t.hiddenColumn) {
            s += ", " + t.column;
        }
    }
    return s;
}

std::string Table::stored() const {
    return m_database.qualified(hasDeletedMarks() ? m_physical + "__all" : m_physical);
}

std::string Table::source() const {
    return m_showDeleted ? stored() : m_database.qualified(m_physical);
}

std::string Table::orderClause() const {
    if (m_tag == nullptr) {
        return "_recno";
    }
    const bool desc = m_tag->def.descending;
    return m_tag->column + (desc ? " DESC" : "") + ", _recno" + (desc ? " DESC" : "");
}

void Table::buildOrderReads(OrderReads& reads) const {
    const std::string head = "SELECT " + selectList() + " FROM " + source();
    const std::string key = m_tag != nullptr ? m_tag->column : "_recno";
    const bool desc = m_tag != nullptr && m_tag->def.descending;
    const std::string asc = orderClause();
    const std::string rev = m_tag != nullptr
                                ? key + (desc ? "" : " DESC") + ", _recno" + (desc ? "" : " DESC")
                                : "_recno DESC";
    const std::string gt = desc ? "<" : ">";
    const std::string lt = desc ? ">" : "<";
    // The filter's SQL conditions go into the reads that walk the order; a seek finds its
    // key first and then walks on through the filter, as without read-ahead.
    const std::string& filter = m_filter.sql();
    auto where = [&](const std::string& condition) {
        std::string all =
            condition.empty() || filter.empty() ? condition + filter : condition + " AND " + filter;
        return all.empty() ? all : " WHERE " + all;
    };
    reads.top = head + where("") + " ORDER BY " + asc;
    reads.bottom = head + where("") + " ORDER BY " + rev;
    if (m_tag != nullptr) {
        reads.next = head + where("(" + key + ", _recno) " + gt + " (?, ?)") + " ORDER BY " + asc;
        reads.prev = head + where("(" + key + ", _recno) " + lt + " (?, ?)") + " ORDER BY " + rev;
        reads.nextSameKey = head + where(key + " = ? AND _recno " + gt + " ?") + " ORDER BY " + asc;
        reads.nextLaterKeys = head + where(key + " " + gt + " ?") + " ORDER BY " + asc;
        reads.prevSameKey = head + where(key + " = ? AND _recno " + lt + " ?") + " ORDER BY " + rev;
        reads.prevEarlierKeys = head + where(key + " " + lt + " ?") + " ORDER BY " + rev;
        reads.seekEq = head + " WHERE " + key + " = ? ORDER BY " + asc;
        reads.seekRange = head + " WHERE " + key + " >= ? AND " + key + " < ? ORDER BY " + asc;
        reads.seekFrom = head + " WHERE " + key + " >= ? ORDER BY " + asc;
        reads.seekEqOrRange = head + " WHERE (" + key + " = ? OR (" + key + " >= ? AND " + key +
                              " < ?)) ORDER BY " + asc;
    } else {
        reads.next = head + where("_recno > ?") + " ORDER BY _recno";
        reads.prev = head + where("_recno < ?") + " ORDER BY _recno DESC";
        reads.seekEq = reads.seekRange = reads.seekFrom = reads.seekEqOrRange = {};
    }
}

void Table::buildSql() {
    m_top = {};
    m_orderReads.clear();
    m_reads = nullptr;
    useOrderReads();
    dropReadAhead();
    m_sql.go = "SELECT " + selectList() + " FROM " + stored() + " WHERE _recno = ?";
    m_sql.goLocking = m_sql.go + m_database.connection().dialect().lockRowsWaitingSuffix();
    m_sql.count = "SELECT count(*) FROM " + source();
    m_sql.reccount = "SELECT count(*) FROM " + stored();
    if (m_sql.insert.empty()) {
        std::string cols, marks;
        for (const FieldDef& f : m_schema->fields()) {
            cols += (cols.empty() ? "" : ", ") + f.column();
            marks += marks.empty() ? "?" : ", ?";
        }
        for (const CompiledTag& t : m_schema->tags()) {
            if (t.hiddenColumn) {
                cols += (cols.empty() ? "" : ", ") + t.column;
                marks += marks.empty() ? "?" : ", ?";
            }
        }
        // Where the engine keeps the new row's number, reading it back is cheaper than
        // having the insert return it.
        m_insertReturns = !m_database.connection().lastInsertRowId().has_value();
        std::string returning = m_insertReturns ? " RETURNING _recno" : "";
        m_sql.insert = cols.empty() ? "INSERT INTO " + stored() + " DEFAULT VALUES" + returning
                                    : "INSERT INTO " + stored() + " (" + cols + ") VALUES (" +
                                          marks + ")" + returning;
    }
}

void Table::useOrderReads() {
    auto [it, added] = m_orderReads.try_emplace(m_tag);
    if (added) {
        buildOrderReads(it->second);
    }
    m_reads = &it->second;
}

std::vector<std::string> Table::tagNames() const {
    std::vector<std::string> names;
    for (const CompiledTag& t : m_schema->tags()) {
        names.push_back(t.def.name);
    }
    for (const auto& t : m_addedTags) {
        names.push_back(t->def.name);
    }
    return names;
}

const CompiledTag* Table::findTag(std::string_view name) const {
    if (const CompiledTag* t = m_schema->tag(name); t != nullptr) {
        return t;
    }
    const std::string_view wanted = trimmedName(name);
    for (const auto& t : m_addedTags) {
        if (sameName(t->def.name, wanted)) {
            return t.get();
        }
    }
    return nullptr;
}

void Table::addFieldTag(std::string_view name, std::string_view field, bool descending) {
    const int index = m_schema->fieldIndex(field);
    if (index < 0) {
        throw std::out_of_range("table " + m_schema->name() + " has no field " +
                                std::string(field));
    }
    if (findTag(name) != nullptr) {
        return;
    }
    const FieldDef& def = m_schema->fields()[static_cast<size_t>(index)];
    auto tag = std::make_unique<CompiledTag>();
    tag->def = TagDef{
        .name = std::string(alltrim(name)), .expression = def.name, .descending = descending};
    tag->key = KeyExpression::compile(def.name, *m_schema);
    tag->keyKind = tag->key->kind();
    tag->keyWidth = tag->key->width();
    tag->column = def.column();
    m_addedTags.push_back(std::move(tag));
}

bool Table::setOrder(std::string_view tag) {
    const CompiledTag* before = m_tag;
    if (alltrim(tag).empty()) {
        m_tag = nullptr;
        m_order.clear();
    } else {
        const CompiledTag* t = findTag(tag);
        if (t == nullptr) {
            return false;
        }
        m_tag = t;
        m_order = t->def.name;
    }
    // The reading statements follow the order only; each order's are kept while the filter
    // and deleted-mark setting stand (rows read ahead are dropped on every change of order).
    if (m_tag != before || m_reads == nullptr) {
        useOrderReads();
        m_top = {};
    }
    dropReadAhead();
    refreshOrderKey();
    return true;
}

void Table::setShowDeleted(bool show) {
    m_showDeleted = show;
    buildSql();
}

void Table::setFilter(std::function<bool(const Record&)> filter) {
    setFilter(TableFilter{{}, std::move(filter)});
}

void Table::setFilter(TableFilter filter) {
    m_filter = CompiledFilter(*m_schema, m_database.connection().dialect(), std::move(filter));
    buildSql();
}

void Table::setReadAhead(int maxRows) {
    m_readAheadMax = std::max(1, maxRows);
    dropReadAhead();
}

std::shared_ptr<StoredRows> Table::freshRows() {
    // The spare rows are reused once neither the record nor the table reads from them.
    std::shared_ptr<StoredRows> rows;
    if (m_spareRows != nullptr && m_spareRows.use_count() == 1) {
        rows = std::const_pointer_cast<StoredRows>(std::move(m_spareRows));
        rows->clear();
    } else {
        rows = std::make_shared<StoredRows>();
    }
    m_spareRows.reset();
    return rows;
}

void Table::setCurrent(const std::shared_ptr<const StoredRows>& rows, size_t row, int64_t recno,
                       bool deleted) {
    m_record.readFrom(rows, row, static_cast<size_t>(m_fieldBase));
    m_record.setRecno(recno);
    m_record.setDeleted(deleted);
    if (m_rowSource != rows) {
        m_rowSource = rows;
    }
    m_rowIndex = row;
    m_keysStored = true;
    m_eof = m_bof = false;
    refreshOrderKey();
}

const Value& Table::orderKey() const {
    if (m_orderKeyKnown) {
        return m_orderKey;
    }
    // At bof the table stands on the first row, whose key it is.
    if (m_tag == nullptr || m_eof) {
        m_orderKey = Value(m_record.recno());
    } else if (!m_tag->hiddenColumn) {
        m_orderKey = m_record.at(m_tag->key->singleField());
    } else {
        size_t n = 0;
        for (const CompiledTag& t : m_schema->tags()) {
            if (&t == m_tag) {
                break;
            }
            n += t.hiddenColumn ? 1 : 0;
        }
        const size_t fields = m_schema->fields().size();
        if (m_keysStored && m_rowSource != nullptr) {
            m_orderKey = m_rowSource->value(
                m_rowIndex, static_cast<size_t>(m_fieldBase) + fields + n, m_tag->keyKind, 6);
        } else {
            m_orderKey = n < m_hiddenKeys.size() ? m_hiddenKeys[n] : m_tag->key->evaluate(m_record);
        }
    }
    m_orderKeyKnown = true;
    return m_orderKey;
}

void Table::setEof() {
    dropReadAhead();
    m_eof = true;
    m_bof = false;
    m_record.clear();
    m_hiddenKeys.clear();
    m_keysStored = false;
    m_rowSource.reset();
    refreshOrderKey();
}

void Table::setBof() {
    // xBase stays on the first row with bof() true; keep the row for reading.
    m_bof = true;
}

bool Table::fetch(Statement& st) {
    if (!st.step()) {
        st.reset();
        return false;
    }
    std::shared_ptr<StoredRows> rows = freshRows();
    st.storeCells(0, m_cellKinds, *rows);
    st.reset();
    setCurrent(rows, 0, rows->integer(0, 0), hasDeletedMarks() && rows->logical(0, 1));
    return true;
}

Statement& Table::read(Read kind, int rows) {
    OrderReads& reads = *m_reads;
    Statement*& kept = reads.statements[{kind, rows}];
    if (kept == nullptr) {
        const std::string* base = nullptr;
        switch (kind) {
            case Read::Top:
                base = &reads.top;
                break;
            case Read::Bottom:
                base = &reads.bottom;
                break;
            case Read::Next:
                base = &reads.next;
                break;
            case Read::Prev:
                base = &reads.prev;
                break;
            case Read::SeekEq:
                base = &reads.seekEq;
                break;
            case Read::SeekRange:
                base = &reads.seekRange;
                break;
            case Read::SeekFrom:
                base = &reads.seekFrom;
                break;
            case Read::SeekEqOrRange:
                base = &reads.seekEqOrRange;
                break;
            case Read::NextSameKey:
                base = &reads.nextSameKey;
                break;
            case Read::NextLaterKeys:
                base = &reads.nextLaterKeys;
                break;
            case Read::PrevSameKey:
                base = &reads.prevSameKey;
                break;
            case Read::PrevEarlierKeys:
                base = &reads.prevEarlierKeys;
                break;
        }
        Connection& c = m_database.connection();
        const std::string limit = " " + c.dialect().limit(rows);
        kept = &c.cached(*base + limit);
    }
    kept->reset();
    kept->setResultBound(rows);
    return *kept;
}

bool Table::splitKeysetReads() const {
    return m_tag != nullptr && m_database.connection().dialect().splitsKeysetReads();
}

int Table::bindFilter(Statement& st, int first) const {
    for (const Value& v : m_filter.params()) {
        st.bind(first++, v);
    }
    return first;
}

int Table::storeRows(Statement& st, StoredRows& stored, int most) {
    // The rows are kept as the engine gave them; a field becomes a value only when read.
    const bool marks = hasDeletedMarks();
    int count = 0;
    while (count < most && st.step()) {
        ++count;
        st.storeCells(0, m_cellKinds, stored);
        const size_t row = stored.rows() - 1;
        m_ahead.recnos.push_back(stored.integer(row, 0));
        m_ahead.deleted.push_back(marks && stored.logical(row, 1) ? 1 : 0);
    }
    st.reset();
    return count;
}

bool Table::takeRows(Statement& st, int rows, int direction, bool reachesEnd) {
    std::shared_ptr<StoredRows> stored = freshRows();
    m_ahead.recnos.clear();
    m_ahead.deleted.clear();
    m_ahead.next = 0;
    const int count = storeRows(st, *stored, rows);
    return keepRows(std::move(stored), count, rows, direction, reachesEnd);
}

bool Table::takeSplitRows(int rows, int direction) {
    // Two plain index walks, the second only when the first leaves the batch short: a key
    // with many rows is read on from where the last batch ended, never stepped over.
    std::shared_ptr<StoredRows> stored = freshRows();
    m_ahead.recnos.clear();
    m_ahead.deleted.clear();
    m_ahead.next = 0;
    const bool next = direction > 0;
    const Value key = orderKey();
    const Value recno(m_record.recno());
    Statement& same = read(next ? Read::NextSameKey : Read::PrevSameKey, rows);
    same.bind(1, key);
    same.bind(2, recno);
    bindFilter(same, 3);
    int count = storeRows(same, *stored, rows);
    if (count < rows) {
        Statement& other = read(next ? Read::NextLaterKeys : Read::PrevEarlierKeys, rows);
        other.bind(1, key);
        bindFilter(other, 2);
        count += storeRows(other, *stored, rows - count);
    }
    return keepRows(std::move(stored), count, rows, direction, true);
}

bool Table::keepRows(std::shared_ptr<StoredRows> stored, int count, int rows, int direction,
                     bool reachesEnd) {
    if (count == 0) {
        m_spareRows = std::move(stored);
        dropReadAhead();
        return false;
    }
    if (m_ahead.rows != nullptr) {
        m_spareRows = std::move(m_ahead.rows);
    }
    m_ahead.rows = std::move(stored);
    m_ahead.next = 1;
    setCurrent(m_ahead.rows, 0, m_ahead.recnos[0], m_ahead.deleted[0] != 0);
    m_ahead.direction = direction;
    m_ahead.complete = reachesEnd && count < rows;
    m_ahead.lastRows = count;
    m_ahead.tableWrites = *m_tableWrites;
    m_ahead.anyWrites = *m_anyWrites;
    return true;
}

int Table::nextRows() const {
    if (m_readAheadMax <= 1) {
        return 1;
    }
    // Twice the rows the last read returned: a seek that matched one row starts the scan
    // after it at the first batch, not at twice what the seek asked for.
    int rows = m_ahead.lastRows == 0 ? m_database.connection().dialect().firstReadRows()
                                     : std::max(kFirstBatch, m_ahead.lastRows * 2);
    return std::clamp(rows, 1, m_readAheadMax);
}

void Table::loadAhead() {
    const size_t row = m_ahead.next++;
    setCurrent(m_ahead.rows, row, m_ahead.recnos[row], m_ahead.deleted[row] != 0);
}

void Table::dropReadAhead() {
    // The current row may still read its fields from the rows: they become the spare ones,
    // reused once nothing reads from them.
    if (m_ahead.rows != nullptr) {
        m_spareRows = std::move(m_ahead.rows);
    }
    m_ahead.recnos.clear();
    m_ahead.deleted.clear();
    m_ahead.next = 0;
    m_ahead.direction = 0;
    m_ahead.complete = false;
    m_ahead.lastRows = 0;
}

bool Table::serveTop() {
    if (!m_keepsTop || !m_top.valid) {
        return false;
    }
    if (*m_tableWrites != m_top.tableWrites || *m_anyWrites != m_top.anyWrites) {
        m_top = {};
        return false;
    }
    if (m_top.rows == nullptr) {
        setEof();
        return true;
    }
    dropReadAhead();
    m_ahead.rows = m_top.rows;
    m_ahead.recnos = m_top.recnos;
    m_ahead.deleted = m_top.deleted;
    m_ahead.next = 1;
    m_ahead.direction = 1;
    m_ahead.complete = true;
    m_ahead.lastRows = m_top.lastRows;
    m_ahead.tableWrites = m_top.tableWrites;
    m_ahead.anyWrites = m_top.anyWrites;
    setCurrent(m_ahead.rows, 0, m_ahead.recnos[0], m_ahead.deleted[0] != 0);
    return true;
}

void Table::keepTop() {
    if (!m_keepsTop) {
        return;
    }
    m_top = {};
    if (m_ahead.rows == nullptr) {
        m_top.valid = true;
    } else if (m_ahead.complete) {
        m_top.valid = true;
        m_top.rows = m_ahead.rows;
        m_top.recnos = m_ahead.recnos;
        m_top.deleted = m_ahead.deleted;
        m_top.lastRows = m_ahead.lastRows;
    }
    m_top.tableWrites = *m_tableWrites;
    m_top.anyWrites = *m_anyWrites;
}

bool Table::knownEmpty() const {
    return m_keepsTop && m_top.valid && m_top.rows == nullptr &&
           *m_tableWrites == m_top.tableWrites && *m_anyWrites == m_top.anyWrites;
}

void Table::emptied() {
    m_found = false;
    setEof();
    m_bof = true;
    if (m_keepsTop) {
        m_top = {};
        m_top.valid = true;
        m_top.tableWrites = *m_tableWrites;
        m_top.anyWrites = *m_anyWrites;
    }
}

bool Table::advance(int direction) {
    // Rows read ahead serve while no write on this connection may have touched them: none
    // to this table, none the counters cannot place. Otherwise read again from the current
    // key, as a read of one row would.
    if (m_ahead.direction == direction && *m_tableWrites == m_ahead.tableWrites &&
        *m_anyWrites == m_ahead.anyWrites) {
        if (m_ahead.next < m_ahead.recnos.size()) {
            loadAhead();
            return true;
        }
        if (m_ahead.complete) {
            return false;
        }
    } else {
        dropReadAhead();
    }
    const int rows = nextRows();
    if (splitKeysetReads()) {
        return takeSplitRows(rows, direction);
    }
    Statement& st = read(direction > 0 ? Read::Next : Read::Prev, rows);
    int n = 1;
    if (m_tag != nullptr) {
        st.bind(n++, orderKey());
    }
    st.bind(n++, Value(m_record.recno()));
    bindFilter(st, n);
    return takeRows(st, rows, direction, true);
}

bool Table::passes() const {
    return m_filter.passes(m_record);
}

void Table::goTop() {
    m_found = false;
    if (!serveTop()) {
        dropReadAhead();
        // A table that keeps its top reads is read from the top a batch at once: a read that
        // reaches its end (a work table of a few rows) is kept whole and serves the next
        // goTop() and the skips to the end without another statement.
        const int rows = m_keepsTop && m_readAheadMax > 1 ? std::clamp(kFirstBatch, 1, m_readAheadMax)
                                                          : nextRows();
        Statement& st = read(Read::Top, rows);
        bindFilter(st, 1);
        const bool any = takeRows(st, rows, 1, true);
        keepTop();
        if (!any) {
            setEof();
            m_bof = true;
            return;
        }
    } else if (m_eof) {
        m_bof = true;
        return;
    }
    if (!passes()) {
        step(1);
        if (m_eof) {
            m_bof = true;
        }
    }
}

std::vector<Record> Table::readAll(const std::vector<FieldCondition>& also) {
    constexpr int kEveryRow = std::numeric_limits<int>::max();
    std::vector<Record> rows;
    m_found = false;
    if (!also.empty()) {
        // The conditions go into a statement of their own; the rows it reads are not the
        // table's top, which stays unkept.
        const CompiledFilter extra(*m_schema, m_database.connection().dialect(),
                                   TableFilter{also, {}});
        std::string where = extra.sql();
        if (!m_filter.sql().empty()) {
            where += (where.empty() ? "" : " AND ") + m_filter.sql();
        }
        Statement& st = m_database.connection().cached(
            "SELECT " + selectList() + " FROM " + source() +
            (where.empty() ? std::string() : " WHERE " + where) + " ORDER BY " + orderClause());
        int n = 1;
        for (const Value& v : extra.params()) {
            st.bind(n++, v);
        }
        bindFilter(st, n);
        dropReadAhead();
        if (takeRows(st, kEveryRow, 1, true)) {
            rows.reserve(m_ahead.recnos.size());
            do {
                if (passes() && extra.passes(m_record)) {
                    rows.push_back(m_record);
                }
            } while (advance(1));
        }
        setEof();
        return rows;
    }
    if (!serveTop()) {
        dropReadAhead();
        Statement& st = read(Read::Top, kEveryRow);
        bindFilter(st, 1);
        const bool any = takeRows(st, kEveryRow, 1, true);
        keepTop();
        if (!any) {
            setEof();
            m_bof = true;
            return rows;
        }
    } else if (m_eof) {
        m_bof = true;
        return rows;
    }
    rows.reserve(m_ahead.recnos.size());
    do {
        if (passes()) {
            rows.push_back(m_record);
        }
    } while (advance(1));
    setEof();
    return rows;
}

void Table::goBottom() {
    m_found = false;
    dropReadAhead();
    const int rows = nextRows();
    Statement& st = read(Read::Bottom, rows);
    bindFilter(st, 1);
    if (!takeRows(st, rows, -1, true)) {
        setEof();
        m_bof = true;
        return;
    }
    if (!passes()) {
        step(-1);
        if (m_bof) {
            setEof();
            m_bof = true;
        }
    }
}

void Table::step(int direction) {
    // One row on in the order, past rows the filter rejects.
    for (;;) {
        if (!advance(direction)) {
            if (direction > 0) {
                setEof();
            } else {
                // Before the first row: stand on the first row with bof set.
                Position here{m_record.recno(), false, false};
                restore(here);
                m_bof = true;
            }
            return;
        }
        if (passes()) {
            return;
        }
    }
}

void Table::skip(int64_t n) {
    m_found = false;
    if (n > 0) {
        if (m_eof) {
            return;
        }
        if (m_bof) {
            m_bof = false;
        }
        for (int64_t i = 0; i < n && !m_eof; ++i) {
            step(1);
        }
    } else if (n < 0) {
        if (m_eof) {
            goBottom();
            ++n;
            if (m_eof) {
                return;
            }
        }
        for (int64_t i = 0; i < -n && !m_bof; ++i) {
            step(-1);
        }
    }
}

bool Table::go(int64_t recno) {
    return serveKeptRow(recno) || goBy(m_sql.go, recno);
}

bool Table::serveKeptRow(int64_t recno) {
    if (!m_keepsTop || !m_top.valid || m_top.rows == nullptr ||
        *m_tableWrites != m_top.tableWrites || *m_anyWrites != m_top.anyWrites) {
        return false;
    }
    const auto at = std::find(m_top.recnos.begin(), m_top.recnos.end(), recno);
    if (at == m_top.recnos.end()) {
        return false;
    }
    // The kept read holds the whole order from the top: the row stands in it as a read by
    // its number would bring it, and the rows after it follow as a skip would read them.
    const size_t row = static_cast<size_t>(at - m_top.recnos.begin());
    m_found = false;
    dropReadAhead();
    m_ahead.rows = m_top.rows;
    m_ahead.recnos = m_top.recnos;
    m_ahead.deleted = m_top.deleted;
    m_ahead.next = row + 1;
    m_ahead.direction = 1;
    m_ahead.complete = true;
    m_ahead.lastRows = m_top.lastRows;
    m_ahead.tableWrites = m_top.tableWrites;
    m_ahead.anyWrites = m_top.anyWrites;
    setCurrent(m_ahead.rows, row, recno, m_ahead.deleted[row] != 0);
    return true;
}

bool Table::goLockingRow(int64_t recno) {
    return goBy(m_sql.goLocking, recno);
}

bool Table::goBy(const std::string& sql, int64_t recno) {
    m_found = false;
    dropReadAhead();
    Statement& st = m_database.connection().cached(sql);
    st.setResultBound(1);
    st.bind(1, Value(recno));
    if (!fetch(st)) {
        setEof();
        return false;
    }
    return true;
}

void Table::restore(const Position& position) {
    if (!position.eof && position.recno != 0) {
        go(position.recno);
        m_bof = position.bof;
    } else if (position.bof) {
        goTop();
    } else {
        setEof();
    }
}

int64_t Table::recordCount() const {
    Statement& st = m_database.connection().cached(m_sql.reccount);
    st.setResultBound(1);
    st.step();
    int64_t n = st.columnInt(0);
    st.reset();
    return n;
}

int64_t Table::count() const {
    Statement& st = m_database.connection().cached(m_sql.count);
    st.setResultBound(1);
    st.step();
    int64_t n = st.columnInt(0);
    st.reset();
    return n;
}

bool Table::keyMatches(const Value& sought, SeekMode mode) const {
    if (m_eof) {
        return false;
    }
    if (!sought.isText()) {
        return orderKey() == sought;
    }
    const std::string& have = orderKey().text();
    const std::string& want = sought.text();
    if (mode == SeekMode::Exact) {
        return m_tag->hiddenColumn
                   ? have == padRight(want, std::max(charCount(want), charCount(have)))
                   : have == rtrim(want);
    }
    // Stored one-field text has no trailing blanks: compare as if padded.
    std::string padded = have.size() < want.size() ? padRight(have, want.size()) : have;
    return padded.compare(0, want.size(), want) == 0;
}

bool Table::seek(const Value& key, SeekMode mode) {
    if (m_tag == nullptr) {
        throw std::logic_error("seek on " + m_alias + " without a controlling order");
    }
    Value sought =
        key.as(m_tag->keyKind == ValueKind::Logical ? ValueKind::Logical : m_tag->keyKind);
    dropReadAhead();
    // A look-up wants its first match: more rows would cost the server reading and sending
    // rows the caller may never visit (a key prefix many rows share). Rows after the match
    // come with the next read, at the first batch of a scan, doubling from there.
    const int rows = 1;
    bool row = false;
    if (sought.isText()) {
        std::string s = sought.text();
        if (mode == SeekMode::Exact) {
            Statement& st = read(Read::SeekEq, rows);
            st.bind(1, Value(m_tag->hiddenColumn
                                 ? padRight(s, std::max(charCount(s),
                                                        static_cast<size_t>(m_tag->keyWidth)))
                                 : rtrim(s)));
            row = takeRows(st, rows, 1, false);
        } else {
            std::string trimmed = rtrim(s);
            std::string bound = prefixBound(s);
            if (!m_tag->hiddenColumn && trimmed.size() != s.size()) {
                Statement& st = read(Read::SeekEqOrRange, rows);
                st.bind(1, Value(trimmed));
                st.bind(2, Value(s));
                st.bind(3, Value(bound.empty() ? std::string(1, '\x7f') : bound));
                row = takeRows(st, rows, 1, false);
                if (row) {
                    // The key without its blanks and the keys that begin with it are two
                    // ranges with other keys between them: read ahead within the first only.
                    const size_t keyAt = static_cast<size_t>(m_tag->key->singleField());
                    const bool first = orderKey().text() == trimmed;
                    size_t keep = 1;
                    while (keep < m_ahead.recnos.size() &&
                           (m_ahead.rows
                                ->value(keep, static_cast<size_t>(m_fieldBase) + keyAt,
                                        ValueKind::Text, 0)
                                .text() == trimmed) == first) {
                        ++keep;
                    }
                    m_ahead.recnos.resize(keep);
                    m_ahead.deleted.resize(keep);
                }
            } else if (bound.empty()) {
                Statement& st = read(Read::SeekFrom, rows);
                st.bind(1, Value(s));
                row = takeRows(st, rows, 1, true);
            } else {
                Statement& st = read(Read::SeekRange, rows);
                st.bind(1, Value(s));
                st.bind(2, Value(bound));
                row = takeRows(st, rows, 1, false);
            }
        }
    } else {
        Statement& st = read(Read::SeekEq, rows);
        st.bind(1, sought);
        row = takeRows(st, rows, 1, false);
    }
    if (!row) {
        setEof();
        m_found = false;
        return false;
    }
    while (!passes()) {
        step(1);
        if (!keyMatches(sought, mode)) {
            setEof();
            m_found = false;
            return false;
        }
    }
    m_found = true;
    return true;
}

void Table::refresh() {
    if (!m_eof && !m_bof) {
        go(m_record.recno());
    }
}

bool Table::reread() {
    const bool bof = m_bof;
    const bool found = m_found;
    dropReadAhead();
    Statement& st = m_database.connection().cached(m_sql.go);
    st.setResultBound(1);
    st.bind(1, Value(m_record.recno()));
    if (!fetch(st)) {
        return false;
    }
    m_bof = bof;
    m_found = found;
    return true;
}

std::vector<Value> Table::keyValues(const Record& r) const {
    std::vector<Value> keys;
    for (const CompiledTag& t : m_schema->tags()) {
        if (t.hiddenColumn) {
            keys.push_back(t.key->evaluate(r));
        }
    }
    return keys;
}

int64_t Table::append(const Record& values) {
    const bool sameLayout = &values.schema() == m_schema.get();
    Record converted(*m_schema);
    const Record& r = inLayout(values, converted);
    Connection& c = m_database.connection();
    dropReadAhead();
    if (m_insert == nullptr) {
        m_insert = &c.cached(m_sql.insert);
    }
    Statement& st = *m_insert;
    int n = 1;
    for (int i = 0; i < r.size(); ++i) {
        st.bind(n++, r.at(i));
    }
    std::vector<Value> keys = keyValues(r);
    for (const Value& k : keys) {
        st.bind(n++, k);
    }
    int64_t recno = 0;
    if (m_insertReturns) {
        if (!st.step()) {
            st.reset();
            throw StoreError(StoreErrorCode::Engine, "append to " + m_alias + " returned no row");
        }
        recno = st.columnInt(0);
    } else {
        st.step();
        recno = *c.lastInsertRowId();
    }
    st.reset();
    if (sameLayout) {
        m_record = values;
    } else {
        m_record = std::move(converted);
    }
    m_record.setRecno(recno);
    m_record.setDeleted(false);
    c.noteNewRow(stored(), recno);
    m_hiddenKeys = std::move(keys);
    m_keysStored = false;
    m_rowSource.reset();
    m_eof = m_bof = false;
    m_found = false;
    refreshOrderKey();
    return recno;
}

const Record& Table::inLayout(const Record& values, Record& scratch) const {
    // A memory copy of this table already holds its fields as a write stores them; one of
    // another layout gives the fields the two share by name.
    if (&values.schema() == m_schema.get()) {
        return values;
    }
    const auto& fields = m_schema->fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        int j = values.schema().fieldIndex(fields[i].name);
        if (j >= 0) {
            scratch.setAt(static_cast<int>(i), values.at(j));
        }
    }
    return scratch;
}

void Table::appendAll(const std::vector<Record>& rows) {
    bulkAppend(m_database, *m_schema, stored(), m_alias, rows);
    setEof();
}

int64_t Table::appendBlank() {
    return append(Record(*m_schema));
}

void Table::requireRow(const char* what) const {
    if (m_eof || m_record.recno() == 0) {
        throw std::logic_error(std::string(what) + " on " + m_alias + " at end of file");
    }
}

namespace {

// Holds a row's lock for one write when the session did not hold it already.
class WriteLock {
public:
    /// `reread`: a lock taken here reads the row again (Table::lock()). Without it the
    /// write itself brings the stored row back, and a row the open transaction inserted is
    /// not locked at all: no other session can see it.
    WriteLock(Table& table, bool reread = true) : m_table(table) {
        if (table.database().lockBackend() == nullptr || table.isLocked()) {
            return;
        }
        if (!reread && table.isUncommittedAppend()) {
            m_unheld = true;
            return;
        }
        const bool granted = reread ? table.lock(kWriteLockRetry)
                                    : table.database().locks().lockRecord(
                                          table.lockTable(), table.recno(), kWriteLockRetry);
        if (!granted) {
            throw StoreError(StoreErrorCode::RecordLocked, "Record is in use by another.");
        }
        m_taken = true;
        m_unheld = true;
    }
    ~WriteLock() {
        if (m_taken) {
            m_table.unlock();
        }
    }

    /// True when the caller held no lock on the row: the write starts from, and leaves
    /// the current record as, the row as stored.
    bool unheld() const { return m_unheld; }

private:
    Table& m_table;
    bool m_taken = false;
    bool m_unheld = false;
};

}  // namespace

void Table::writeFields(const std::vector<std::pair<int, Value>>& changes) {
    requireRow("replace");
    WriteLock lock(*this, false);
    dropReadAhead();
    // The fields written go into the stored row as it is now, and hidden keys are computed
    // from it, not from a copy another session may have overtaken. Only the hidden keys
    // whose expression reads a written field change; the row is read again first only when
    // such a key also reads a field not written. Without the caller's lock the update
    // returns the row as stored, so the current record shows it as a read would.
    const int64_t recno = m_record.recno();
    std::vector<bool> written(static_cast<size_t>(m_record.size()), false);
    for (const auto& [index, value] : changes) {
        written[static_cast<size_t>(index)] = true;
    }
    std::vector<size_t> affected;  // positions among the hidden keys
    bool readsUnwritten = false;
    size_t position = 0;
    for (const CompiledTag& t : m_schema->tags()) {
        if (!t.hiddenColumn) {
            continue;
        }
        const std::vector<int>& reads = t.key->fields();
        const bool touched = std::any_of(reads.begin(), reads.end(),
                                         [&](int f) { return written[static_cast<size_t>(f)]; });
        if (touched) {
            affected.push_back(position);
            readsUnwritten = readsUnwritten || std::any_of(reads.begin(), reads.end(), [&](int f) {
                                 return !written[static_cast<size_t>(f)];
                             });
        }
        ++position;
    }
    if (readsUnwritten && !reread()) {
        throw StoreError(StoreErrorCode::Engine,
                         "row " + std::to_string(recno) + " of " + m_alias + " is gone");
    }
    const bool returning = lock.unheld() && !readsUnwritten;
    Record updated = m_record;
    for (const auto& [index, value] : changes) {
        updated.setAt(index, value);
    }
    std::string sql = "UPDATE " + stored() + " SET ";
    std::vector<Value> params;
    for (const auto& [index, value] : changes) {
        sql += (params.empty() ? "" : ", ") +
               m_schema->fields()[static_cast<size_t>(index)].column() + " = ?";
        params.push_back(updated.at(index));
    }
    std::vector<Value> keys = keyValues(updated);
    std::vector<const CompiledTag*> hidden;
    for (const CompiledTag& t : m_schema->tags()) {
        if (t.hiddenColumn) {
            hidden.push_back(&t);
        }
    }
    for (size_t k : affected) {
        sql += ", " + hidden[k]->column + " = ?";
        params.push_back(keys[k]);
    }
    sql += " WHERE _recno = ?";
    params.emplace_back(recno);
    if (returning) {
        sql += " RETURNING " + selectList();
    }
    Statement& st = m_database.connection().cached(sql);
    st.bindAll(params);
    if (returning) {
        const bool bof = m_bof;
        const bool found = m_found;
        if (!fetch(st)) {
            throw StoreError(StoreErrorCode::Engine,
                             "row " + std::to_string(recno) + " of " + m_alias + " is gone");
        }
        m_bof = bof;
        m_found = found;
        return;
    }
    st.step();
    st.reset();
    m_record = std::move(updated);
    m_hiddenKeys = std::move(keys);
    m_keysStored = false;
    m_rowSource.reset();
    refreshOrderKey();
}

void Table::replace(std::string_view field, const Value& value) {
    int i = m_schema->fieldIndex(field);
    if (i < 0) {
        throw std::out_of_range("table " + m_schema->name() + " has no field " +
                                std::string(field));
    }
    writeFields({{i, value}});
}

void Table::replace(const std::vector<std::pair<std::string, Value>>& fields) {
    std::vector<std::pair<int, Value>> changes;
    for (const auto& [name, value] : fields) {
        int i = m_schema->fieldIndex(name);
        if (i < 0) {
            throw std::out_of_range("table " + m_schema->name() + " has no field " + name);
        }
        changes.emplace_back(i, value);
    }
    if (!changes.empty()) {
        writeFields(changes);
    }
}

namespace {

// The most record numbers one statement of replaceRows() names; fewer go in the smallest
// power of two that holds them, the last repeated, so that few forms of it are cached.
constexpr size_t kRowsPerUpdate = 256;

}  // namespace

void Table::replaceRows(const std::vector<int64_t>& recnos,
                        const std::vector<std::pair<std::string, Value>>& fields) {
    std::vector<std::pair<int, Value>> changes;
    Record updated(*m_schema);
    for (const auto& [name, value] : fields) {
        int i = m_schema->fieldIndex(name);
        if (i < 0) {
            throw std::out_of_range("table " + m_schema->name() + " has no field " + name);
        }
        updated.setAt(i, value);
        changes.emplace_back(i, updated.at(i));
    }
    if (changes.empty() || recnos.empty()) {
        return;
    }
    const HeldRecordLocks locks(*this, recnos);
    dropReadAhead();
    const auto writes = [&changes](int field) {
        return std::any_of(changes.begin(), changes.end(),
                           [field](const auto& c) { return c.first == field; });
    };
    // The hidden keys that read a written field, by their place among the hidden keys; a
    // key that reads nothing else is the same for every row and goes into the statement.
    std::vector<std::pair<size_t, const CompiledTag*>> keyed;
    bool readsUnwritten = false;
    size_t hiddenAt = 0;
    for (const CompiledTag& t : m_schema->tags()) {
        if (!t.hiddenColumn) {
            continue;
        }
        const std::vector<int>& reads = t.key->fields();
        if (std::any_of(reads.begin(), reads.end(), writes)) {
            keyed.emplace_back(hiddenAt, &t);
            readsUnwritten = readsUnwritten || !std::all_of(reads.begin(), reads.end(), writes);
        }
        ++hiddenAt;
    }
    const bool current =
        !m_eof && std::find(recnos.begin(), recnos.end(), m_record.recno()) != recnos.end();
    if (!keyed.empty() && (readsUnwritten || current)) {
        // A hidden key that reads a written field is worked out from each row as stored.
        const Position place = position();
        const bool shown = m_showDeleted;
        if (!shown) {
            setShowDeleted(true);
        }
        for (int64_t recno : recnos) {
            if (go(recno)) {
                writeFields(changes);
            }
        }
        if (!shown) {
            setShowDeleted(false);
        }
        restore(place);
        return;
    }
    std::string set;
    for (const auto& [index, value] : changes) {
        set += (set.empty() ? "" : ", ") + m_schema->fields()[static_cast<size_t>(index)].column() +
               " = ?";
    }
    std::vector<Value> keyValuesWritten;
    if (!keyed.empty()) {
        const std::vector<Value> keys = keyValues(updated);
        for (const auto& [at, tag] : keyed) {
            set += ", " + tag->column + " = ?";
            keyValuesWritten.push_back(keys[at]);
        }
    }
    for (size_t first = 0; first < recnos.size(); first += kRowsPerUpdate) {
        const size_t count = std::min(kRowsPerUpdate, recnos.size() - first);
        size_t slots = 1;
        while (slots < count) {
            slots *= 2;
        }
        std::string sql = "UPDATE " + stored() + " SET " + set + " WHERE _recno IN (";
        for (size_t k = 0; k < slots; ++k) {
            sql += k == 0 ? "?" : ", ?";
        }
        sql += ")";
        Statement& st = m_database.connection().cached(sql);
        int param = 1;
        for (const auto& [index, value] : changes) {
            st.bind(param++, value);
        }
        for (const Value& key : keyValuesWritten) {
            st.bind(param++, key);
        }
        for (size_t k = 0; k < slots; ++k) {
            st.bind(param++, Value(recnos[first + std::min(k, count - 1)]));
        }
        st.step();
        st.reset();
    }
    if (current) {
        for (const auto& [index, value] : changes) {
            m_record.setAt(index, value);
        }
        refreshOrderKey();
    }
}

void Table::add(std::string_view field, const Value& delta) {
    add({{std::string(field), delta}});
}

namespace {

/// The amounts of add() and addToRow() by field index, each normalised to its field. Throws
/// std::out_of_range for a field the table lacks and std::invalid_argument for one that is
/// not a number.
std::vector<std::pair<int, Value>> numericDeltas(
    const TableSchema& schema, const std::vector<std::pair<std::string, Value>>& deltas) {
    std::vector<std::pair<int, Value>> changes;
    for (const auto& [name, delta] : deltas) {
        int i = schema.fieldIndex(name);
        if (i < 0) {
            throw std::out_of_range("table " + schema.name() + " has no field " + name);
        }
        const FieldDef& field = schema.fields()[static_cast<size_t>(i)];
        if (field.type != 'N' && field.type != 'F' && field.type != 'I' && field.type != 'Y' &&
            field.type != 'B') {
            throw std::invalid_argument("field " + name + " of " + schema.name() +
                                        " is not a number");
        }
        changes.emplace_back(i, Record::normalise(field, delta));
    }
    return changes;
}

/// True when a hidden key reads one of the moved fields.
bool movesHiddenKey(const TableSchema& schema, const std::vector<std::pair<int, Value>>& changes) {
    return std::any_of(schema.tags().begin(), schema.tags().end(), [&](const CompiledTag& t) {
        return t.hiddenColumn && std::any_of(changes.begin(), changes.end(), [&](const auto& c) {
                   const std::vector<int>& reads = t.key->fields();
                   return std::find(reads.begin(), reads.end(), c.first) != reads.end();
               });
    });
}

/// `SET c = c + ?, ...` of the moved fields, and the amounts bound to it.
std::string movedColumns(const TableSchema& schema,
                         const std::vector<std::pair<int, Value>>& changes,
                         std::vector<Value>& params) {
    std::string set;
    for (const auto& [index, delta] : changes) {
        const std::string& column = schema.fields()[static_cast<size_t>(index)].column();
        set += (set.empty() ? "" : ", ") + column + " = " + column + " + ?";
        params.push_back(delta);
    }
    return set;
}

}  // namespace

void Table::add(const std::vector<std::pair<std::string, Value>>& deltas) {
    const std::vector<std::pair<int, Value>> changes = numericDeltas(*m_schema, deltas);
    if (changes.empty()) {
        return;
    }
    requireRow("add");
    WriteLock lock(*this, false);
    dropReadAhead();
    std::vector<Value> params;
    // The row comes back as it now stands from the update itself: one statement, not two.
    std::string sql = "UPDATE " + stored() + " SET " + movedColumns(*m_schema, changes, params) +
                      " WHERE _recno = ? RETURNING " + selectList();
    const int64_t recno = m_record.recno();
    params.emplace_back(recno);
    Statement& st = m_database.connection().cached(sql);
    st.bindAll(params);
    const bool bof = m_bof;
    const bool found = m_found;
    if (!fetch(st)) {
        throw StoreError(StoreErrorCode::Engine,
                         "row " + std::to_string(recno) + " of " + m_alias + " is gone");
    }
    m_bof = bof;
    m_found = found;
    // A hidden key that reads a moved field is written from the row as it now stands.
    if (movesHiddenKey(*m_schema, changes)) {
        std::vector<std::pair<int, Value>> current;
        for (const auto& change : changes) {
            current.emplace_back(change.first, m_record.at(change.first));
        }
        writeFields(current);
    }
}

bool Table::addToRow(int64_t recno, const std::vector<std::pair<std::string, Value>>& deltas,
                     std::vector<Value>* stored) {
    const std::vector<std::pair<int, Value>> changes = numericDeltas(*m_schema, deltas);
    if (stored != nullptr) {
        stored->clear();
    }
    if (changes.empty()) {
        return true;
    }
    if (movesHiddenKey(*m_schema, changes)) {
        // The key is worked out from the row as it stands: the row's own write, on it.
        const Position place = position();
        if (!go(recno)) {
            restore(place);
            return false;
        }
        add(deltas);
        if (stored != nullptr) {
            for (const auto& change : changes) {
                stored->push_back(m_record.at(change.first));
            }
        }
        if (place.recno != recno) {
            restore(place);
        }
        return true;
    }
    std::optional<HeldRecordLocks> locks;
    if (m_database.lockBackend() != nullptr &&
        !m_database.connection().isNewRow(this->stored(), recno)) {
        locks.emplace(*this, std::vector<int64_t>{recno});
    }
    dropReadAhead();
    const bool current = !m_eof && m_record.recno() == recno;
    std::vector<Value> params;
    std::string sql = "UPDATE " + this->stored() + " SET " +
                      movedColumns(*m_schema, changes, params) + " WHERE _recno = ?";
    params.emplace_back(recno);
    if (hasDeletedMarks() && !m_showDeleted) {
        sql += " AND NOT _deleted";
    }
    // The moved fields come back only when someone reads them: the caller, or the current
    // row, which must not show the counts from before.
    const bool returning = stored != nullptr || current;
    if (returning) {
        std::string columns;
        for (const auto& change : changes) {
            columns += (columns.empty() ? "" : ", ") +
                       m_schema->fields()[static_cast<size_t>(change.first)].column();
        }
        sql += " RETURNING " + columns;
    }
    Statement& st = m_database.connection().cached(sql);
    st.reset();
    st.bindAll(params);
    bool found = false;
    if (returning) {
        found = st.step();
        for (size_t k = 0; found && k < changes.size(); ++k) {
            const FieldDef& field = m_schema->fields()[static_cast<size_t>(changes[k].first)];
            Value value = st.column(static_cast<int>(k), field.kind(), field.decimals);
            if (current) {
                m_record.setAt(changes[k].first, value);
            }
            if (stored != nullptr) {
                stored->push_back(std::move(value));
            }
        }
    } else {
        (void)st.step();
        found = st.changes() > 0;
    }
    st.reset();
    if (current) {
        refreshOrderKey();
    }
    return found;
}

void Table::gather(const Record& values) {
    std::vector<std::pair<int, Value>> changes;
    for (int i = 0; i < m_record.size(); ++i) {
        int j = &values.schema() == m_schema.get()
                    ? i
                    : values.schema().fieldIndex(m_schema->fields()[static_cast<size_t>(i)].name);
        if (j >= 0) {
            changes.emplace_back(i, values.at(j));
        }
    }
    if (!changes.empty()) {
        writeFields(changes);
    }
}

void Table::setDeletedMark(bool deleted) {
    requireRow(deleted ? "delete" : "recall");
    if (!hasDeletedMarks()) {
        throw std::logic_error("work table " + m_alias + " has no deleted marks");
    }
    WriteLock lock(*this);
    dropReadAhead();
    Statement& st =
        m_database.connection().cached("UPDATE " + stored() + " SET _deleted = ? WHERE _recno = ?");
    st.bind(1, Value(deleted));
    st.bind(2, Value(m_record.recno()));
    st.step();
    st.reset();
    m_record.setDeleted(deleted);
}

void Table::deleteRecord() {
    setDeletedMark(true);
}

void Table::recall() {
    setDeletedMark(false);
}

LockTable Table::lockTable() const {
    return LockTable{m_database.lockBackend(), m_database.lockKey(m_physical), m_physical};
}

bool Table::lock(LockRetry retry) {
    requireRow("lock");
    if (m_database.lockBackend() == nullptr) {
        return true;
    }
    const int64_t recno = m_record.recno();
    if (!m_database.locks().lockRecord(lockTable(), recno, retry)) {
        return false;
    }
    // The copy in hand may be older than the row (read ahead, or changed by another
    // workstation since): what the caller reads and writes back under the lock starts from
    // the row as it is stored now.
    if (!reread()) {
        m_database.locks().unlockRecord(lockTable(), recno);
        throw StoreError(StoreErrorCode::Engine,
                         "row " + std::to_string(recno) + " of " + m_alias + " is gone");
    }
    return true;
}

bool Table::isLocked() const {
    if (m_database.lockBackend() == nullptr) {
        return true;
    }
    return !m_eof && m_database.locks().holdsRecord(lockTable(), m_record.recno());
}

bool Table::isUncommittedAppend() const {
    return !m_eof && m_record.recno() > 0 &&
           m_database.connection().isNewRow(stored(), m_record.recno());
}

void Table::unlock() {
    if (m_database.lockBackend() != nullptr && !m_eof) {
        m_database.locks().unlockRecord(lockTable(), m_record.recno());
    }
}

void Table::unlockAll() {
    if (m_database.lockBackend() != nullptr) {
        m_database.locks().unlockTable(lockTable());
    }
}

HeldRecordLock::~HeldRecordLock() {
    if (m_locks != nullptr) {
        m_locks->unlockRecord(m_table, m_recno);
    }
}

bool HeldRecordLock::take(Table& table, int64_t recno, LockRetry retry) {
    Database& db = table.database();
    if (db.lockBackend() == nullptr) {
        return true;
    }
    if (!db.locks().lockRecord(table.lockTable(), recno, retry)) {
        return false;
    }
    m_locks = &db.locks();
    m_table = table.lockTable();
    m_recno = recno;
    return true;
}

HeldRecordLocks::HeldRecordLocks(Table& table, const std::vector<int64_t>& recnos)
    : HeldRecordLocks(std::vector<std::pair<Table*, std::vector<int64_t>>>{{&table, recnos}}) {}

HeldRecordLocks::HeldRecordLocks(const std::vector<std::pair<Table*, std::vector<int64_t>>>& rows) {
    if (rows.empty()) {
        return;
    }
    Database& db = rows.front().first->database();
    if (db.lockBackend() == nullptr) {
        return;
    }
    for (const auto& [table, recnos] : rows) {
        if (&table->database() != &db) {
            throw std::invalid_argument("record locks of tables of different databases");
        }
        const LockTable lockTable = table->lockTable();
        std::vector<int64_t> wanted = recnos;
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        std::vector<int64_t> taken;
        for (int64_t recno : wanted) {
            if (!db.locks().holdsRecord(lockTable, recno)) {
                taken.push_back(recno);
            }
        }
        if (!taken.empty()) {
            m_taken.emplace_back(lockTable, std::move(taken));
        }
    }
    if (!m_taken.empty() && !db.locks().lockRecordSets(m_taken, kWriteLockRetry)) {
        m_taken.clear();
        throw StoreError(StoreErrorCode::RecordLocked, "Record is in use by another.");
    }
    m_database = &db;
}

std::vector<std::pair<LockTable, std::vector<int64_t>>> HeldRecordLocks::handOver() {
    std::vector<std::pair<LockTable, std::vector<int64_t>>> taken;
    taken.swap(m_taken);
    m_database = nullptr;
    return taken;
}

HeldRecordLocks::~HeldRecordLocks() {
    if (m_database != nullptr && !m_taken.empty()) {
        m_database->locks().unlockRecordSets(m_taken);
    }
}

}  // namespace quorvane::platform
