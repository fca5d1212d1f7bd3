/*
 * Runs plain SQL through the C interfaces of SQLite and PostgreSQL behind one common class, as the
 * yardstick the store is measured against. Statements are prepared under a name, then run by that
 * name with first() or run(); scan(), rows() and plan() take the SQL text itself. Values read are
 * passed to DoNotOptimize so the reading isn't dropped from the measured work. Each object owns
 * one connection, set up like the store's own. SQL is written with ? parameters for both engines,
 * and the PostgreSQL side renumbers them.
 */
#include "raw_engine.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace quorvane::bench {

// Takes the times by value, since it sorts them and the caller's order should stay. No times give
// a default result. The place is size * percent / 100, rounded down: of 20 times, the median is at
// index 10 and the 95th percentile at index 19, the largest.
Percentiles percentiles(std::vector<double> ms) {
    if (ms.empty()) {
        return {};
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](size_t percent) {
        return ms[std::min(ms.size() - 1, ms.size() * percent / 100)];
    };
    return {at(50), at(95)};
}

// Drops the indentation and the estimates, which change with the data, so plans can be compared as
// text. "  Index Scan using v on vendor  (cost=0.42..8.44 rows=1 width=64)" becomes "Index Scan
// using v on vendor". A line without a cost loses only its leading spaces.
std::string planStep(std::string line) {
    line.erase(0, line.find_first_not_of(' '));
    if (const size_t cost = line.find("  (cost="); cost != std::string::npos) {
        line.erase(cost, line.find(')', cost) + 1 - cost);
    }
    return line;
}

namespace {

// Holds the connection and its compiled statements, each under the name it was prepared with.
class RawSqlite : public RawEngine {
public:
    RawSqlite(const std::filesystem::path& file, const std::string& schema) {
        // A file that plays "main" is opened directly. For any other schema name an empty memory
        // database takes the place of main and the file is attached under that name, so SQL
        // qualified with the schema finds its tables.
        const bool own = schema == "main";
        const std::string opened = own ? file.string() : std::string(":memory:");
        // The flags don't include creation, so a wrong path fails instead of starting an empty
        // database.
        if (sqlite3_open_v2(opened.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            throw std::runtime_error("sqlite: cannot open a connection");
        }
        if (!own) {
            exec(fmt::format("ATTACH DATABASE '{}' AS {}", file.string(), schema));
        }
        // SQLite's LIKE ignores the case of ASCII letters by default. With this on, a search that
        // should ignore case has to raise both sides itself.
        exec("PRAGMA case_sensitive_like=ON");
        // The store's connections give temporary tables the same cache.
        exec("PRAGMA temp.cache_size=-65536");
        // This setting belongs to one schema, so it must name the one that holds the file. On main
        // alone it would not reach an attached file.
        exec(fmt::format("PRAGMA {}.synchronous = FULL", schema));
        // Another connection may hold the lock on the same file; a statement then waits for up to
        // 10 seconds before it fails as busy.
        sqlite3_busy_timeout(m_db, 10000);
    }
    // The statements go first: sqlite3_close_v2 keeps a connection alive for as long as any of its
    // statements is not finalized.
    ~RawSqlite() override {
        for (auto& [name, st] : m_statements) {
            sqlite3_finalize(st);
        }
        sqlite3_close_v2(m_db);
    }
    // A copy would finalize the same statements and close the same connection a second time.
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    void exec(const std::string& sql) override {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite allocates the message, so it is copied and freed before the throw.
            std::string text = error != nullptr ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(fmt::format("sqlite: {}: {}", text, sql));
        }
    }
    // Takes the write lock at once. A plain BEGIN would take it at the first write, where a
    // transaction that has already read can fail as busy halfway through.
    void begin() override { exec("BEGIN IMMEDIATE"); }
    void commit() override { exec("COMMIT"); }
    void prepare(const std::string& name, const std::string& sql, int params) override {
        (void)params;
        // SQLite finds the number of parameters in the text. A name given twice adds a second
        // entry and find() goes on returning the first.
        m_statements.emplace_back(name, compile(sql));
    }
    // Takes one step only, so further rows are never computed. The values are appended to `row`,
    // which should therefore be empty when passed in; without a result it stays as it was. NULL
    // arrives as an empty string.
    bool first(const std::string& name, const std::vector<Param>& params,
               std::vector<std::string>* row) override {
        sqlite3_stmt* st = find(name);
        bind(st, params);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            throw std::runtime_error(fmt::format("sqlite: {}", sqlite3_errmsg(m_db)));
        }
        const bool found = rc == SQLITE_ROW;
        if (found) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // Must come before the text is asked for, because sqlite3_column_text converts a
                // number in place and its original type could then no longer be told.
                readColumn(st, c);
                if (row != nullptr) {
                    const auto* text = sqlite3_column_text(st, c);
                    row->emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
                }
            }
        }
        // The reset ends the read and makes the statement ready for its next use. The bindings
        // point into the caller's parameters, so they are cleared before those can go away.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return found;
    }
    // Returns the rows read by a query, or the rows changed by a write. Every column is fetched as
    // text, whatever its kind.
    int64_t run(const std::string& name, const std::vector<Param>& params) override {
        sqlite3_stmt* st = find(name);
        bind(st, params);
        int64_t rows = 0;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            }
            ++rows;
        }
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(fmt::format("sqlite: {}: {}", sqlite3_errmsg(m_db), name));
        }
        // A statement without result columns is a write, and its single step has returned no row
        // to count.
        if (sqlite3_column_count(st) == 0) {
            rows = sqlite3_changes64(m_db);
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rows;
    }
    int64_t scan(const std::string& sql) override {
        sqlite3_stmt* st = compile(sql);
        const int columns = sqlite3_column_count(st);
        int64_t rows = 0;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                readColumn(st, c);
            }
            ++rows;
        }
        // Done before the result is tested, so a scan that failed releases its statement too.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(fmt::format("sqlite: {}: {}", sqlite3_errmsg(m_db), sql));
        }
        return rows;
    }
    // For SQL that is run once: the statement is compiled, read into memory and dropped, without a
    // name.
    std::vector<std::vector<std::string>> rows(const std::string& sql,
                                               const std::vector<Param>& params) override {
        sqlite3_stmt* st = compile(sql);
        bind(st, params);
        std::vector<std::vector<std::string>> out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string>& row = out.emplace_back();
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* text = sqlite3_column_text(st, c);
                row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            }
        }
        sqlite3_finalize(st);
        return out;
    }
    std::string plan(const std::string& sql, const std::vector<Param>& params) override {
        std::string out;
        for (const auto& row : rows("EXPLAIN QUERY PLAN " + sql, params)) {
            // The last column of EXPLAIN QUERY PLAN holds the readable text; those before it are
            // numbers that link the steps. The steps are joined with "; ".
            out += (out.empty() ? "" : "; ") + row.back();
        }
        return out;
    }

private:
    // Every column in its own kind, as a store row is decoded.
    static void readColumn(sqlite3_stmt* st, int c) {
        // The default case takes text, blobs and NULL. The text is fetched before its length, so
        // the length is that of the converted value.
        switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                break;
            default:
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
        }
    }
    sqlite3_stmt* compile(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            throw std::runtime_error(fmt::format("sqlite: {}: {}", sqlite3_errmsg(m_db), sql));
        }
        return st;
    }
    // Parameters count from 1. The text is bound without a copy, so `params` must stay alive and
    // unchanged until the statement is reset or finalized; every caller here keeps it for the
    // whole call.
    static void bind(sqlite3_stmt* st, const std::vector<Param>& params) {
        for (size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            if (params[i].integer) {
                // Bound as a number because SQLite doesn't treat the text '5' and the integer 5 as
                // equal unless a column's type converts one of them.
                sqlite3_bind_int64(st, index, std::atoll(params[i].text.c_str()));
            } else {
                sqlite3_bind_text(st, index, params[i].text.c_str(),
                                  static_cast<int>(params[i].text.size()), SQLITE_STATIC);
            }
        }
    }
    // Searches the list in order, which is enough for the few statements of a benchmark. An
    // unknown name is a mistake in the calling code, hence a logic_error and not a runtime_error.
    sqlite3_stmt* find(const std::string& name) const {
        for (const auto& [n, st] : m_statements) {
            if (n == name) {
                return st;
            }
        }
        throw std::logic_error("no raw statement " + name);
    }

    sqlite3* m_db = nullptr;
    std::vector<std::pair<std::string, sqlite3_stmt*>> m_statements;
};

class RawPostgres : public RawEngine {
public:
    // PQconnectdb returns an object even when the connection fails, and it must still be released.
    // The message belongs to that object, so it is copied first.
    explicit RawPostgres(const std::string& uri) : m_conn(PQconnectdb(uri.c_str())) {
        if (PQstatus(m_conn) != CONNECTION_OK) {
            const std::string error = PQerrorMessage(m_conn);
            PQfinish(m_conn);
            throw std::runtime_error("postgres: " + error);
        }
        // The store's own connections plan without JIT and keep temporary tables in 64 MB
        // of session buffers; the raw side as well, so both run the same plans.
        exec("SET client_min_messages = warning; SET jit = off; SET temp_buffers = '64MB'");
    }
    ~RawPostgres() override { PQfinish(m_conn); }
    RawPostgres(const RawPostgres&) = delete;
    RawPostgres& operator=(const RawPostgres&) = delete;

    // PQexec accepts several statements in one text, which the constructor uses for its settings.
    void exec(const std::string& sql) override { PQclear(check(PQexec(m_conn, sql.c_str()), sql)); }
    void begin() override { exec("BEGIN"); }
    void commit() override { exec("COMMIT"); }
    void prepare(const std::string& name, const std::string& sql, int params) override {
        const std::string text = dollars(sql);
        // No parameter types are given, so the server works them out from the statement. This is
        // what lets every value travel as text. A name can be prepared only once on a connection.
        PQclear(check(PQprepare(m_conn, name.c_str(), text.c_str(), params, nullptr), text));
    }
    // The server sends the complete result and only its first row is read here, so a query meant
    // for one row should limit itself. As on the SQLite side, `row` is appended to and NULL
    // becomes an empty string.
    bool first(const std::string& name, const std::vector<Param>& params,
               std::vector<std::string>* row) override {
        PGresult* result = execPrepared(name, params);
        const bool found = PQntuples(result) > 0;
        if (found) {
            for (int c = 0; c < PQnfields(result); ++c) {
                benchmark::DoNotOptimize(PQgetvalue(result, 0, c));
                if (row != nullptr) {
                    row->emplace_back(PQgetvalue(result, 0, c));
                }
            }
        }
        PQclear(result);
        return found;
    }
    int64_t run(const std::string& name, const std::vector<Param>& params) override {
        PGresult* result = execPrepared(name, params);
        int64_t rows = 0;
        // A query has a set of rows, even an empty one. Any other accepted result comes from a
        // command, whose changed rows PQcmdTuples gives as text; the text is empty for commands
        // that change none and then counts as 0.
        if (PQresultStatus(result) == PGRES_TUPLES_OK) {
            rows = PQntuples(result);
            for (int r = 0; r < PQntuples(result); ++r) {
                for (int c = 0; c < PQnfields(result); ++c) {
                    benchmark::DoNotOptimize(PQgetvalue(result, r, c));
                }
            }
        } else {
            rows = std::atoll(PQcmdTuples(result));
        }
        PQclear(result);
        return rows;
    }
    // The text goes out as written, without renumbering, so it can't hold ? parameters.
    int64_t scan(const std::string& sql) override {
        // Single-row mode: the rows come one by one as the server sends them.
        if (PQsendQuery(m_conn, sql.c_str()) != 1 || PQsetSingleRowMode(m_conn) != 1) {
            throw std::runtime_error(fmt::format("postgres: {}: {}", PQerrorMessage(m_conn), sql));
        }
        int64_t rows = 0;
        bool failed = false;
        // The results must be read until there is none left, or the connection would refuse the
        // next command. An error is therefore only noted in the loop and thrown after it.
        while (PGresult* result = PQgetResult(m_conn)) {
            const auto status = PQresultStatus(result);
            if (status == PGRES_SINGLE_TUPLE) {
                for (int c = 0; c < PQnfields(result); ++c) {
                    benchmark::DoNotOptimize(PQgetvalue(result, 0, c));
                    benchmark::DoNotOptimize(PQgetlength(result, 0, c));
                }
                // Each row comes as a result of its own. After the last one a result without rows
                // and with status PGRES_TUPLES_OK ends the query, so that status is no failure and
                // isn't counted.
                ++rows;
            } else if (status != PGRES_TUPLES_OK) {
                failed = true;
            }
            PQclear(result);
        }
        if (failed) {
            throw std::runtime_error(fmt::format("postgres: {}: {}", PQerrorMessage(m_conn), sql));
        }
        return rows;
    }
    std::vector<std::vector<std::string>> rows(const std::string& sql,
                                               const std::vector<Param>& params) override {
        const std::string text = dollars(sql);
        const std::vector<const char*> values = pointers(params);
        // The final 0 asks for the values as text, the form in which they are returned.
        PGresult* result = check(PQexecParams(m_conn, text.c_str(), static_cast<int>(values.size()),
                                              nullptr, values.data(), nullptr, nullptr, 0),
                                 text);
        std::vector<std::vector<std::string>> out;
        for (int r = 0; r < PQntuples(result); ++r) {
            std::vector<std::string>& row = out.emplace_back();
            for (int c = 0; c < PQnfields(result); ++c) {
                row.emplace_back(PQgetvalue(result, r, c));
            }
        }
        PQclear(result);
        return out;
    }
    // EXPLAIN without ANALYZE plans the statement and doesn't run it. Each line of the plan is a
    // row of one column, shortened by planStep().
    std::string plan(const std::string& sql, const std::vector<Param>& params) override {
        std::string out;
        for (const auto& row : rows("EXPLAIN " + sql, params)) {
            out += (out.empty() ? "" : "; ") + planStep(row.front());
        }
        return out;
    }

private:
    /// ?1 ?2 become $1 $2, and a bare ? the next number.
    static std::string dollars(std::string text) {
        // "a = ? AND b = ?" becomes "a = $1 AND b = $2", and "?2" becomes "$2". Only bare marks
        // move the counter, so one statement should keep to one style. A ? inside quoted text is
        // replaced as well, so the SQL must not contain one.
        int bare = 0;
        for (size_t at = text.find('?'); at != std::string::npos; at = text.find('?', at)) {
            const bool numbered =
                at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])) != 0;
            text.replace(at, 1, numbered ? "$" : "$" + std::to_string(++bare));
        }
        return text;
    }
    // The pointers lead into `params`, which must outlive the call that uses them. The integer
    // mark isn't needed here, because the server knows the type of each parameter.
    static std::vector<const char*> pointers(const std::vector<Param>& params) {
        std::vector<const char*> values;
        for (const Param& p : params) {
            values.push_back(p.text.c_str());
        }
        return values;
    }
    PGresult* execPrepared(const std::string& name, const std::vector<Param>& params) {
        const std::vector<const char*> values = pointers(params);
        return check(PQexecPrepared(m_conn, name.c_str(), static_cast<int>(values.size()),
                                    values.data(), nullptr, nullptr, 0),
                     name);
    }
    // Passes a good result on to the caller, who must clear it, and clears a bad one itself. The
    // message is kept by the connection, so it can still be read after the result is gone. A null
    // result, as libpq gives when it runs out of memory, has the status of an error and ends up
    // here too.
    PGresult* check(PGresult* result, const std::string& what) {
        const auto status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            PQclear(result);
            throw std::runtime_error(fmt::format("postgres: {}: {}", PQerrorMessage(m_conn), what));
        }
        return result;
    }

    PGconn* m_conn;
};

}  // namespace

// The two engine classes are local to this file, so this function and rawPostgres() are the way to
// get one. The connection is opened and set up before they return, and a failure comes out as an
// exception.
std::unique_ptr<RawEngine> rawSqlite(const std::filesystem::path& file, const std::string& schema) {
    return std::make_unique<RawSqlite>(file, schema);
}

std::unique_ptr<RawEngine> rawPostgres(const std::string& uri) {
    return std::make_unique<RawPostgres>(uri);
}

}  // namespace quorvane::bench
