#include "core/session.h"

#include "core/core_fixture.h"
#include "core/table_open.h"

namespace quorvane::testing {
namespace {

using platform::Value;

class SessionTest : public CoreTest {};

struct HandlerCase {
    const char* lastid;
    bool debug;
    core::ArmedHandler expected;
};

TEST_P(SessionTest, SupportLoginInDebugModeArmsNoHandler) {
    const HandlerCase cases[] = {
        {"QX", true, core::ArmedHandler::None},    {" qx ", true, core::ArmedHandler::None},
        {"QX", false, core::ArmedHandler::Global}, {"QXA", true, core::ArmedHandler::Global},
        {"JOE", true, core::ArmedHandler::Global},
    };
    for (const HandlerCase& c : cases) {
        session().login.lastid = c.lastid;
        session().login.debugmode = c.debug;
        session().armGlobalHandler();
        EXPECT_EQ(session().armedHandler, c.expected) << c.lastid << " " << c.debug;
    }
}

TEST_P(SessionTest, AreasAreFoundInAnyCaseAndClosingReleasesTheirLocks) {
    addRow("cust", {{"custnum", Value(1)}});
    ASSERT_EQ(core::OPENTABLE(session(), "cust", session().dataSet.datadir), 0);
    platform::Table* cust = session().area("CuSt ");
    ASSERT_NE(cust, nullptr);
    cust->goTop();
    ASSERT_TRUE(cust->lock(platform::LockRetry{1}));
    session().select("cust");
    EXPECT_EQ(session().selectedTable(), cust);

    auto other = otherDataSet().open(schema("cust"), "cust");
    other->goTop();
    EXPECT_FALSE(other->lock(platform::LockRetry{1}));
    EXPECT_TRUE(session().closeArea("CUST"));
    EXPECT_EQ(session().selected(), "");
    EXPECT_TRUE(other->lock(platform::LockRetry{1}));
    EXPECT_FALSE(session().closeArea("cust"));
}

QUORVANE_INSTANTIATE_ENGINES(SessionTest);

}  // namespace
}  // namespace quorvane::testing
