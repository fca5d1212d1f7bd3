/*
 * Runs the ways a session can end and checks what each leaves behind: the user's `loggedin` field,
 * the `forceout` field of `cfg`, the open tables and the shutdown hook. An exit that goes through
 * throws SessionEnd, which `ending` turns into its orderly flag, true for closeapp and false for
 * susp2fox and exit2fox. loggedIn first sets up a session and a login row that agree with each
 * other, and single tests then disturb one side. The last two tests cover the program name form
 * and the restoring of saved settings.
 */
#include "core/session_exit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Value;

class SessionExitTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation();
        addLogin("JOE", "*NONE*", 5);
        addLogin("QX", "*NONE*", 9);
    }

    /// A logged-in session with `cfg` and `logins` open, its shutdown hook set to closeapp.
    SessionRig& loggedIn(const std::string& id) {
        SessionRig& rig = newSession();
        core::Session& s = *rig.session;
        app::takeSessionRow(s);
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
        // userLoginRow is given only the session, so the login id has to be in place before the
        // row is looked up.
        s.login.lastid = id;
        s.login.sessionlogintime = "14:00:00";
        platform::Table* logins = core::userLoginRow(s);
        EXPECT_NE(logins, nullptr);
        // The row gets the same time as the session's `sessionlogintime`. That match marks the
        // login as this session's own, and the logout at closing depends on it.
        logins->replace({{"loggedin", Value(true)}, {"logintime", Value("14:00:00")}});
        s.hooks.closeApp = [](core::Session& session) { core::closeapp(session); };
        app::bindStartupKeys(s);
        return rig;
    }

    void writeLogin(const std::string& id, const std::string& field, const Value& value) {
        // Writing through a separate handle changes the stored row behind the session's back, as
        // another workstation would.
        auto logins = store().installation().open(*m_registry.find("logins"), "logins");
        ASSERT_TRUE(logins->setOrder("sales_id"));
        ASSERT_TRUE(logins->seek(Value(id), platform::SeekMode::Exact));
        logins->replace(field, value);
    }
    Value forceout() { return firstRowValue(store().installation(), "cfg", "forceout"); }

    /// Runs an exit; the orderly flag of the end, or nullopt when it returned.
    template <typename Exit>
    static std::optional<bool> ending(Exit&& exit) {
        try {
            exit();
        } catch (const core::SessionEnd& end) {
            // Only SessionEnd is caught; any other exception goes on to gtest and fails the test.
            // An exit that simply returns gives nullopt, which is how a declined exit is told from
            // one that ended.
            return end.orderly();
        }
        return std::nullopt;
    }
};

TEST_P(SessionExitTest, CtrlF12LogsAnOrdinaryUserOutWithoutAQuestion) {
    setInstallationRow("cfg", {{"forceout", Value(true)}});
    SessionRig& rig = loggedIn("JOE");
    core::Session& s = *rig.session;
    // The end is thrown from inside the key's handler and has to pass through trigger to get here.
    EXPECT_EQ(ending([&] { (void)s.keys.trigger("CTRL+F12"); }), std::optional<bool>(true));
    EXPECT_EQ(loginField("JOE", "loggedin"), Value(false));
    EXPECT_EQ(forceout(), Value(true)) << "only the support login may clear it";
    EXPECT_TRUE(s.openAliases().empty());
    EXPECT_FALSE(s.hooks.closeApp) << "the hook is cleared before the end";
    EXPECT_TRUE(rig.ui.shown().empty());
}

struct ForceoutCase {
    const char* name;
    bool answer;
    bool forceoutAfter;
};

TEST_P(SessionExitTest, TheSupportLoginIsAskedToClearForceout) {
    const ForceoutCase cases[] = {{"yesClears", true, false}, {"noKeeps", false, true}};
    for (const ForceoutCase& c : cases) {
        // The "yes" case lowers the flag, so it is raised again for each case; otherwise "noKeeps"
        // would start with it already cleared.
        setInstallationRow("cfg", {{"forceout", Value(true)}});
        SessionRig& rig = loggedIn("QX");
        rig.ui.expectYesNo(core::kClearForceoutQuestion, c.answer);
        EXPECT_EQ(ending([&] { core::closeapp(*rig.session); }), std::optional<bool>(true))
            << c.name;
        // An answer left over would mean that the question was never asked.
        EXPECT_TRUE(rig.ui.remainingExpectations().empty()) << c.name;
        EXPECT_EQ(forceout(), Value(c.forceoutAfter)) << c.name;
        EXPECT_EQ(loginField("QX", "loggedin"), Value(false)) << c.name;
    }
}

TEST_P(SessionExitTest, AForceoutThisSessionRaisedIsLoweredOnItsWayOut) {
    setInstallationRow("cfg", {{"forceout", Value(true)}});
    SessionRig& rig = loggedIn("JOE");
    // JOE is not the support login, yet the flag is lowered without a question because this
    // session raised it itself.
    rig.session->dataSet.forceoutRaised = true;
    EXPECT_EQ(ending([&] { core::closeapp(*rig.session); }), std::optional<bool>(true));
    EXPECT_EQ(forceout(), Value(false));
    EXPECT_TRUE(rig.ui.shown().empty());
}

TEST_P(SessionExitTest, ALoginTakenOverElsewhereStaysLoggedIn) {
    SessionRig& rig = loggedIn("JOE");
    // The stored time is now 14:30:00 against the session's 14:00:00, so the login belongs to
    // someone else. Closing must still end this session but leave that row logged in.
    writeLogin("JOE", "logintime", Value("14:30:00"));
    EXPECT_EQ(ending([&] { core::closeapp(*rig.session); }), std::optional<bool>(true));
    EXPECT_EQ(loginField("JOE", "loggedin"), Value(true));
}

TEST_P(SessionExitTest, DebugModeReadBackFromTheLoginEndsInThePlainLook) {
    SessionRig& rig = loggedIn("JOE");
    // The field is set after the login, so the session can know it only by reading the row again
    // while closing.
    writeLogin("JOE", "debugmode", Value(true));
    EXPECT_EQ(ending([&] { core::closeapp(*rig.session); }), std::optional<bool>(true));
    EXPECT_TRUE(rig.session->login.debugmode);
    EXPECT_EQ(rig.session->armedHandler, core::ArmedHandler::None);
    ASSERT_FALSE(rig.screens.looks.empty());
    // The colour packs three byte values, lowest first: 100 + 26,112 + 16,711,680 = 16,737,892.
    EXPECT_EQ(rig.screens.looks.back().backColor, 100 + 102 * 256 + 255 * 65536);
    EXPECT_EQ(loginField("JOE", "loggedin"), Value(false));
}

TEST_P(SessionExitTest, WithTheTablesClosedTheCloseStillEnds) {
    SessionRig& rig = loggedIn("JOE");
    // With no table open the close has nothing to write the logout through, so the row stays
    // logged in. The session must end all the same instead of failing on the missing table.
    rig.session->closeAll();
    EXPECT_EQ(ending([&] { core::closeapp(*rig.session); }), std::optional<bool>(true));
    EXPECT_EQ(loginField("JOE", "loggedin"), Value(true));
}

TEST_P(SessionExitTest, AltF7AnsweredNoChangesNothing) {
    SessionRig& rig = loggedIn("JOE");
    rig.ui.expectYesNo("Suspend", false);
    EXPECT_EQ(ending([&] { (void)rig.session->keys.trigger("ALT+F7"); }), std::nullopt);
    EXPECT_EQ(loginField("JOE", "loggedin"), Value(true));
    EXPECT_FALSE(rig.session->openAliases().empty());
}

TEST_P(SessionExitTest, AltF7AnsweredYesLogsOutAndEnds) {
    SessionRig& rig = loggedIn("JOE");
    bool hookRan = false;
    // Replacing the hook with a flag shows that this exit does its own logout and does not go
    // through the orderly close.
    rig.session->hooks.closeApp = [&hookRan](core::Session&) { hookRan = true; };
    rig.ui.expectYesNo("Suspend", true);
    EXPECT_EQ(ending([&] { core::susp2fox(*rig.session); }), std::optional<bool>(false));
    EXPECT_FALSE(hookRan);
    EXPECT_EQ(loginField("JOE", "loggedin"), Value(false));
    EXPECT_TRUE(rig.session->openAliases().empty());
}

TEST_P(SessionExitTest, CtrlQLogsOutAndStopsWithoutTheOrderlyClose) {
    setInstallationRow("cfg", {{"forceout", Value(true)}});
    // QX is the login that closeapp would ask about `forceout`. No answer is prepared here, and
    // the flag must stay raised.
    SessionRig& rig = loggedIn("QX");
    bool hookRan = false;
    rig.session->hooks.closeApp = [&hookRan](core::Session&) { hookRan = true; };
    EXPECT_EQ(ending([&] { core::exit2fox(*rig.session); }), std::optional<bool>(false));
    EXPECT_FALSE(hookRan);
    EXPECT_EQ(loginField("QX", "loggedin"), Value(false));
    EXPECT_EQ(forceout(), Value(true)) << "no forceout question on Ctrl+Q";
    EXPECT_TRUE(rig.session->openAliases().empty());
}

TEST_P(SessionExitTest, DispprogShowsTheProgramName) {
    SessionRig& rig = newSession();
    std::string shown;
    // The handler plays the user: it reads the name while the form is open and then leaves it.
    // done() below confirms that the form was really shown.
    rig.screens.expectForm<core::DispprogModel>([&shown](core::DispprogModel& m) {
        shown = m.program();
        m.exit();
    });
    core::dispprog(*rig.session, "CSEARCH");
    EXPECT_EQ(shown, "CSEARCH");
    EXPECT_TRUE(rig.screens.done());
}

TEST_P(SessionExitTest, RestoreSetsPutsBackWhatSaveSetsRecorded) {
    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    s.searchPath = {"a", "b"};
    s.lockRetry.attempts = 3;
    s.armedHandler = core::ArmedHandler::None;
    int oldQuit = 0;
    // CTRL+Q is bound before saving and ALT+F7 is not, so restoring must bring back the first and
    // unbind the second. F2 is outside the saved keys and keeps its later binding.
    ASSERT_TRUE(s.keys.bind("CTRL+Q", [&oldQuit] { ++oldQuit; }));
    bool oldHook = false;
    s.hooks.closeApp = [&oldHook](core::Session&) { oldHook = true; };
    const std::string folder = s.currentFolder();
    app::SaveSets(s);

    s.searchPath = {"c"};
    s.setCurrentFolder("/elsewhere");
    s.lockRetry.attempts = platform::LockRetry::kUntilGranted;
    s.armedHandler = core::ArmedHandler::Global;
    ASSERT_TRUE(s.keys.bind("CTRL+Q", [] {}));
    ASSERT_TRUE(s.keys.bind("ALT+F7", [] {}));
    ASSERT_TRUE(s.keys.bind("F2", [] {}));
    s.hooks.closeApp = nullptr;

    core::RestoreSets(s);
    EXPECT_EQ(s.searchPath, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s.currentFolder(), folder);
    EXPECT_EQ(s.lockRetry.attempts, 3);
    EXPECT_EQ(s.armedHandler, core::ArmedHandler::None);
    EXPECT_FALSE(s.keys.isBound("ALT+F7"));
    EXPECT_TRUE(s.keys.isBound("F2")) << "not one of the saved keys";
    // Triggering the key shows that the old action is back; isBound would be just as true for the
    // empty one bound after saving.
    EXPECT_TRUE(s.keys.trigger("CTRL+Q"));
    EXPECT_EQ(oldQuit, 1);
    // This check is fatal because the next line calls the hook, which must not be empty.
    ASSERT_TRUE(s.hooks.closeApp);
    s.hooks.closeApp(s);
    EXPECT_TRUE(oldHook);
}

QUORVANE_INSTANTIATE_ENGINES(SessionExitTest);

}  // namespace
}  // namespace quorvane::testing
