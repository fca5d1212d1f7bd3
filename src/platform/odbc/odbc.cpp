/*
 * Runs SQL through the ODBC C interface and carries the results into the program's tables.
 * connect() hands back an object that owns the environment and connection handles; execute() and
 * query() each take a fresh statement handle that is freed on return. Parameters go out as text
 * tagged with an SQL type, and cells come back as text, which appendOdbcRows() turns into field
 * values. Driver messages pass through scrub() before they reach a caller. After begin(), commit()
 * or rollback() must follow, since these turn autocommit on again.
 */
#include "platform/odbc/odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <stdexcept>

#include "platform/store/record.h"
#include "platform/store/table.h"

namespace quorvane::platform {
namespace {

// The header keeps its handles as void* so that its users need not include the ODBC headers; these
// two casts bring the real types back.
SQLHENV env(void* h) {
    return static_cast<SQLHENV>(h);
}
SQLHDBC dbc(void* h) {
    return static_cast<SQLHDBC>(h);
}

// SQL_SUCCESS_WITH_INFO counts as success, for example when a text was cut to fit its buffer.
// SQL_NO_DATA does not, so callers for whom it is a normal outcome test for it themselves.
bool ok(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

/// The diagnostic records of a handle as one text, each "SQLSTATE: message".
std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle, std::string* firstState = nullptr) {
    // Must be called before the next ODBC call on the same handle, because that call discards the
    // records.
    std::string text;
    // Records are numbered from 1, and the loop ends at the first number the driver has no record
    // for.
    for (SQLSMALLINT i = 1;; ++i) {
        // An SQLSTATE is five characters; the sixth byte is for the terminating zero.
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        if (!ok(SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length))) {
            break;
        }
        if (i == 1 && firstState != nullptr) {
            *firstState = reinterpret_cast<const char*>(state);
        }
        text += (text.empty() ? "" : " ") + std::string(reinterpret_cast<const char*>(state)) +
                ": " + reinterpret_cast<const char*>(message);
    }
    return text.empty() ? std::string("the ODBC driver gave no diagnostic") : text;
}

/// A connection-string value in braces, so a password holding ';' or '}' cannot add or
/// change attributes of the string.
std::string braced(std::string_view value) {
    std::string out = "{";
    for (char c : value) {
        out += c;
        // A closing brace inside the value is doubled so that it does not end the value: a}b;c
        // becomes {a}}b;c}.
        if (c == '}') {
            out += '}';
        }
    }
    return out + "}";
}

// One parameter in the form SQLBindParameter wants. The driver keeps the addresses of the text and
// the indicator and reads them only at SQLExecute, so a bound object must neither move nor change
// before then.
struct BoundParam {
    std::string text;
    SQLLEN indicator = 0;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
};

// Every parameter goes as text with the SQL type of its value, a conversion every driver
// must offer; the server then compares and computes in the column's own type.
BoundParam toBound(const OdbcParam& p) {
    BoundParam b;
    const Value& v = p.value;
    if (v.isText()) {
        b.text = v.text();
        b.sqlType = SQL_VARCHAR;
        // An empty text still declares a size of 1, since a VARCHAR of size 0 is refused by some
        // drivers as an invalid precision.
        b.size = b.text.size() < 1 ? 1 : b.text.size();
    } else if (v.isInteger()) {
        b.text = std::to_string(v.integer());
        b.sqlType = SQL_BIGINT;
        // The largest 64-bit integer, 9223372036854775807, has 19 digits.
        b.size = 19;
    } else if (v.isDecimal()) {
        b.text = v.decimal().toString(Decimal::kPlaces);
        b.sqlType = SQL_DECIMAL;
        b.size = 19;
        b.digits = Decimal::kPlaces;
    } else if (v.isLogical()) {
        b.text = v.logical() ? "1" : "0";
        b.sqlType = SQL_BIT;
        b.size = 1;
    } else if (v.isDateTime()) {
        b.text = v.dateTime().toIso();
        // ODBC's text form of a timestamp has a blank between date and time, so
        // 2024-05-01T12:30:00 goes out as 2024-05-01 12:30:00.
        if (b.text.size() > 10 && b.text[10] == 'T') {
            b.text[10] = ' ';
        }
        b.sqlType = SQL_TYPE_TIMESTAMP;
        b.size = 19;
    } else if (v.isDate()) {
        b.text = v.date().toIso();
        b.sqlType = SQL_TYPE_DATE;
        b.size = 10;
    }
    // For NULL the indicator overrides the text, but the SQL type chosen above from the sample
    // value still goes to the server.
    b.indicator = p.null ? SQL_NULL_DATA : static_cast<SQLLEN>(b.text.size());
    return b;
}

/// A statement handle freed when it goes.
class Stmt {
public:
    explicit Stmt(SQLHDBC connection) {
        if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_h))) {
            // A failed allocation leaves the null handle, which run() checks for and the
            // destructor skips.
            m_h = SQL_NULL_HSTMT;
        }
    }
    ~Stmt() {
        if (m_h != SQL_NULL_HSTMT) {
            SQLFreeHandle(SQL_HANDLE_STMT, m_h);
        }
    }
    // A copy would free the same handle a second time.
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    SQLHSTMT get() const { return m_h; }

private:
    SQLHSTMT m_h = SQL_NULL_HSTMT;
};

/// Prepares, binds and executes; the bound texts live in `bound` until the caller is done.
bool run(SQLHDBC connection, Stmt& st, std::string_view sql, const std::vector<OdbcParam>& params,
         std::vector<BoundParam>& bound, std::string& error) {
    // Without a statement handle there is nothing to ask for diagnostics, so the reason is read
    // from the connection that failed to supply one.
    if (st.get() == SQL_NULL_HSTMT) {
        error = diagnostics(SQL_HANDLE_DBC, connection);
        return false;
    }
    std::string text(sql);
    if (!ok(SQLPrepare(st.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                       static_cast<SQLINTEGER>(text.size())))) {
        error = diagnostics(SQL_HANDLE_STMT, st.get());
        return false;
    }
    bound.clear();
    // All texts are built before the first one is bound. Binding inside this loop would risk
    // handing out addresses that a growing vector then moves.
    bound.reserve(params.size());
    for (const OdbcParam& p : params) {
        bound.push_back(toBound(p));
    }
    for (size_t i = 0; i < bound.size(); ++i) {
        BoundParam& b = bound[i];
        // Parameter numbers start at 1, so element 0 of the vector fills the first question mark.
        SQLRETURN rc = SQLBindParameter(st.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                        SQL_C_CHAR, b.sqlType, b.size, b.digits, b.text.data(),
                                        static_cast<SQLLEN>(b.text.size()), &b.indicator);
        if (!ok(rc)) {
            error = diagnostics(SQL_HANDLE_STMT, st.get());
            return false;
        }
    }
    SQLRETURN rc = SQLExecute(st.get());
    // SQL_NO_DATA from SQLExecute means that an UPDATE or DELETE matched no rows, which is a
    // success with nothing changed.
    if (!ok(rc) && rc != SQL_NO_DATA) {
        error = diagnostics(SQL_HANDLE_STMT, st.get());
        return false;
    }
    return true;
}

std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char
        // above 127 can give.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::optional<bool> parseLogical(std::string_view raw) {
    std::string t = lowerCase(alltrim(raw));
    if (t == "1" || t == "t" || t == "true" || t == "y" || t == "yes" || t == ".t.") {
        return true;
    }
    // An empty or blank text counts as false, not as unreadable.
    if (t.empty() || t == "0" || t == "f" || t == "false" || t == "n" || t == "no" || t == ".f.") {
        return false;
    }
    // Other numbers are true unless zero, so "2" gives true and "0.00" gives false. A text that is
    // neither a known word nor a number gives nullopt, which odbcFieldValue() turns into the blank
    // value.
    if (auto d = Decimal::parse(t)) {
        return !d->isZero();
    }
    return std::nullopt;
}

}  // namespace

int OdbcResult::column(std::string_view name) const {
    const std::string wanted = lowerCase(name);
    // When several columns share a name, or differ only in case, the first one wins.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (lowerCase(columns[i].name) == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Value odbcFieldValue(const FieldDef& field, const std::optional<std::string>& text) {
    const ValueKind kind = field.kind();
    if (!text) {
        return Value::blank(kind);
    }
    const std::string raw = *text;
    std::optional<Value> v;
    switch (kind) {
        case ValueKind::Text:
        case ValueKind::Blob:
            v = Value(raw);
            break;
        case ValueKind::Integer:
            // Read as a decimal first, because a driver may deliver a whole number with places:
            // "3.00" becomes 3.
            if (auto d = Decimal::parse(alltrim(raw))) {
                v = Value(d->round(0).wholePart());
            }
            break;
        case ValueKind::Number:
            if (auto d = Decimal::parse(alltrim(raw))) {
                v = Value(*d);
            }
            break;
        case ValueKind::Logical:
            if (auto b = parseLogical(raw)) {
                v = Value(*b);
            }
            break;
        case ValueKind::Date:
            // Only the first ten characters count, so a timestamp such as "2024-05-01 00:00:00"
            // also fills a date field.
            if (auto d = Date::parseIso(alltrim(raw).substr(0, 10))) {
                v = Value(*d);
            }
            break;
        case ValueKind::DateTime: {
            // Cutting at 19 characters drops fractions of a second: "2024-05-01 12:30:00.123"
            // becomes "2024-05-01 12:30:00", and the blank at index 10 then becomes the T of the
            // ISO form. A bare date of ten characters gets midnight as its time.
            std::string t = alltrim(raw).substr(0, 19);
            if (t.size() == 10) {
                t += " 00:00:00";
            }
            if (t.size() > 10) {
                t[10] = 'T';
            }
            if (auto d = DateTime::parseIso(t)) {
                v = Value(*d);
            }
            break;
        }
    }
    // Converted values pass through Record::normalise with the field's definition; a text that did
    // not convert ends as the blank of its kind, with no error reported.
    return v ? Record::normalise(field, *v) : Value::blank(kind);
}

void appendOdbcRows(const OdbcResult& result, Table& table,
                    const std::vector<std::pair<std::string, std::string>>& renames) {
    const TableSchema& schema = table.schema();
    // Maps each field index to its column index, worked out once so that names are not compared
    // again for every row. -1 marks a field without a column.
    std::vector<int> source(schema.fields().size(), -1);
    for (size_t f = 0; f < schema.fields().size(); ++f) {
        std::string column = schema.fields()[f].name;
        for (const auto& [field, from] : renames) {
            if (lowerCase(field) == lowerCase(column)) {
                // The rename replaces the field's own name: if the result lacks the renamed
                // column, the field stays empty even when a column with the field's name exists.
                column = from;
            }
        }
        source[f] = result.column(column);
    }
    std::vector<Record> rows;
    rows.reserve(result.rows.size());
    for (const auto& cells : result.rows) {
        Record r(schema);
        for (size_t f = 0; f < source.size(); ++f) {
            if (source[f] >= 0) {
                r.setAt(static_cast<int>(f),
                        odbcFieldValue(schema.fields()[f], cells[static_cast<size_t>(source[f])]));
            }
        }
        rows.push_back(std::move(r));
    }
    if (!rows.empty()) {
        table.appendAll(rows);
    }
    // The table is placed at its top even when no rows were added.
    table.goTop();
}

std::unique_ptr<OdbcConnection> OdbcConnection::connect(std::string_view dataSource,
                                                        std::string_view user,
                                                        std::string_view password,
                                                        std::string& error) {
    std::unique_ptr<OdbcConnection> c(new OdbcConnection());
    // Stored before the first ODBC call so that scrub() can already mask the password in messages
    // about a failed connect.
    c->m_secret = Secret(std::string(password));
    SQLHENV e = SQL_NULL_HENV;
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &e))) {
        error = "The ODBC driver manager could not be started.";
        return nullptr;
    }
    // From here the object owns the environment, so each early return below frees it through the
    // destructor.
    c->m_env = e;
    // The version must be set before a connection handle is allocated; the driver manager refuses
    // the allocation otherwise.
    SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC d = SQL_NULL_HDBC;
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, e, &d))) {
        error = c->scrub(diagnostics(SQL_HANDLE_ENV, e));
        return nullptr;
    }
    c->m_dbc = d;
    SQLRETURN rc;
    if (dataSource.find('=') != std::string_view::npos) {
        std::string text(dataSource);
        // The closing semicolon keeps UID from running into the last attribute: "DSN=x" with user
        // u becomes "DSN=x;UID={u};". An empty user or password adds nothing, so what the string
        // itself holds stands.
        if (!text.empty() && text.back() != ';') {
            text += ';';
        }
        if (!user.empty()) {
            text += "UID=" + braced(user) + ";";
        }
        if (!password.empty()) {
            text += "PWD=" + braced(password) + ";";
        }
        SQLCHAR out[1024];
        SQLSMALLINT outLength = 0;
        // SQL_DRIVER_NOPROMPT makes an incomplete string fail instead of opening a dialog, which
        // also is why no window handle is needed.
        rc = SQLDriverConnect(d, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                              static_cast<SQLSMALLINT>(text.size()), out, sizeof out, &outLength,
                              SQL_DRIVER_NOPROMPT);
        // The completed connection string may hold the password: wipe both copies.
        std::fill(text.begin(), text.end(), '\0');
        std::fill(std::begin(out), std::end(out), '\0');
    } else {
        std::string dsn(dataSource);
        std::string uid(user);
        std::string pwd(password);
        rc = SQLConnect(
            d, reinterpret_cast<SQLCHAR*>(dsn.data()), static_cast<SQLSMALLINT>(dsn.size()),
            reinterpret_cast<SQLCHAR*>(uid.data()), static_cast<SQLSMALLINT>(uid.size()),
            reinterpret_cast<SQLCHAR*>(pwd.data()), static_cast<SQLSMALLINT>(pwd.size()));
        std::fill(pwd.begin(), pwd.end(), '\0');
    }
    if (!ok(rc)) {
        error = c->scrub(diagnostics(SQL_HANDLE_DBC, d));
        // The handle is freed here and the member cleared, because the destructor would otherwise
        // call SQLDisconnect on a connection that was never made. The diagnostics have to be read
        // before this.
        SQLFreeHandle(SQL_HANDLE_DBC, d);
        c->m_dbc = nullptr;
        return nullptr;
    }
    SQLCHAR info[256] = {};
    SQLSMALLINT length = 0;
    // A driver that does not tell its name leaves dbmsName() empty; the connection still counts as
    // made.
    if (ok(SQLGetInfo(d, SQL_DBMS_NAME, info, sizeof info, &length))) {
        c->m_dbms = reinterpret_cast<const char*>(info);
    }
    // A blank is ODBC's answer for "no quoting of identifiers"; the double quote set in the header
    // then stays in force.
    if (ok(SQLGetInfo(d, SQL_IDENTIFIER_QUOTE_CHAR, info, sizeof info, &length)) && length > 0 &&
        info[0] != ' ') {
        c->m_quote = reinterpret_cast<const char*>(info);
    }
    return c;
}

OdbcConnection::~OdbcConnection() {
    if (m_dbc != nullptr) {
        // ODBC demands this order: disconnect, free the connection, then free the environment it
        // was allocated from.
        SQLDisconnect(dbc(m_dbc));
        SQLFreeHandle(SQL_HANDLE_DBC, dbc(m_dbc));
    }
    if (m_env != nullptr) {
        SQLFreeHandle(SQL_HANDLE_ENV, env(m_env));
    }
}

std::string OdbcConnection::scrub(std::string text) const {
    const std::string& secret = m_secret.reveal();
    // An empty text is found at every position, so without this check the loop would insert masks
    // where there is no password.
    if (secret.empty()) {
        return text;
    }
    // The search goes on behind the inserted mask; starting at the mask itself would never end if
    // the mask contained the password.
    for (size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + Secret::kMasked.size())) {
        text.replace(at, secret.size(), Secret::kMasked);
    }
    return text;
}

std::string OdbcConnection::quoted(std::string_view identifier) const {
    std::string out = m_quote;
    for (char c : identifier) {
        out += c;
        // A quote character inside the name is doubled so that it does not end the identifier:
        // with the double quote, a"b becomes "a""b".
        if (std::string(1, c) == m_quote) {
            out += c;
        }
    }
    return out + m_quote;
}

bool OdbcConnection::setSynchronous(std::string& error) {
    SQLRETURN rc = SQLSetConnectAttr(dbc(m_dbc), SQL_ATTR_ASYNC_ENABLE,
                                     reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_OFF), 0);
    if (ok(rc)) {
        return true;
    }
    error = scrub(diagnostics(SQL_HANDLE_DBC, dbc(m_dbc)));
    // A driver that cannot switch the attribute (psqlODBC, the SQLite driver) has no
    // asynchronous mode: it is synchronous already, unless it says otherwise.
    SQLULEN mode = SQL_ASYNC_ENABLE_OFF;
    // Reached only after the switch was refused, with the error text already filled in; callers go
    // by the return value, not by whether the text is empty.
    if (!ok(SQLGetConnectAttr(dbc(m_dbc), SQL_ATTR_ASYNC_ENABLE, &mode, 0, nullptr))) {
        return true;
    }
    return mode == SQL_ASYNC_ENABLE_OFF;
}

bool OdbcConnection::execute(std::string_view sql, const std::vector<OdbcParam>& params,
                             std::string& error, int64_t* rowsAffected) {
    Stmt st(dbc(m_dbc));
    std::vector<BoundParam> bound;
    if (!run(dbc(m_dbc), st, sql, params, bound, error)) {
        // run() knows no connection object and returns the raw driver text, so the password is
        // masked here.
        error = scrub(error);
        return false;
    }
    if (rowsAffected != nullptr) {
        SQLLEN count = 0;
        *rowsAffected = ok(SQLRowCount(st.get(), &count)) ? static_cast<int64_t>(count) : 0;
    }
    return true;
}

bool OdbcConnection::query(std::string_view sql, const std::vector<OdbcParam>& params,
                           OdbcResult& result, std::string& error) {
    // Old contents go first. After a failure the result may hold the columns and rows read so far,
    // so it is usable only when true is returned.
    result = OdbcResult{};
    Stmt st(dbc(m_dbc));
    std::vector<BoundParam> bound;
    if (!run(dbc(m_dbc), st, sql, params, bound, error)) {
        error = scrub(error);
        return false;
    }
    SQLSMALLINT count = 0;
    if (!ok(SQLNumResultCols(st.get(), &count))) {
        error = scrub(diagnostics(SQL_HANDLE_STMT, st.get()));
        return false;
    }
    // ODBC counts columns from 1. They are stored in the same order, so cell k of a row belongs to
    // columns[k].
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        if (!ok(SQLDescribeCol(st.get(), static_cast<SQLUSMALLINT>(i), name, sizeof name,
                               &nameLength, &type, &size, &digits, &nullable))) {
            error = scrub(diagnostics(SQL_HANDLE_STMT, st.get()));
            return false;
        }
        result.columns.push_back({reinterpret_cast<const char*>(name), type});
    }
    for (;;) {
        SQLRETURN rc = SQLFetch(st.get());
        if (rc == SQL_NO_DATA) {
            break;
        }
        if (!ok(rc)) {
            error = scrub(diagnostics(SQL_HANDLE_STMT, st.get()));
            return false;
        }
        std::vector<std::optional<std::string>> row;
        row.reserve(static_cast<size_t>(count));
        // Cells are read in ascending column order, which many drivers require of SQLGetData.
        for (SQLSMALLINT i = 1; i <= count; ++i) {
            std::string cell;
            bool isNull = false;
            // Long texts come in pieces; each call returns the next part.
            for (;;) {
                char buffer[4096];
                SQLLEN indicator = 0;
                rc = SQLGetData(st.get(), static_cast<SQLUSMALLINT>(i), SQL_C_CHAR, buffer,
                                sizeof buffer, &indicator);
                // Ends a text whose last piece was already delivered with SQL_SUCCESS_WITH_INFO.
                if (rc == SQL_NO_DATA) {
                    break;
                }
                if (!ok(rc)) {
                    error = scrub(diagnostics(SQL_HANDLE_STMT, st.get()));
                    return false;
                }
                if (indicator == SQL_NULL_DATA) {
                    isNull = true;
                    break;
                }
                // The indicator gives the length still left before this call, not the length
                // delivered, and the buffer's last byte holds the terminating zero. A text of 5000
                // characters first reports 5000, so 4095 are taken; the second call reports 905,
                // takes them and returns SQL_SUCCESS, which ends the loop.
                const size_t got =
                    (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer))
                        ? sizeof buffer - 1
                        : static_cast<size_t>(indicator);
                cell.append(buffer, got);
                if (rc == SQL_SUCCESS) {
                    break;
                }
            }
            row.push_back(isNull ? std::nullopt : std::optional<std::string>(std::move(cell)));
        }
        result.rows.push_back(std::move(row));
    }
    return true;
}

bool OdbcConnection::begin(std::string& error) {
    // ODBC has no call to start a transaction: with autocommit off, the next statement opens one.
    if (!ok(SQLSetConnectAttr(dbc(m_dbc), SQL_ATTR_AUTOCOMMIT,
                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
        error = scrub(diagnostics(SQL_HANDLE_DBC, dbc(m_dbc)));
        return false;
    }
    return true;
}

bool OdbcConnection::commit(std::string& error) {
    const bool done = ok(SQLEndTran(SQL_HANDLE_DBC, dbc(m_dbc), SQL_COMMIT));
    if (!done) {
        // The diagnostics are read before the rollback, which would replace them.
        error = scrub(diagnostics(SQL_HANDLE_DBC, dbc(m_dbc)));
        // Switching autocommit back on commits whatever is still open, so a failed commit must be
        // rolled back first.
        SQLEndTran(SQL_HANDLE_DBC, dbc(m_dbc), SQL_ROLLBACK);
    }
    SQLSetConnectAttr(dbc(m_dbc), SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    return done;
}

void OdbcConnection::rollback() {
    // The rollback has to come before the switch to autocommit, which would otherwise commit the
    // pending changes.
    SQLEndTran(SQL_HANDLE_DBC, dbc(m_dbc), SQL_ROLLBACK);
    SQLSetConnectAttr(dbc(m_dbc), SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

}  // namespace quorvane::platform
