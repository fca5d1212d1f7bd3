/*
 * Exercises OdbcConnection against each server that the fixture prepares: bound parameters,
 * fetched rows copied into a work table, changed-row counts, rollback and error text. The store
 * tests loop over those servers with a fresh connection for each, and those that need SKUMAST
 * create the item tables on that connection before the first statement. Calls report failure
 * through a false or null result plus an error string, which most assertions print. Failed
 * connections are checked in a separate parameterised suite that needs no store.
 */
#include "platform/odbc/odbc.h"

#include <gtest/gtest.h>

#include "platform/odbc/odbc_servers.h"
#include "platform/store/work_table.h"
#include "support/store_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Decimal;
using platform::OdbcConnection;
using platform::OdbcParam;
using platform::OdbcResult;
using platform::Value;

class OdbcTest : public StoreTest {
protected:
    // Declares the table that the fetch test fills. The field notonserver has no column in that
    // test's query, so appending rows must cope with a field that the server does not supply.
    void declare(platform::SchemaRegistry& registry) override {
        registry.add(platform::TableDef{
            .name = "stockrow",
            .database = platform::DatabaseKind::Work,
            .fields =
                {
                    {"sku", 'C', 18, 0},
                    {"desc", 'C', 100, 0},
                    {"onhand", 'N', 8, 0},
                    {"unlist", 'N', 8, 2},
                    {"taxable", 'L', 1, 0},
                    {"expectdate", 'D', 8, 0},
                    {"notonserver", 'C', 10, 0},
                },
            .tags = {{"sku", "sku"}},
        });
    }

    // The base fixture is set up first and torn down last, so the servers under m_dir are dropped
    // while the base is still in place.
    void SetUp() override {
        StoreTest::SetUp();
        m_servers = odbcServers(m_dir.path());
    }
    void TearDown() override {
        dropOdbcServers(m_servers);
        StoreTest::TearDown();
    }

    // Gives null after a non-fatal failure, so each caller follows with ASSERT_NE before using the
    // pointer. ASSERT macros cannot stand here because they need a function that returns void.
    std::unique_ptr<OdbcConnection> connect(const OdbcServer& server) {
        std::string error;
        auto c = OdbcConnection::connect(server.connectionString, "", "", error);
        EXPECT_NE(c, nullptr) << error;
        return c;
    }

    std::vector<OdbcServer> m_servers;
};

struct FailedConnect {
    const char* name;
    const char* dataSource;
};

class OdbcConnectFailure : public ::testing::TestWithParam<FailedConnect> {};

TEST_P(OdbcConnectFailure, ReportsWithoutThePassword) {
    // The semicolon, PWD= and braces all have a meaning in a connection string. The check looks
    // for the leading "Pa55" alone, so a password cut off at its semicolon would still be noticed
    // in the error text.
    const std::string password = "Pa55;PWD=}x{word";
    std::string error;
    auto c = OdbcConnection::connect(GetParam().dataSource, "clerk", password, error);
    EXPECT_EQ(c, nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find("Pa55"), std::string::npos) << error;
}

// The first source is a bare data source name and the others are driver strings, so connect() is
// tried with both forms of its first argument.
INSTANTIATE_TEST_SUITE_P(
    Sources, OdbcConnectFailure,
    ::testing::Values(FailedConnect{"UnknownDsn", "QuorvaneNoSuchDsn"},
                      FailedConnect{"UnknownDriver", "DRIVER=NoSuchDriver;Database=x"},
                      FailedConnect{"MissingFolder",
                                    "DRIVER=SQLite3;Database=/nonexistent/folder/x.db;NoCreat=1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(OdbcTest, QuoteInABoundValueStaysData) {
    for (const OdbcServer& server : m_servers) {
        SCOPED_TRACE(server.name);
        auto c = connect(server);
        ASSERT_NE(c, nullptr);
        createServerItemTables(*c);
        std::string error;
        // Pasted into the SQL, the quote would end the literal and the rest would run as a DROP
        // TABLE. The text is bound in the insert and again in the WHERE clause, so finding the row
        // shows that both carry it whole.
        const std::string tricky = "O'Brien's \"best\"'; DROP TABLE SKUMAST; --";
        ASSERT_TRUE(c->execute("INSERT INTO SKUMAST (sku, descrip, onhand) VALUES (?, ?, ?)",
                               {Value("A1"), Value(tricky), Value(int64_t{3})}, error))
            << error;
        OdbcResult r;
        ASSERT_TRUE(c->query("SELECT sku, descrip FROM SKUMAST WHERE descrip = ?", {Value(tricky)},
                             r, error))
            << error;
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][1], std::optional<std::string>(tricky));
    }
}

TEST_P(OdbcTest, FetchFillsAWorkTableByColumnName) {
    for (const OdbcServer& server : m_servers) {
        SCOPED_TRACE(server.name);
        auto c = connect(server);
        ASSERT_NE(c, nullptr);
        createServerItemTables(*c);
        std::string error;
        ASSERT_TRUE(c->execute(
            "INSERT INTO SKUMAST (sku, descrip, onhand, unlist, taxable, "
            "expectdate) VALUES (?, ?, ?, ?, ?, ?)",
            {Value("B2"), Value("Blue mug"), Value(int64_t{12}),
             Value(Decimal::parseOrThrow("4.25")), Value(true), Value(platform::Date(2024, 3, 5))},
            error))
            << error;
        // Leaves the other columns unset, which gives the fetch its NULLs. ORDER BY sku puts this
        // row after B2, and the checks below depend on that order.
        ASSERT_TRUE(c->execute("INSERT INTO SKUMAST (sku) VALUES (?)", {Value("C3")}, error))
            << error;
        OdbcResult r;
        // Rows are matched to fields by column name, so descrip needs the alias to reach the field
        // desc. The alias is quoted because DESC is an SQL keyword, and its upper case must still
        // find the lower-case field.
        ASSERT_TRUE(c->query("SELECT sku, descrip AS " + c->quoted("DESC") +
                                 ", onhand, unlist, taxable, expectdate FROM SKUMAST ORDER BY sku",
                             {}, r, error))
            << error;
        // An aliasing shared_ptr with an empty owner never deletes its target. The registry goes
        // on owning the schema, which therefore has to outlive the table.
        auto layout = std::shared_ptr<const platform::TableSchema>(
            std::shared_ptr<const platform::TableSchema>(), store().registry().find("stockrow"));
        auto table = platform::WorkTable::create(store().work(), layout);
        platform::appendOdbcRows(r, *table);
        ASSERT_EQ(table->count(), 2);
        table->goTop();
        EXPECT_EQ(table->get("sku"), Value("B2"));
        EXPECT_EQ(table->get("desc"), Value("Blue mug"));
        EXPECT_EQ(table->get("onhand").integer(), 12);
        EXPECT_EQ(table->get("unlist").decimal(), Decimal::parseOrThrow("4.25"));
        EXPECT_EQ(table->get("taxable"), Value(true));
        EXPECT_EQ(table->get("expectdate"), Value(platform::Date(2024, 3, 5)));
        table->skip(1);
        // NULLs of the server arrive as the fields' empty values.
        EXPECT_EQ(table->get("sku"), Value("C3"));
        EXPECT_EQ(table->get("onhand").integer(), 0);
        EXPECT_EQ(table->get("taxable"), Value(false));
        EXPECT_TRUE(table->get("expectdate").isEmpty());
    }
}

TEST_P(OdbcTest, OptimisticUpdateChangesOnlyAnUnchangedRow) {
    for (const OdbcServer& server : m_servers) {
        SCOPED_TRACE(server.name);
        auto c = connect(server);
        ASSERT_NE(c, nullptr);
        createServerItemTables(*c);
        std::string error;
        ASSERT_TRUE(c->execute("INSERT INTO SKUMAST (sku, dept, onhand) VALUES (?, ?, ?)",
                               {Value("D4"), Value("TOYS"), Value(int64_t{5})}, error));
        // The last condition repeats the value that the writer read earlier, so the row matches
        // only while dept still holds it.
        const std::string update = "UPDATE SKUMAST SET dept = ? WHERE sku = ? AND dept = ?";
        // Starts at -1 so that the check for 1 shows that execute() really wrote the count.
        int64_t changed = -1;
        ASSERT_TRUE(
            c->execute(update, {Value("GIFT"), Value("D4"), Value("TOYS")}, error, &changed))
            << error;
        EXPECT_EQ(changed, 1);
        // A second writer that read "TOYS" finds the row changed and changes nothing.
        ASSERT_TRUE(
            c->execute(update, {Value("HOME"), Value("D4"), Value("TOYS")}, error, &changed))
            << error;
        // Matching no row is still a successful statement: execute() returns true, and only the
        // count tells the writer that nothing was changed.
        EXPECT_EQ(changed, 0);
        OdbcResult r;
        ASSERT_TRUE(c->query("SELECT dept FROM SKUMAST WHERE sku = ?", {Value("D4")}, r, error));
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0], std::optional<std::string>("GIFT"));
    }
}

TEST_P(OdbcTest, RolledBackChangeLeavesTheRow) {
    for (const OdbcServer& server : m_servers) {
        SCOPED_TRACE(server.name);
        auto c = connect(server);
        ASSERT_NE(c, nullptr);
        createServerItemTables(*c);
        std::string error;
        ASSERT_TRUE(c->execute("INSERT INTO SKUMAST (sku, onhand) VALUES (?, ?)",
                               {Value("E5"), Value(int64_t{7})}, error));
        // The insert ran before begin(), so the rollback has to undo the update and keep the row
        // itself.
        ASSERT_TRUE(c->begin(error)) << error;
        ASSERT_TRUE(c->execute("UPDATE SKUMAST SET onhand = onhand + ? WHERE sku = ?",
                               {Value(int64_t{3}), Value("E5")}, error))
            << error;
        c->rollback();
        OdbcResult r;
        ASSERT_TRUE(c->query("SELECT onhand FROM SKUMAST WHERE sku = ?", {Value("E5")}, r, error));
        ASSERT_EQ(r.rows.size(), 1u);
        // Result cells are optional strings, so a number column is compared as text. A "10" here
        // would mean that 7 + 3 had survived the rollback.
        EXPECT_EQ(r.rows[0][0], std::optional<std::string>("7"));
    }
}

TEST_P(OdbcTest, RejectedStatementGivesTheDiagnostic) {
    for (const OdbcServer& server : m_servers) {
        SCOPED_TRACE(server.name);
        auto c = connect(server);
        ASSERT_NE(c, nullptr);
        std::string error;
        OdbcResult r;
        EXPECT_FALSE(c->query("SELECT * FROM no_such_table", {}, r, error));
        EXPECT_FALSE(error.empty());
    }
}

QUORVANE_INSTANTIATE_ENGINES(OdbcTest);

}  // namespace
}  // namespace quorvane::testing
