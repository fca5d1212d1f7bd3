/*
 * Checks that a callback attached to a connection is called while the engine works, both for
 * prepared statements and for text run directly, and that the calls end with the EngineProgress
 * object. It also checks that failing statements are still reported with the callback attached and
 * leave the connection usable. The tests run on the engines the fixture is instantiated for.
 */
#include "platform/store/engine_progress.h"

#include <gtest/gtest.h>

#include "platform/store/store_error.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

class EngineProgressTest : public quorvane::testing::StoreTest {
protected:
    /// A statement that keeps the engine busy for a while: many steps on SQLite, half a
    /// second of the server's time on PostgreSQL.
    std::string longQuery() const {
        return engine() == Engine::Sqlite
                   ? "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < "
                     "200000) SELECT count(*) FROM c"
                   : "SELECT count(*) FROM (SELECT pg_sleep(0.05) FROM generate_series(1, 10)) s";
    }
    // Must match longQuery: the recursion runs x from 1 to 200000, and the series has 10 rows.
    int64_t longQueryCount() const { return engine() == Engine::Sqlite ? 200000 : 10; }
};

TEST_P(EngineProgressTest, TicksWhileAStatementRunsAndNoMoreOnceItIsGone) {
    Connection& connection = store().connection();
    int ticks = 0;
    {
        // Lives only in this block, and its destruction is what must stop the ticks. The counter
        // is declared outside, so the captured reference outlives it.
        EngineProgress progress(
            connection, [&] { ++ticks; }, 1000);
        EXPECT_EQ(connection.queryInt(longQuery()), longQueryCount());
        EXPECT_GT(ticks, 2) << "a prepared statement";
        // Taken anew so that ticks from the first statement cannot satisfy the check on the
        // second.
        const int before = ticks;
        connection.exec("CREATE TEMPORARY TABLE ticked AS " + longQuery());
        EXPECT_GT(ticks, before + 2) << "a statement run as text";
    }
    const int before = ticks;
    EXPECT_EQ(connection.queryInt(longQuery()), longQueryCount());
    EXPECT_EQ(ticks, before) << "no tick once it has gone";
}

TEST_P(EngineProgressTest, AFailureWhileTickingIsReportedAndTheConnectionGoesOn) {
    Connection& connection = store().connection();
    int ticks = 0;
    EngineProgress progress(
        connection, [&] { ++ticks; }, 1000);
    // The second statement of the text fails; the third never runs.
    EXPECT_THROW(connection.exec("CREATE TEMPORARY TABLE first_one (x integer); "
                                 "INSERT INTO no_such_table VALUES (1); "
                                 "CREATE TEMPORARY TABLE never_made (x integer)"),
                 StoreError);
    EXPECT_THROW((void)connection.queryInt("SELECT count(*) FROM no_such_table"), StoreError);
    // After two failures the connection must still answer, and a long statement must run to its
    // end with the callback in place.
    EXPECT_EQ(connection.queryInt("SELECT 41 + 1"), 42);
    EXPECT_EQ(connection.queryInt(longQuery()), longQueryCount());
}

QUORVANE_INSTANTIATE_ENGINES(EngineProgressTest);

}  // namespace
}  // namespace quorvane::platform
