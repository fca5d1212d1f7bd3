#include "core/session.h"

#include <memory>
#include <string>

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
    core::OPENTABLE(session(), "cust", session().dataSet.datadir);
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

/// Two states of subsystems, as their own headers would declare them.
struct CounterState {
    int calls = 0;
    std::string last;
};
struct OtherState {
    int calls = 7;
    std::shared_ptr<int> held;
};

TEST_P(SessionTest, PartsAreMadeOnFirstUseOncePerType) {
    CounterState& counter = session().part<CounterState>();
    EXPECT_EQ(counter.calls, 0);
    counter.calls = 3;
    counter.last = "SKU";
    EXPECT_EQ(&session().part<CounterState>(), &counter);
    EXPECT_EQ(session().part<CounterState>().calls, 3);

    OtherState& other = session().part<OtherState>();
    EXPECT_EQ(other.calls, 7);
    other.calls = 1;
    EXPECT_EQ(session().part<CounterState>().calls, 3);
    EXPECT_EQ(session().part<CounterState>().last, "SKU");
    EXPECT_EQ(session().part<OtherState>().calls, 1);
}

TEST_P(SessionTest, PartsEndWithTheirSession) {
    auto held = std::make_shared<int>(0);
    {
        core::Session second(session().context());
        second.part<OtherState>().held = held;
        EXPECT_EQ(held.use_count(), 2);
        EXPECT_EQ(session().part<OtherState>().held, nullptr);
    }
    EXPECT_EQ(held.use_count(), 1);
}

QUORVANE_INSTANTIATE_ENGINES(SessionTest);

}  // namespace
}  // namespace quorvane::testing
