#include "app/main_loop.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/error_handler.h"
#include "core/session_exit.h"
#include "app/startup.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "platform/store/table.h"
#include "shell/main_screen.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::ShownKind;
using platform::Value;

const std::string kMainForm(shell::MainScreen::kFormName);
constexpr const char* kDownText = " Sorry, but Quorvane is down. Sorry for the inconvenience ";
constexpr const char* kIdTakenText =
    " Your ID is being used by another user.  You will need to Log in with a different Login "
    "ID. ";

size_t entryIndex(std::string_view button) {
    for (size_t i = 0; i < shell::kMainEntries.size(); ++i) {
        if (shell::kMainEntries[i].button == button) {
            return i;
        }
    }
    throw std::logic_error("no main-screen entry " + std::string(button));
}

class MainLoopTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation();
        addLogin("JOE", "*NONE*", 9);
        addLogin("QX", "*NONE*", 9);
    }

    /// A session as start-up leaves it for the main loop: the session row held, the
    /// installation tables open and the user logged in at 14:00:00.
    SessionRig& loggedIn(const std::string& id) {
        SessionRig& rig = newSession();
        core::Session& s = *rig.session;
        s.dataSet.datadir = (store().config().home / "data" / "maindata").string();
        app::takeSessionRow(s);
        app::settleWorkFolder(s);
        for (const char* table : {"cfg", "datasets", "switches"}) {
            core::OPENTABLE(s, table, s.dataSet.originaldir);
        }
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
        s.login.lastid = id;
        s.login.privlevel = 9;
        s.login.sessionlogintime = "14:00:00";
        platform::Table* logins = core::userLoginRow(s);
        EXPECT_NE(logins, nullptr);
        logins->replace({{"loggedin", Value(true)}, {"logintime", Value("14:00:00")}});
        s.hooks.closeApp = [](core::Session& session) { core::closeapp(session); };
        return rig;
    }

    /// Writes a field of a login's row as another session would.
    void writeLogin(const std::string& id, const std::string& field, const Value& value) {
        auto logins = store().installation().open(*m_registry.find("logins"), "logins");
        ASSERT_TRUE(logins->setOrder("sales_id"));
        ASSERT_TRUE(logins->seek(Value(id), platform::SeekMode::Exact));
        logins->replace(field, value);
    }
    void setForceout(bool on) { setInstallationRow("cfg", {{"forceout", Value(on)}}); }

    static void press(SessionRig& rig, std::string_view button, std::function<void()> before = {}) {
        rig.screens.expectForm<shell::MainScreen>(
            kMainForm, [index = entryIndex(button), before](shell::MainScreen& screen) {
                if (before) {
                    before();
                }
                screen.choose(index);
            });
    }

    /// Runs the loop until the session ends; false when it returned instead.
    static bool runUntilEnd(SessionRig& rig, bool& orderly) {
        try {
            app::mainLoop(*rig.session);
        } catch (const core::SessionEnd& end) {
            orderly = end.orderly();
            return true;
        }
        return false;
    }
    static bool shownNotice(const SessionRig& rig, const std::string& text) {
        for (const platform::ShownEntry& e : rig.ui.shown()) {
            if (e.kind == ShownKind::TimedNotice && e.text == text) {
                return true;
            }
        }
        return false;
    }
};

struct ButtonCase {
    const char* name;
    const char* button;
    bool compact;
    const char* module;  // "" for none
    bool exits;
};

TEST_P(MainLoopTest, ProcessButtonRunsTheModuleOfEachButton) {
    const ButtonCase cases[] = {
        {"sku", "SKU/INVENTORY", false, "SKU_INVENTORY_VENDORS_BTNS", false},
        {"skuCompact", "SKU/INVENTORY", true, "SKU_INVENTORY_VENDORS_BTNS_EXPRESS", false},
        {"customers", "CUSTOMERS", false, "csearch", false},
        {"export", "EXPORT", false, "expmenu", false},
        {"reports", "REPORTS", false, "repbtns", false},
        {"maintenance", "MAINTENANCE", false, "settings", false},
        {"processing", "PROCESSING", false, "procmenu", false},
        {"shipping", "SHIPPING", false, "shipbtns", false},
        {"exit", "EXIT", false, "", true},
        {"unknown", "BOGUS", false, "", false},
        {"lowerCase", "customers", false, "", false},
    };
    SessionRig& rig = loggedIn("JOE");
    core::Session& s = *rig.session;
    std::vector<std::string> ran;
    std::string runningDuring;
    for (const char* name : {"SKU_INVENTORY_VENDORS_BTNS", "SKU_INVENTORY_VENDORS_BTNS_EXPRESS",
                             "csearch", "expmenu", "repbtns", "settings", "procmenu", "shipbtns"}) {
        s.modules.add(
            name, [&ran, &runningDuring, name](core::Session& session, const std::vector<Value>&) {
                ran.push_back(name);
                runningDuring = session.mainLoop.runningProgram;
            });
    }
    for (const ButtonCase& c : cases) {
        s.area("switches")->replace("exp_sd_pro", Value(c.compact ? "E" : ""));
        s.mainLoop.exitpressed = false;
        ran.clear();
        EXPECT_EQ(app::ProcessButton(s, c.button), c.exits) << c.name;
        EXPECT_EQ(ran, std::string(c.module).empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.module})
            << c.name;
        if (!std::string(c.module).empty()) {
            EXPECT_EQ(runningDuring, c.module) << c.name;
        }
        EXPECT_EQ(s.mainLoop.runningProgram, "MAINLINE") << c.name;
    }
    EXPECT_TRUE(rig.ui.messages(platform::MessageKind::Unavail).empty());
}

TEST_P(MainLoopTest, ExitStillPassesTheIdCheckBeforeTheOrderlyClose) {
    SessionRig& rig = loggedIn("JOE");
    core::Session& s = *rig.session;
    press(rig, "EXIT", [this] { writeLogin("JOE", "logintime", Value("14:30:00")); });

    bool orderly = false;
    ASSERT_TRUE(runUntilEnd(rig, orderly));
    EXPECT_TRUE(orderly);
    EXPECT_TRUE(s.mainLoop.exitpressed);
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{kIdTakenText});
    EXPECT_EQ(loginField("JOE", "last_actv"), Value(rig.clock.now()));
    EXPECT_TRUE(s.openAliases().empty());
}

TEST_P(MainLoopTest, LocksAModuleLeftAreReleasedAfterItsDispatch) {
    SessionRig& rig = loggedIn("JOE");
    core::Session& s = *rig.session;
    s.modules.add("shipbtns", [](core::Session& session, const std::vector<Value>&) {
        ASSERT_TRUE(session.area("cfg")->lock());
        ASSERT_TRUE(session.area("logins")->lock());
    });
    int locksOnReturn = -1;
    press(rig, "SHIPPING");
    press(rig, "EXIT", [&] { locksOnReturn = s.locks().recordLockCount(); });
    bool orderly = false;
    ASSERT_TRUE(runUntilEnd(rig, orderly));
    EXPECT_EQ(locksOnReturn, 1) << "only the session row stays locked";
    EXPECT_EQ(loginField("JOE", "loggedin"), Value(false));
}

TEST_P(MainLoopTest, AnUnknownButtonRunsNothingAndShowsTheMainScreenAgain) {
    SessionRig& rig = loggedIn("JOE");
    core::Session& s = *rig.session;
    rig.screens.expect(kMainForm,
                       [&s](platform::ScreenModel&) { s.mainLoop.btnpressed = "BOGUS"; });
    press(rig, "EXIT");
    bool orderly = false;
    ASSERT_TRUE(runUntilEnd(rig, orderly));
    EXPECT_TRUE(orderly);
    EXPECT_EQ(rig.screens.shown, (std::vector<std::string>{kMainForm, kMainForm}));
    EXPECT_TRUE(rig.ui.messages(platform::MessageKind::Unavail).empty());
}

TEST_P(MainLoopTest, ForceoutOfAnotherSessionEndsThisOneAtItsNextPass) {
    SessionRig& rig = loggedIn("JOE");
    core::Session& s = *rig.session;
    s.modules.add("csearch", [this](core::Session&, const std::vector<Value>&) {
        setForceout(true);  // another workstation starts a rebuild while the panel is open
    });
    press(rig, "CUSTOMERS");

    bool orderly = false;
    ASSERT_TRUE(runUntilEnd(rig, orderly));
    EXPECT_TRUE(orderly);
    EXPECT_EQ(rig.screens.shown, std::vector<std::string>{kMainForm});
    EXPECT_TRUE(shownNotice(rig, kDownText));
    EXPECT_EQ(loginField("JOE", "loggedin"), Value(false));
    EXPECT_EQ(firstRowValue(store().installation(), "cfg", "forceout"), Value(true));
}

TEST_P(MainLoopTest, ForceoutSetWhileTheMainScreenIsShownEndsAtTheButton) {
    SessionRig& rig = loggedIn("JOE");
    bool ran = false;
    rig.session->modules.add("csearch",
                             [&ran](core::Session&, const std::vector<Value>&) { ran = true; });
    press(rig, "CUSTOMERS", [this] { setForceout(true); });
    bool orderly = false;
    ASSERT_TRUE(runUntilEnd(rig, orderly));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(shownNotice(rig, kDownText));
    EXPECT_EQ(loginField("JOE", "loggedin"), Value(false));
}

TEST_P(MainLoopTest, TheSupportLoginIsNeverForcedDown) {
    setForceout(true);
    SessionRig& rig = loggedIn("QX");
    press(rig, "REPORTS");
    press(rig, "EXIT");
    rig.ui.expectYesNo(core::kClearForceoutQuestion, false);
    bool orderly = false;
    ASSERT_TRUE(runUntilEnd(rig, orderly));
    EXPECT_TRUE(orderly);
    EXPECT_FALSE(shownNotice(rig, kDownText));
    EXPECT_EQ(rig.screens.shown.size(), 2u);
    EXPECT_EQ(loginField("QX", "loggedin"), Value(false));
    EXPECT_EQ(firstRowValue(store().installation(), "cfg", "forceout"), Value(true));
}

TEST_P(MainLoopTest, AnExceptionInAModuleIsLoggedAndEndsTheSession) {
    platform::Database& data = *store().dataSet("maindata");
    {
        auto datacfg = data.open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        datacfg->replace("useerrdbf", Value(true));
    }
    SessionRig& rig = loggedIn("JOE");
    core::Session& s = *rig.session;
    s.modules.add("expmenu", [](core::Session&, const std::vector<Value>&) {
        throw std::runtime_error("panel exploded");
    });
    press(rig, "EXPORT");
    rig.ui.expectSystemBox(core::kFatalErrorText, platform::BoxAnswer::Ok);

    bool orderly = false;
    ASSERT_TRUE(runUntilEnd(rig, orderly));
    EXPECT_TRUE(orderly);
    EXPECT_TRUE(rig.ui.remainingExpectations().empty());
    EXPECT_EQ(rig.screens.shown, std::vector<std::string>{kMainForm}) << "the loop went on";
    EXPECT_EQ(loginField("JOE", "loggedin"), Value(false));
    EXPECT_TRUE(s.openAliases().empty());

    const std::string log =
        readFile(fs::path(s.dataSet.originaldir) / "logfiles" / "errorlog_JOE.txt");
    EXPECT_NE(log.find("panel exploded"), std::string::npos) << log;
    EXPECT_EQ(firstRowValue(data, "errorlog", "er_message"), Value("panel exploded"));
    EXPECT_EQ(firstRowValue(data, "errorlog", "er_lastid"), Value("JOE"));
}

TEST_P(MainLoopTest, AnIdTakenOverElsewhereEndsTheOldSessionInOrder) {
    SessionRig& rig = loggedIn("JOE");
    rig.session->modules.add("csearch", [this](core::Session&, const std::vector<Value>&) {
        writeLogin("JOE", "logintime", Value("14:30:00"));  // JOE logs in on another desk
    });
    press(rig, "CUSTOMERS");
    bool orderly = false;
    ASSERT_TRUE(runUntilEnd(rig, orderly));
    EXPECT_TRUE(orderly);
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{kIdTakenText});
    EXPECT_EQ(rig.screens.shown.size(), 1u) << "the old session ran on";
    // The login now belongs to the other desk: it stays logged in.
    EXPECT_EQ(loginField("JOE", "loggedin"), Value(true));
    EXPECT_EQ(loginField("JOE", "logintime"), Value("14:30:00"));
}

TEST_P(MainLoopTest, AnIdTakenOverInDebugModeStopsWithoutTheExitProcedure) {
    SessionRig& rig = loggedIn("JOE");
    rig.session->login.debugmode = true;
    bool closed = false;
    rig.session->hooks.closeApp = [&closed](core::Session&) { closed = true; };
    press(rig, "EXIT", [this] { writeLogin("JOE", "logintime", Value("14:30:00")); });
    bool orderly = true;
    ASSERT_TRUE(runUntilEnd(rig, orderly));
    EXPECT_FALSE(orderly);
    EXPECT_FALSE(closed);
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{kIdTakenText});
}

TEST_P(MainLoopTest, ALostSessionRowEndsTheSession) {
    SessionRig& rig = loggedIn("JOE");
    rig.session->modules.add("csearch", [](core::Session& session, const std::vector<Value>&) {
        session.closeArea("local_cfg");
    });
    press(rig, "CUSTOMERS");
    bool orderly = false;
    ASSERT_TRUE(runUntilEnd(rig, orderly));
    EXPECT_TRUE(shownNotice(rig, " Unable to get lOCAL session lock. You may want to reboot. "));
    EXPECT_TRUE(rig.session->openAliases().empty());
}

QUORVANE_INSTANTIATE_ENGINES(MainLoopTest);

}  // namespace
}  // namespace quorvane::testing
