#include "platform/store/pg_connection.h"

#include "platform/store/dialect.h"
#include "platform/store/store_error.h"
#include "platform/store/stored_form.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <source_location>
#include <stdexcept>

namespace quorvane::platform {
namespace {

bool isIdentChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           u >= 0x80;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

StoreErrorCode codeFor(std::string_view sqlState) {
    if (sqlState == "42P01") {  // undefined_table
        return StoreErrorCode::FileNotFound;
    }
    if (sqlState == "3F000") {  // invalid_schema_name
        return StoreErrorCode::InvalidPath;
    }
    if (sqlState == "55P03" || sqlState == "40P01") {  // lock_not_available, deadlock
        return StoreErrorCode::InUse;
    }
    if (sqlState == "XX001" || sqlState == "XX002") {  // data_corrupted, index_corrupted
        return StoreErrorCode::DamagedIndex;
    }
    return StoreErrorCode::Engine;
}

std::string trimmed(const char* text) {
    std::string s = text != nullptr ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) {
        s.pop_back();
    }
    return s;
}

std::string sqlStateOf(const PGresult* result) {
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state != nullptr ? state : "";
}

StoreError errorFor(PGconn* conn, const PGresult* result, std::string_view sql,
                    std::source_location where = std::source_location::current()) {
    std::string state = sqlStateOf(result);
    std::string message;
    if (result != nullptr) {
        message = trimmed(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    }
    if (message.empty()) {
        message = trimmed(PQerrorMessage(conn));
    }
    if (!state.empty()) {
        message += " [" + state + "]";
    }
    if (!sql.empty()) {
        message += " (SQL: " + std::string(sql) + ")";
    }
    return StoreError(codeFor(state), std::move(message), where);
}

bool succeeded(const PGresult* result) {
    if (result == nullptr) {
        return false;
    }
    ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

/// Owns a PGresult.
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string textForm(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, Decimal>) {
                return v.toString();
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "t" : "f";
            } else {
                return v.toIso();
            }
        },
        value.storage());
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    throw std::invalid_argument("bad bytea text");
}

// bytea's hex input form ("\x4142"), which takes every byte as it is.
std::string byteaHexForm(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "\\x";
    text.reserve(2 + bytes.size() * 2);
    for (unsigned char c : bytes) {
        text.push_back(kDigits[c >> 4]);
        text.push_back(kDigits[c & 0x0F]);
    }
    return text;
}

// bytea comes back in hex output form ("\x4142").
std::string byteaFromText(std::string_view text) {
    if (!text.starts_with("\\x")) {
        return std::string(text);
    }
    std::string bytes;
    bytes.reserve((text.size() - 2) / 2);
    for (size_t i = 2; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<char>(hexDigit(text[i]) * 16 + hexDigit(text[i + 1])));
    }
    return bytes;
}

/// Rows of a run read into memory ahead of the caller, compactly: the text of the rows in
/// blocks that never move once written, and for each cell where it ends in its row.
class RowBuffer {
public:
    void add(const PGresult* result) {
        const int columns = PQnfields(result);
        size_t size = 0;
        for (int c = 0; c < columns; ++c) {
            size += static_cast<size_t>(PQgetlength(result, 0, c));
        }
        if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < size) {
            m_blocks.emplace_back().reserve(std::max(size, kBlockSize));
        }
        std::string& block = m_blocks.back();
        m_rows.push_back({static_cast<uint32_t>(m_blocks.size() - 1), block.size()});
        const size_t start = block.size();
        for (int c = 0; c < columns; ++c) {
            block.append(PQgetvalue(result, 0, c), static_cast<size_t>(PQgetlength(result, 0, c)));
            uint32_t end = static_cast<uint32_t>(block.size() - start);
            m_ends.push_back(PQgetisnull(result, 0, c) ? end | kNull : end);
        }
        m_columns = columns;
    }
    size_t rows() const { return m_rows.size(); }
    int columns() const { return m_columns; }
    bool isNull(size_t row, int column) const { return (end(row, column) & kNull) != 0; }
    std::string_view text(size_t row, int column) const {
        const Row& r = m_rows[row];
        const uint32_t from = column == 0 ? 0 : end(row, column - 1) & ~kNull;
        const uint32_t to = end(row, column) & ~kNull;
        return std::string_view(m_blocks[r.block]).substr(r.offset + from, to - from);
    }

private:
    static constexpr size_t kBlockSize = size_t{1} << 20;
    static constexpr uint32_t kNull = 0x80000000u;
    struct Row {
        uint32_t block;
        size_t offset;
    };
    uint32_t end(size_t row, int column) const {
        return m_ends[row * static_cast<size_t>(m_columns) + static_cast<size_t>(column)];
    }

    std::vector<std::string> m_blocks;
    std::deque<Row> m_rows;
    std::deque<uint32_t> m_ends;  // the kNull bit marks a NULL
    int m_columns = 0;
};

int64_t tuplesOf(const PGresult* result) {
    const char* tuples = PQcmdTuples(const_cast<PGresult*>(result));
    return tuples != nullptr && *tuples != '\0' ? std::atoll(tuples) : 0;
}

}  // namespace

std::string pgPlaceholders(std::string_view sql, int& parameterCount) {
    std::string out;
    out.reserve(sql.size() + 16);
    int highest = 0;
    size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        char c = sql[i];
        size_t j = i + 1;
        if (c == '\'') {
            // E'...' strings take backslash escapes; standard strings only double quotes.
            bool escapes = i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e') &&
                           (i < 2 || !isIdentChar(sql[i - 2]));
            while (j < n) {
                if (escapes && sql[j] == '\\') {
                    j += 2;
                } else if (sql[j] == '\'') {
                    if (j + 1 < n && sql[j + 1] == '\'') {
                        j += 2;
                    } else {
                        ++j;
                        break;
                    }
                } else {
                    ++j;
                }
            }
        } else if (c == '"') {
            while (j < n) {
                if (sql[j] == '"') {
                    if (j + 1 < n && sql[j + 1] == '"') {
                        j += 2;
                    } else {
                        ++j;
                        break;
                    }
                } else {
                    ++j;
                }
            }
        } else if (c == '-' && j < n && sql[j] == '-') {
            j = sql.find('\n', i);
            j = j == std::string_view::npos ? n : j;
        } else if (c == '/' && j < n && sql[j] == '*') {
            int depth = 1;
            j = i + 2;
            while (j < n && depth > 0) {
                if (sql.substr(j, 2) == "/*") {
                    ++depth;
                    j += 2;
                } else if (sql.substr(j, 2) == "*/") {
                    --depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
        } else if (c == '$' && (i == 0 || !isIdentChar(sql[i - 1])) &&
                   !(j < n && isDigit(sql[j]))) {
            while (j < n && isIdentChar(sql[j])) {
                ++j;
            }
            if (j < n && sql[j] == '$') {
                std::string_view tag = sql.substr(i, j - i + 1);
                size_t end = sql.find(tag, j + 1);
                j = end == std::string_view::npos ? n : end + tag.size();
            } else {
                j = i + 1;
            }
        } else if (c == '?') {
            while (j < n && isDigit(sql[j])) {
                ++j;
            }
            int number = j > i + 1 ? std::atoi(std::string(sql.substr(i + 1, j - i - 1)).c_str())
                                   : highest + 1;
            highest = std::max(highest, number);
            out += '$';
            out += std::to_string(number);
            i = j;
            continue;
        }
        out.append(sql.substr(i, j - i));
        i = j;
    }
    parameterCount = highest;
    return out;
}

/// A statement prepared on the server. The first step runs it; later steps walk the rows it
/// returned; the step after the last row ends the run, and the next one runs it again.
///
/// A run's rows come one at a time (libpq's single-row mode), so a long result is never held
/// whole; a statement told its result is small reads it in one piece. While rows are still on
/// the way the statement is the connection's stream: before any other command goes out the
/// connection has it read the rest of its rows into memory, and the caller goes on reading
/// them from there, an error at their end included.
class PgStatement : public Statement {
public:
    PgStatement(PgConnection& connection, std::string name, std::string sql, std::string serverSql,
                int parameterCount)
        : m_connection(connection),
          m_name(std::move(name)),
          m_sql(std::move(sql)),
          m_serverSql(std::move(serverSql)),
          m_params(static_cast<size_t>(parameterCount)) {}
    ~PgStatement() override {
        discardRest();
        m_connection.release(m_name);
    }
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    void bind(int index, const Value& value) override {
        if (index < 1 || index > static_cast<int>(m_params.size())) {
            throw StoreError(StoreErrorCode::Engine,
                             "no parameter " + std::to_string(index) + " in: " + m_sql);
        }
        if (m_running) {
            reset();
        }
        m_params[static_cast<size_t>(index) - 1] = textForm(value);
    }

    bool step() override {
        if (!m_running) {
            execute();
            return m_running;
        }
        return advance();
    }

    void reset() override {
        discardRest();
        endRun();
    }

    int columnCount() const override { return PQnfields(shape()); }

    std::string columnName(int column) const override {
        const char* name = PQfname(shape(), column);
        return name != nullptr ? name : "";
    }

    Value column(int column, ValueKind kind, int decimals) const override {
        requireRow(column);
        if (isNullAt(column)) {
            return Value::blank(kind);
        }
        std::string_view text = textAt(column);
        try {
            if (kind == ValueKind::Blob) {
                return Value(byteaFromText(text));
            }
            return stored_form::valueFromText(text, kind, decimals);
        } catch (const std::exception& e) {
            throw StoreError(StoreErrorCode::Engine, "column " + columnName(column) + ": " +
                                                         e.what() + " (SQL: " + m_sql + ")");
        }
    }

    int64_t columnInt(int column) const override {
        requireRow(column);
        std::string_view text = textAt(column);
        if (text.empty() || text == "f") {
            return 0;
        }
        if (text == "t") {
            return 1;
        }
        try {
            return stored_form::integerFromText(text);
        } catch (const std::exception& e) {
            throw StoreError(StoreErrorCode::Engine, "column " + columnName(column) + ": " +
                                                         e.what() + " (SQL: " + m_sql + ")");
        }
    }

    std::string columnText(int column) const override {
        requireRow(column);
        return std::string(textAt(column));
    }

    void storeCells(int first, const std::vector<ValueKind>& kinds,
                    StoredRows& rows) const override {
        requireRow(first + static_cast<int>(kinds.size()) - 1);
        rows.beginRow();
        int column = first;
        for (ValueKind kind : kinds) {
            if (isNullAt(column)) {
                rows.addNull();
            } else if (kind == ValueKind::Blob) {
                try {
                    rows.addBlob(byteaFromText(textAt(column)));
                } catch (const std::exception& e) {
                    throw StoreError(StoreErrorCode::Engine, "column " + columnName(column) +
                                                                 ": " + e.what() +
                                                                 " (SQL: " + m_sql + ")");
                }
            } else {
                rows.addText(textAt(column));
            }
            ++column;
        }
    }

    int64_t changes() const override {
        // The count comes at the end of a run: a run still streaming is read to its end.
        if (m_live) {
            m_connection.settle();
        }
        return m_changes;
    }

    void setResultBound(int rows) override { m_bound = rows; }

    /// Reads the rest of a streaming run into memory, so the connection can take another
    /// command; the caller's current row stays as it is.
    void bufferRest() { finishStream(true); }

private:
    void execute() {
        PGconn* conn = m_connection.m_conn;
        m_connection.settle();
        endRun();
        m_changes = 0;
        const std::vector<std::optional<std::string>> params = serverParams();
        std::vector<const char*> values(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            values[i] = params[i] ? params[i]->c_str() : nullptr;
        }
        for (bool replanned = false;; replanned = true) {
            const bool inTransaction = PQtransactionStatus(conn) != PQTRANS_IDLE;
            if (PQsendQueryPrepared(conn, m_name.c_str(), static_cast<int>(values.size()),
                                    values.data(), nullptr, nullptr, 0) == 0) {
                throw errorFor(conn, nullptr, m_sql);
            }
            if (m_bound <= 0) {
                PQsetSingleRowMode(conn);
            }
            m_live = true;
            m_connection.m_stream = this;
            m_connection.m_streamInTransaction = inTransaction;

            m_connection.waitWhileBusy();
            Result first(PQgetResult(conn));
            if (first && PQresultStatus(first.get()) == PGRES_SINGLE_TUPLE) {
                m_result = std::move(first);
                m_row = 0;
                m_running = true;
                return;
            }
            // The whole run came in one piece, or it failed before its first row.
            finishStream(false);
            m_pendingError.reset();
            if (succeeded(first.get())) {
                m_changes = tuplesOf(first.get());
                if (PQntuples(first.get()) > 0) {
                    m_result = std::move(first);
                    m_row = 0;
                    m_running = true;
                }
                return;
            }
            // A table changed under a kept statement ("SELECT *" after a new column) makes
            // the server refuse the old plan; outside a transaction it is prepared afresh.
            if (!replanned && sqlStateOf(first.get()) == "0A000" &&
                PQtransactionStatus(conn) == PQTRANS_IDLE) {
                Result drop(PQexec(conn, ("DEALLOCATE " + m_name).c_str()));
                m_description.reset();
                Result again(PQprepare(conn, m_name.c_str(), m_serverSql.c_str(),
                                       static_cast<int>(values.size()), nullptr));
                if (!succeeded(again.get())) {
                    throw errorFor(conn, again.get(), m_sql);
                }
                continue;
            }
            throw errorFor(conn, first.get(), m_sql);
        }
    }

    // Parameters are sent as text, which the server reads as bytea's escape form for a bytea
    // parameter: a backslash or a NUL byte would change or cut the bytes. Such values go to a
    // bytea parameter in hex form; the parameter types are asked for only when one turns up.
    std::vector<std::optional<std::string>> serverParams() const {
        const bool awkward = std::any_of(m_params.begin(), m_params.end(), [](const auto& p) {
            return p && p->find_first_of(std::string_view("\\\0", 2)) != std::string::npos;
        });
        if (!awkward) {
            return m_params;
        }
        const PGresult* description = shape();
        std::vector<std::optional<std::string>> params = m_params;
        constexpr Oid kByteaOid = 17;
        for (size_t i = 0; i < params.size(); ++i) {
            if (params[i] && i < static_cast<size_t>(PQnparams(description)) &&
                PQparamtype(description, static_cast<int>(i)) == kByteaOid) {
                params[i] = byteaHexForm(*params[i]);
            }
        }
        return params;
    }

    bool advance() {
        if (!m_fromBuffer && m_row + 1 < PQntuples(m_result.get())) {
            ++m_row;
            return true;
        }
        if (m_nextBuffered < m_buffer.rows()) {
            m_fromBuffer = true;
            m_bufferRow = m_nextBuffered++;
            return true;
        }
        if (m_live) {
            PGconn* conn = m_connection.m_conn;
            Result next(PQgetResult(conn));
            if (next && PQresultStatus(next.get()) == PGRES_SINGLE_TUPLE) {
                m_result = std::move(next);
                m_row = 0;
                return true;
            }
            if (next && succeeded(next.get())) {
                m_changes = tuplesOf(next.get());
            } else if (next || PQstatus(conn) != CONNECTION_OK) {
                m_pendingError = errorFor(conn, next.get(), m_sql);
            }
            finishStream(false);
        }
        if (m_pendingError) {
            StoreError error = *m_pendingError;
            endRun();
            throw error;
        }
        endRun();
        return false;
    }

    // Reads what is left of a streaming run up to its end, keeping the rows or dropping them;
    // an error among them is kept for the step that reaches it.
    void finishStream(bool keepRows) {
        if (!m_live) {
            return;
        }
        PGconn* conn = m_connection.m_conn;
        while (PGresult* raw = PQgetResult(conn)) {
            Result r(raw);
            ExecStatusType status = PQresultStatus(raw);
            if (status == PGRES_SINGLE_TUPLE) {
                if (keepRows) {
                    m_buffer.add(raw);
                }
            } else if (succeeded(raw)) {
                m_changes = tuplesOf(raw);
            } else if (!m_pendingError) {
                m_pendingError = errorFor(conn, raw, m_sql);
            }
        }
        m_live = false;
        if (m_connection.m_stream == this) {
            m_connection.m_stream = nullptr;
        }
    }

    // Rows still on the way are read and dropped: the server finishes the statement (a write
    // in it lands whole), and the connection is free for the next command.
    void discardRest() { finishStream(false); }

    void endRun() {
        m_running = false;
        m_fromBuffer = false;
        m_result.reset();
        m_buffer = RowBuffer();
        m_nextBuffered = 0;
        m_pendingError.reset();
    }

    // The result that tells the columns: the current run's, else the statement's description.
    const PGresult* shape() const {
        if (m_result) {
            return m_result.get();
        }
        if (!m_description) {
            m_connection.settle();
            m_description.reset(PQdescribePrepared(m_connection.m_conn, m_name.c_str()));
            if (!succeeded(m_description.get())) {
                StoreError error = errorFor(m_connection.m_conn, m_description.get(), m_sql);
                m_description.reset();
                throw error;
            }
        }
        return m_description.get();
    }

    void requireRow(int column) const {
        const int columns = !m_running     ? 0
                            : m_fromBuffer ? m_buffer.columns()
                                           : PQnfields(m_result.get());
        if (column < 0 || column >= columns) {
            throw std::logic_error("no column " + std::to_string(column) +
                                   " in the current row of: " + m_sql);
        }
    }

    bool isNullAt(int column) const {
        return m_fromBuffer ? m_buffer.isNull(m_bufferRow, column)
                            : PQgetisnull(m_result.get(), m_row, column) != 0;
    }

    std::string_view textAt(int column) const {
        if (m_fromBuffer) {
            return m_buffer.text(m_bufferRow, column);
        }
        const char* text = PQgetvalue(m_result.get(), m_row, column);
        return std::string_view(text,
                                static_cast<size_t>(PQgetlength(m_result.get(), m_row, column)));
    }

    PgConnection& m_connection;
    std::string m_name;
    std::string m_sql;
    std::string m_serverSql;
    std::vector<std::optional<std::string>> m_params;
    int m_bound = 0;         // at most this many rows: read in one piece; 0 streams
    bool m_running = false;  // a run has a current row
    bool m_live = false;     // rows of the run are still on the connection
    Result m_result;         // the current row's result (or the whole run's); kept for its shape
    int m_row = 0;
    RowBuffer m_buffer;  // rows read ahead when another command needed the connection
    size_t m_nextBuffered = 0;
    size_t m_bufferRow = 0;
    bool m_fromBuffer = false;
    std::optional<StoreError> m_pendingError;  // came after the buffered rows
    mutable Result m_description;
    int64_t m_changes = 0;
};

PgConnection::PgConnection(const std::string& uri) {
    m_conn = PQconnectdb(uri.c_str());
    if (m_conn == nullptr || PQstatus(m_conn) != CONNECTION_OK) {
        std::string message = m_conn != nullptr ? trimmed(PQerrorMessage(m_conn)) : "out of memory";
        PQfinish(m_conn);
        throw StoreError(StoreErrorCode::InvalidPath,
                         "cannot connect to the database server: " + message);
    }
    try {
        if (PQsetClientEncoding(m_conn, "UTF8") != 0) {
            throw StoreError(StoreErrorCode::Engine, "cannot use UTF-8 with the database server: " +
                                                         trimmed(PQerrorMessage(m_conn)));
        }
        // Dates are read back in ISO form whatever the server's default style is. The
        // just-in-time compiler is off: report selections with a wide column list spend
        // seconds compiling for a run that reads in a fraction of that. Work tables are
        // temporary tables, kept in the session's own buffers: the default 8 MB holds a
        // fraction of a report's work table, so every statement over the whole table went
        // through the temporary file; 64 MB at most, taken only as buffers are used (it can
        // be set only before the session's first temporary table).
        exec("SET client_min_messages = warning; SET DateStyle = ISO, YMD; SET jit = off; "
             "SET temp_buffers = '64MB'");
    } catch (...) {
        PQfinish(m_conn);
        throw;
    }
}

PgConnection::~PgConnection() {
    m_cache.clear();
    PQfinish(m_conn);
}

const Dialect& PgConnection::dialect() const {
    return dialectFor(Engine::Postgres);
}

void PgConnection::exec(std::string_view sql) {
    countExec(sql);
    settle();
    if (!m_busyTick) {
        Result result(PQexec(m_conn, std::string(sql).c_str()));
        if (!succeeded(result.get())) {
            throw errorFor(m_conn, result.get(), sql);
        }
        return;
    }
    // As PQexec, but waiting in steps: a text of several statements stops at its first
    // failure, which is the one reported.
    if (PQsendQuery(m_conn, std::string(sql).c_str()) == 0) {
        throw errorFor(m_conn, nullptr, sql);
    }
    std::optional<StoreError> failure;
    for (;;) {
        waitWhileBusy();
        PGresult* raw = PQgetResult(m_conn);
        if (raw == nullptr) {
            break;
        }
        Result result(raw);
        if (!failure && !succeeded(raw)) {
            failure = errorFor(m_conn, raw, sql);
        }
    }
    if (!failure && PQstatus(m_conn) != CONNECTION_OK) {
        failure = errorFor(m_conn, nullptr, sql);
    }
    if (failure) {
        throw *failure;
    }
}

void PgConnection::setBusyTick(std::function<void()> tick, std::chrono::milliseconds every) {
    m_busyTick = std::move(tick);
    m_busyEvery = every;
}

void PgConnection::waitWhileBusy() {
    if (!m_busyTick) {
        return;
    }
    const int timeout = static_cast<int>(std::max<int64_t>(1, m_busyEvery.count()));
    while (PQisBusy(m_conn) != 0) {
        pollfd socket{PQsocket(m_conn), POLLIN, 0};
        const int ready = ::poll(&socket, 1, timeout);
        if (ready == 0) {
            m_busyTick();
            continue;
        }
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // A read that fails leaves the error on the connection for PQgetResult to give.
        if (ready < 0 || PQconsumeInput(m_conn) == 0) {
            return;
        }
    }
}

std::unique_ptr<Statement> PgConnection::prepare(std::string_view sql) {
    settle();
    flushReleased();
    int count = 0;
    std::string serverSql = pgPlaceholders(sql, count);
    std::string name = "q" + std::to_string(++m_nextStatement);
    Result result(PQprepare(m_conn, name.c_str(), serverSql.c_str(), count, nullptr));
    if (!succeeded(result.get())) {
        throw errorFor(m_conn, result.get(), sql);
    }
    return counted(std::make_unique<PgStatement>(*this, std::move(name), std::string(sql),
                                                 std::move(serverSql), count),
                   sql);
}

Statement& PgConnection::cached(std::string_view sql) {
    return m_cache.get(*this, sql);
}

void PgConnection::begin() {
    exec("BEGIN");
    transactionBegun();
}

void PgConnection::commit() {
    settle();
    if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
        exec("ROLLBACK");
        throw StoreError(
            StoreErrorCode::Engine,
            "the transaction was aborted by an earlier error and has been rolled back");
    }
    Result result(PQexec(m_conn, "COMMIT"));
    if (!succeeded(result.get())) {
        throw errorFor(m_conn, result.get(), "COMMIT");
    }
    if (std::strcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0) {
        throw StoreError(StoreErrorCode::Engine, "the server rolled the transaction back");
    }
}

void PgConnection::rollback() {
    if (inTransaction()) {
        exec("ROLLBACK");
    }
}

bool PgConnection::inTransaction() const {
    // While a run streams, the server reports the connection busy; whether a transaction
    // is open is what it was when the run went out.
    if (m_stream != nullptr) {
        return m_streamInTransaction;
    }
    PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void PgConnection::settle() {
    if (m_stream != nullptr) {
        m_stream->bufferRest();
    }
}

int64_t PgConnection::copyIn(std::string_view sql, const std::function<bool(std::string&)>& write,
                             int64_t* refusedLine) {
    countExec(sql);
    settle();
    if (refusedLine != nullptr) {
        *refusedLine = 0;
    }
    const std::string text(sql);
    Result started(PQexec(m_conn, text.c_str()));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN) {
        throw errorFor(m_conn, started.get(), sql);
    }
    std::string piece;
    bool more = true;
    try {
        while (more) {
            piece.clear();
            more = write(piece);
            if (!piece.empty() &&
                PQputCopyData(m_conn, piece.data(), static_cast<int>(piece.size())) != 1) {
                throw errorFor(m_conn, nullptr, sql);
            }
        }
    } catch (...) {
        // The server fails the copy, so nothing of it is written; the connection is freed.
        PQputCopyEnd(m_conn, "the copy was abandoned");
        while (PGresult* r = PQgetResult(m_conn)) {
            PQclear(r);
        }
        throw;
    }
    if (PQputCopyEnd(m_conn, nullptr) != 1) {
        throw errorFor(m_conn, nullptr, sql);
    }
    Result done(PQgetResult(m_conn));
    while (PGresult* r = PQgetResult(m_conn)) {
        PQclear(r);
    }
    if (!succeeded(done.get())) {
        // The server's context ends with the copy's own line: "COPY t, line 3[, column c]...".
        std::string context = done ? trimmed(PQresultErrorField(done.get(), PG_DIAG_CONTEXT)) : "";
        size_t copy = context.rfind("COPY ");
        size_t line = copy == std::string::npos ? copy : context.find(", line ", copy);
        if (line != std::string::npos && refusedLine != nullptr) {
            *refusedLine = std::atoll(context.c_str() + line + 7);
        }
        throw errorFor(m_conn, done.get(), sql);
    }
    return tuplesOf(done.get());
}

std::vector<std::vector<std::optional<std::string>>> PgConnection::queryRows(
    std::string_view sql, const std::vector<Value>& params) {
    settle();
    int count = 0;
    const std::string serverSql = pgPlaceholders(sql, count);
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const Value& value : params) {
        texts.push_back(textForm(value));
    }
    std::vector<const char*> values;
    for (const std::string& text : texts) {
        values.push_back(text.c_str());
    }
    Result result(PQexecParams(m_conn, serverSql.c_str(), static_cast<int>(values.size()),
                               nullptr, values.data(), nullptr, nullptr, 0));
    if (!succeeded(result.get())) {
        throw errorFor(m_conn, result.get(), sql);
    }
    std::vector<std::vector<std::optional<std::string>>> rows;
    const int rowCount = PQntuples(result.get());
    const int columnCount = PQnfields(result.get());
    rows.reserve(static_cast<size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        auto& row = rows.emplace_back();
        row.reserve(static_cast<size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c) {
            if (PQgetisnull(result.get(), r, c) != 0) {
                row.emplace_back(std::nullopt);
            } else {
                row.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                             static_cast<size_t>(PQgetlength(result.get(), r, c))));
            }
        }
    }
    return rows;
}

int PgConnection::backendPid() const {
    return PQbackendPID(m_conn);
}

void PgConnection::release(const std::string& name) {
    m_released.push_back(name);
}

void PgConnection::flushReleased() {
    // Statements are dropped in batches to save round trips; never inside an aborted
    // transaction, where the server refuses every command but ROLLBACK.
    PGTransactionStatusType status = PQtransactionStatus(m_conn);
    if (m_released.size() < 16 || (status != PQTRANS_IDLE && status != PQTRANS_INTRANS)) {
        return;
    }
    std::string sql;
    for (const auto& name : m_released) {
        sql += "DEALLOCATE " + name + ";";
    }
    m_released.clear();
    Result result(PQexec(m_conn, sql.c_str()));
}

}  // namespace quorvane::platform
