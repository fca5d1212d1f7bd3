/*
 * Works out from SQL text which table a statement may write and bumps that table's counter each
 * time it runs, so holders of copied rows can tell when to reread. Prepared statements pass
 * through counted(), which wraps the ones that may write; scripts run by exec go through
 * countExec(). Both ask writeTargetOf(), which reads just the leading words of most statements and
 * answers Any when it cannot name one table. The rest keeps the rows inserted by the open
 * transaction, a one-value query helper and the lookup of cached statements.
 */
#include "platform/store/connection.h"

#include <array>

#include "platform/store/statement_cache.h"

namespace quorvane::platform {
namespace {

// The ranges are spelled out, so the answer does not depend on the locale, and a byte of a
// multi-byte character simply ends the word.
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// With the dot accepted, "main.orders" comes back as one token; under isWordChar the same text
// stops at "main".
bool isNameChar(char c) {
    return isWordChar(c) || c == '.';
}

// Past blanks and comments from `i`.
size_t skipSpace(std::string_view s, size_t i) {
    while (i < s.size()) {
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (s.substr(i, 2) == "--") {
            // A comment that is never closed runs to the end of the text, so `i` never passes
            // s.size().
            size_t end = s.find('\n', i);
            i = end == std::string_view::npos ? s.size() : end + 1;
        } else if (s.substr(i, 2) == "/*") {
            size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

// The next run of `accept` characters from `i` (after blanks), moving `i` past it.
template <typename Accept>
std::string_view token(std::string_view s, size_t& i, Accept accept) {
    // When the next character is not accepted the result is empty and `i` stays on that character,
    // so a caller that loops has to move on by itself.
    i = skipSpace(s, i);
    size_t from = i;
    while (i < s.size() && accept(s[i])) {
        ++i;
    }
    return s.substr(from, i - from);
}

// `upperWord` must already be in upper case; only the token is converted.
bool isWord(std::string_view token, std::string_view upperWord) {
    return upper(token) == upperWord;
}

// Statements that change no stored row (a rollback does, and is not among them).
constexpr std::array<std::string_view, 15> kReadWords{
    "SELECT",  "VALUES", "SHOW",   "BEGIN", "START",      "COMMIT", "END",  "SAVEPOINT",
    "RELEASE", "SET",    "PRAGMA", "LOCK",  "DEALLOCATE", "FETCH",  "CLOSE"};

WriteTarget anyTarget() {
    return WriteTarget{WriteTarget::Scope::Any, {}};
}

// The table named at `i`: a qualified name of plain identifiers, else Any (a quoted or
// unqualified name could be any table).
WriteTarget tableAt(std::string_view s, size_t& i) {
    std::string name = lower(token(s, i, isNameChar));
    // PostgreSQL allows ONLY before the table name, as in UPDATE ONLY main.orders; the name is
    // then the token after it.
    if (name == "only") {
        name = lower(token(s, i, isNameChar));
    }
    // Exactly one dot with text on both sides is accepted: "main.orders" passes, while "orders",
    // "main." (what is left of main."Orders") and "a.b.c" all give Any.
    size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size() ||
        name.find('.', dot + 1) != std::string::npos || (i < s.size() && s[i] == '"')) {
        return anyTarget();
    }
    // The full table and the view over it share one counter: "main.orders__all" loses its last 5
    // characters and is counted as "main.orders".
    if (name.ends_with("__all")) {
        name.resize(name.size() - 5);
    }
    return WriteTarget{WriteTarget::Scope::Table, std::move(name)};
}

WriteTarget targetOfStatement(std::string_view s) {
    size_t i = 0;
    std::string word = upper(token(s, i, isWordChar));
    if (word.empty()) {
        // An empty statement writes nothing; one that begins with a quote or a bracket
        // cannot be read here.
        return skipSpace(s, 0) == s.size() ? WriteTarget{} : anyTarget();
    }
    for (std::string_view w : kReadWords) {
        if (word == w) {
            return {};
        }
    }
    // The scan does not tell literals from keywords, so a quoted 'update' also gives Any: an extra
    // count costs a reread, a missed one would leave stale rows in use.
    if (word == "WITH") {
        // A common table expression may write (PostgreSQL): look for a writing word.
        while (i < s.size()) {
            std::string w = upper(token(s, i, isWordChar));
            if (w == "INSERT" || w == "UPDATE" || w == "DELETE" || w == "MERGE") {
                return anyTarget();
            }
            if (w.empty()) {
                // An empty token means `i` stands on punctuation or a quote; without this step the
                // loop would never end.
                ++i;
            }
        }
        return {};
    }
    if (word == "INSERT" || word == "REPLACE" || word == "UPDATE") {
        // `at` looks ahead while `i` stays after the verb. For UPDATE main.orders the look-ahead
        // reads "main" and tableAt starts again from `i`; for UPDATE OR IGNORE main.orders `i` is
        // first moved past IGNORE.
        size_t at = i;
        std::string_view next = token(s, at, isWordChar);
        if (isWord(next, "OR")) {
            (void)token(s, at, isWordChar);
            i = at;
            next = token(s, at, isWordChar);
        }
        if (word == "UPDATE") {
            return tableAt(s, i);
        }
        return isWord(next, "INTO") ? tableAt(s, at) : anyTarget();
    }
    if (word == "DELETE") {
        return isWord(token(s, i, isWordChar), "FROM") ? tableAt(s, i) : anyTarget();
    }
    if (word == "COPY") {
        // COPY t [(columns)] FROM writes t; COPY t TO and COPY (query) TO only read.
        i = skipSpace(s, i);
        if (i < s.size() && s[i] == '(') {
            return {};
        }
        // The table comes before the direction in the text, so it is read first and used only if
        // FROM follows the optional column list.
        WriteTarget t = tableAt(s, i);
        i = skipSpace(s, i);
        if (i < s.size() && s[i] == '(') {
            size_t close = s.find(')', i);
            i = close == std::string_view::npos ? s.size() : close + 1;
        }
        std::string_view direction = token(s, i, isWordChar);
        if (isWord(direction, "TO")) {
            return {};
        }
        return isWord(direction, "FROM") ? t : anyTarget();
    }
    return anyTarget();
}

/// A statement that may write, counting each of its runs.
class CountedStatement final : public Statement {
public:
    // The counter pointers and the WriteCounters reference belong to the connection, so the
    // statement must not outlive it.
    CountedStatement(std::unique_ptr<Statement> inner, uint64_t* counter, WriteCounters& writes)
        : m_inner(std::move(inner)), m_counter(counter), m_any(writes.anyCounter()),
          m_writes(writes) {}

    void bind(int index, const Value& value) override {
        m_running = false;
        m_inner->bind(index, value);
    }
    bool step() override {
        // A run is counted before its first step, so a run that fails or is left half read still
        // counts. An INSERT with RETURNING that gives 3 rows takes 4 steps and counts once; the
        // step that returns false ends the run, and another step would count as a new one.
        if (!m_running) {
            if (m_writes.beforeWrite) {
                m_writes.beforeWrite();
            }
            ++*m_counter;
            m_running = true;
        }
        try {
            m_running = m_inner->step();
            return m_running;
        } catch (...) {
            // A failed write may have taken the whole transaction with it.
            m_running = false;
            ++*m_any;
            throw;
        }
    }
    void reset() override {
        m_running = false;
        m_inner->reset();
    }
    int columnCount() const override { return m_inner->columnCount(); }
    std::string columnName(int column) const override { return m_inner->columnName(column); }
    Value column(int column, ValueKind kind, int decimals) const override {
        return m_inner->column(column, kind, decimals);
    }
    int64_t columnInt(int column) const override { return m_inner->columnInt(column); }
    void storeCells(int first, const std::vector<ValueKind>& kinds,
                    StoredRows& rows) const override {
        m_inner->storeCells(first, kinds, rows);
    }
    std::string columnText(int column) const override { return m_inner->columnText(column); }
    int64_t changes() const override { return m_inner->changes(); }
    void setResultBound(int rows) override { m_inner->setResultBound(rows); }

private:
    std::unique_ptr<Statement> m_inner;
    uint64_t* m_counter;
    uint64_t* m_any;
    WriteCounters& m_writes;
    bool m_running = false;
};

}  // namespace

// Merges the targets of all pieces: reads add nothing, repeated writes to one table keep that
// table, and two different tables give Any. "INSERT INTO main.a ...; DELETE FROM main.a" yields
// main.a; with main.b in the second it yields Any.
WriteTarget writeTargetOf(std::string_view sql) {
    // Split at every semicolon, quoted or not: a piece cut inside a literal begins with a
    // word that is not a read, so it can only count a write too many.
    WriteTarget result;
    size_t from = 0;
    // `from` may equal the size, after a trailing semicolon or for empty text; that last piece is
    // empty and writes nothing.
    while (from <= sql.size()) {
        size_t end = sql.find(';', from);
        std::string_view piece =
            sql.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        WriteTarget t = targetOfStatement(piece);
        if (t.scope == WriteTarget::Scope::Any) {
            return t;
        }
        if (t.scope == WriteTarget::Scope::Table) {
            if (result.scope == WriteTarget::Scope::Table && result.table != t.table) {
                return anyTarget();
            }
            result = std::move(t);
        }
        if (end == std::string_view::npos) {
            break;
        }
        from = end + 1;
    }
    return result;
}

// The name is normalised just as tableAt does it, otherwise readers and writers would use
// different counters. A table not seen before gets a counter at 0, and the pointer stays valid as
// others are added because unordered_map does not move its elements.
const uint64_t* WriteCounters::table(std::string_view qualified) {
    std::string name = lower(qualified);
    if (name.ends_with("__all")) {
        name.resize(name.size() - 5);
    }
    return &m_tables[name];
}

uint64_t* WriteCounters::counterFor(const WriteTarget& target) {
    switch (target.scope) {
        case WriteTarget::Scope::None:
            return nullptr;
        case WriteTarget::Scope::Table:
            return &m_tables[target.table];
        case WriteTarget::Scope::Any:
            break;
    }
    return &m_any;
}

// A statement that only reads is returned unwrapped, so its steps carry no extra cost.
std::unique_ptr<Statement> Connection::counted(std::unique_ptr<Statement> statement,
                                               std::string_view sql) {
    uint64_t* counter = m_writes.counterFor(writeTargetOf(sql));
    if (counter == nullptr) {
        return statement;
    }
    return std::make_unique<CountedStatement>(std::move(statement), counter, m_writes);
}

// A script counts once however many statements it holds, and the hook runs before the counter
// moves.
void Connection::countExec(std::string_view sql) {
    if (uint64_t* counter = m_writes.counterFor(writeTargetOf(sql))) {
        if (m_writes.beforeWrite) {
            m_writes.beforeWrite();
        }
        ++*counter;
    }
}

void Connection::noteNewRow(std::string_view qualified, int64_t recno) {
    // The limit is shared by all tables of the transaction: 4096 rows noted for one table leave no
    // room for another.
    if (!inTransaction() || m_newRowCount >= kNewRowsKept) {
        return;
    }
    auto it = m_newRows.find(std::string(qualified));
    if (it == m_newRows.end()) {
        it = m_newRows.emplace(std::string(qualified), std::unordered_set<int64_t>()).first;
    }
    // A row noted twice is counted once, so m_newRowCount stays equal to the total size of the
    // sets.
    if (it->second.insert(recno).second) {
        ++m_newRowCount;
    }
}

bool Connection::isNewRow(std::string_view qualified, int64_t recno) const {
    // The sets are emptied when the next transaction begins, not when one ends, so the transaction
    // check keeps leftovers from being taken for new rows. Names are compared as given, so both
    // methods need the same spelling.
    if (m_newRows.empty() || !inTransaction()) {
        return false;
    }
    auto it = m_newRows.find(std::string(qualified));
    return it != m_newRows.end() && it->second.count(recno) != 0;
}

std::optional<int64_t> Connection::queryInt(std::string_view sql,
                                            const std::vector<Value>& params) {
    auto st = prepare(sql);
    st->bindAll(params);
    if (!st->step()) {
        return std::nullopt;
    }
    return st->columnInt(0);
}

Statement& StatementCache::get(Connection& connection, std::string_view sql) {
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        it = m_statements.emplace(std::string(sql), connection.prepare(sql)).first;
    } else {
        // The kept statement may still be in the middle of an earlier run, so it is reset before
        // reuse. Two callers therefore cannot step through the same SQL text at the same time: the
        // second call ends the first one's run.
        it->second->reset();
    }
    return *it->second;
}

}  // namespace quorvane::platform
