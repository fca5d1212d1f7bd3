/*
 * Checks one Session at a time: which error handler it arms for a login, how its table areas are
 * found and closed, how it keeps one part per type, and how memory variables are stored. The
 * bodies are parameterised and run once per value given by the instantiation at the end. They
 * reach the session through the fixture and then read its public state back, so an expectation
 * often looks at the raw values map rather than at the accessor that wrote it. Counts are taken
 * relative to what the session already holds.
 */
#include "core/session.h"

#include <memory>
#include <optional>
#include <string>

#include "core/core_fixture.h"
#include "core/memvars.h"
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
    // Debug mode alone is not enough, nor is the login alone. " qx " matches because blanks and
    // case are ignored, while "QXA" has the right start but is not the whole name, so it gets
    // Global.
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

    // A second opening of the same table through another data set competes for the same row. Its
    // lock fails while the session holds it, and succeeding after closeArea proves that closing
    // gave the lock up.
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
// Shares the member name calls with CounterState but starts at 7 instead of 0, so parts mixed up
// between types would show.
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
        // Built on the same context, yet with parts of its own: the copy of held raises the count
        // from 1 to 2, and the fixture's session still makes an empty part.
        core::Session second(session().context());
        second.part<OtherState>().held = held;
        EXPECT_EQ(held.use_count(), 2);
        EXPECT_EQ(session().part<OtherState>().held, nullptr);
    }
    EXPECT_EQ(held.use_count(), 1);
}

struct MemvarCase {
    const char* name;
    const char* key;
    bool secret;
};

TEST_P(SessionTest, MemoryVariablesAreKeptByTrimmedLowerNameAndSecretNamesAreMarked) {
    // A telling fragment marks a name wherever it stands, as in "pspswdx". The near misses stop a
    // letter or more short, such as "ccnu" against "ccnum".
    const MemvarCase cases[] = {
        {"vendor_search_company_name", "vendor_search_company_name", false},
        {"  Cust_Name ", "cust_name", false},
        {"PASSWORD", "password", true},
        {"gcpswd", "gcpswd", true},
        {"user_psswd", "user_psswd", true},
        {"x_ccnum", "x_ccnum", true},
        {"vc_todayscc_cvv2num", "vc_todayscc_cvv2num", true},
        {"CardNum2", "cardnum2", true},
        {"trnskey", "trnskey", true},
        {"my_secret", "my_secret", true},
        {"pas", "pas", false},
        {"ccnu", "ccnu", false},
        {"trnske", "trnske", false},
        {"secre", "secre", false},
        {"pspswdx", "pspswdx", true},
        {"cv", "cv", false},
    };
    const size_t already = session().values.size();
    for (const MemvarCase& c : cases) {
        session().setMemvar(c.name, Value(std::string("v")));
        // Looking in the map itself proves the stored key; memvar() would hide it by normalising
        // the name.
        const auto it = session().values.find(std::string(c.key));
        ASSERT_NE(it, session().values.end()) << c.name;
        EXPECT_EQ(it->second.scope, "public") << c.name;
        EXPECT_EQ(it->second.secret, c.secret) << c.name;
        ASSERT_NE(session().memvar(c.name), nullptr) << c.name;
        EXPECT_EQ(session().memvar(c.key)->text(), "v") << c.name;
    }
    EXPECT_EQ(session().values.size(), already + std::size(cases));

    // Asked secret, a name stays secret after writes that do not ask.
    session().setMemvar("plain", Value(int64_t{1}), true);
    session().setMemvar("PLAIN", Value(int64_t{2}));
    EXPECT_TRUE(session().values.at("plain").secret);
    session().releaseMemvar(" Plain");
    EXPECT_EQ(session().memvar("plain"), nullptr);
}

TEST_P(SessionTest, ExchangingAMemoryVariableSetsItAndGivesBackItsValueBefore) {
    const size_t already = session().values.size();
    EXPECT_EQ(core::exchangeMemvar(session(), "Amount", Value(int64_t{5})), std::nullopt);
    ASSERT_NE(session().memvar("amount"), nullptr);
    EXPECT_EQ(session().memvar("amount")->integer(), 5);

    // Changed by hand so that the exchange below can be seen to put the scope back to public.
    session().values["amount"].scope = "private";
    const std::optional<Value> before =
        core::exchangeMemvar(session(), " AMOUNT", Value(int64_t{6}));
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->integer(), 5);
    EXPECT_EQ(session().memvar("amount")->integer(), 6);
    EXPECT_EQ(session().values.at("amount").scope, "public");
    EXPECT_FALSE(session().values.at("amount").secret);

    (void)core::exchangeMemvar(session(), "cc_cvv", Value(std::string("123")));
    EXPECT_TRUE(session().values.at("cc_cvv").secret);
    // Two new entries, amount and cc_cvv: the exchange on " AMOUNT" reused the first.
    EXPECT_EQ(session().values.size(), already + 2);
}

QUORVANE_INSTANTIATE_ENGINES(SessionTest);

}  // namespace
}  // namespace quorvane::testing
