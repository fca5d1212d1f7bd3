#include "platform/store/pg_connection.h"

#include "platform/store/dialect.h"
#include "platform/store/store_error.h"
#include "platform/store/stored_form.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
class PgStatement : public Statement {
public:
    PgStatement(PgConnection& connection, std::string name, std::string sql, std::string serverSql,
                int parameterCount)
        : m_connection(connection),
          m_name(std::move(name)),
          m_sql(std::move(sql)),
          m_serverSql(std::move(serverSql)),
          m_params(static_cast<size_t>(parameterCount)) {}
    ~PgStatement() override { m_connection.release(m_name); }
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    void bind(int index, const Value& value) override {
        if (index < 1 || index > static_cast<int>(m_params.size())) {
            throw StoreError(StoreErrorCode::Engine,
                             "no parameter " + std::to_string(index) + " in: " + m_sql);
        }
        if (m_result) {
            reset();
        }
        m_params[static_cast<size_t>(index) - 1] = textForm(value);
    }

    bool step() override {
        if (!m_result) {
            execute();
        }
        ++m_row;
        if (m_row < PQntuples(m_result.get())) {
            return true;
        }
        m_result.reset();
        return false;
    }

    void reset() override { m_result.reset(); }

    int columnCount() const override { return PQnfields(shape()); }

    std::string columnName(int column) const override {
        const char* name = PQfname(shape(), column);
        return name != nullptr ? name : "";
    }

    Value column(int column, ValueKind kind, int decimals) const override {
        requireRow(column);
        if (PQgetisnull(m_result.get(), m_row, column)) {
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

    int64_t changes() const override { return m_changes; }

private:
    void execute() {
        std::vector<const char*> values(m_params.size());
        for (size_t i = 0; i < m_params.size(); ++i) {
            values[i] = m_params[i] ? m_params[i]->c_str() : nullptr;
        }
        PGconn* conn = m_connection.m_conn;
        Result result(PQexecPrepared(conn, m_name.c_str(), static_cast<int>(values.size()),
                                     values.data(), nullptr, nullptr, 0));
        // A table changed under a kept statement ("SELECT *" after a new column) makes the
        // server refuse the old plan; outside a transaction it is prepared afresh.
        if (!succeeded(result.get()) && sqlStateOf(result.get()) == "0A000" &&
            PQtransactionStatus(conn) == PQTRANS_IDLE) {
            Result drop(PQexec(conn, ("DEALLOCATE " + m_name).c_str()));
            m_description.reset();
            Result again(PQprepare(conn, m_name.c_str(), m_serverSql.c_str(),
                                   static_cast<int>(values.size()), nullptr));
            if (!succeeded(again.get())) {
                throw errorFor(conn, again.get(), m_sql);
            }
            result.reset(PQexecPrepared(conn, m_name.c_str(), static_cast<int>(values.size()),
                                        values.data(), nullptr, nullptr, 0));
        }
        if (!succeeded(result.get())) {
            throw errorFor(conn, result.get(), m_sql);
        }
        const char* tuples = PQcmdTuples(result.get());
        m_changes = tuples != nullptr && *tuples != '\0' ? std::atoll(tuples) : 0;
        m_result = std::move(result);
        m_row = -1;
    }

    // The result that tells the columns: the current run's, else the statement's description.
    const PGresult* shape() const {
        if (m_result) {
            return m_result.get();
        }
        if (!m_description) {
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
        if (!m_result || m_row < 0 || m_row >= PQntuples(m_result.get()) || column < 0 ||
            column >= PQnfields(m_result.get())) {
            throw std::logic_error("no column " + std::to_string(column) +
                                   " in the current row of: " + m_sql);
        }
    }

    std::string_view textAt(int column) const {
        const char* text = PQgetvalue(m_result.get(), m_row, column);
        return std::string_view(text,
                                static_cast<size_t>(PQgetlength(m_result.get(), m_row, column)));
    }

    PgConnection& m_connection;
    std::string m_name;
    std::string m_sql;
    std::string m_serverSql;
    std::vector<std::optional<std::string>> m_params;
    Result m_result;
    mutable Result m_description;
    int m_row = -1;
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
        // Dates are read back in ISO form whatever the server's default style is.
        exec("SET client_min_messages = warning; SET DateStyle = ISO, YMD");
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
    Result result(PQexec(m_conn, std::string(sql).c_str()));
    if (!succeeded(result.get())) {
        throw errorFor(m_conn, result.get(), sql);
    }
}

std::unique_ptr<Statement> PgConnection::prepare(std::string_view sql) {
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
}

void PgConnection::commit() {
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
    PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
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
