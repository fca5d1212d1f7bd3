#include "platform/store/sqlite_connection.h"

#include "platform/store/dialect.h"
#include "platform/store/store_error.h"
#include "platform/store/stored_form.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <source_location>
#include <stdexcept>
#include <string>

namespace quorvane::platform {
namespace {

StoreErrorCode codeFor(int rc, std::string_view message) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return StoreErrorCode::NotATable;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreErrorCode::InUse;
        case SQLITE_CANTOPEN:
            return StoreErrorCode::InvalidPath;
        case SQLITE_ERROR:
            // SQLite has no result code of its own for these; its messages are stable.
            if (message.starts_with("no such table")) {
                return StoreErrorCode::FileNotFound;
            }
            if (message.starts_with("unknown database")) {
                return StoreErrorCode::InvalidPath;
            }
            return StoreErrorCode::Engine;
        default:
            return StoreErrorCode::Engine;
    }
}

StoreError errorFor(sqlite3* db, int rc, std::string_view sql,
                    std::source_location where = std::source_location::current()) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    StoreErrorCode code = codeFor(rc, message);
    if (!sql.empty()) {
        message += " (SQL: " + std::string(sql) + ")";
    }
    return StoreError(code, std::move(message), where);
}

void requireSchemaName(std::string_view schema) {
    bool ok = !schema.empty();
    for (char c : schema) {
        ok = ok && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    }
    if (!ok) {
        throw std::invalid_argument("not a usable schema name: '" + std::string(schema) + "'");
    }
}

/// A prepared SQLite statement; a run that reached its end starts over on the next step.
class SqliteStatement : public Statement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, std::string sql)
        : m_db(db), m_stmt(stmt), m_sql(std::move(sql)) {}
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind(int index, const Value& value) override {
        if (m_hasRow) {
            reset();
        }
        int rc = std::visit(
            [&](const auto& v) -> int {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    // Most fields of a wide row are empty: those need no copy of their text.
                    if (v.empty()) {
                        return sqlite3_bind_text64(m_stmt, index, "", 0, SQLITE_STATIC,
                                                   SQLITE_UTF8);
                    }
                    return sqlite3_bind_text64(m_stmt, index, v.data(), v.size(), SQLITE_TRANSIENT,
                                               SQLITE_UTF8);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    return sqlite3_bind_int64(m_stmt, index, v);
                } else if constexpr (std::is_same_v<T, Decimal>) {
                    return sqlite3_bind_double(m_stmt, index, v.toDouble());
                } else if constexpr (std::is_same_v<T, bool>) {
                    return sqlite3_bind_int(m_stmt, index, v ? 1 : 0);
                } else {
                    if (v.isEmpty()) {
                        // The stored form of the empty date and datetime, a constant.
                        static constexpr std::string_view kEmptyDate = "0001-01-01";
                        static constexpr std::string_view kEmptyDateTime = "0001-01-01 00:00:00";
                        const std::string_view empty =
                            std::is_same_v<T, Date> ? kEmptyDate : kEmptyDateTime;
                        return sqlite3_bind_text64(m_stmt, index, empty.data(), empty.size(),
                                                   SQLITE_STATIC, SQLITE_UTF8);
                    }
                    std::string iso = v.toIso();
                    return sqlite3_bind_text64(m_stmt, index, iso.data(), iso.size(),
                                               SQLITE_TRANSIENT, SQLITE_UTF8);
                }
            },
            value.storage());
        if (rc != SQLITE_OK) {
            throw errorFor(m_db, rc, m_sql);
        }
    }

    bool step() override {
        int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) {
            m_hasRow = true;
            return true;
        }
        m_hasRow = false;
        if (rc == SQLITE_DONE) {
            m_changes = sqlite3_changes64(m_db);
            // Resetting at once ends the statement's read transaction, so a kept statement
            // never pins an old snapshot of the database.
            sqlite3_reset(m_stmt);
            return false;
        }
        StoreError error = errorFor(m_db, rc, m_sql);
        sqlite3_reset(m_stmt);
        throw error;
    }

    void reset() override {
        sqlite3_reset(m_stmt);
        m_hasRow = false;
    }

    int columnCount() const override { return sqlite3_column_count(m_stmt); }

    std::string columnName(int column) const override {
        const char* name = sqlite3_column_name(m_stmt, column);
        return name != nullptr ? name : "";
    }

    Value column(int column, ValueKind kind, int decimals) const override {
        requireRow(column);
        int type = sqlite3_column_type(m_stmt, column);
        if (type == SQLITE_NULL) {
            return Value::blank(kind);
        }
        try {
            switch (kind) {
                case ValueKind::Integer:
                    if (type == SQLITE_INTEGER) {
                        return Value(static_cast<int64_t>(sqlite3_column_int64(m_stmt, column)));
                    }
                    if (type == SQLITE_FLOAT) {
                        return Value(
                            stored_form::integerFromReal(sqlite3_column_double(m_stmt, column)));
                    }
                    break;
                case ValueKind::Number:
                    if (type == SQLITE_INTEGER) {
                        return Value(
                            Decimal(static_cast<int64_t>(sqlite3_column_int64(m_stmt, column))));
                    }
                    if (type == SQLITE_FLOAT) {
                        return Value(Decimal::fromDouble(sqlite3_column_double(m_stmt, column))
                                         .round(decimals));
                    }
                    break;
                case ValueKind::Logical:
                    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                        return Value(sqlite3_column_double(m_stmt, column) != 0.0);
                    }
                    break;
                case ValueKind::Blob: {
                    const void* data = sqlite3_column_blob(m_stmt, column);
                    int size = sqlite3_column_bytes(m_stmt, column);
                    return Value(
                        std::string(static_cast<const char*>(data), static_cast<size_t>(size)));
                }
                case ValueKind::Text:
                case ValueKind::Date:
                case ValueKind::DateTime:
                    break;
            }
            return stored_form::valueFromText(textAt(column), kind, decimals);
        } catch (const std::exception& e) {
            throw StoreError(StoreErrorCode::Engine, "column " + columnName(column) + ": " +
                                                         e.what() + " (SQL: " + m_sql + ")");
        }
    }

    int64_t columnInt(int column) const override {
        requireRow(column);
        if (sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER) {
            return sqlite3_column_int64(m_stmt, column);
        }
        return this->column(column, ValueKind::Integer, 0).integer();
    }

    std::string columnText(int column) const override {
        requireRow(column);
        return textAt(column);
    }

    void storeCells(int first, const std::vector<ValueKind>& kinds,
                    StoredRows& rows) const override {
        requireRow(first + static_cast<int>(kinds.size()) - 1);
        rows.beginRow();
        int column = first;
        for (ValueKind kind : kinds) {
            // The column's value read through the value routines: one call into the
            // statement a column, not one for its type and one each for its text and length.
            // (The value is unprotected, which matters only to a connection shared between
            // threads, and this one is not.)
            sqlite3_value* value = sqlite3_column_value(m_stmt, column++);
            if (kind == ValueKind::Text || kind == ValueKind::Date || kind == ValueKind::DateTime) {
                // These kinds read NULL as they read '' (blank text, the empty date), so the
                // text alone tells all.
                rows.addText(textOf(value));
                continue;
            }
            const int type = sqlite3_value_type(value);
            const bool number = kind == ValueKind::Integer || kind == ValueKind::Number ||
                                kind == ValueKind::Logical;
            if (type == SQLITE_NULL) {
                rows.addNull();
            } else if (kind == ValueKind::Blob) {
                const void* data = sqlite3_value_blob(value);
                rows.addBlob(std::string_view(static_cast<const char*>(data),
                                              static_cast<size_t>(sqlite3_value_bytes(value))));
            } else if (type == SQLITE_INTEGER && number) {
                rows.addInteger(sqlite3_value_int64(value));
            } else if (type == SQLITE_FLOAT && number) {
                rows.addReal(sqlite3_value_double(value));
            } else {
                // Text as the engine gives it for the column, whatever it holds (the column()
                // of a text, date or blob-as-text kind reads the same).
                rows.addText(textOf(value));
            }
        }
    }

    int64_t changes() const override { return m_changes; }

private:
    void requireRow(int column) const {
        if (!m_hasRow || column < 0 || column >= sqlite3_column_count(m_stmt)) {
            throw std::logic_error("no column " + std::to_string(column) +
                                   " in the current row of: " + m_sql);
        }
    }

    static std::string_view textOf(sqlite3_value* value) {
        const unsigned char* text = sqlite3_value_text(value);
        if (text == nullptr) {
            return {};
        }
        return std::string_view(reinterpret_cast<const char*>(text),
                                static_cast<size_t>(sqlite3_value_bytes(value)));
    }

    std::string textAt(int column) const {
        const unsigned char* text = sqlite3_column_text(m_stmt, column);
        if (text == nullptr) {
            return {};
        }
        return std::string(reinterpret_cast<const char*>(text),
                           static_cast<size_t>(sqlite3_column_bytes(m_stmt, column)));
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
    std::string m_sql;
    bool m_hasRow = false;
    int64_t m_changes = 0;
};


/// The test for a view whose body names a schema: no view this store writes has a dot
/// after " AS ".
constexpr const char* kQualifiedView =
    "type = 'view' AND instr(substr(sql, instr(upper(sql), ' AS ')), '.') > 0";

/// Takes out of a database file's catalog every view whose body names a schema, so that the
/// file can be attached under a name other than the one its views were written with (SQLite
/// refuses the whole file otherwise). Only views go, which hold no rows; the caller makes
/// them again. True when at least one was taken out.
bool forgetQualifiedViews(const std::filesystem::path& file, std::chrono::milliseconds busy) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, static_cast<int>(busy.count()));
    const auto run = [db](const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    int version = 0;
    sqlite3_stmt* st = nullptr;
    // The catalog can be read and written past the views that do not parse only while
    // writable_schema is on.
    bool ok = run("PRAGMA writable_schema = ON") &&
              sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
        version = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    int removed = 0;
    ok = ok && run("BEGIN IMMEDIATE") &&
         run(std::string("DELETE FROM sqlite_schema WHERE ") + kQualifiedView);
    if (ok) {
        removed = sqlite3_changes(db);
        // Every connection that reads the catalog again sees the views gone.
        ok = run("PRAGMA schema_version = " + std::to_string(version + 1)) && run("COMMIT");
    }
    if (!ok) {
        run("ROLLBACK");
    }
    run("PRAGMA writable_schema = OFF");
    sqlite3_close(db);
    return ok && removed > 0;
}
}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file, SqliteOptions options)
    : m_file(file), m_options(options) {
    bool memory = file == ":memory:";
    if (!memory && !options.create && !std::filesystem::exists(file)) {
        throw StoreError(StoreErrorCode::InvalidPath,
                         "database file '" + file.string() + "' does not exist");
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (options.create) {
        flags |= SQLITE_OPEN_CREATE;
    }
    int rc = sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        StoreError error = errorFor(m_db, rc, "open " + file.string());
        sqlite3_close_v2(m_db);
        throw error;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, static_cast<int>(options.busyTimeout.count()));
    try {
        // The journal mode reads the file header, so a file that is not a database fails
        // here rather than at the first query.
        if (options.wal && !memory) {
            exec("PRAGMA journal_mode=WAL");
        } else {
            exec("PRAGMA schema_version");
        }
        exec("PRAGMA synchronous=" + std::to_string(options.synchronous));
        exec("PRAGMA case_sensitive_like=ON");
        exec("PRAGMA temp.journal_mode=MEMORY");
        // Work tables live in the temp schema. Its default cache (2 MiB) holds a fraction of
        // a report's work table, so every statement over the whole table went through the
        // temp file; 64 MiB at most, taken only as pages are used.
        exec("PRAGMA temp.cache_size=-65536");
    } catch (...) {
        sqlite3_close_v2(m_db);
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    m_cache.clear();
    sqlite3_close_v2(m_db);
}

const Dialect& SqliteConnection::dialect() const {
    return dialectFor(Engine::Sqlite);
}

void SqliteConnection::exec(std::string_view sql) {
    countExec(sql);
    std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
        throw errorFor(m_db, rc, sql);
    }
}

std::unique_ptr<Statement> SqliteConnection::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        throw errorFor(m_db, rc, sql);
    }
    std::string_view rest(tail, static_cast<size_t>(sql.data() + sql.size() - tail));
    if (stmt == nullptr || rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        sqlite3_finalize(stmt);
        throw StoreError(
            StoreErrorCode::Engine,
            "a prepared statement holds exactly one SQL statement (SQL: " + std::string(sql) + ")");
    }
    return counted(std::make_unique<SqliteStatement>(m_db, stmt, std::string(sql)), sql);
}

Statement& SqliteConnection::cached(std::string_view sql) {
    return m_cache.get(*this, sql);
}

void SqliteConnection::setProgressHandler(int steps, std::function<void()> tick) {
    m_progress = std::move(tick);
    if (!m_progress) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return;
    }
    sqlite3_progress_handler(
        m_db, steps,
        [](void* self) {
            static_cast<SqliteConnection*>(self)->m_progress();
            return 0;  // never interrupts the statement
        },
        this);
}

void SqliteConnection::setBusyTimeout(std::chrono::milliseconds timeout) {
    m_options.busyTimeout = timeout;
    sqlite3_busy_timeout(m_db, static_cast<int>(timeout.count()));
}

void SqliteConnection::begin() {
    exec("BEGIN IMMEDIATE");
    transactionBegun();
}

void SqliteConnection::commit() {
    exec("COMMIT");
}

void SqliteConnection::rollback() {
    // Some errors (a full disk, an interrupted write) already rolled the transaction back.
    if (inTransaction()) {
        exec("ROLLBACK");
    }
}

std::optional<int64_t> SqliteConnection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_db);
}

bool SqliteConnection::inTransaction() const {
    return sqlite3_get_autocommit(m_db) == 0;
}

void SqliteConnection::attach(const std::filesystem::path& file, std::string_view schema,
                              bool create) {
    requireSchemaName(schema);
    // ATTACH opens with this connection's flags and so would create a missing file.
    if (!create && !std::filesystem::exists(file)) {
        throw StoreError(StoreErrorCode::InvalidPath,
                         "database file '" + file.string() + "' does not exist");
    }
    auto st = prepare("ATTACH DATABASE ? AS " + std::string(schema));
    st->bind(1, Value(file.string()));
    try {
        st->step();
    } catch (const StoreError& error) {
        // A data set copied or restored under another name whose views were written with
        // its old name: the views go and the store makes them again, unqualified.
        const std::string text = error.what();
        if (text.find("cannot reference objects in database") == std::string::npos ||
            !forgetQualifiedViews(file, m_options.busyTimeout)) {
            throw;
        }
        st->reset();
        st->step();
    }
    try {
        std::string prefix = "PRAGMA " + std::string(schema) + ".";
        if (m_options.wal) {
            exec(prefix + "journal_mode=WAL");
        }
        exec(prefix + "synchronous=" + std::to_string(m_options.synchronous));
    } catch (...) {
        try {
            detach(schema);
        } catch (const StoreError&) {
            // The attach failure is the one to report.
        }
        throw;
    }
}

void SqliteConnection::detach(std::string_view schema) {
    requireSchemaName(schema);
    exec("DETACH DATABASE " + std::string(schema));
}

}  // namespace quorvane::platform
