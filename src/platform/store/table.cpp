#include "platform/store/table.h"

#include <stdexcept>

#include "platform/store/bulk_writer.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/key_expression.h"
#include "platform/store/store_error.h"

namespace quorvane::platform {
namespace {

// The smallest text above every text that begins with `s`, or "" when there is none.
std::string prefixBound(std::string s) {
    while (!s.empty()) {
        auto& last = reinterpret_cast<unsigned char&>(s.back());
        if (last < 0xFF) {
            ++last;
            return s;
        }
        s.pop_back();
    }
    return s;
}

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

void Table::buildSql() {
    const std::string head = "SELECT " + selectList() + " FROM " + source();
    const std::string key = m_tag != nullptr ? m_tag->column : "_recno";
    const bool desc = m_tag != nullptr && m_tag->def.descending;
    const std::string asc = m_tag != nullptr
                                ? key + (desc ? " DESC" : "") + ", _recno" + (desc ? " DESC" : "")
                                : "_recno";
    const std::string rev = m_tag != nullptr
                                ? key + (desc ? "" : " DESC") + ", _recno" + (desc ? "" : " DESC")
                                : "_recno DESC";
    const std::string lim = " " + m_database.connection().dialect().limit(1);
    const std::string gt = desc ? "<" : ">";
    const std::string lt = desc ? ">" : "<";
    m_sql.top = head + " ORDER BY " + asc + lim;
    m_sql.bottom = head + " ORDER BY " + rev + lim;
    if (m_tag != nullptr) {
        m_sql.next = head + " WHERE (" + key + ", _recno) " + gt + " (?, ?) ORDER BY " + asc + lim;
        m_sql.prev = head + " WHERE (" + key + ", _recno) " + lt + " (?, ?) ORDER BY " + rev + lim;
        m_sql.seekEq = head + " WHERE " + key + " = ? ORDER BY " + asc + lim;
        m_sql.seekRange =
            head + " WHERE " + key + " >= ? AND " + key + " < ? ORDER BY " + asc + lim;
        m_sql.seekFrom = head + " WHERE " + key + " >= ? ORDER BY " + asc + lim;
        m_sql.seekEqOrRange = head + " WHERE (" + key + " = ? OR (" + key + " >= ? AND " + key +
                              " < ?)) ORDER BY " + asc + lim;
    } else {
        m_sql.next = head + " WHERE _recno > ? ORDER BY _recno" + lim;
        m_sql.prev = head + " WHERE _recno < ? ORDER BY _recno DESC" + lim;
        m_sql.seekEq = m_sql.seekRange = m_sql.seekFrom = m_sql.seekEqOrRange = {};
    }
    m_sql.go = "SELECT " + selectList() + " FROM " + stored() + " WHERE _recno = ?";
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

bool Table::setOrder(std::string_view tag) {
    if (alltrim(tag).empty()) {
        m_tag = nullptr;
        m_order.clear();
    } else {
        const CompiledTag* t = m_schema->tag(tag);
        if (t == nullptr) {
            return false;
        }
        m_tag = t;
        m_order = t->def.name;
    }
    buildSql();
    refreshOrderKey();
    return true;
}

void Table::setShowDeleted(bool show) {
    m_showDeleted = show;
    buildSql();
}

void Table::setFilter(std::function<bool(const Record&)> filter) {
    m_filter = std::move(filter);
}

void Table::load(Statement& st) {
    m_record.setRecno(st.columnInt(0));
    m_record.setDeleted(hasDeletedMarks() ? st.column(1, ValueKind::Logical).logical() : false);
    const auto& fields = m_schema->fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        m_record.setAt(static_cast<int>(i), st.column(m_fieldBase + static_cast<int>(i),
                                                      fields[i].kind(), fields[i].decimals));
    }
    int hidden = m_fieldBase + static_cast<int>(fields.size());
    m_hiddenKeys.clear();
    for (const CompiledTag& t : m_schema->tags()) {
        if (t.hiddenColumn) {
            m_hiddenKeys.push_back(st.column(hidden++, t.keyKind, 6));
        }
    }
    m_eof = m_bof = false;
    refreshOrderKey();
}

void Table::refreshOrderKey() {
    if (m_tag == nullptr || m_eof || m_bof) {
        m_orderKey = Value(m_record.recno());
        return;
    }
    if (!m_tag->hiddenColumn) {
        m_orderKey = m_record.at(m_tag->key->singleField());
        return;
    }
    size_t n = 0;
    for (const CompiledTag& t : m_schema->tags()) {
        if (&t == m_tag) {
            break;
        }
        n += t.hiddenColumn ? 1 : 0;
    }
    m_orderKey = n < m_hiddenKeys.size() ? m_hiddenKeys[n] : m_tag->key->evaluate(m_record);
}

void Table::setEof() {
    m_eof = true;
    m_bof = false;
    m_record.clear();
    m_hiddenKeys.clear();
}

void Table::setBof() {
    // xBase stays on the first row with bof() true; keep the row for reading.
    m_bof = true;
}

bool Table::fetch(Statement& st) {
    bool row = st.step();
    if (row) {
        load(st);
    }
    st.reset();
    return row;
}

bool Table::passes() const {
    return !m_filter || m_filter(m_record);
}

void Table::goTop() {
    m_found = false;
    if (!fetch(m_database.connection().cached(m_sql.top))) {
        setEof();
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

void Table::goBottom() {
    m_found = false;
    if (!fetch(m_database.connection().cached(m_sql.bottom))) {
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
        Statement& st = m_database.connection().cached(direction > 0 ? m_sql.next : m_sql.prev);
        if (m_tag != nullptr) {
            st.bind(1, m_orderKey);
            st.bind(2, Value(m_record.recno()));
        } else {
            st.bind(1, Value(m_record.recno()));
        }
        if (!fetch(st)) {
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
    m_found = false;
    Statement& st = m_database.connection().cached(m_sql.go);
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
    st.step();
    int64_t n = st.columnInt(0);
    st.reset();
    return n;
}

int64_t Table::count() const {
    Statement& st = m_database.connection().cached(m_sql.count);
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
        return m_orderKey == sought;
    }
    const std::string& have = m_orderKey.text();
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
    Connection& c = m_database.connection();
    bool row = false;
    if (sought.isText()) {
        std::string s = sought.text();
        if (mode == SeekMode::Exact) {
            Statement& st = c.cached(m_sql.seekEq);
            st.bind(1, Value(m_tag->hiddenColumn
                                 ? padRight(s, std::max(charCount(s),
                                                        static_cast<size_t>(m_tag->keyWidth)))
                                 : rtrim(s)));
            row = fetch(st);
        } else {
            std::string trimmed = rtrim(s);
            std::string bound = prefixBound(s);
            if (!m_tag->hiddenColumn && trimmed.size() != s.size()) {
                Statement& st = c.cached(m_sql.seekEqOrRange);
                st.bind(1, Value(trimmed));
                st.bind(2, Value(s));
                st.bind(3, Value(bound.empty() ? std::string(1, '\x7f') : bound));
                row = fetch(st);
            } else if (bound.empty()) {
                Statement& st = c.cached(m_sql.seekFrom);
                st.bind(1, Value(s));
                row = fetch(st);
            } else {
                Statement& st = c.cached(m_sql.seekRange);
                st.bind(1, Value(s));
                st.bind(2, Value(bound));
                row = fetch(st);
            }
        }
    } else {
        Statement& st = c.cached(m_sql.seekEq);
        st.bind(1, sought);
        row = fetch(st);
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
    m_hiddenKeys = std::move(keys);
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
    WriteLock(Table& table) : m_table(table) {
        if (table.database().lockBackend() == nullptr || table.isLocked()) {
            return;
        }
        if (!table.lock(kWriteLockRetry)) {
            throw StoreError(StoreErrorCode::RecordLocked, "Record is in use by another.");
        }
        m_taken = true;
    }
    ~WriteLock() {
        if (m_taken) {
            m_table.unlock();
        }
    }

private:
    Table& m_table;
    bool m_taken = false;
};

}  // namespace

void Table::writeFields(const std::vector<std::pair<int, Value>>& changes) {
    requireRow("replace");
    WriteLock lock(*this);
    // Hidden keys are computed from the stored row as it is now, not from a copy another
    // session may have overtaken.
    Position here = position();
    bool hadBof = m_bof;
    std::vector<CompiledTag const*> hidden;
    for (const CompiledTag& t : m_schema->tags()) {
        if (t.hiddenColumn) {
            hidden.push_back(&t);
        }
    }
    if (!hidden.empty() && !go(here.recno)) {
        throw StoreError(StoreErrorCode::Engine,
                         "row " + std::to_string(here.recno) + " of " + m_alias + " is gone");
    }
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
    size_t k = 0;
    for (const CompiledTag* t : hidden) {
        sql += ", " + t->column + " = ?";
        params.push_back(keys[k++]);
    }
    sql += " WHERE _recno = ?";
    params.emplace_back(here.recno);
    Statement& st = m_database.connection().cached(sql);
    st.bindAll(params);
    st.step();
    st.reset();
    m_record = std::move(updated);
    m_hiddenKeys = std::move(keys);
    m_bof = hadBof;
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
    return m_database.locks().lockRecord(lockTable(), m_record.recno(), retry);
}

bool Table::isLocked() const {
    if (m_database.lockBackend() == nullptr) {
        return true;
    }
    return !m_eof && m_database.locks().holdsRecord(lockTable(), m_record.recno());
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

}  // namespace quorvane::platform
