/*
 * Checks that an SQLite file and a PostgreSQL schema behave alike behind the shared Connection,
 * Statement, Transaction and Dialect interfaces. The fixture opens a fresh database for a test,
 * and the parameterised suites then run the same SQL on both engines, branching only where the
 * engines really differ. The cases go from stored values through statement reuse, catalog queries,
 * error codes and nested transactions to long runs interrupted by other statements on one
 * connection. Tests for a single engine stand at the end: SQLite files and attached schemas, and
 * the translation of parameter marks for PostgreSQL. The PostgreSQL half needs a server address in
 * the environment and fails in set-up without it.
 */
#include "platform/store/connection.h"

#include "platform/store/dialect.h"
#include "platform/store/pg_connection.h"
#include "platform/store/schema.h"
#include "platform/store/sqlite_connection.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"
#include "support/store_fixture.h"
#include "support/temp_dir.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace quorvane::platform {
namespace {

using quorvane::testing::TempDir;
using namespace std::chrono_literals;

// An unset variable becomes an empty string, because building a std::string from a null pointer is
// undefined. SetUp turns the empty result into a failed assertion.
std::string testUri() {
    const char* uri = std::getenv("QUORVANE_TEST_PG_URI");
    return uri != nullptr ? uri : "";
}

// The code of the StoreError `run` throws; None when it throws nothing.
template <typename F>
StoreErrorCode errorOf(F&& run) {
    // Only StoreError is turned into a code. An exception of another type passes through and fails
    // the test that called.
    try {
        run();
    } catch (const StoreError& e) {
        return e.code();
    }
    return StoreErrorCode::None;
}

/// A bare connection per engine: an SQLite file in a fresh folder, or a schema of its own
/// on the PostgreSQL test server. `Param` is the suite's parameter; engine() picks from it.
template <typename Param>
class ConnectionFixture : public ::testing::TestWithParam<Param> {
protected:
    // Left to the suites because Param is a plain Engine in one suite and a tuple holding an
    // Engine in the others. SetUp, TearDown and second() all branch on it, so its answer must stay
    // the same for the whole test.
    virtual Engine engine() const = 0;

    // On SQLite the main schema exists as soon as the file is opened. On PostgreSQL the schema has
    // to be created first, so the steps there are address, unique name, connection, CREATE SCHEMA.
    void SetUp() override {
        if (engine() == Engine::Sqlite) {
            m_connection = std::make_unique<SqliteConnection>(m_dir.path() / "test.db");
            m_schema = "main";
            return;
        }
        m_uri = testUri();
        // A fatal failure here skips the test body, but GoogleTest still calls TearDown, which
        // therefore has to cope with a null connection and an empty m_uri.
        ASSERT_FALSE(m_uri.empty()) << "PostgreSQL tests need QUORVANE_TEST_PG_URI";
        // The process id keeps test processes running side by side apart, and the counter
        // separates the tests of one process: process 4711 gets ct4711_1, then ct4711_2. As a
        // static of a class template the counter exists once per Param type, so two suites can
        // reach the same name; TearDown drops the schema before the next test begins.
        static std::atomic<int> counter{0};
        m_schema = "ct" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        m_connection = std::make_unique<PgConnection>(m_uri);
        m_connection->exec("CREATE SCHEMA " + m_schema);
    }

    void TearDown() override {
        // The test's session must close before the DROP. It could still hold an open transaction
        // or table lock, and the drop, which runs on a second connection, would then wait for it.
        m_connection.reset();
        // m_uri is empty when SetUp stopped at its assertion; there is no server to reach then. IF
        // EXISTS covers a test that failed before its schema was made.
        if (engine() == Engine::Postgres && !m_uri.empty()) {
            PgConnection(m_uri).exec("DROP SCHEMA IF EXISTS " + m_schema + " CASCADE");
        }
    }

    Connection& db() { return *m_connection; }
    // Gives main.nums on SQLite and ct4711_1.nums on PostgreSQL. The name goes into the SQL
    // unquoted, so it has to be a plain lower-case identifier to mean the same on both engines.
    std::string q(const std::string& table) const { return m_schema + "." + table; }

    /// Another session on the same data.
    std::unique_ptr<Connection> second(std::chrono::milliseconds busyTimeout = 10s) {
        // busyTimeout takes effect on SQLite only. A PostgreSQL caller that wants a short wait
        // sets lock_timeout on the returned session itself.
        if (engine() == Engine::Sqlite) {
            SqliteOptions options;
            options.busyTimeout = busyTimeout;
            return std::make_unique<SqliteConnection>(m_dir.path() / "test.db", options);
        }
        return std::make_unique<PgConnection>(m_uri);
    }

    // The record number column comes first, so SELECT * gives it at index 0 and the fields from
    // index 1. Every field is NOT NULL with a default, which lets an INSERT name only the columns
    // it cares about.
    void createTable(const std::string& name, const std::vector<FieldDef>& fields) {
        const Dialect& d = db().dialect();
        std::string sql = "CREATE TABLE " + q(name) + " (" + d.recnoColumn();
        for (const FieldDef& f : fields) {
            sql += ", " + f.column() + " " + d.columnType(f) + " NOT NULL DEFAULT " +
                   d.defaultLiteral(f);
        }
        db().exec(sql + ")" + d.createTableSuffix());
    }

    // Reads the first column of every row as an integer. The order is that of the query, so a
    // caller expecting several rows needs an ORDER BY.
    std::vector<int64_t> column(const std::string& sql) {
        std::vector<int64_t> values;
        auto st = db().prepare(sql);
        while (st->step()) {
            values.push_back(st->columnInt(0));
        }
        return values;
    }

    // Declared before m_connection and so destroyed after it: the folder object outlives the
    // connection that has a file open in it.
    TempDir m_dir;
    // Stays empty on SQLite. TearDown uses that to tell whether a server was ever in play.
    std::string m_uri;
    std::string m_schema;
    std::unique_ptr<Connection> m_connection;
};

class ConnectionTest : public ConnectionFixture<Engine> {
protected:
    Engine engine() const override { return GetParam(); }
};

// The instantiation may stand before the TEST_P bodies, since GoogleTest joins the two when the
// program starts and not in source order.
QUORVANE_INSTANTIATE_ENGINES(ConnectionTest);

// ---- LIKE patterns of typed text ---------------------------------------------------------

TEST_P(ConnectionTest, LikePatternsMatchTypedTextLiterally) {
    createTable("names", {{"name", 'C', 20, 0}});
    // Each special character has a near miss beside it. axb would answer to a%b or a_b if the
    // signs kept their wildcard meaning, xa%b differs only at its start, and A%B only in case.
    for (const char* name : {"a%b", "axb", "a_b", "a\\b", "ab", "xa%b", "A%B"}) {
        db().exec("INSERT INTO " + q("names") + " (name) VALUES ('" + std::string(name) + "')");
    }
    // Ordering by _recno returns the names in the order they were inserted, so the expected lists
    // below can be compared element by element.
    const std::string sql = "SELECT name FROM " + q("names") + " WHERE " +
                            db().dialect().likeCondition("name") + " ORDER BY _recno";
    auto matches = [&](std::string_view text, LikeMatch match) {
        std::vector<std::string> names;
        auto st = db().prepare(sql);
        // likePattern has to escape the typed text in the way likeCondition declares in the SQL;
        // the two belong together and must change together.
        st->bind(1, Value(likePattern(text, match)));
        while (st->step()) {
            names.push_back(st->columnText(0));
        }
        return names;
    };
    using Names = std::vector<std::string>;
    // With an unescaped % the prefix a% would also bring back axb, a_b, a\b and ab, five names
    // instead of one. The underscore and backslash lines below make the same check for their
    // characters.
    EXPECT_EQ(matches("a%", LikeMatch::Prefix), (Names{"a%b"}));
    EXPECT_EQ(matches("a_", LikeMatch::Prefix), (Names{"a_b"}));
    EXPECT_EQ(matches("a\\", LikeMatch::Prefix), (Names{"a\\b"}));
    EXPECT_EQ(matches("a", LikeMatch::Prefix), (Names{"a%b", "axb", "a_b", "a\\b", "ab"}));
    // Contains finds the text in the middle as well, so xa%b joins in. A%B stays out because its B
    // is upper case.
    EXPECT_EQ(matches("%b", LikeMatch::Contains), (Names{"a%b", "xa%b"}));
    // An empty prefix puts no condition on the text and returns all seven rows.
    EXPECT_EQ(matches("", LikeMatch::Prefix).size(), 7U);
}

// ---- the position of a text and dates as text ------------------------------------------

TEST_P(ConnectionTest, PositionOfATextIsOneBasedAndFindsAnEmptyTextFirst) {
    // Plain marks are numbered by their place in the SQL, so the dialect must write the haystack
    // before the needle. An expression that put them the other way round would receive the two
    // values swapped.
    const std::string sql = "SELECT " + db().dialect().positionOf("?", "?");
    // SPRING05 fills places 1 to 8 and the blank is 9, so FALL0 starts at 10. Zero means not
    // found, which fall0 shows for a difference in case. The % counts as an ordinary character,
    // and an empty needle is found at 1 even in an empty haystack.
    const struct {
        const char* haystack;
        const char* needle;
        int64_t expected;
    } cases[] = {
        {"SPRING05 FALL05", "FALL0", 10},
        {"SPRING05 FALL05", "fall0", 0},
        {"a%b", "%", 2},
        {"", "A", 0},
        {"ABC", "", 1},
        {"", "", 1},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(db().queryInt(sql, {Value(row.haystack), Value(row.needle)}), row.expected)
            << row.haystack << " / " << row.needle;
    }
}

// The dialect's expression must give zero-padded year-month-day text on both engines, whatever
// type the column has there: 5 March 2024 reads as 2024-03-05.
TEST_P(ConnectionTest, ADateColumnReadsAsIsoText) {
    createTable("dates", {{"d", 'D', 8, 0}});
    auto insert = db().prepare("INSERT INTO " + q("dates") + " (d) VALUES (?)");
    insert->bind(1, Value(platform::Date(2024, 3, 5)));
    (void)insert->step();
    // An empty date is stored as a real day, the first of year 1, and this expression shows that
    // stored form. Code that displays the text has to treat 0001-01-01 as blank itself.
    insert->bind(1, Value(platform::Date()));
    (void)insert->step();
    std::vector<std::string> texts;
    auto st = db().prepare("SELECT " + db().dialect().isoDateText("d") + " FROM " + q("dates") +
                           " ORDER BY _recno");
    while (st->step()) {
        texts.push_back(st->columnText(0));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"2024-03-05", "0001-01-01"}));
}

// ---- values written and read back --------------------------------------------------------

struct RoundTripCase {
    // Becomes part of the generated test name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    std::string name;
    FieldDef field;
    Value written;
    // Differs from written only where the column's decimal places round the number.
    Value expected;
};

// The list is built on the first call, so it is ready whenever the suite's generator asks for it.
// 2.675 must become 2.68; as a binary double it lies slightly below the half and could round down
// to 2.67. -0.125 must become -0.13, where rounding halves to the even digit would give -0.12. The
// blob passes its length, 7, because building from the literal alone would stop at the NUL.
const std::vector<RoundTripCase>& roundTripCases() {
    static const std::vector<RoundTripCase> cases = {
        {"Text", {"v", 'C', 20, 0}, Value("Smith & Co"), Value("Smith & Co")},
        {"EmptyText", {"v", 'C', 20, 0}, Value(""), Value("")},
        {"Utf8Text", {"v", 'C', 20, 0}, Value("Müller ½"), Value("Müller ½")},
        {"Memo",
         {"v", 'M', 10, 0},
         Value("line one\nline two\t'quoted'"),
         Value("line one\nline two\t'quoted'")},
        {"WholeNumber", {"v", 'N', 8, 0}, Value(int64_t{-12345678}), Value(int64_t{-12345678})},
        {"Integer", {"v", 'I', 4, 0}, Value(int64_t{2147483647}), Value(int64_t{2147483647})},
        {"Number",
         {"v", 'N', 10, 2},
         Value(Decimal::parseOrThrow("1234567.89")),
         Value(Decimal::parseOrThrow("1234567.89"))},
        {"NumberRoundedHalfUp",
         {"v", 'N', 10, 2},
         Value(Decimal::parseOrThrow("2.675")),
         Value(Decimal::parseOrThrow("2.68"))},
        {"NegativeNumberRounded",
         {"v", 'N', 10, 2},
         Value(Decimal::parseOrThrow("-0.125")),
         Value(Decimal::parseOrThrow("-0.13"))},
        {"Float",
         {"v", 'F', 12, 3},
         Value(Decimal::parseOrThrow("-98765.125")),
         Value(Decimal::parseOrThrow("-98765.125"))},
        {"Currency",
         {"v", 'Y', 8, 4},
         Value(Decimal::parseOrThrow("19.9999")),
         Value(Decimal::parseOrThrow("19.9999"))},
        {"Double",
         {"v", 'B', 8, 2},
         Value(Decimal::parseOrThrow("0.1")),
         Value(Decimal::parseOrThrow("0.1"))},
        {"True", {"v", 'L', 1, 0}, Value(true), Value(true)},
        {"False", {"v", 'L', 1, 0}, Value(false), Value(false)},
        {"Date", {"v", 'D', 8, 0}, Value(Date(2024, 2, 29)), Value(Date(2024, 2, 29))},
        {"EmptyDate", {"v", 'D', 8, 0}, Value(Date()), Value(Date())},
        {"DateTime",
         {"v", 'T', 8, 0},
         Value(DateTime(Date(1999, 12, 31), 23, 59, 58)),
         Value(DateTime(Date(1999, 12, 31), 23, 59, 58))},
        {"EmptyDateTime", {"v", 'T', 8, 0}, Value(DateTime()), Value(DateTime())},
        {"Blob", {"v", 'W', 10, 0}, Value("PK plain bytes"), Value("PK plain bytes")},
        // Bytes the server's text forms treat specially: a backslash, a NUL, "\\x".
        {"BlobOfAnyBytes",
         {"v", 'W', 10, 0},
         Value(std::string("\\x41\0\\\xff", 7)),
         Value(std::string("\\x41\0\\\xff", 7))},
    };
    return cases;
}

class RoundTrip : public ConnectionFixture<std::tuple<Engine, RoundTripCase>> {
protected:
    Engine engine() const override { return std::get<0>(GetParam()); }
};

// Writes the value through a bound parameter and reads it back with the kind and decimals of its
// field, so binding, column type and decoding are all covered by the one comparison.
TEST_P(RoundTrip, ValueReadsBackAsWritten) {
    const RoundTripCase& c = std::get<1>(GetParam());
    createTable("rt", {c.field});
    auto insert = db().prepare("INSERT INTO " + q("rt") + " (v) VALUES (?)");
    insert->bind(1, c.written);
    // An INSERT without RETURNING has no rows, so its first step already ends the run, and only
    // then is changes() read.
    EXPECT_FALSE(insert->step());
    EXPECT_EQ(insert->changes(), 1);

    auto select = db().prepare("SELECT v FROM " + q("rt"));
    ASSERT_TRUE(select->step());
    // The stored form alone does not name the kind; the caller passes it, with the decimals to
    // round to. On a mismatch the raw column text is printed.
    EXPECT_EQ(select->column(0, c.field.kind(), c.field.decimals), c.expected)
        << select->columnText(0);
    EXPECT_FALSE(select->step());
}

// Combine makes one test for each pair of engine and case, with names such as Sqlite_Memo and
// Postgres_Memo.
INSTANTIATE_TEST_SUITE_P(
    Engines, RoundTrip,
    ::testing::Combine(::testing::ValuesIn(quorvane::testing::testEngines()),
                       ::testing::ValuesIn(roundTripCases())),
    [](const ::testing::TestParamInfo<std::tuple<Engine, RoundTripCase>>& info) {
        return std::string(std::get<0>(info.param) == Engine::Sqlite ? "Sqlite" : "Postgres") +
               "_" + std::get<1>(info.param).name;
    });

TEST_P(ConnectionTest, EveryColumnDefaultsToItsBlankValue) {
    std::vector<FieldDef> fields = {{"c", 'C', 5, 0}, {"m", 'M', 10, 0}, {"n", 'N', 6, 0},
                                    {"p", 'N', 8, 2}, {"i", 'I', 4, 0},  {"f", 'F', 8, 3},
                                    {"y", 'Y', 8, 4}, {"b", 'B', 8, 2},  {"l", 'L', 1, 0},
                                    {"d", 'D', 8, 0}, {"t", 'T', 8, 0},  {"w", 'W', 10, 0}};
    // An untouched column has to read as the blank of its kind and not as NULL, which rests on
    // defaultLiteral being right for every type letter listed above.
    createTable("blanks", fields);
    db().exec("INSERT INTO " + q("blanks") + " DEFAULT VALUES");
    // The columns stand in the order of fields, because the loop below pairs column i with
    // fields[i]. A new field has to be added in both places at the same position.
    std::string select = "SELECT c, m, n, p, i, f, y, b, l, d, t, w FROM " + q("blanks");
    auto st = db().prepare(select);
    ASSERT_TRUE(st->step());
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(st->column(static_cast<int>(i), fields[i].kind(), fields[i].decimals),
                  Value::blank(fields[i].kind()))
            << fields[i].name << " holds '" << st->columnText(static_cast<int>(i)) << "'";
    }
}

TEST_P(ConnectionTest, EmptyDateIsStoredAsYearOneAndSortsFirst) {
    createTable("dates", {{"d", 'D', 8, 0}});
    auto insert = db().prepare("INSERT INTO " + q("dates") + " (d) VALUES (?)");
    // The empty date goes in between two real ones, so the order read back can only come from the
    // sort and not from the insertion.
    for (const Date& d : {Date(2001, 5, 6), Date(), Date(1900, 1, 1)}) {
        insert->bind(1, Value(d));
        insert->step();
    }
    auto st = db().prepare("SELECT d FROM " + q("dates") + " ORDER BY d");
    ASSERT_TRUE(st->step());
    // columnText gives what is stored, the first of year 1, while column() with the Date kind
    // turns the same cell back into the empty date.
    EXPECT_EQ(st->columnText(0), "0001-01-01");
    EXPECT_EQ(st->column(0, ValueKind::Date), Value(Date()));
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->column(0, ValueKind::Date), Value(Date(1900, 1, 1)));
}

TEST_P(ConnectionTest, StoredNumbersAreRoundedToTheColumnsPlacesOnRead) {
    // On SQLite the column is REAL: 0.1 + 0.2 is stored with binary noise.
    createTable("amounts", {{"amount", 'N', 10, 2}});
    // The sum is computed by the engine. In SQLite's binary arithmetic it is 0.30000000000000004,
    // whereas PostgreSQL treats these literals as exact decimals.
    db().exec("INSERT INTO " + q("amounts") + " (amount) VALUES (0.1 + 0.2)");
    auto st = db().prepare("SELECT amount, amount * 3 FROM " + q("amounts"));
    ASSERT_TRUE(st->step());
    // The kind and places given on read decide the rounding, so the noise is gone at two places:
    // 0.30, and 0.90 for the tripled value.
    EXPECT_EQ(st->column(0, ValueKind::Number, 2), Value(Decimal::parseOrThrow("0.30")));
    EXPECT_EQ(st->column(1, ValueKind::Number, 2), Value(Decimal::parseOrThrow("0.90")));
    // Reading 0.9 as a whole number rounds to 1; cutting off the fraction would give 0.
    EXPECT_EQ(st->column(1, ValueKind::Integer), Value(int64_t{1}));
}

TEST_P(ConnectionTest, NullReadsAsTheBlankValueOfEachKind) {
    createTable("empty", {{"n", 'N', 10, 2}, {"d", 'D', 8, 0}, {"c", 'C', 5, 0}});
    // Over a table without rows max and sum give NULL and count gives 0. That yields NULLs to read
    // as each kind, although the columns themselves are NOT NULL.
    auto st = db().prepare("SELECT max(n), sum(n), max(d), max(c), max(n), max(n), count(*) FROM " +
                           q("empty"));
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->column(0, ValueKind::Number, 2), Value(Decimal()));
    EXPECT_EQ(st->column(1, ValueKind::Integer), Value(int64_t{0}));
    EXPECT_EQ(st->column(2, ValueKind::Date), Value(Date()));
    EXPECT_EQ(st->column(3, ValueKind::Text), Value(""));
    EXPECT_EQ(st->column(4, ValueKind::Logical), Value(false));
    EXPECT_EQ(st->column(5, ValueKind::DateTime), Value(DateTime()));
    // The plain readers follow the same rule as column(): NULL is 0 as an integer and an empty
    // string as text.
    EXPECT_EQ(st->columnInt(0), 0);
    EXPECT_EQ(st->columnText(0), "");
    EXPECT_EQ(st->columnInt(6), 0);
}

TEST_P(ConnectionTest, QueryIntGivesTheFirstColumnOrNothing) {
    createTable("nums", {{"n", 'N', 6, 0}});
    db().exec("INSERT INTO " + q("nums") + " (n) VALUES (4), (9)");
    // Of 4 and 9 only 4 is below 9, so the maximum is 4. The second query finds no row at all and
    // gives nullopt, which a caller can tell from a stored 0.
    EXPECT_EQ(db().queryInt("SELECT max(n) FROM " + q("nums") + " WHERE n < ?", {Value(9)}), 4);
    EXPECT_EQ(db().queryInt("SELECT n FROM " + q("nums") + " WHERE n > ?", {Value(100)}),
              std::nullopt);
}

TEST_P(ConnectionTest, QuestionMarkInsideLiteralsIsNotAParameter) {
    // Only the second mark is a parameter. The others sit in a string, in a string with a doubled
    // quote, and in a quoted identifier that names the subquery's column, whose value is 1.
    auto st = db().prepare("SELECT '?', ?, 'it''s ?', \"?\" FROM (SELECT 1 AS \"?\") AS x");
    st->bind(1, Value("bound"));
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->columnText(0), "?");
    EXPECT_EQ(st->columnText(1), "bound");
    EXPECT_EQ(st->columnText(2), "it's ?");
    EXPECT_EQ(st->columnInt(3), 1);
}

TEST_P(ConnectionTest, NumberedParametersCanRepeat) {
    // Two numbers mean two binds, although three marks stand in the text; both places marked ?2
    // get the same value.
    auto st = db().prepare("SELECT ?2, ?1, ?2");
    st->bind(1, Value("one"));
    st->bind(2, Value("two"));
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->columnText(0), "two");
    EXPECT_EQ(st->columnText(1), "one");
    EXPECT_EQ(st->columnText(2), "two");
}

TEST_P(ConnectionTest, StatementRunsAgainAfterItsLastRow) {
    createTable("nums", {{"n", 'N', 6, 0}});
    auto insert = db().prepare("INSERT INTO " + q("nums") + " (n) VALUES (?)");
    insert->bind(1, Value(1));
    // The step returns false and so finishes the run. Only after that does the next bind belong to
    // a new run.
    EXPECT_FALSE(insert->step());
    insert->bind(1, Value(2));  // rebinding a finished run starts a new one
    EXPECT_FALSE(insert->step());
    EXPECT_EQ(column("SELECT n FROM " + q("nums") + " ORDER BY n"), (std::vector<int64_t>{1, 2}));

    auto update = db().prepare("UPDATE " + q("nums") + " SET n = n + 10");
    update->step();
    // changes() counts the rows the UPDATE touched, both of them here, even though step() returned
    // none.
    EXPECT_EQ(update->changes(), 2);
}

TEST_P(ConnectionTest, CachedStatementIsTheSameAndStartsFromItsFirstRow) {
    createTable("nums", {{"n", 'N', 6, 0}});
    db().exec("INSERT INTO " + q("nums") + " (n) VALUES (1), (2)");
    std::string sql = "SELECT n FROM " + q("nums") + " ORDER BY n";
    Statement& first = db().cached(sql);
    ASSERT_TRUE(first.step());
    EXPECT_EQ(first.columnInt(0), 1);
    // Asking again for the same text ends the run in progress and hands back the same object. A
    // caller must not hold two runs of one cached text at once: first now reads from the beginning
    // as well.
    Statement& again = db().cached(sql);
    EXPECT_EQ(&first, &again);
    ASSERT_TRUE(again.step());
    // Without the rewind this step would carry on at the second row and read 2.
    EXPECT_EQ(again.columnInt(0), 1);
}

TEST_P(ConnectionTest, CachedStatementFollowsANewColumn) {
    createTable("grow", {{"a", 'N', 6, 0}});
    db().exec("INSERT INTO " + q("grow") + " (a) VALUES (1)");
    std::string sql = "SELECT * FROM " + q("grow");
    Statement& st = db().cached(sql);
    ASSERT_TRUE(st.step());
    // The record number column and a make two; after the new column there are three, with b at
    // index 2.
    EXPECT_EQ(st.columnCount(), 2);
    FieldDef b{"b", 'C', 5, 0};
    db().exec(db().dialect().addColumnSql(
        q("grow"), "b",
        db().dialect().columnType(b) + " NOT NULL DEFAULT " + db().dialect().defaultLiteral(b)));
    // A prepared statement keeps the column list it was prepared with, and PostgreSQL refuses to
    // run one whose result columns have changed. cached() therefore has to notice the change
    // instead of handing back the stale statement.
    Statement& after = db().cached(sql);
    ASSERT_TRUE(after.step());
    EXPECT_EQ(after.columnCount(), 3);
    EXPECT_EQ(after.columnName(2), "b");
}

// SQLite's LIKE ignores the case of ASCII letters by default and PostgreSQL's does not, so the
// SQLite connection has to switch that off for Smith not to match SMI%.
TEST_P(ConnectionTest, LikeIsCaseSensitive) {
    auto st = db().prepare("SELECT CASE WHEN ? LIKE ? THEN 1 ELSE 0 END");
    st->bind(1, Value("Smith"));
    st->bind(2, Value("SMI%"));
    ASSERT_TRUE(st->step());
    EXPECT_EQ(st->columnInt(0), 0);
}

// ---- catalog SQL of the dialect -----------------------------------------------------------

TEST_P(ConnectionTest, DialectFindsTablesColumnsAndIndexes) {
    const Dialect& d = db().dialect();
    createTable("cust", {{"custnum", 'C', 10, 0}, {"zip", 'C', 10, 0}});
    // The catalog queries share one convention: parameter 1 is the schema, parameter 2 the table,
    // and the first result column holds the name found.
    auto names = [&](const std::string& sql, const std::string& schema, const std::string& table) {
        auto st = db().prepare(sql);
        st->bind(1, Value(schema));
        st->bind(2, Value(table));
        std::vector<std::string> found;
        while (st->step()) {
            found.push_back(st->columnText(0));
        }
        return found;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(d.tableExistsSql(m_schema), m_schema, "cust").size(), 1u);
    EXPECT_EQ(names(d.tableExistsSql(m_schema), m_schema, "nosuch").size(), 0u);
    // The names come in column order with the record number first. A column added later appears at
    // the end, as the last check of this test shows.
    EXPECT_EQ(names(d.columnNamesSql(), m_schema, "cust"), (Names{"_recno", "custnum", "zip"}));

    db().exec(d.createIndexSql(m_schema, "cust__custnum", "cust", "custnum, _recno", false));
    db().exec(d.createIndexSql(m_schema, "cust__zip", "cust", "zip DESC, _recno DESC", true));
    EXPECT_EQ(names(d.indexNamesSql(), m_schema, "cust"), (Names{"cust__custnum", "cust__zip"}));
    // Reindexing and dropping go through the dialect because the two engines write these
    // statements differently; here they only have to run without an error.
    db().exec(d.reindexSql(q("cust")));
    db().exec(d.dropIndexSql(m_schema, "cust__zip"));
    db().exec(d.dropIndexSql(m_schema, "cust__zip"));  // already gone: no error
    EXPECT_EQ(names(d.indexNamesSql(), m_schema, "cust"), (Names{"cust__custnum"}));

    FieldDef added{"phone", 'C', 14, 0};
    db().exec(d.addColumnSql(q("cust"), added.column(),
                             d.columnType(added) + " NOT NULL DEFAULT " + d.defaultLiteral(added)));
    EXPECT_EQ(names(d.columnNamesSql(), m_schema, "cust"),
              (Names{"_recno", "custnum", "zip", "phone"}));
}

TEST_P(ConnectionTest, DialectFindsWorkTablesInTheWorkSchema) {
    // Work tables live in a schema the dialect names, and the same tableExistsSql has to find them
    // there. The table has no record number column, as it is created by hand and not by
    // createTable.
    const Dialect& d = db().dialect();
    db().exec("CREATE TABLE " + d.workSchema() + ".itemtemp (item " +
              d.columnType(FieldDef{"item", 'C', 10, 0}) + ")");
    auto st = db().prepare(d.tableExistsSql(d.workSchema()));
    st->bind(1, Value(d.workSchema()));
    st->bind(2, Value("itemtemp"));
    EXPECT_TRUE(st->step());
    // reset() ends the run but keeps the bindings, so only the table name is bound again and the
    // schema in parameter 1 still holds.
    st->reset();
    st->bind(2, Value("nosuch"));
    EXPECT_FALSE(st->step());
    // Another session does not see this one's work tables.
    auto other = second();
    auto theirs = other->prepare(d.tableExistsSql(d.workSchema()));
    theirs->bind(1, Value(d.workSchema()));
    theirs->bind(2, Value("itemtemp"));
    EXPECT_FALSE(theirs->step());
}

TEST_P(ConnectionTest, NewRecordNumbersContinueAfterTheHighest) {
    createTable("nums", {{"n", 'N', 6, 0}});
    // Gives the record number explicitly, which does not move the PostgreSQL sequence behind the
    // column; without the reset below the next row would not follow on from 10.
    db().exec("INSERT INTO " + q("nums") + " (_recno, n) VALUES (10, 1)");
    std::string reset = db().dialect().resetRecnoSql(m_schema, "nums");
    // An empty text means the engine needs no reset, so nothing is sent.
    if (!reset.empty()) {
        db().exec(reset);
    }
    db().exec("INSERT INTO " + q("nums") + " (n) VALUES (2)");
    EXPECT_EQ(db().queryInt("SELECT _recno FROM " + q("nums") + " WHERE n = 2"), 11);
}

// ---- errors -------------------------------------------------------------------------------

TEST_P(ConnectionTest, MissingTableIsFileNotFound) {
    // The error must come from prepare() itself, before any step, so a caller can learn at that
    // point that a table is missing.
    EXPECT_EQ(errorOf([&] { db().prepare("SELECT * FROM " + q("nosuch")); }),
              StoreErrorCode::FileNotFound);
}

TEST_P(ConnectionTest, MissingSchemaIsInvalidPath) {
    // A missing schema counts as a wrong place and a missing table as a missing file; callers can
    // tell the two apart by the code.
    EXPECT_EQ(errorOf([&] { db().exec("CREATE TABLE nosuchschema.t (a INTEGER)"); }),
              StoreErrorCode::InvalidPath);
}

TEST_P(ConnectionTest, UnreachableDatabaseIsInvalidPath) {
    StoreErrorCode code = StoreErrorCode::None;
    if (engine() == Engine::Sqlite) {
        // SQLite creates a missing file but not the folders above it, so opening fails.
        code = errorOf([&] { SqliteConnection(m_dir.path() / "no" / "such" / "data.db"); });
    } else {
        // The parameter is appended with an ampersand, which presumes that the test address
        // already has a query part after a question mark.
        code = errorOf([&] { PgConnection(m_uri + "&dbname=quorvane_no_such_database"); });
    }
    EXPECT_EQ(code, StoreErrorCode::InvalidPath);
}

TEST_P(ConnectionTest, OtherEngineErrorsCarryTheSql) {
    try {
        db().exec("SELEKT 1");
        // Reached only if the misspelt statement was accepted; FAIL then ends the test.
        FAIL() << "no error";
    } catch (const StoreError& e) {
        // Engine is the code for an error that has no more specific one. The message must carry
        // the SQL, since the code alone does not say which statement failed.
        EXPECT_EQ(e.code(), StoreErrorCode::Engine);
        EXPECT_NE(std::string(e.what()).find("SELEKT 1"), std::string::npos) << e.what();
    }
}

TEST_P(ConnectionTest, WriteLockHeldElsewhereIsInUse) {
    createTable("busy", {{"n", 'N', 6, 0}});
    // A short wait keeps the test quick; with the default of second() it would block for ten
    // seconds on SQLite.
    auto other = second(150ms);
    StoreErrorCode code = StoreErrorCode::None;
    // On SQLite begin() already takes the write lock, so a second begin() has to wait. On
    // PostgreSQL it locks no table, which is why that branch locks one explicitly.
    db().begin();
    if (engine() == Engine::Sqlite) {
        // The second session waits its busy timeout for the first one's write lock.
        code = errorOf([&] { other->begin(); });
    } else {
        // ACCESS EXCLUSIVE is the one mode that conflicts with a plain SELECT, so the count below
        // has to wait. By default PostgreSQL waits without limit, hence the lock_timeout on the
        // other session.
        db().exec("LOCK TABLE " + q("busy") + " IN ACCESS EXCLUSIVE MODE");
        other->exec("SET lock_timeout = '150ms'");
        code = errorOf([&] { other->queryInt("SELECT count(*) FROM " + q("busy")); });
    }
    db().rollback();
    EXPECT_EQ(code, StoreErrorCode::InUse);
    // A begin() that failed must not leave the session believing it is inside a transaction.
    EXPECT_FALSE(other->inTransaction());
}

// ---- transactions -------------------------------------------------------------------------

TEST_P(ConnectionTest, TransactionRollsBackUnlessCommitted) {
    createTable("nums", {{"n", 'N', 6, 0}});
    {
        // The scope ends without commit(), so the destructor rolls back and row 1 never appears in
        // the final list.
        Transaction tx(db());
        EXPECT_TRUE(db().inTransaction());
        db().exec("INSERT INTO " + q("nums") + " (n) VALUES (1)");
    }
    EXPECT_FALSE(db().inTransaction());
    {
        Transaction tx(db());
        db().exec("INSERT INTO " + q("nums") + " (n) VALUES (2)");
        tx.commit();
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(column("SELECT n FROM " + q("nums")), (std::vector<int64_t>{2}));
}

// Row 2 goes with its uncommitted inner level and row 4 with the innermost one. Row 3 stays
// because its level commits, row 1 because the outer one does, which leaves 1 and 3.
TEST_P(ConnectionTest, NestedRollbackUndoesOnlyTheInnerPart) {
    createTable("nums", {{"n", 'N', 6, 0}});
    {
        Transaction outer(db());
        db().exec("INSERT INTO " + q("nums") + " (n) VALUES (1)");
        {
            Transaction inner(db());
            db().exec("INSERT INTO " + q("nums") + " (n) VALUES (2)");
        }
        {
            Transaction inner(db());
            db().exec("INSERT INTO " + q("nums") + " (n) VALUES (3)");
            {
                Transaction innermost(db());
                db().exec("INSERT INTO " + q("nums") + " (n) VALUES (4)");
            }
            inner.commit();
        }
        // Committing an inner level ends only that level. Its row becomes permanent with the outer
        // commit and would be lost if the outer one rolled back.
        EXPECT_TRUE(db().inTransaction());
        outer.commit();
    }
    EXPECT_EQ(column("SELECT n FROM " + q("nums") + " ORDER BY n"), (std::vector<int64_t>{1, 3}));
}

TEST_P(ConnectionTest, InnerEngineErrorLeavesTheOuterTransactionUsable) {
    createTable("nums", {{"n", 'N', 6, 0}});
    {
        Transaction outer(db());
        db().exec("INSERT INTO " + q("nums") + " (n) VALUES (1)");
        // The insert into the missing table throws past inner.commit(), so the destructor of inner
        // undoes row 2 while the exception travels to errorOf.
        EXPECT_EQ(errorOf([&] {
                      Transaction inner(db());
                      db().exec("INSERT INTO " + q("nums") + " (n) VALUES (2)");
                      db().exec("INSERT INTO " + q("nosuch") + " (n) VALUES (3)");
                      inner.commit();
                  }),
                  StoreErrorCode::FileNotFound);
        // PostgreSQL rejects further statements after an error until the transaction is rolled
        // back or returned to a savepoint. This insert works only if the inner rollback did that.
        db().exec("INSERT INTO " + q("nums") + " (n) VALUES (4)");
        outer.commit();
    }
    EXPECT_EQ(column("SELECT n FROM " + q("nums") + " ORDER BY n"), (std::vector<int64_t>{1, 4}));
}

TEST_P(ConnectionTest, CommitAfterAFailedStatementNeverReportsSuccessFalsely) {
    createTable("nums", {{"n", 'N', 6, 0}});
    Transaction tx(db());
    db().exec("INSERT INTO " + q("nums") + " (n) VALUES (1)");
    // The failing statement runs directly in the outermost transaction, with no inner level to
    // confine the damage. From here on the two engines differ.
    EXPECT_NE(errorOf([&] { db().exec("INSERT INTO " + q("nosuch") + " VALUES (1)"); }),
              StoreErrorCode::None);
    if (engine() == Engine::Postgres) {
        // The server aborted the whole transaction; a commit must say so.
        EXPECT_EQ(errorOf([&] { tx.commit(); }), StoreErrorCode::Engine);
        // The failed commit still ends the transaction. PostgreSQL answers COMMIT on an aborted
        // transaction with a rollback and no error, so the connection has to detect this itself.
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(column("SELECT n FROM " + q("nums")), (std::vector<int64_t>{}));
    } else {
        // SQLite undoes only the failed statement.
        tx.commit();
        EXPECT_EQ(column("SELECT n FROM " + q("nums")), (std::vector<int64_t>{1}));
    }
}

// ---- runs read while other statements use the connection ---------------------------------

// More rows than any read-ahead holds, so a run is still streaming when the others go out.
constexpr int kLongRun = 1500;

/// Another statement on the same connection between two rows of a run: the `nth` time, it
/// adds one row to `other`, a table of its own, and checks its own result too.
struct InterleaveCase {
    std::string name;
    // nth counts from 1. As each call adds the one row nth, the table other holds exactly 1 to nth
    // after the call, and the cases build their checks on that.
    std::function<void(Connection& db, const std::string& other, int nth)> between;
    int resultBound = 0;  // the run's statement told its result is small (0: not told)
};

// GoogleTest finds this overload by the argument's type and prints the name; otherwise it would
// dump the bytes of the struct.
void PrintTo(const InterleaveCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<InterleaveCase>& interleaveCases() {
    static const std::vector<InterleaveCase> cases = {
        {"Exec",
         [](Connection& db, const std::string& other, int nth) {
             db.exec("INSERT INTO " + other + " (n) VALUES (" + std::to_string(nth) + ")");
         }},
        {"KeptInsert",
         [](Connection& db, const std::string& other, int nth) {
             // The same kept statement serves every call. Its earlier run is finished, so binding
             // starts a new one.
             Statement& insert = db.cached("INSERT INTO " + other + " (n) VALUES (?)");
             insert.bind(1, Value(nth));
             EXPECT_FALSE(insert.step());
             EXPECT_EQ(insert.changes(), 1);
         }},
        {"QueryInt",
         [](Connection& db, const std::string& other, int nth) {
             db.exec("INSERT INTO " + other + " (n) VALUES (" + std::to_string(nth) + ")");
             // The run being read must not disturb the answer: after the nth call exactly nth rows
             // are there.
             EXPECT_EQ(db.queryInt("SELECT count(*) FROM " + other), nth);
         }},
        {"Transaction",
         [](Connection& db, const std::string& other, int nth) {
             // Begins and commits a transaction of its own while the outer run still has rows to
             // deliver, so the commit must not cut that run short.
             Transaction tx(db);
             db.exec("INSERT INTO " + other + " (n) VALUES (" + std::to_string(nth) + ")");
             tx.commit();
             EXPECT_FALSE(db.inTransaction());
         }},
        {"AnotherRunLeftHalfRead",
         [](Connection& db, const std::string& other, int nth) {
             // A second long run, read two rows and left open; the next row starts it again.
             db.exec("INSERT INTO " + other + " (n) VALUES (" + std::to_string(nth) + ")");
             Statement& st = db.cached("SELECT n FROM " + other + " ORDER BY n");
             ASSERT_TRUE(st.step());
             EXPECT_EQ(st.columnInt(0), 1);
             // On the first call the table holds one row only, so a second step would rightly
             // return false.
             if (nth > 1) {
                 ASSERT_TRUE(st.step());
                 EXPECT_EQ(st.columnInt(0), 2);
             }
         }},
        {"PrepareAndDescribe",
         [](Connection& db, const std::string& other, int nth) {
             auto st = db.prepare("INSERT INTO " + other + " (n) SELECT ? RETURNING n, n * 2");
             // The column count has to be known before a value is bound or a step taken, so the
             // statement is described while the other run is still open.
             EXPECT_EQ(st->columnCount(), 2);
             st->bind(1, Value(nth));
             ASSERT_TRUE(st->step());
             EXPECT_EQ(st->columnInt(1), 2 * nth);
         }},
        {"SmallResultReadWhole",
         [](Connection& db, const std::string& other, int nth) {
             // Does the same as Exec. What differs is the bound given with this case, which
             // promises the reader a result of at most that many rows.
             db.exec("INSERT INTO " + other + " (n) VALUES (" + std::to_string(nth) + ")");
         },
         kLongRun},
    };
    return cases;
}

class Interleaving : public ConnectionFixture<std::tuple<Engine, InterleaveCase>> {
protected:
    Engine engine() const override { return std::get<0>(GetParam()); }

    // `nums` holds 1 .. count.
    void fillNumbers(int count) {
        // The recursion starts at 1 and adds rows while n is below count, so a count of 1500 gives
        // exactly the rows 1 to 1500. Both engines accept this form.
        createTable("nums", {{"n", 'N', 8, 0}});
        db().exec("INSERT INTO " + q("nums") +
                  " (n) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < " +
                  std::to_string(count) + ") SELECT n FROM s");
    }
};

TEST_P(Interleaving, EveryRowComesOnceInOrderWhileOthersRun) {
    const InterleaveCase& c = std::get<1>(GetParam());
    fillNumbers(kLongRun);
    createTable("other", {{"n", 'N', 8, 0}});
    std::string sql = "SELECT n, n * 10 FROM " + q("nums") + " ORDER BY n";
    // The LIMIT makes the promise to setResultBound true. The bound equals the number of rows in
    // the table, so the run still delivers them all.
    if (c.resultBound > 0) {
        sql += " " + db().dialect().limit(c.resultBound);
    }
    auto run = db().prepare(sql);
    run->setResultBound(c.resultBound);
    int expected = 0;
    // Counts the interruptions: rows 1, 2 and 3 and every hundredth up to 1500 make 3 + 15 = 18,
    // which is also the number of rows other must hold at the end.
    int actions = 0;
    while (run->step()) {
        ++expected;
        // Stops at the first gap, repeat or swap. A lost or doubled row shows here at once and not
        // only in the total.
        ASSERT_EQ(run->columnInt(0), expected);
        // Right after the run starts, then now and then through it.
        if (expected <= 3 || expected % 100 == 0) {
            c.between(db(), q("other"), ++actions);
            // The current row stays readable after the others ran.
            ASSERT_EQ(run->columnInt(1), 10 * expected);
            ASSERT_EQ(run->columnCount(), 2);
        }
    }
    EXPECT_EQ(expected, kLongRun);
    EXPECT_EQ(db().queryInt("SELECT count(*) FROM " + q("other")), actions);
    // Reading the run to its end must not leave a transaction behind, whatever the connection
    // opened in order to stream it.
    EXPECT_FALSE(db().inTransaction());
}

INSTANTIATE_TEST_SUITE_P(
    Engines, Interleaving,
    ::testing::Combine(::testing::ValuesIn(quorvane::testing::testEngines()),
                       ::testing::ValuesIn(interleaveCases())),
    [](const ::testing::TestParamInfo<std::tuple<Engine, InterleaveCase>>& info) {
        return std::string(std::get<0>(info.param) == Engine::Sqlite ? "Sqlite" : "Postgres") +
               "_" + std::get<1>(info.param).name;
    });

/// A run left before its end, and what the connection does next.
struct LeftRunCase {
    std::string name;
    // Whether the run is read inside an explicit transaction, which the test then has to be able
    // to commit.
    bool inTransaction;
    // Takes the pointer by reference so that a case can destroy the statement; the test then finds
    // it null and skips the second run.
    std::function<void(std::unique_ptr<Statement>& run)> leave;
};

void PrintTo(const LeftRunCase& c, std::ostream* os) {
    *os << c.name;
}

class LeftRun : public ConnectionFixture<std::tuple<Engine, LeftRunCase>> {
protected:
    Engine engine() const override { return std::get<0>(GetParam()); }
};

TEST_P(LeftRun, LeavesTheConnectionUsable) {
    const LeftRunCase& c = std::get<1>(GetParam());
    createTable("nums", {{"n", 'N', 8, 0}});
    db().exec("INSERT INTO " + q("nums") +
              " (n) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < " +
              std::to_string(kLongRun) + ") SELECT n FROM s");
    // A Transaction begins in its constructor, so the optional holds none until a case asks for
    // one.
    std::optional<Transaction> tx;
    if (c.inTransaction) {
        tx.emplace(db());
    }
    auto run = db().prepare("SELECT n FROM " + q("nums") + " WHERE n >= ? ORDER BY n");
    run->bind(1, Value(1));
    // Reads three of 1500 rows, so most of the result is still outstanding when the run is left.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(run->step());
        EXPECT_EQ(run->columnInt(0), i);
    }
    c.leave(run);
    // Changes the very table the run was reading, on the same connection. It succeeds only if the
    // abandoned run no longer stands in the way.
    db().exec("DELETE FROM " + q("nums") + " WHERE n > 10");
    EXPECT_EQ(db().queryInt("SELECT max(n) FROM " + q("nums")), 10);
    if (run) {
        // Run again from its first row, over the table as it is now.
        int count = 0;
        // The parameter is still 1, either kept by reset() or bound again by the case, so all ten
        // remaining rows come back and none from the old run.
        while (run->step()) {
            EXPECT_EQ(run->columnInt(0), ++count);
        }
        EXPECT_EQ(count, 10);
    }
    if (tx) {
        // Shows that leaving the run did not break the transaction around it: the DELETE has to
        // survive the commit.
        tx->commit();
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(db().queryInt("SELECT count(*) FROM " + q("nums")), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, LeftRun,
    ::testing::Combine(
        ::testing::ValuesIn(quorvane::testing::testEngines()),
        ::testing::Values(
            LeftRunCase{"Reset", false, [](std::unique_ptr<Statement>& run) { run->reset(); }},
            LeftRunCase{"ResetInTransaction", true,
                        [](std::unique_ptr<Statement>& run) { run->reset(); }},
            LeftRunCase{"Rebound", false,
                        // Binding a running statement ends its run.
                        [](std::unique_ptr<Statement>& run) { run->bind(1, Value(1)); }},
            LeftRunCase{"Destroyed", false, [](std::unique_ptr<Statement>& run) { run.reset(); }},
            LeftRunCase{"DestroyedInTransaction", true,
                        [](std::unique_ptr<Statement>& run) { run.reset(); }})),
    [](const ::testing::TestParamInfo<std::tuple<Engine, LeftRunCase>>& info) {
        return std::string(std::get<0>(info.param) == Engine::Sqlite ? "Sqlite" : "Postgres") +
               "_" + std::get<1>(info.param).name;
    });

TEST_P(ConnectionTest, ChangesCountTheWholeRunOfAWriteThatReturnsRows) {
    createTable("nums", {{"n", 'N', 8, 0}});
    createTable("other", {{"n", 'N', 8, 0}});
    db().exec("INSERT INTO " + q("nums") +
              " (n) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < " +
              std::to_string(kLongRun) + ") SELECT n FROM s");
    auto copy = db().prepare("INSERT INTO " + q("other") + " (n) SELECT n FROM " + q("nums") +
                             " RETURNING n");
    int rows = 0;
    while (copy->step()) {
        // Another query goes out after five returned rows. The write still has to run to its end
        // and deliver its other rows afterwards.
        if (++rows == 5) {
            // Counts nums, which the copy only reads, so the answer does not depend on how far the
            // copy has got.
            EXPECT_EQ(db().queryInt("SELECT count(*) FROM " + q("nums")), kLongRun);
        }
    }
    EXPECT_EQ(rows, kLongRun);
    // The count covers the whole run, 1500, and not just the rows delivered before or after the
    // interruption.
    EXPECT_EQ(copy->changes(), kLongRun);
    EXPECT_EQ(db().queryInt("SELECT count(*) FROM " + q("other")), kLongRun);
}

TEST_P(ConnectionTest, ErrorAfterSomeRowsComesAtItsRowWithTheSql) {
    // Row 1000 of the run fails; the rows before it come first, whether they are read as
    // they arrive or were read ahead because another statement ran in between.
    const std::string failing = engine() == Engine::Postgres
                                    ? "10 / (n - 1000)"
                                    : "json(CASE WHEN n = 1000 THEN '{' ELSE '1' END)";
    // Both expressions fail at n = 1000 and nowhere else. PostgreSQL divides by zero there; SQLite
    // returns NULL for such a division, so it parses a lone brace as JSON instead.
    const std::string sql =
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s "
        "WHERE n < 2000) SELECT n, " +
        failing + " FROM s";
    // rows is already 1 at the first comparison, so 0 means no interruption. With 10 another query
    // runs after the tenth row, while the failing row still lies ahead.
    for (int interleaveAt : {0, 10}) {
        auto run = db().prepare(sql);
        int rows = 0;
        std::string message;
        try {
            while (run->step()) {
                EXPECT_EQ(run->columnInt(0), ++rows);
                if (rows == interleaveAt) {
                    EXPECT_EQ(db().queryInt("SELECT 7"), 7);
                }
            }
        } catch (const StoreError& e) {
            message = e.what();
        }
        // The error belongs to row 1000, so exactly 999 rows come first. An error met while
        // reading ahead has to be held back until the reader gets there.
        EXPECT_EQ(rows, 999) << "interleaved at " << interleaveAt;
        EXPECT_NE(message.find(sql), std::string::npos) << message;
        if (engine() == Engine::Postgres) {
            // 22012 is the standard SQLSTATE for division by zero, which PostgreSQL reports with
            // the error.
            EXPECT_NE(message.find("[22012]"), std::string::npos) << message;
        }
        // The connection must serve other statements after the failure, before the failed run
        // itself is tried again.
        EXPECT_EQ(db().queryInt("SELECT 8"), 8);
        // The failed run starts again on the next step.
        ASSERT_TRUE(run->step());
        EXPECT_EQ(run->columnInt(0), 1);
    }
}

// ---- engine specifics ---------------------------------------------------------------------

TEST(SqliteConnectionTest, FileThatIsNotADatabaseIsNotATable) {
    TempDir dir;
    std::filesystem::path file = dir.path() / "orders.db";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // SQLite opens the file.
    std::ofstream(file) << "This is a text file, not a database, and it is long enough.\n";
    // SQLite does not look at a file's content when it merely opens it, so the constructor has to
    // read from it for the error to appear here and not at the first query. attach() owes its
    // callers the same.
    EXPECT_EQ(errorOf([&] { SqliteConnection c(file); }), StoreErrorCode::NotATable);
    SqliteConnection main(dir.path() / "main.db");
    EXPECT_EQ(errorOf([&] { main.attach(file, "orders", false); }), StoreErrorCode::NotATable);
}

TEST(SqliteConnectionTest, MissingFileWithoutCreateIsInvalidPath) {
    TempDir dir;
    SqliteOptions options;
    // Without this option SQLite would create the missing file and the constructor would succeed
    // on an empty database.
    options.create = false;
    EXPECT_EQ(errorOf([&] { SqliteConnection c(dir.path() / "none.db", options); }),
              StoreErrorCode::InvalidPath);
    SqliteConnection main(dir.path() / "main.db");
    EXPECT_EQ(errorOf([&] { main.attach(dir.path() / "none.db", "ds", false); }),
              StoreErrorCode::InvalidPath);
    // Neither attempt may leave an empty file behind, since a later open would take it for an
    // existing database.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.db"));
}

TEST(SqliteConnectionTest, AttachedFileIsASchemaInWalMode) {
    TempDir dir;
    SqliteConnection main(dir.path() / "main.db");
    main.attach(dir.path() / "data.db", "ds_main", true);
    main.exec("CREATE TABLE ds_main.t (a INTEGER) STRICT");
    main.exec("INSERT INTO ds_main.t VALUES (7)");
    EXPECT_EQ(main.queryInt("SELECT a FROM ds_main.t"), 7);
    auto mode = main.prepare("PRAGMA ds_main.journal_mode");
    ASSERT_TRUE(mode->step());
    // The journal mode belongs to each database file, so attach() has to set it for the attached
    // one; the mode of main.db does not carry over.
    EXPECT_EQ(mode->columnText(0), "wal");
    // Destroys the statement, not just its run. It refers to the attached schema, and SQLite
    // refuses to detach a database that is still in use.
    mode.reset();
    main.detach("ds_main");
    // After the detach SQLite reports a table that does not exist, hence FileNotFound, and not the
    // InvalidPath that creating a table in an unknown schema gives.
    EXPECT_EQ(errorOf([&] { main.prepare("SELECT a FROM ds_main.t"); }),
              StoreErrorCode::FileNotFound);

    // The data outlived the attachment: attaching again without create finds it.
    main.attach(dir.path() / "data.db", "ds_main", false);
    EXPECT_EQ(main.queryInt("SELECT a FROM ds_main.t"), 7);
}

TEST(SqliteConnectionTest, SchemaNameMustBeAPlainIdentifier) {
    TempDir dir;
    SqliteConnection main(dir.path() / "main.db");
    // Empty, upper case, a blank, a semicolon and a hyphen are each refused, while the underscore
    // of ds_main is accepted above. The refusal is std::invalid_argument and not StoreError, so
    // errorOf would not catch it.
    for (std::string_view bad : {"", "DS", "a b", "x; DROP TABLE t", "ds-1"}) {
        EXPECT_THROW(main.attach(dir.path() / "data.db", bad, true), std::invalid_argument) << bad;
    }
}

TEST(SqliteConnectionTest, MemoryDatabaseWorks) {
    // SQLite gives this name a meaning of its own: the database lives in memory and disappears
    // with the connection, so it must not be treated as a file path.
    SqliteConnection c(":memory:");
    c.exec("CREATE TABLE t (a INTEGER) STRICT");
    c.exec("INSERT INTO t VALUES (1), (2)");
    EXPECT_EQ(c.queryInt("SELECT count(*) FROM t"), 2);
}

struct PlaceholderCase {
    std::string name;
    std::string sql;
    std::string expected;
    // The number of values to bind, which is the highest parameter number and not the number of
    // marks: the three marks of ?2 || ?1 || ?2 need two values.
    int count;
};

// Tests a function from text to text, so it needs neither the connection fixture nor a server.
class PgPlaceholders : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(PgPlaceholders, TranslatesOnlyRealParameters) {
    // Starts at an impossible value, so a translation that forgets to set the count fails even in
    // the case that expects 0.
    int count = -1;
    EXPECT_EQ(pgPlaceholders(GetParam().sql, count), GetParam().expected);
    EXPECT_EQ(count, GetParam().count);
}

// A plain mark takes the number after the highest so far, so ?3, ? becomes $3, $4 with a count of
// 4. The other cases follow PostgreSQL's lexical rules: a backslash escapes a quote only in an E
// string, block comments nest, and a dollar-quoted text ends at its own tag. A scanner that lost
// its place in one of them would number a mark wrongly or miss one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PgPlaceholders,
    ::testing::Values(PlaceholderCase{"None", "SELECT 1", "SELECT 1", 0},
                      PlaceholderCase{"InOrder", "a = ? AND b = ?", "a = $1 AND b = $2", 2},
                      PlaceholderCase{"Numbered", "?2 || ?1 || ?2", "$2 || $1 || $2", 2},
                      PlaceholderCase{"PlainAfterNumbered", "?3, ?", "$3, $4", 4},
                      PlaceholderCase{"InString", "'?' || ? || 'a''?'", "'?' || $1 || 'a''?'", 1},
                      PlaceholderCase{"InIdentifier", "\"a?\"\"?\" = ?", "\"a?\"\"?\" = $1", 1},
                      PlaceholderCase{"EscapeString", "E'\\'?' = ?", "E'\\'?' = $1", 1},
                      PlaceholderCase{"LineComment", "-- ?\n?", "-- ?\n$1", 1},
                      PlaceholderCase{"BlockComment", "/* ? /* ? */ ? */ ?", "/* ? /* ? */ ? */ $1",
                                      1},
                      PlaceholderCase{"DollarQuoted", "$f$ ? $f$ || ?", "$f$ ? $f$ || $1", 1},
                      PlaceholderCase{"Cast", "?::date", "$1::date", 1}),
    [](const ::testing::TestParamInfo<PlaceholderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvane::platform
