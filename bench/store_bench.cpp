// The table store against the engines' own C APIs, on each engine: appends in one
// transaction, row by row and in bulk (appendAll against a prepared insert on SQLite and
// COPY on PostgreSQL), exact seeks on a text tag, a scan in tag order against a streamed
// SELECT, and next numbers committed one by one. The raw side uses an equivalent plain table
// and the same durability, so each ratio shows what the store itself costs. Nothing here
// asserts a time; the summary shows the ratios and goals.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/tables.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/console_ui.h"

using namespace quorvane;

namespace {

// The writers, the raw tables and the scans are all checked against this count, and seekKeys draws
// its keys below it, so a change here moves both sides of each ratio together.
constexpr int kRows = 100'000;
constexpr int kSeeks = 20'000;
constexpr const char* kTableName = "bench_rows";
constexpr const char* kTag = "custno";
// Each number is its own transaction, so a run of the case costs 500 commits on either side; that
// is why the count is far below the 100,000 rows of the append cases.
constexpr int kNumbers = 500;
constexpr const char* kNumberedTable = "bench_numbered";
constexpr const char* kNumberedField = "ordernum";
// The next-number case has a data set of its own, apart from the bench1, bench2 and so on that
// freshTable makes, so the bulk rows and the numbers never share one.
constexpr const char* kDataSet = "benchnum";

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is changed, so a difference of two readings
// cannot be negative.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// --- the rows -----------------------------------------------------------------------------

/// Twenty fields of the kinds an order or customer table has: text, numbers with and
/// without decimals, dates and a logical.
std::vector<platform::FieldDef> benchFields() {
    // The order of these fields is a contract. makeRows gives its values by position, the raw
    // inserts bind value i to field i, and the scan constants below are positions in this list.
    // Moving or adding a field means changing all of them.
    return {
        {"CUSTNO", 'C', 10, 0},    {"LASTNAME", 'C', 20, 0}, {"FIRSTNAME", 'C', 15, 0},
        {"COMPANY", 'C', 30, 0},   {"ADDRESS", 'C', 30, 0},  {"CITY", 'C', 20, 0},
        {"STATE", 'C', 2, 0},      {"ZIP", 'C', 10, 0},      {"PHONE", 'C', 14, 0},
        {"EMAIL", 'C', 40, 0},     {"PRICE", 'N', 10, 2},    {"DISCOUNT", 'N', 6, 3},
        {"TAX", 'N', 8, 2},        {"WEIGHT", 'N', 8, 3},    {"QTY", 'N', 6, 0},
        {"ORDERS", 'N', 8, 0},     {"POINTS", 'N', 10, 0},   {"LASTORDER", 'D', 8, 0},
        {"FIRSTORDER", 'D', 8, 0}, {"ACTIVE", 'L', 1, 0},
    };
}

// The letter and nine digits fill the ten characters of CUSTNO, and the zero padding makes text
// order equal number order: custno(42) is C000000042 and comes before C000000100.
std::string custno(int64_t i) {
    return fmt::format("C{:09d}", i);
}

// Each value follows from the row number alone, so every run and both sides store the same data.
// The modulus of each column sets how many distinct values it has, and the keys in the first
// column are unique.
std::vector<std::vector<platform::Value>> makeRows() {
    static constexpr const char* kNames[] = {"Anderson", "Baker",  "Carter", "Dalton",
                                             "Ellison",  "Fuller", "Garcia", "Hansen"};
    static constexpr const char* kStates[] = {"NY", "CA", "TX", "OH", "WA", "FL"};
    const platform::Date base(2020, 1, 1);
    const platform::Date older(2015, 6, 1);
    std::vector<std::vector<platform::Value>> rows;
    rows.reserve(kRows);
    // The index is 64 bits wide because it feeds int64_t values and products. Row 8, for example,
    // gets the last name Anderson8 and the first name Baker, since 8 % 8 is 0 and (8 / 8) % 8 is
    // 1; the 64 pairs of names repeat after 64 rows.
    for (int64_t i = 0; i < kRows; ++i) {
        const std::string name = kNames[i % 8];
        // One value for each field of benchFields, in the same order. The raw decimals are
        // multiplied by 10'000 for the fields with two decimals and by 1000 for those with three.
        // The first date is left empty in every tenth row, so the empty date is written and read
        // too.
        rows.push_back({
            custno(i),
            name + std::to_string(i % 997),
            std::string(kNames[(i / 8) % 8]),
            name + " Supply Co. #" + std::to_string(i % 311),
            std::to_string(100 + i % 9000) + " Main Street",
            "Springfield " + std::to_string(i % 41),
            std::string(kStates[i % 6]),
            fmt::format("{:05d}-{:04d}", i % 99999, i % 9999),
            fmt::format("(555) {:03d}-{:04d}", i % 1000, i % 10000),
            fmt::format("customer{}@example.com", i),
            platform::Decimal::fromRaw((i % 1'000'000) * 10'000),
            platform::Decimal::fromRaw((i % 1000) * 1000),
            platform::Decimal::fromRaw((i % 50'000) * 10'000),
            platform::Decimal::fromRaw((i % 20'000) * 1000),
            static_cast<int64_t>(i % 500),
            static_cast<int64_t>(i % 90),
            static_cast<int64_t>(i * 7 % 1'000'000),
            i % 10 == 0 ? platform::Date() : base.addDays(i % 1500),
            older.addDays(i % 2000),
            i % 3 != 0,
        });
    }
    return rows;
}

/// The keys sought: spread over the table in a fixed pseudo-random order.
std::vector<std::string> seekKeys() {
    std::vector<std::string> keys;
    keys.reserve(kSeeks);
    // A fixed non-zero start makes the sequence the same in each run, so two runs seek the same
    // keys. It must not be zero: shifts and exclusive ors of zero stay zero, and each key would
    // then be C000000000.
    uint64_t state = 88172645463325252ULL;
    for (int i = 0; i < kSeeks; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The remainder keeps the number within 0 to 99,999, so each key is one that makeRows has
        // written. The seek functions rely on this when they treat a miss as an error. The same
        // key may be drawn more than once.
        keys.push_back(custno(static_cast<int64_t>(state % kRows)));
    }
    return keys;
}

// PRICE becomes numeric(10,2), QTY becomes bigint and CUSTNO becomes varchar(10) COLLATE "C". The
// "C" collation compares bytes, which spares the raw index and the ordered scan the rules of a
// language's locale.
std::string pgType(const platform::FieldDef& f) {
    switch (f.type) {
        case 'N':
            return f.decimals > 0 ? fmt::format("numeric({},{})", f.width, f.decimals)
                                  : std::string("bigint");
        case 'D':
            return "date";
        case 'L':
            return "boolean";
        default:
            return fmt::format("varchar({}) COLLATE \"C\"", f.width);
    }
}

// The raw table is STRICT, so these names have to be types that such a table accepts. Dates fall
// to the default and are TEXT, in line with the ISO text that bindSqlite gives them; logicals are
// INTEGER 0 or 1.
std::string sqliteType(const platform::FieldDef& f) {
    switch (f.type) {
        case 'N':
            return f.decimals > 0 ? "REAL" : "INTEGER";
        case 'L':
            return "INTEGER";
        default:
            return "TEXT";
    }
}

/// The plain table of the raw side: the same columns, NOT NULL, and an index on the tag.
std::vector<std::string> rawTableSql(platform::Engine engine, const std::string& name,
                                     const std::string& indexName) {
    std::string columns;
    for (const auto& f : benchFields()) {
        columns += (columns.empty() ? "" : ", ") + f.column() + " " +
                   (engine == platform::Engine::Postgres ? pgType(f) : sqliteType(f)) + " NOT NULL";
    }
    // STRICT is SQLite's own table option, which makes it check the type of each value as
    // PostgreSQL does by itself. PostgreSQL does not know the word, so it gets nothing here.
    const std::string strict = engine == platform::Engine::Sqlite ? " STRICT" : "";
    // The table comes first because the index needs it, and freshRawTable runs the statements in
    // this order. The index name has no schema in front: PostgreSQL puts an index in the schema of
    // its table and takes no schema in the index name.
    return {fmt::format("CREATE TABLE {} ({}){}", name, columns, strict),
            fmt::format("CREATE INDEX {} ON {} (custno)", indexName, name)};
}

// PostgreSQL numbers its parameters, $1 to $20 here, while SQLite takes a plain question mark for
// each. Columns and parameters grow in the same loop, so parameter i belongs to field i of
// benchFields.
std::string rawInsertSql(platform::Engine engine, const std::string& name) {
    std::string columns;
    std::string params;
    int n = 0;
    for (const auto& f : benchFields()) {
        columns += (columns.empty() ? "" : ", ") + f.column();
        params += (params.empty() ? "" : ", ") +
                  (engine == platform::Engine::Postgres ? fmt::format("${}", ++n) : "?");
    }
    return fmt::format("INSERT INTO {} ({}) VALUES ({})", name, columns, params);
}

// The seek names all the columns rather than the key alone, so the raw side fetches the whole row,
// as a seek in the store does.
std::string rawSeekSql(platform::Engine engine, const std::string& name) {
    std::string columns;
    for (const auto& f : benchFields()) {
        columns += (columns.empty() ? "" : ", ") + f.column();
    }
    return fmt::format("SELECT {} FROM {} WHERE custno = {}", columns, name,
                       engine == platform::Engine::Postgres ? "$1" : "?");
}

// --- SQLite through its C API ---------------------------------------------------------------

class SqliteStatement {
public:
    // When preparing fails, SQLite leaves the statement null and the constructor throws, so the
    // destructor does not run and there is nothing to finalize.
    SqliteStatement(sqlite3* db, const std::string& sql) : m_db(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(fmt::format("sqlite: {}: {}", sqlite3_errmsg(db), sql));
        }
    }
    ~SqliteStatement() { sqlite3_finalize(m_statement); }
    // The object owns its statement, and a copy would finalize the same statement a second time.
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* get() const { return m_statement; }
    /// One step; true for a row, false when done.
    bool step() {
        const int rc = sqlite3_step(m_statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            throw std::runtime_error(fmt::format("sqlite: {}", sqlite3_errmsg(m_db)));
        }
        return rc == SQLITE_ROW;
    }
    // A statement that has been stepped takes no new bindings until it is reset, so the loops call
    // this after each use. Clearing the bindings also drops pointers bound with SQLITE_STATIC
    // before the text behind them goes away.
    void reset() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

class SqliteRaw {
public:
    // The synchronous level is that of the store's configuration, handed in by the caller. It
    // belongs to the connection and not to the file, so it has to be set on each one opened;
    // without it the two sides would commit with different durability.
    SqliteRaw(const std::filesystem::path& file, int synchronous) {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            throw std::runtime_error("sqlite: cannot open " + file.string());
        }
        exec("PRAGMA journal_mode=WAL");
        exec(fmt::format("PRAGMA synchronous={}", synchronous));
        // The wait is in milliseconds: a lock held elsewhere is retried for up to ten seconds
        // before a statement fails as busy.
        sqlite3_busy_timeout(m_db, 10000);
    }
    // This form of close tolerates a statement that is still open: SQLite then frees the
    // connection once the last statement is finalized.
    ~SqliteRaw() { sqlite3_close_v2(m_db); }
    SqliteRaw(const SqliteRaw&) = delete;
    SqliteRaw& operator=(const SqliteRaw&) = delete;

    sqlite3* get() const { return m_db; }
    // The text may hold several statements separated by semicolons, and rawNumbersTableSql depends
    // on that. No rows are handed back, so queries go through SqliteStatement.
    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is copied before it is freed, because SQLite allocated it and the
            // exception is built after the release.
            std::string text = error != nullptr ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(fmt::format("sqlite: {}: {}", text, sql));
        }
    }
    // Gives the first column of the first row, or 0 when there is no row. A count of an empty
    // table is also 0, so the callers compare with the exact number they expect.
    int64_t queryInt(const std::string& sql) {
        SqliteStatement st(m_db, sql);
        return st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
    }

private:
    sqlite3* m_db = nullptr;
};

// Binds by the type of the field, not by what the value holds, so field and value must come from
// the same position. The index is SQLite's, which starts at 1.
void bindSqlite(sqlite3_stmt* st, int index, const platform::FieldDef& field,
                const platform::Value& value) {
    switch (field.type) {
        case 'N':
            if (field.decimals > 0) {
                sqlite3_bind_double(st, index, value.decimal().toDouble());
            } else {
                sqlite3_bind_int64(st, index, value.integer());
            }
            break;
        case 'D': {
            const std::string iso = value.date().toIso();
            // The ISO text is local to this case and gone before the statement is stepped, so
            // SQLite is told to take its own copy.
            sqlite3_bind_text(st, index, iso.c_str(), static_cast<int>(iso.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        case 'L':
            sqlite3_bind_int(st, index, value.logical() ? 1 : 0);
            break;
        default:
            // Here no copy is made, which keeps the raw side cheap. The text must therefore stay
            // where it is until the step is over; the callers bind from rows that the bench keeps,
            // then step and reset before the next row.
            sqlite3_bind_text(st, index, value.text().c_str(),
                              static_cast<int>(value.text().size()), SQLITE_STATIC);
    }
}

// --- PostgreSQL through libpq ---------------------------------------------------------------

using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

class PgRaw {
public:
    // libpq hands back a connection object even when connecting fails, so it must be finished on
    // that path too. The message is copied first, since it lives inside the connection.
    explicit PgRaw(const std::string& uri) : m_conn(PQconnectdb(uri.c_str())) {
        if (PQstatus(m_conn) != CONNECTION_OK) {
            const std::string error = PQerrorMessage(m_conn);
            PQfinish(m_conn);
            throw std::runtime_error("postgres: " + error);
        }
        // Keeps notices off the console, such as the one PostgreSQL gives when DROP TABLE IF
        // EXISTS finds no table or CREATE SCHEMA IF NOT EXISTS finds the schema there.
        exec("SET client_min_messages = warning");
    }
    ~PgRaw() { PQfinish(m_conn); }
    PgRaw(const PgRaw&) = delete;
    PgRaw& operator=(const PgRaw&) = delete;

    // Suits commands and queries that end with one result. A COPY does not pass through here,
    // since check accepts no status but a finished command or a set of rows.
    PgResult exec(const std::string& sql) { return check(PQexec(m_conn, sql.c_str()), sql); }
    // No parameter types are given, so the server works them out from the statement. The name
    // stays taken for the life of the connection, so a caller that runs again must DEALLOCATE it
    // first, as the cases below do after their clocks stop.
    void prepare(const std::string& name, const std::string& sql, int params) {
        check(PQprepare(m_conn, name.c_str(), sql.c_str(), params, nullptr), sql);
    }
    // With no lengths and no formats each parameter is text ended by a zero byte, and the result
    // comes back as text too. The pointers need to stay valid until the call returns.
    PgResult run(const std::string& name, const std::vector<const char*>& params) {
        return check(PQexecPrepared(m_conn, name.c_str(), static_cast<int>(params.size()),
                                    params.data(), nullptr, nullptr, 0),
                     name);
    }
    std::string show(const std::string& setting) {
        auto result = exec("SHOW " + setting);
        return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
    }
    PGconn* get() const { return m_conn; }
    // The quoted name is allocated by libpq and has to go back through PQfreemem, so it is copied
    // into a string first.
    std::string quoteIdentifier(const std::string& name) const {
        char* quoted = PQescapeIdentifier(m_conn, name.c_str(), name.size());
        std::string text = quoted != nullptr ? quoted : "";
        PQfreemem(quoted);
        return text;
    }

private:
    PgResult check(PGresult* raw, const std::string& what) {
        // The result is owned from the first line, so it is cleared even when the status makes
        // this throw. A null result, which libpq gives when it runs out of memory or cannot send,
        // reads as a fatal error and also throws.
        PgResult result(raw, &PQclear);
        const auto status = PQresultStatus(raw);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw std::runtime_error(fmt::format("postgres: {}: {}", PQerrorMessage(m_conn), what));
        }
        return result;
    }

    PGconn* m_conn;
};

// The text form serves both the parameters of the prepared insert and the columns of COPY, so the
// two raw appends send the same values. Decimals are written with as many places as the field
// declares.
std::string pgText(const platform::FieldDef& field, const platform::Value& value) {
    switch (field.type) {
        case 'N':
            return field.decimals > 0 ? value.decimal().toString(field.decimals)
                                      : std::to_string(value.integer());
        case 'D':
            return value.date().toIso();
        case 'L':
            return value.logical() ? "t" : "f";
        default:
            return value.text();
    }
}

// --- one engine -----------------------------------------------------------------------------

struct Rates {
    // Both figures are rates, so larger is faster. With 50,000 rows a second in the store and
    // 100,000 on the raw side the ratio is 0.5. A raw rate of zero gives 0 rather than a division
    // by zero.
    double table = 0;
    double raw = 0;
    double ratio() const { return raw > 0 ? table / raw : 0; }
};

/// What one engine's cases share: a fresh folder, the store with the bench table, the raw
/// connection, and the results for the summary. PostgreSQL schemas carry a prefix of their
/// own and are dropped at the end.
class EngineBench {
public:
    EngineBench(platform::Engine engine, std::string postgresUri)
        : m_engine(engine), m_postgresUri(std::move(postgresUri)) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
        // mkdtemp writes the final name over the six X characters, so the pattern has to be a
        // string that can be changed, and it holds the folder's real name afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        m_folder = pattern;
        m_config.home = m_folder / "home";
        m_config.workstation = m_folder / "ws";
        std::filesystem::create_directories(m_config.home);
        std::filesystem::create_directories(m_config.workstation);
        if (engine == platform::Engine::Postgres) {
            // Read from the member, because the parameter was moved from when the member was
            // initialized.
            m_config.postgresUri = m_postgresUri;
            // The process number keeps two runs on the same server apart: process 4711 gets the
            // prefix bench4711_ and the raw schema bench4711_raw. The destructor drops what
            // carries this prefix, so the raw schema must keep it.
            m_config.schemaPrefix = fmt::format("bench{}_", getpid());
        }
        // The tables are declared before the store exists; context() makes the store from this
        // registry at its first use.
        core::registerTables(m_registry);
        m_registry.add(
            {kTableName, platform::DatabaseKind::DataSet, benchFields(), {{kTag, "custno"}}});
        m_registry.add({kNumberedTable,
                        platform::DatabaseKind::DataSet,
                        {{"ORDERNUM", 'N', 10, 0}, {"NAME", 'C', 20, 0}},
                        {{kNumberedField, "ordernum"}}});
    }

    ~EngineBench() {
        // The order matters. The open table and the session go before the context, which owns the
        // store they work on, and the raw connections close before the schemas are dropped, so
        // that no connection of this object still holds them.
        m_table.reset();
        m_session.reset();
        m_context.reset();
        m_pg.reset();
        m_sqlite.reset();
        try {
            dropSchemas();
        } catch (const std::exception& error) {
            // An exception leaving a destructor would end the program, so a failure to drop the
            // schemas is reported and the folder is still removed.
            fmt::print(stderr, "store_bench: {}\n", error.what());
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    EngineBench(const EngineBench&) = delete;
    EngineBench& operator=(const EngineBench&) = delete;

    platform::Engine engine() const { return m_engine; }
    std::string name() const {
        return m_engine == platform::Engine::Sqlite ? "sqlite" : "postgres";
    }
    // Made at the first call and kept for later iterations and cases. The append cases call this
    // before they start their clocks, so making the rows is not counted.
    const std::vector<std::vector<platform::Value>>& rows() {
        if (m_rows.empty()) {
            m_rows = makeRows();
        }
        return m_rows;
    }

    platform::Store& store() { return context().store(); }
    platform::Context& context() {
        if (!m_context) {
            // Built at first use, so an engine whose cases are filtered out opens no store. The
            // user interface and clock are members of this object, declared before the context and
            // so outliving it.
            m_context = std::make_unique<platform::Context>(
                std::make_unique<platform::Store>(m_registry, m_config), m_ui, m_clock);
        }
        return *m_context;
    }
    /// A session on the data set of the next-number case, with its tables made.
    core::Session& session() {
        if (!m_session) {
            auto& db = store().createDataSet(kDataSet);
            const auto& numbered = *m_registry.find(kNumberedTable);
            if (!db.hasTable(numbered)) {
                db.createTable(numbered);
            }
            // The `recnos` table is made in the database the store keeps for numbers, which is
            // also the one storeSynchronous asks.
            store().recnos(kDataSet).ensureTable(*m_registry.find("recnos"));
            m_session = std::make_unique<core::Session>(context());
            m_session->dataSet.datadir = store().dataSetFolder(kDataSet).string();
        }
        return *m_session;
    }
    const platform::TableSchema& schema() const { return *m_registry.find(kTableName); }

    /// A new data set with an empty bench table, opened.
    platform::Table& freshTable() {
        // The table of the previous iteration is closed first. A new data set each time, bench1,
        // then bench2, means that each timed append starts from an empty table and an empty index.
        m_table.reset();
        auto& db = store().createDataSet(fmt::format("bench{}", ++m_dataSets));
        if (!db.hasTable(schema())) {
            db.createTable(schema());
        }
        m_table = db.open(schema(), kTableName);
        return *m_table;
    }
    platform::Table* table() { return m_table.get(); }

    /// A new empty plain table on the raw connection; its name, for SQL.
    std::string freshRawTable() {
        // A running number gives each call its own table, raw_rows1 and then raw_rows2, so nothing
        // has to be emptied. Earlier tables stay until the destructor removes the folder or the
        // schemas.
        const std::string plain = fmt::format("raw_rows{}", ++m_rawTables);
        // The name is remembered, since the seek and scan cases read whichever raw table was made
        // last.
        m_rawTable = plain;
        if (m_engine == platform::Engine::Postgres) {
            m_rawTable = pg().quoteIdentifier(rawSchema()) + "." + plain;
        }
        for (const auto& sql : rawTableSql(m_engine, m_rawTable, plain + "_custno")) {
            if (m_engine == platform::Engine::Postgres) {
                pg().exec(sql);
            } else {
                sqlite().exec(sql);
            }
        }
        return m_rawTable;
    }
    const std::string& rawTable() const { return m_rawTable; }

    SqliteRaw& sqlite() {
        if (!m_sqlite) {
            // The raw side has its own file with the store's synchronous setting, so the two sides
            // neither wait for each other's locks nor differ in how they commit.
            m_sqlite = std::make_unique<SqliteRaw>(m_folder / "raw.db", m_config.sqliteSynchronous);
        }
        return *m_sqlite;
    }
    PgRaw& pg() {
        if (!m_pg) {
            m_pg = std::make_unique<PgRaw>(m_postgresUri);
            // The schema is made together with the connection, so it is there before freshRawTable
            // or the next-number case names it.
            m_pg->exec("CREATE SCHEMA IF NOT EXISTS " + m_pg->quoteIdentifier(rawSchema()));
        }
        return *m_pg;
    }
    std::string rawSchema() const { return m_config.schemaPrefix + "raw"; }
    const std::filesystem::path& folder() const { return m_folder; }
    const platform::StoreConfig& config() const { return m_config; }
    /// PRAGMA synchronous of the store's next-number connection (SQLite).
    int64_t storeSynchronous() {
        return store().recnos(kDataSet).connection().queryInt("PRAGMA synchronous").value_or(-1);
    }

    std::optional<Rates> append;
    std::optional<Rates> appendAll;
    std::optional<Rates> seek;  // seeks per second
    std::optional<Rates> scan;  // rows per second
    std::optional<Rates> numbers;
    std::string durability;

private:
    void dropSchemas() {
        if (m_engine == platform::Engine::Postgres) {
            bench::dropSchemasWithPrefix(m_postgresUri, m_config.schemaPrefix);
        }
    }

    platform::Engine m_engine;
    std::string m_postgresUri;
    std::filesystem::path m_folder;
    platform::StoreConfig m_config;
    platform::SchemaRegistry m_registry;
    platform::ConsoleUi m_ui;
    platform::SystemClock m_clock;
    std::unique_ptr<platform::Context> m_context;
    std::unique_ptr<core::Session> m_session;
    std::unique_ptr<platform::Table> m_table;
    std::unique_ptr<SqliteRaw> m_sqlite;
    std::unique_ptr<PgRaw> m_pg;
    std::vector<std::vector<platform::Value>> m_rows;
    std::string m_rawTable;
    int m_dataSets = 0;
    int m_rawTables = 0;
};

// --- appends --------------------------------------------------------------------------------

double appendThroughTable(EngineBench& bench) {
    auto& table = bench.freshTable();
    const auto& rows = bench.rows();
    // One record serves all the appends. Each row sets all twenty fields, so nothing of the row
    // before remains in it.
    platform::Record record(table.schema());
    // The clock takes in the start of the transaction, the filling of the record, the appends and
    // the commit. The raw sides likewise start before BEGIN and stop after COMMIT.
    const auto start = Clock::now();
    platform::Transaction transaction(table.database().connection());
    for (const auto& row : rows) {
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            record.setAt(i, row[static_cast<size_t>(i)]);
        }
        (void)table.append(record);
    }
    transaction.commit();
    const double seconds = secondsSince(start);
    // Counted after the clock has stopped: a run that lost rows would otherwise show a rate that
    // is too good.
    if (table.recordCount() != kRows) {
        throw std::runtime_error(
            fmt::format("the table holds {} rows after {} appends", table.recordCount(), kRows));
    }
    return seconds;
}

double appendRawSqlite(EngineBench& bench) {
    const std::string name = bench.freshRawTable();
    const auto fields = benchFields();
    const auto& rows = bench.rows();
    auto& db = bench.sqlite();
    const auto start = Clock::now();
    // IMMEDIATE takes the write lock at once rather than at the first insert, so any waiting for
    // it happens here.
    db.exec("BEGIN IMMEDIATE");
    SqliteStatement insert(db.get(), rawInsertSql(platform::Engine::Sqlite, name));
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            // SQLite counts its parameters from 1, so field 0 is bound to parameter 1.
            bindSqlite(insert.get(), static_cast<int>(i) + 1, fields[i], row[i]);
        }
        insert.step();
        // Without the reset the next row could not be bound. It also means that no insert is still
        // in progress when the COMMIT comes.
        insert.reset();
    }
    db.exec("COMMIT");
    const double seconds = secondsSince(start);
    if (db.queryInt("SELECT count(*) FROM " + name) != kRows) {
        throw std::runtime_error("the raw table lacks rows");
    }
    return seconds;
}

double appendRawPostgres(EngineBench& bench) {
    const std::string name = bench.freshRawTable();
    const auto fields = benchFields();
    const auto& rows = bench.rows();
    auto& db = bench.pg();
    const std::string statement = "insert_rows";
    // The strings live outside the loop so that the pointers in params have something to point at
    // while the statement runs, and so that their memory is used again from row to row.
    std::vector<std::string> texts(fields.size());
    std::vector<const char*> params(fields.size());
    const auto start = Clock::now();
    db.exec("BEGIN");
    db.prepare(statement, rawInsertSql(platform::Engine::Postgres, name),
               static_cast<int>(fields.size()));
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            texts[i] = pgText(fields[i], row[i]);
            // The pointer is taken anew after each assignment, because a longer text may have
            // moved the string's memory.
            params[i] = texts[i].c_str();
        }
        db.run(statement, params);
    }
    db.exec("COMMIT");
    const double seconds = secondsSince(start);
    // Done after the clock stops. The connection is kept between iterations, and preparing
    // insert_rows again would fail while the name is taken.
    db.exec("DEALLOCATE " + statement);
    auto count = db.exec("SELECT count(*) FROM " + name);
    if (std::atoll(PQgetvalue(count.get(), 0, 0)) != kRows) {
        throw std::runtime_error("the raw table lacks rows");
    }
    return seconds;
}

/// Runs a case's Table side and raw side once an iteration, each giving its seconds for
/// kRows rows, and shows the two rates and their ratio; nullopt when a side failed.
template <typename TableRun, typename RawRun>
std::optional<Rates> measureRows(benchmark::State& state, TableRun tableRun, RawRun rawRun) {
    // The seconds come from the two runs themselves and not from the benchmark's own timer, which
    // would also count making the tables and checking the rows.
    double tableSeconds = 0;
    double rawSeconds = 0;
    int64_t rows = 0;
    for (auto _ : state) {
        try {
            tableSeconds += tableRun();
            rawSeconds += rawRun();
            rows += kRows;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    if (rows == 0) {
        return std::nullopt;
    }
    // Rates are taken over the sums of all iterations. Two iterations are 200,000 rows: at 4
    // seconds in the store and 2 on the raw side they give 50,000 and 100,000 rows a second and a
    // ratio of 0.5.
    const Rates rates{rows / tableSeconds, rows / rawSeconds};
    state.counters["table_rows_per_s"] = rates.table;
    state.counters["raw_rows_per_s"] = rates.raw;
    state.counters["ratio"] = rates.ratio();
    return rates;
}

void benchAppend(benchmark::State& state, EngineBench& bench) {
    // Besides the rates, this leaves a full bench table and a full raw table behind, which
    // ensureFilled lets the seek and scan cases use as they are.
    bench.append = measureRows(
        state, [&] { return appendThroughTable(bench); },
        [&] {
            return bench.engine() == platform::Engine::Sqlite ? appendRawSqlite(bench)
                                                              : appendRawPostgres(bench);
        });
}

// --- bulk appends ---------------------------------------------------------------------------

double appendAllThroughTable(EngineBench& bench) {
    auto& table = bench.freshTable();
    std::vector<platform::Record> records;
    // Room for all the records is taken at once, so none is moved while the vector fills. This and
    // the filling happen before the clock starts, unlike in the row by row case.
    records.reserve(kRows);
    for (const auto& row : bench.rows()) {
        platform::Record& record = records.emplace_back(table.schema());
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            record.setAt(i, row[static_cast<size_t>(i)]);
        }
    }
    const auto start = Clock::now();
    platform::Transaction transaction(table.database().connection());
    table.appendAll(records);
    transaction.commit();
    const double seconds = secondsSince(start);
    if (table.recordCount() != kRows) {
        throw std::runtime_error(fmt::format("the table holds {} rows after appendAll of {}",
                                             table.recordCount(), kRows));
    }
    return seconds;
}

/// A value in COPY's text form: backslash, tab, newline and carriage return escaped.
void appendCopyText(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

double appendCopyPostgres(EngineBench& bench) {
    const std::string name = bench.freshRawTable();
    const auto fields = benchFields();
    const auto& rows = bench.rows();
    auto& db = bench.pg();
    PGconn* conn = db.get();
    std::string columns;
    for (const auto& f : fields) {
        columns += (columns.empty() ? "" : ", ") + f.column();
    }
    const auto start = Clock::now();
    db.exec("BEGIN");
    // Called directly rather than through exec, whose check would reject the state a COPY starts
    // in.
    PgResult copy(PQexec(conn, fmt::format("COPY {} ({}) FROM STDIN", name, columns).c_str()),
                  &PQclear);
    if (PQresultStatus(copy.get()) != PGRES_COPY_IN) {
        throw std::runtime_error(fmt::format("postgres: COPY: {}", PQerrorMessage(conn)));
    }
    // Sent in pieces of about a megabyte, as a client streaming a file would.
    std::string buffer;
    // Two megabytes are reserved though a piece is sent at one (1 << 20 is 1,048,576 bytes), so
    // the row that crosses the limit fits without the buffer growing.
    buffer.reserve(1 << 21);
    auto send = [&]() {
        if (PQputCopyData(conn, buffer.data(), static_cast<int>(buffer.size())) != 1) {
            throw std::runtime_error(fmt::format("postgres: COPY data: {}", PQerrorMessage(conn)));
        }
        buffer.clear();
    };
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                buffer += '\t';
            }
            appendCopyText(buffer, pgText(fields[i], row[i]));
        }
        // The newline closes the row before the size is looked at, so pieces are cut between rows.
        // COPY would accept a cut anywhere; this is simply where the check stands.
        buffer += '\n';
        if (buffer.size() >= (1 << 20)) {
            send();
        }
    }
    // Sends what remains below the limit; without it the last rows would be missing.
    send();
    // A null message ends the COPY normally; a text here would make the server abandon it.
    if (PQputCopyEnd(conn, nullptr) != 1) {
        throw std::runtime_error(fmt::format("postgres: COPY end: {}", PQerrorMessage(conn)));
    }
    // Ending the data only hands it over. Whether the server accepted the rows, types and
    // constraints included, is known from this result.
    PgResult done(PQgetResult(conn), &PQclear);
    if (PQresultStatus(done.get()) != PGRES_COMMAND_OK) {
        throw std::runtime_error(fmt::format("postgres: COPY: {}", PQerrorMessage(conn)));
    }
    // libpq regards the command as finished once a null result comes, so the results are read to
    // the end before COMMIT is sent.
    while (PGresult* rest = PQgetResult(conn)) {
        PQclear(rest);
    }
    db.exec("COMMIT");
    const double seconds = secondsSince(start);
    auto count = db.exec("SELECT count(*) FROM " + name);
    if (std::atoll(PQgetvalue(count.get(), 0, 0)) != kRows) {
        throw std::runtime_error("the raw table lacks rows");
    }
    return seconds;
}

void benchAppendAll(benchmark::State& state, EngineBench& bench) {
    // On SQLite the raw side is the same prepared insert as in the append case; only PostgreSQL
    // has a separate bulk path. The label set below says which one a figure was measured against.
    bench.appendAll = measureRows(
        state, [&] { return appendAllThroughTable(bench); },
        [&] {
            return bench.engine() == platform::Engine::Sqlite ? appendRawSqlite(bench)
                                                              : appendCopyPostgres(bench);
        });
    state.SetLabel(bench.engine() == platform::Engine::Sqlite ? "raw: prepared insert"
                                                              : "raw: COPY FROM STDIN");
}

// --- seeks ----------------------------------------------------------------------------------

/// The bench table and the raw table filled, when the append case has not run.
void ensureFilled(EngineBench& bench) {
    // Lets the seek and scan cases run alone, for instance under a benchmark filter. A table that
    // is there but does not hold all the rows is made again.
    if (bench.table() == nullptr || bench.table()->recordCount() != kRows) {
        (void)appendThroughTable(bench);
    }
    // A raw table counts as filled once it has a name.
    if (bench.rawTable().empty()) {
        (void)(bench.engine() == platform::Engine::Sqlite ? appendRawSqlite(bench)
                                                          : appendRawPostgres(bench));
    }
}

double seekThroughTable(EngineBench& bench, const std::vector<std::string>& keys) {
    auto& table = *bench.table();
    // The order is chosen before the clock starts, so the time covers the seeks alone. A false
    // answer means that the tag is not there, and the seeks would have nothing to search by.
    if (!table.setOrder(kTag)) {
        throw std::runtime_error("the bench table has no tag custno");
    }
    int misses = 0;
    const auto start = Clock::now();
    for (const auto& key : keys) {
        if (!table.seek(platform::Value(key), platform::SeekMode::Exact)) {
            ++misses;
        }
        // Keeps the compiler from dropping the record as unused; the raw sides do the same with
        // each column.
        benchmark::DoNotOptimize(table.record());
    }
    const double seconds = secondsSince(start);
    if (misses > 0) {
        throw std::runtime_error(fmt::format("Table::seek missed {} keys", misses));
    }
    return seconds;
}

double seekRawSqlite(EngineBench& bench, const std::vector<std::string>& keys) {
    auto& db = bench.sqlite();
    SqliteStatement select(db.get(), rawSeekSql(platform::Engine::Sqlite, bench.rawTable()));
    const auto fields = benchFields();
    int misses = 0;
    const auto start = Clock::now();
    for (const auto& key : keys) {
        // The key is not copied: it belongs to the caller's vector, which outlives the loop, and
        // the reset below lets go of it before the next one.
        sqlite3_bind_text(select.get(), 1, key.c_str(), static_cast<int>(key.size()),
                          SQLITE_STATIC);
        if (select.step()) {
            // Read every column, as a seek loads the whole row.
            for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
                if (fields[static_cast<size_t>(i)].type == 'N') {
                    benchmark::DoNotOptimize(sqlite3_column_double(select.get(), i));
                } else {
                    benchmark::DoNotOptimize(sqlite3_column_text(select.get(), i));
                }
            }
        } else {
            ++misses;
        }
        select.reset();
    }
    const double seconds = secondsSince(start);
    if (misses > 0) {
        throw std::runtime_error(fmt::format("the raw seek missed {} keys", misses));
    }
    return seconds;
}

double seekRawPostgres(EngineBench& bench, const std::vector<std::string>& keys) {
    auto& db = bench.pg();
    const std::string statement = "seek_rows";
    db.prepare(statement, rawSeekSql(platform::Engine::Postgres, bench.rawTable()), 1);
    int misses = 0;
    const auto start = Clock::now();
    for (const auto& key : keys) {
        // A list of one pointer, for the single parameter $1. Each call is a round trip to the
        // server, which is part of what a seek costs.
        auto result = db.run(statement, {key.c_str()});
        if (PQntuples(result.get()) == 0) {
            ++misses;
            continue;
        }
        for (int i = 0; i < PQnfields(result.get()); ++i) {
            benchmark::DoNotOptimize(PQgetvalue(result.get(), 0, i));
        }
    }
    const double seconds = secondsSince(start);
    db.exec("DEALLOCATE " + statement);
    if (misses > 0) {
        throw std::runtime_error(fmt::format("the raw seek missed {} keys", misses));
    }
    return seconds;
}

void benchSeek(benchmark::State& state, EngineBench& bench) {
    // The keys are made once and given to both sides, so the two seek the same rows in the same
    // order.
    const auto keys = seekKeys();
    double tableSeconds = 0;
    double rawSeconds = 0;
    int64_t seeks = 0;
    try {
        ensureFilled(bench);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    for (auto _ : state) {
        try {
            tableSeconds += seekThroughTable(bench, keys);
            rawSeconds += bench.engine() == platform::Engine::Sqlite ? seekRawSqlite(bench, keys)
                                                                     : seekRawPostgres(bench, keys);
            seeks += kSeeks;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    if (seeks == 0) {
        return;
    }
    // Held as seeks per second like the other cases, though shown as time for each seek: 200,000 a
    // second is 1e9 / 200,000, or 5000 ns.
    const Rates rates{seeks / tableSeconds, seeks / rawSeconds};
    bench.seek = rates;
    state.counters["table_ns_per_seek"] = 1e9 / rates.table;
    state.counters["raw_ns_per_seek"] = 1e9 / rates.raw;
    // Turned round against Rates::ratio, so that it says how many times as long the store takes.
    // With 100,000 seeks a second in the store and 200,000 raw it is 2, the limit of the goal.
    state.counters["ratio"] = rates.raw / rates.table;
}

// --- scans ----------------------------------------------------------------------------------

// The three fields a scan reads of each row: a text key, another text and a number.
constexpr int kScanKey = 0;     // CUSTNO
// These are positions in benchFields, valid for the store's record and for the raw result alike,
// because rawScanSql selects the columns in that same order.
constexpr int kScanName = 1;    // LASTNAME
constexpr int kScanPrice = 10;  // PRICE

double scanThroughTable(EngineBench& bench) {
    auto& table = *bench.table();
    // Set here as well as in the seek case, because either case may run without the other.
    if (!table.setOrder(kTag)) {
        throw std::runtime_error("the bench table has no tag custno");
    }
    int64_t rows = 0;
    const auto start = Clock::now();
    for (table.goTop(); !table.eof(); table.skip()) {
        const platform::Record& r = table.record();
        benchmark::DoNotOptimize(r.at(kScanKey).text().size());
        benchmark::DoNotOptimize(r.at(kScanName).text().size());
        benchmark::DoNotOptimize(r.at(kScanPrice).decimal());
        ++rows;
    }
    const double seconds = secondsSince(start);
    if (rows != kRows) {
        throw std::runtime_error(fmt::format("the scan read {} rows of {}", rows, kRows));
    }
    return seconds;
}

/// The whole rows, as the store reads them, in the order of the tag.
std::string rawScanSql(const std::string& name) {
    // Selecting all the columns, though the loop reads three, makes the raw engine carry the same
    // rows as the store does.
    std::string columns;
    for (const auto& f : benchFields()) {
        columns += (columns.empty() ? "" : ", ") + f.column();
    }
    return fmt::format("SELECT {} FROM {} ORDER BY custno", columns, name);
}

double scanRawSqlite(EngineBench& bench) {
    // Taken before the clock starts, since the connection is opened by the first call; the same
    // holds for the PostgreSQL scan below.
    auto& db = bench.sqlite();
    int64_t rows = 0;
    const auto start = Clock::now();
    SqliteStatement select(db.get(), rawScanSql(bench.rawTable()));
    while (select.step()) {
        benchmark::DoNotOptimize(sqlite3_column_text(select.get(), kScanKey));
        benchmark::DoNotOptimize(sqlite3_column_text(select.get(), kScanName));
        benchmark::DoNotOptimize(sqlite3_column_double(select.get(), kScanPrice));
        ++rows;
    }
    const double seconds = secondsSince(start);
    if (rows != kRows) {
        throw std::runtime_error(fmt::format("the raw scan read {} rows of {}", rows, kRows));
    }
    return seconds;
}

double scanRawPostgres(EngineBench& bench) {
    PGconn* conn = bench.pg().get();
    int64_t rows = 0;
    const auto start = Clock::now();
    // Single-row mode: the rows come one by one as the server sends them, never the whole
    // result at once.
    if (PQsendQuery(conn, rawScanSql(bench.rawTable()).c_str()) != 1 ||
        PQsetSingleRowMode(conn) != 1) {
        throw std::runtime_error(fmt::format("postgres: scan: {}", PQerrorMessage(conn)));
    }
    // A failure is noted rather than thrown inside the loop, so that each result is cleared and
    // the connection is read to its end before the error is raised.
    bool failed = false;
    while (PGresult* result = PQgetResult(conn)) {
        const auto status = PQresultStatus(result);
        // Each row arrives as a result of its own with this status, always at row 0. After the
        // last one comes an empty result with PGRES_TUPLES_OK, which is not counted, and then the
        // null that ends the loop.
        if (status == PGRES_SINGLE_TUPLE) {
            benchmark::DoNotOptimize(PQgetvalue(result, 0, kScanKey));
            benchmark::DoNotOptimize(PQgetvalue(result, 0, kScanName));
            benchmark::DoNotOptimize(std::atof(PQgetvalue(result, 0, kScanPrice)));
            ++rows;
        } else if (status != PGRES_TUPLES_OK) {
            failed = true;
        }
        PQclear(result);
    }
    const double seconds = secondsSince(start);
    if (failed || rows != kRows) {
        throw std::runtime_error(
            fmt::format("the raw scan read {} rows of {}: {}", rows, kRows, PQerrorMessage(conn)));
    }
    return seconds;
}

void benchScan(benchmark::State& state, EngineBench& bench) {
    try {
        ensureFilled(bench);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    bench.scan = measureRows(
        state, [&] { return scanThroughTable(bench); },
        [&] {
            return bench.engine() == platform::Engine::Sqlite ? scanRawSqlite(bench)
                                                              : scanRawPostgres(bench);
        });
}

// --- next numbers ---------------------------------------------------------------------------

double numbersThroughGetRecNo(EngineBench& bench) {
    // Making the session creates the data set and its tables, so it is fetched before the clock
    // starts.
    auto& session = bench.session();
    // The first number creates the `recnos` row; the loop measures numbers from a row that
    // is there, as a working data set has them.
    if (core::GetRecNo(session, kNumberedTable, kNumberedField) < 0) {
        throw std::runtime_error("GetRecNo gave no number");
    }
    const auto start = Clock::now();
    for (int i = 0; i < kNumbers; ++i) {
        if (core::GetRecNo(session, kNumberedTable, kNumberedField) < 0) {
            throw std::runtime_error("GetRecNo gave no number");
        }
    }
    return secondsSince(start);
}

std::string rawNumbersTableSql(platform::Engine engine, const std::string& name) {
    const std::string text = engine == platform::Engine::Postgres ? " COLLATE \"C\"" : "";
    // The parts are the table name, the collation, the stem of the index name and the two keys of
    // the one row. Dropping the table first lets each iteration begin again at 0. On PostgreSQL
    // the table name carries its quoted schema, so the index takes the bare raw_recnos; on SQLite
    // the two are the same.
    return fmt::format(
        "DROP TABLE IF EXISTS {0}; CREATE TABLE {0} (tablename varchar(30){1} NOT NULL, fieldname "
        "varchar(10){1} NOT "
        "NULL, lastnum bigint NOT NULL); CREATE UNIQUE INDEX {2}_key ON {0} (tablename, "
        "fieldname); INSERT INTO {0} VALUES ('{3}', '{4}', 0)",
        name, text, engine == platform::Engine::Postgres ? "raw_recnos" : name, kNumberedTable,
        kNumberedField);
}

double numbersRawSqlite(EngineBench& bench) {
    // Its own file, as the store keeps next numbers in a database of their own.
    SqliteRaw db(bench.folder() / "raw_recnos.db", bench.config().sqliteSynchronous);
    db.exec(rawNumbersTableSql(platform::Engine::Sqlite, "raw_recnos"));
    // The store's level is read from its own connection and not from the configuration, so the
    // label shows what both sides really ran with.
    bench.durability = fmt::format("synchronous store {} raw {}", bench.storeSynchronous(),
                                   db.queryInt("PRAGMA synchronous"));
    SqliteStatement begin(db.get(), "BEGIN IMMEDIATE");
    SqliteStatement update(db.get(),
                           "UPDATE raw_recnos SET lastnum = lastnum + 1 WHERE tablename = ? AND "
                           "fieldname = ? RETURNING lastnum");
    SqliteStatement commit(db.get(), "COMMIT");
    const auto start = Clock::now();
    // Each turn is a whole transaction: begin, raise the number by one, read it and commit. The
    // three statements are prepared once, outside the clock.
    for (int i = 0; i < kNumbers; ++i) {
        begin.step();
        begin.reset();
        // Bound again in each turn, because the reset clears the bindings. The length of -1 means
        // up to the ending zero byte.
        sqlite3_bind_text(update.get(), 1, kNumberedTable, -1, SQLITE_STATIC);
        sqlite3_bind_text(update.get(), 2, kNumberedField, -1, SQLITE_STATIC);
        if (!update.step()) {
            throw std::runtime_error("the raw next-number row is missing");
        }
        benchmark::DoNotOptimize(sqlite3_column_int64(update.get(), 0));
        // The update has returned a row and is still in progress until it is reset; SQLite would
        // refuse the COMMIT before that.
        update.reset();
        commit.step();
        commit.reset();
    }
    return secondsSince(start);
}

double numbersRawPostgres(EngineBench& bench) {
    auto& db = bench.pg();
    const std::string name = db.quoteIdentifier(bench.rawSchema()) + ".raw_recnos";
    db.exec(rawNumbersTableSql(platform::Engine::Postgres, name));
    // Both settings are read from the raw connection. They decide whether a commit waits for the
    // disk, without which the rate of commits means little.
    bench.durability = fmt::format("fsync {}, synchronous_commit {}", db.show("fsync"),
                                   db.show("synchronous_commit"));
    db.prepare("next_number",
               "UPDATE " + name +
                   " SET lastnum = lastnum + 1 WHERE tablename = $1 AND fieldname = $2 "
                   "RETURNING lastnum",
               2);
    const auto start = Clock::now();
    for (int i = 0; i < kNumbers; ++i) {
        // BEGIN, the update and COMMIT are sent one after the other, so a number costs three round
        // trips.
        db.exec("BEGIN");
        auto result = db.run("next_number", {kNumberedTable, kNumberedField});
        if (PQntuples(result.get()) != 1) {
            throw std::runtime_error("the raw next-number row is missing");
        }
        benchmark::DoNotOptimize(PQgetvalue(result.get(), 0, 0));
        db.exec("COMMIT");
    }
    const double seconds = secondsSince(start);
    // The connection outlives this run, and the next iteration prepares next_number again after
    // making the table anew.
    db.exec("DEALLOCATE next_number");
    return seconds;
}

void benchNumbers(benchmark::State& state, EngineBench& bench) {
    double tableSeconds = 0;
    double rawSeconds = 0;
    int64_t numbers = 0;
    for (auto _ : state) {
        try {
            tableSeconds += numbersThroughGetRecNo(bench);
            rawSeconds += bench.engine() == platform::Engine::Sqlite ? numbersRawSqlite(bench)
                                                                     : numbersRawPostgres(bench);
            numbers += kNumbers;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    if (numbers == 0) {
        return;
    }
    const Rates rates{numbers / tableSeconds, numbers / rawSeconds};
    bench.numbers = rates;
    state.counters["getrecno_per_s"] = rates.table;
    state.counters["raw_per_s"] = rates.raw;
    state.counters["ratio"] = rates.ratio();
    // The raw side fills this text in each run, so it is set by the time any numbers have been
    // counted.
    state.SetLabel(bench.durability);
}

// --- summary --------------------------------------------------------------------------------

void printSummary(const EngineBench& bench) {
    std::string line = "store_bench " + bench.name() + ":";
    // Each part is shown only when its case left rates, so a case that was filtered out or failed
    // at once is missing from the line rather than shown as zero.
    if (bench.append) {
        line += fmt::format(" append {:.0f} rows/s (raw {:.0f}), ratio {:.2f} (goal >= 0.5);",
                            bench.append->table, bench.append->raw, bench.append->ratio());
    }
    if (bench.appendAll) {
        line += fmt::format(" appendAll {:.0f} rows/s (raw {} {:.0f}), ratio {:.2f} (goal >= 0.5);",
                            bench.appendAll->table,
                            bench.engine() == platform::Engine::Sqlite ? "prepared insert" : "COPY",
                            bench.appendAll->raw, bench.appendAll->ratio());
    }
    if (bench.seek) {
        // The seek goal is an upper limit on time, while the others are lower limits on rate,
        // hence the division of raw by table here.
        line += fmt::format(" seek {:.0f} ns (raw {:.0f}), {:.2f}x raw (goal <= 2);",
                            1e9 / bench.seek->table, 1e9 / bench.seek->raw,
                            bench.seek->raw / bench.seek->table);
    }
    if (bench.scan) {
        line +=
            fmt::format(" scan {:.0f} rows/s (raw streamed {:.0f}), ratio {:.2f} (goal >= 0.5);",
                        bench.scan->table, bench.scan->raw, bench.scan->ratio());
    }
    if (bench.numbers) {
        line += fmt::format(" GetRecNo {:.0f}/s (raw {:.0f}), ratio {:.2f} (goal >= 0.5; {});",
                            bench.numbers->table, bench.numbers->raw, bench.numbers->ratio(),
                            bench.durability);
    }
    fmt::print("{}\n", line);
}

}  // namespace

int main(int argc, char** argv) {
    // The same cases and the same summary serve both engines; each case asks the bench for its
    // engine and picks the raw side from that.
    return bench::runOnEachEngine<EngineBench>(
        argc, argv, "store_bench",
        {{"append", benchAppend, benchmark::kMillisecond},
         {"append_all", benchAppendAll, benchmark::kMillisecond},
         {"seek", benchSeek, benchmark::kMillisecond},
         {"scan", benchScan, benchmark::kMillisecond},
         {"getrecno", benchNumbers, benchmark::kMillisecond}},
        printSummary);
}
