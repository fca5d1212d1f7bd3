#include "platform/store/engine_progress.h"

#include <gtest/gtest.h>

#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

class EngineProgressTest : public quorvane::testing::StoreTest {};

constexpr const char* kLongQuery =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 200000) "
    "SELECT count(*) FROM c";

TEST_P(EngineProgressTest, TicksWhileAStatementRunsWhereTheEngineOffersIt) {
    Connection& connection = store().connection();
    int ticks = 0;
    {
        EngineProgress progress(connection, [&] { ++ticks; }, 1000);
        EXPECT_EQ(connection.queryInt(kLongQuery), 200000);
    }
    if (engine() == Engine::Sqlite) {
        EXPECT_GT(ticks, 10);
    } else {
        EXPECT_EQ(ticks, 0) << "PostgreSQL reports progress to other connections only";
    }
    const int before = ticks;
    EXPECT_EQ(connection.queryInt(kLongQuery), 200000);
    EXPECT_EQ(ticks, before) << "no tick once it has gone";
}

QUORVANE_INSTANTIATE_ENGINES(EngineProgressTest);

}  // namespace
}  // namespace quorvane::platform
