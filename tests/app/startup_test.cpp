/*
 * Runs the program's start-up step by step and as a whole, and checks what it leaves behind:
 * session globals, `local_cfg` rows, folders, the run log, window titles and how the session ends.
 * Each test prepares stored rows, takes one or more sessions from newSession(), and calls a single
 * step or app::mainline. Sessions made within one test see the same stored rows, which is how the
 * tests play out several users on one workstation. Forms and message boxes are scripted, so their
 * handlers must be queued before the call that opens them, in the order they will appear. A
 * session's end arrives as a thrown core::SessionEnd, whose orderly() tells a normal close from an
 * abrupt stop.
 */
#include "app/startup.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_modules.h"
#include "config/data_sets.h"
#include "config/setup_wizard.h"
#include "core/session_exit.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/login_screen.h"
#include "shell/main_screen.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::ShownKind;
using platform::Value;

/// The notice of a work folder that is gone, naming the folder it is changed to.
std::string workFolderNotice(const std::string& folder) {
    // The text is compared whole and letter for letter, outer spaces and double space included, so
    // it must change together with the notice the program shows.
    return " Temp directory set in LOCAL CFG does not exsist.  Changing it to " + folder + " ";
}

class StartupTest : public InstallationTest {
protected:
    fs::path workstation() { return store().config().workstation; }
    /// A folder below the workstation folder, as the program writes it.
    std::string workFolder(const std::string& name) { return (workstation() / name).string(); }

    /// The `local_cfg` rows as the workstation holds them: their work folders in order.
    std::vector<std::string> localCfgFolders() {
        // Opens the table apart from any session's own area, so the rows can be read while
        // sessions still hold theirs and without moving a session's record pointer.
        auto table = store().workstation().open(*m_registry.find("local_cfg"), "local_cfg");
        std::vector<std::string> folders;
        for (table->goTop(); !table->eof(); table->skip()) {
            folders.push_back(table->get("tempdir").text());
        }
        return folders;
    }

    /// Ends a session: its store goes, and with it every lock it held.
    void endSession(SessionRig& rig) {
        // The session is built on the context, so it has to be destroyed first.
        rig.session.reset();
        rig.context.reset();
    }

    /// The login screen answered with an ID whose login has no password.
    static void expectLogin(SessionRig& rig, const std::string& id) {
        // The handler runs later, when the form opens. It therefore captures `id` by value, since
        // the caller's string may be a temporary that is gone by then.
        rig.screens.expectForm<shell::LoginScreen>([id](shell::LoginScreen& screen) {
            screen.setLastid(id);
            screen.go();
        });
    }
    // Chooses the last entry of kMainEntries, which ends the main loop and closes the session. A
    // new entry must therefore be placed before that one.
    static void expectMainScreenExit(SessionRig& rig) {
        rig.screens.expectForm<shell::MainScreen>(
            [](shell::MainScreen& screen) { screen.choose(shell::kMainEntries.size() - 1); });
    }
};

TEST_P(StartupTest, AFreshWorkstationGetsItsFoldersAndOneSessionRow) {
    SessionRig& rig = newSession();
    // Removed first, so that the folder found below can only have been made by OpenTempDirs.
    fs::remove_all(workstation() / "temp");
    app::OpenTempDirs(*rig.session);
    EXPECT_TRUE(fs::is_directory(workstation() / "temp"));
    EXPECT_TRUE(fs::is_directory(workstation() / "logs"));
    EXPECT_EQ(rig.session->currentFolder(), store().normaliseFolder(workstation().string()));

    app::takeSessionRow(*rig.session);
    EXPECT_EQ(rig.session->startup.gn_sessionid, 1);
    EXPECT_EQ(localCfgFolders(), std::vector<std::string>{workFolder("temp")});
    // `temp2` belongs to a second session; the first one must not create it.
    EXPECT_FALSE(fs::exists(workstation() / "temp2"));
}

// Here takeSessionRow works without OpenTempDirs before it: finding no row in `local_cfg`, it adds
// row one with the workstation's own `temp` folder.
TEST_P(StartupTest, AnEmptySessionTableGetsTheFirstRow) {
    createInstallation();
    SessionRig& rig = newSession();
    app::takeSessionRow(*rig.session);
    EXPECT_EQ(rig.session->startup.gn_sessionid, 1);
    EXPECT_EQ(localCfgFolders(), std::vector<std::string>{workFolder("temp")});
}

TEST_P(StartupTest, ASecondSessionCopiesRowOneAsRowTwoWithTemp2) {
    createInstallation();
    // Row one gets a workstation name and a folder the program would not choose itself, so the
    // checks can tell what row two copies from what it sets anew.
    appendRow(store().workstation(), "local_cfg",
              {{"workstn_ds", Value("DESK 1")}, {"tempdir", Value("c:\\dravo\\temp")}});
    SessionRig& first = newSession();
    app::takeSessionRow(*first.session);
    SessionRig& second = newSession();
    app::takeSessionRow(*second.session);

    EXPECT_EQ(first.session->startup.gn_sessionid, 1);
    EXPECT_EQ(second.session->startup.gn_sessionid, 2);
    EXPECT_EQ(localCfgFolders(),
              (std::vector<std::string>{"c:\\dravo\\temp", workFolder("temp2")}));
    EXPECT_TRUE(fs::is_directory(workstation() / "temp2"));
    // The name is copied from row one, while the folder is not: two sessions sharing a row's
    // folder would mix their work files.
    EXPECT_EQ(second.session->area("local_cfg")->get("workstn_ds"), Value("DESK 1"));

    // takeSessionRow only settles the row. It is settleWorkFolder that carries the row's folder
    // into the session's data set values and stamps the row with the session clock's time.
    app::settleWorkFolder(*second.session);
    EXPECT_EQ(second.session->dataSet.tempdir, workFolder("temp2"));
    EXPECT_EQ(second.session->area("local_cfg")->get("last_atv"), Value(second.clock.now()));
}

TEST_P(StartupTest, AThirdSessionIsRefusedAndTheOthersKeepTheirRows) {
    createInstallation();
    SessionRig& first = newSession();
    app::takeSessionRow(*first.session);
    SessionRig& second = newSession();
    app::takeSessionRow(*second.session);
    SessionRig& third = newSession();
    // A refused session must end without its exit procedure, so the hook fails the test if it is
    // called. After the refusal the hook is expected to be cleared as well.
    third.session->hooks.closeApp = [](core::Session&) { FAIL() << "the exit procedure ran"; };

    try {
        app::takeSessionRow(*third.session);
        // FAIL() returns from the test body, so the checks after the catch run only when the
        // session was refused.
        FAIL() << "a third session was let in";
    } catch (const core::SessionEnd& end) {
        EXPECT_FALSE(end.orderly());
    }
    EXPECT_EQ(third.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{app::kTwoSessionsText});
    // The refusal must leave nothing open in the third session, and no third row in the table.
    EXPECT_TRUE(third.session->openAliases().empty());
    EXPECT_FALSE(third.session->hooks.closeApp);
    EXPECT_EQ(localCfgFolders().size(), 2u);

    // The two sessions still hold their rows: a data-set opening takes the same ones again.
    first.session->closeArea("local_cfg");
    // The first session comes back with its area closed and the second with its area still open;
    // both must get the number they had, not a new row.
    app::takeSessionRow(*first.session);
    app::takeSessionRow(*second.session);
    EXPECT_EQ(first.session->startup.gn_sessionid, 1);
    EXPECT_EQ(second.session->startup.gn_sessionid, 2);
    EXPECT_EQ(second.session->area("local_cfg")->get("tempdir"), Value(workFolder("temp2")));
}

// Once the second session has ended, its row two is free. The newcomer takes that row over, so the
// table stays at two rows instead of growing with every start.
TEST_P(StartupTest, ALaterSecondSessionReusesTheLastRow) {
    createInstallation();
    SessionRig& first = newSession();
    app::takeSessionRow(*first.session);
    SessionRig& second = newSession();
    app::takeSessionRow(*second.session);
    endSession(second);

    SessionRig& again = newSession();
    app::takeSessionRow(*again.session);
    EXPECT_EQ(again.session->startup.gn_sessionid, 2);
    EXPECT_EQ(localCfgFolders().size(), 2u);
}

TEST_P(StartupTest, ARemovedWorkFolderIsReplacedWithTheNotice) {
    createInstallation();
    // Both rows exist before any session starts, so the second session takes row two as it stands
    // rather than copying row one and getting `temp2`.
    appendRow(store().workstation(), "local_cfg", {{"tempdir", Value("c:\\dravo\\temp")}});
    appendRow(store().workstation(), "local_cfg", {{"tempdir", Value("c:\\dravo\\gone")}});
    SessionRig& first = newSession();
    app::takeSessionRow(*first.session);
    app::settleWorkFolder(*first.session);
    // The folder `c:\dravo\temp` settles on the workstation's own `temp` with no notice, and the
    // stored row is left as it was. This is the contrast to `c:\dravo\gone` below.
    EXPECT_TRUE(first.ui.shown().empty());
    EXPECT_EQ(first.session->dataSet.tempdir, workFolder("temp"));

    SessionRig& second = newSession();
    app::takeSessionRow(*second.session);
    app::settleWorkFolder(*second.session);
    EXPECT_EQ(second.ui.shown(),
              (std::vector<platform::ShownEntry>{
                  {ShownKind::TimedNotice, workFolderNotice(workFolder("temp"))}}));
    // The replacement is the plain `temp` folder, not `temp2`, although this is session two.
    EXPECT_EQ(second.session->dataSet.tempdir, workFolder("temp"));
    // The row of an older installation keeps its folder; only the gone one is replaced.
    EXPECT_EQ(localCfgFolders(), (std::vector<std::string>{"c:\\dravo\\temp", workFolder("temp")}));
}

// One list of command-line values with the four globals that readCommandLine must leave after it.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> values;
    bool useUserId;
    std::string userId;
    std::string password;
    bool debug;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, FillsTheCommandLineGlobals) {
    const CommandLineCase& c = GetParam();
    platform::ScriptedUi ui;
    platform::FixedClock clock{platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9)};
    TempDir dir;
    // The registry stays empty because reading the command line opens no table; the store is here
    // only because a session needs a context.
    platform::SchemaRegistry registry;
    platform::StoreConfig config;
    config.home = dir.path() / "home";
    config.workstation = dir.path() / "ws";
    platform::Context context(std::make_unique<platform::Store>(registry, config), ui, clock);
    core::Session session(context);
    // All four globals start with leftovers. A case that expects false or an empty text thus
    // proves that readCommandLine clears them, instead of passing on their defaults.
    session.startup.glusecommandlineuserid = true;
    session.startup.gccommandlineuserid = "OLD";
    session.startup.gccommandlinepassword = platform::Secret("old");
    session.startup.glcommandlinedebugmode = true;

    app::readCommandLine(session, c.values);
    EXPECT_EQ(session.startup.glusecommandlineuserid, c.useUserId);
    EXPECT_EQ(session.startup.gccommandlineuserid, c.userId);
    EXPECT_EQ(session.startup.gccommandlinepassword.reveal(), c.password);
    EXPECT_EQ(session.startup.glcommandlinedebugmode, c.debug);
}

// The cases pin these rules. An ID counts only when a second value follows, so {"JOE"} alone
// leaves everything clear. Values lose their outer blanks but keep their case: " joe " becomes
// "joe". A password that begins with a star means none, so "*abc" gives an empty one while the ID
// still counts. Debug mode needs exactly three values, the third beginning with ON in any case:
// "ONWARD" turns it on, "off" does not, and it works without an ID. With four values it stays off
// even though the third is "ON".
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"none", {}, false, "", "", false},
        CommandLineCase{"idOnly", {"JOE"}, false, "", "", false},
        CommandLineCase{"idAndPassword", {" joe ", " pw "}, true, "joe", "pw", false},
        CommandLineCase{"starIsNoPassword", {"JOE", "*"}, true, "JOE", "", false},
        CommandLineCase{"starFirstIsNoPassword", {"JOE", "*abc"}, true, "JOE", "", false},
        CommandLineCase{"blankId", {"  ", "pw"}, false, "", "", false},
        CommandLineCase{"debugOn", {"JOE", "pw", "on"}, true, "JOE", "pw", true},
        CommandLineCase{"debugAnyCase", {"JOE", "pw", " oN "}, true, "JOE", "pw", true},
        CommandLineCase{"debugBeginsWithOn", {"JOE", "pw", "ONWARD"}, true, "JOE", "pw", true},
        CommandLineCase{"debugOff", {"JOE", "pw", "off"}, true, "JOE", "pw", false},
        CommandLineCase{"debugWithoutId", {"", "", "ON"}, false, "", "", true},
        CommandLineCase{"fourValues", {"JOE", "pw", "ON", "x"}, true, "JOE", "pw", false}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

struct RunLogTimeCase {
    const char* name;
    int hour, minute, second;
    const char* expected;
};

class RunLogTimeTest : public ::testing::TestWithParam<RunLogTimeCase> {};

TEST_P(RunLogTimeTest, WritesTwelveHourTime) {
    const RunLogTimeCase& c = GetParam();
    EXPECT_EQ(app::runLogTime(
                  platform::DateTime(platform::Date(2005, 4, 14), c.hour, c.minute, c.second)),
              c.expected);
}

// Hours run from 12 through 11 rather than from 0, and every part keeps two digits: hour 0 is
// written 12 AM, hour 12 is 12 PM, and 13:30:01 becomes 01:30:01 PM.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunLogTimeTest,
    ::testing::Values(RunLogTimeCase{"morning", 9, 5, 7, "04/14/2005 09:05:07 AM"},
                      RunLogTimeCase{"midnight", 0, 0, 0, "04/14/2005 12:00:00 AM"},
                      RunLogTimeCase{"noon", 12, 0, 0, "04/14/2005 12:00:00 PM"},
                      RunLogTimeCase{"afternoon", 13, 30, 1, "04/14/2005 01:30:01 PM"},
                      RunLogTimeCase{"lastSecond", 23, 59, 59, "04/14/2005 11:59:59 PM"}),
    [](const ::testing::TestParamInfo<RunLogTimeCase>& info) { return info.param.name; });

TEST_P(StartupTest, TheRunLogEntryIsAppendedByteForByte) {
    createInstallation();
    // The name is stored with two leading blanks, which the log entry must drop: one blank stands
    // between "Work Station:" and "DESK 1".
    appendRow(store().workstation(), "local_cfg",
              {{"workstn_ds", Value("  DESK 1")}, {"tempdir", Value("c:\\dravo\\temp")}});
    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    app::takeSessionRow(s);
    s.login.lastid = "JOE";
    s.startup.gcversion = "Build 77";

    app::writeRunLog(s);
    // An entry begins with its line break and ends without one, so entries can be appended back to
    // back. The runs of blanks are part of the format, and the session clock's 14:07:09 appears as
    // 02:07:09 PM.
    const std::string entry =
        "\r\n     ON: 03/05/2024 02:07:09 PM     BY: JOE    Work Station: DESK 1           "
        "running build: Build 77          DVP Ver: 5.75.0005 [04-14-2005]";
    const fs::path log = fs::path(s.dataSet.originaldir) / "CurVersions.txt";
    EXPECT_EQ(readFile(log), entry);

    // Sixty seconds turn 02:07:09 into 02:08:09, the only difference between the two entries.
    // Comparing the whole file shows that the second write leaves the first entry alone.
    rig.clock.advance(60);
    app::writeRunLog(s);
    std::string second = entry;
    second.replace(second.find("02:07:09"), 8, "02:08:09");
    EXPECT_EQ(readFile(log), entry + second);
}

TEST_P(StartupTest, HotKeysOfStartUpAndTheirReset) {
    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    app::bindStartupKeys(s);
    // The keys are listed in text order, which puts ALT+F11 and ALT+F12 before ALT+F7.
    EXPECT_EQ(s.keys.boundKeys(),
              (std::vector<std::string>{"ALT+F11", "ALT+F12", "ALT+F7", "ALT+F8", "CTRL+F12"}));

    std::vector<std::string> ticklerArguments;
    // Hot keys reach a form by its module name. Registering that name here records the arguments
    // the key passes instead of opening the form.
    s.modules.add("Call_Ticklers_Form",
                  [&](core::Session&, const std::vector<platform::Value>& arguments) {
                      for (const platform::Value& v : arguments) {
                          ticklerArguments.push_back(v.text());
                      }
                  });
    EXPECT_TRUE(s.keys.trigger("ALT+F8"));
    EXPECT_EQ(ticklerArguments, (std::vector<std::string>{"RUNNING", "MAINLINE"}));

    std::string shownProgram;
    // This handler is queued only now, just before the key that opens the form, and reads the
    // program name while the model is alive.
    rig.screens.expectForm<core::DispprogModel>(
        [&](core::DispprogModel& model) { shownProgram = model.program(); });
    EXPECT_TRUE(s.keys.trigger("ALT+F12"));
    EXPECT_EQ(shownProgram, "MAINLINE");

    // The reset saves the current bindings on a stack and sets the five start-up keys again with
    // CTRL+Q and F2 added, seven in all. The pop() below brings back the five.
    app::Push_Key_Clear_Reset_main_key_assignements(s);
    EXPECT_EQ(s.keys.boundKeys(), (std::vector<std::string>{"ALT+F11", "ALT+F12", "ALT+F7",
                                                            "ALT+F8", "CTRL+F12", "CTRL+Q", "F2"}));
    // No module is registered for F2's lookup in this test, so the key must be handled and tell
    // the user that the function is unavailable, rather than fail.
    EXPECT_TRUE(s.keys.trigger("F2"));
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Unavail).size(), 1u) << "SKU_LOOKUP";
    EXPECT_TRUE(s.keys.pop());
    EXPECT_EQ(s.keys.boundKeys().size(), 5u);
}

TEST_P(StartupTest, StartUpRunsThroughToTheMainLoopAndTheOrderlyClose) {
    createInstallation();
    addLogin("JOE", "*NONE*", 9);
    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    s.startup.gcversion = "77";
    // Both forms are queued before mainline starts, because it does not return between them.
    expectLogin(rig, "JOE");
    expectMainScreenExit(rig);

    try {
        // "*" stands for no password, so the command-line ID counts, yet the login screen is still
        // expected to open.
        app::mainline(s, {"JOE", "*"});
        FAIL() << "the session did not end";
    } catch (const core::SessionEnd& end) {
        EXPECT_TRUE(end.orderly()) << end.what();
    }
    // done() is false when a queued form never opened; pending() then names it in the failure
    // text.
    EXPECT_TRUE(rig.screens.done()) << ::testing::PrintToString(rig.screens.pending());
    EXPECT_TRUE(s.startup.glusecommandlineuserid);
    // The bare "77" set above gains its "Build " prefix during start-up, in both version fields.
    EXPECT_EQ(s.startup.gcversion, "Build 77");
    EXPECT_EQ(s.startup.version, "Build 77");
    EXPECT_TRUE(fs::is_directory(workstation() / "logs"));
    EXPECT_EQ(localCfgFolders(), std::vector<std::string>{workFolder("temp")});
    // The orderly close clears the login's flag. A cancelled start leaves it set, as
    // ACancelledDataSetChoiceStopsAtOnce shows.
    EXPECT_EQ(firstRowValue(store().installation(), "logins", "loggedin"), Value(false));
    // Compared in upper case, because the stored folder may differ from the built one in case.
    EXPECT_EQ(platform::upper(firstRowValue(store().installation(), "logins", "dataset").text()),
              platform::upper(config::mainDataFolder(s)));

    const std::string log = readFile(fs::path(s.dataSet.originaldir) / "CurVersions.txt");
    // Only the two ends are checked, since the workstation name between them is not set by this
    // test.
    EXPECT_TRUE(log.starts_with("\r\n     ON: 03/05/2024 02:07:09 PM     BY: JOE")) << log;
    EXPECT_TRUE(log.ends_with("running build: Build 77          DVP Ver: 5.75.0005 [04-14-2005]"))
        << log;

    // An ASSERT, because front() and back() below are undefined on an empty list.
    ASSERT_FALSE(rig.screens.looks.empty());
    EXPECT_EQ(rig.screens.looks.front().title, "Quorvane");
    EXPECT_EQ(rig.screens.looks.front().backColor, 8388608);
    // The first look carries the bare program name. The full title comes once the data folder is
    // known, at no fixed position, so any look may match.
    bool titled = false;
    for (const platform::MainWindowLook& look : rig.screens.looks) {
        titled = titled || look.title == "Quorvane Build 77 - " + config::mainDataFolder(s);
    }
    EXPECT_TRUE(titled);

    // Every folder the start-up builds is joined with slashes, in the folder's own case.
    const std::string home = store().config().home.string();
    EXPECT_EQ(s.dataSet.dataroot, home + "/data");
    EXPECT_EQ(s.dataSet.gc_dv_rootdir, home + "/");
    EXPECT_EQ(s.dataSet.tempdir, workFolder("temp"));
    EXPECT_EQ(rig.screens.looks.back().title, "Quorvane Build 77 - " + home + "/data/maindata");
    for (const platform::MainWindowLook& look : rig.screens.looks) {
        EXPECT_EQ(look.title.find('\\'), std::string::npos) << look.title;
    }
}

TEST_P(StartupTest, TheSetupWizardShowsAtEveryStartUntilItsBoxIsSavedClear) {
    createInstallation();
    addLogin("JOE", "*NONE*", 9);
    setInstallationRow("cfg", {{"run_setup", Value(true)}});
    // Plays one whole session from login to exit. `runNextTime` is the state in which the wizard's
    // box is saved.
    const auto start = [&](bool runNextTime) {
        SessionRig& rig = newSession();
        config::registerConfigModules(rig.session->modules);
        expectLogin(rig, "JOE");
        rig.screens.expectForm<config::SetupWizardIntro>(
            [](config::SetupWizardIntro& intro) { intro.continueButton(); });
        rig.screens.expectForm<config::SetupWizard>([&rig, runNextTime](config::SetupWizard& w) {
            w.setRunSetup(runNextTime);
            // The answer must be queued before finish(), which asks the question while it runs.
            rig.ui.expectYesNo("Save changes?", true);
            EXPECT_TRUE(w.finish());
        });
        expectMainScreenExit(rig);
        EXPECT_THROW(app::mainline(*rig.session, {"JOE", "*"}), core::SessionEnd);
        EXPECT_TRUE(rig.screens.done()) << ::testing::PrintToString(rig.screens.pending());
        // The rig outlives this lambda, so without this the third start could meet two sessions
        // still holding their rows and be refused.
        endSession(rig);
    };
    start(true);  // saved with the box still ticked: shown again at the next start
    EXPECT_EQ(firstRowValue(store().installation(), "cfg", "run_setup"), Value(true));
    start(false);
    EXPECT_EQ(firstRowValue(store().installation(), "cfg", "run_setup"), Value(false));

    SessionRig& rig = newSession();
    // The modules are registered here too, so the wizard stays away because of the cleared
    // `run_setup` and not because its module is missing.
    config::registerConfigModules(rig.session->modules);
    expectLogin(rig, "JOE");
    expectMainScreenExit(rig);  // no wizard now
    EXPECT_THROW(app::mainline(*rig.session, {"JOE", "*"}), core::SessionEnd);
    EXPECT_TRUE(rig.screens.done()) << ::testing::PrintToString(rig.screens.pending());
}

TEST_P(StartupTest, AnOlderInstallationsDataFolderOpensAndIsTitledAsItIsOnDisk) {
    createInstallation({"maindata"});
    setInstallationRow("switches", {{"multidata", Value(true)}});
    addLogin("JOE", "*NONE*", 9);
    const std::string home = store().config().home.string();
    // The same folder in upper case with backslashes, while on disk it is home/data/maindata.
    // Start-up has to find it in spite of both differences.
    const std::string older = platform::upper(home) + "\\DATA\\MAINDATA";
    appendRow(store().installation(), "datasets",
              {{"datasetnum", Value(1)},
               {"setname", Value("MAIN DATA")},
               {"directory", Value(older)},
               {"active", Value(true)},
               {"backcolor", Value("65280")}});
    setInstallationRow("logins", {{"dataset", Value(older)}});
    appendRow(store().workstation(), "local_cfg", {{"tempdir", Value("C:\\DRAVO\\TEMP")}});

    SessionRig& rig = newSession();
    core::Session& s = *rig.session;
    s.startup.gcversion = "77";
    expectLogin(rig, "JOE");
    std::string shownSet;
    // The extra name makes this expectation check which main screen opens, besides scripting it.
    // The data set's name is read inside the handler, so it is the one in force while the menu is
    // shown.
    rig.screens.expectForm<shell::MainScreen>("main_screen_steel_background_v2",
                                              [&s, &shownSet](shell::MainScreen& screen) {
                                                  shownSet = s.dataSet.g_current_dataset;
                                                  screen.choose(shell::kMainEntries.size() - 1);
                                              });
    EXPECT_THROW(app::mainline(s, {}), core::SessionEnd);
    EXPECT_TRUE(rig.screens.done()) << ::testing::PrintToString(rig.screens.pending());

    EXPECT_EQ(shownSet, "MAIN DATA");
    // The colour is stored as the text "65280" and must reach the window as that number.
    EXPECT_EQ(rig.screens.looks.back().backColor, 65280);
    EXPECT_EQ(s.dataSet.tempdir, workFolder("temp"));
    // The stored work folder has the older form, which is replaced for this session without
    // telling the user.
    for (const platform::ShownEntry& shown : rig.ui.shown()) {
        EXPECT_NE(shown.text, workFolderNotice(workFolder("temp")));
    }
    EXPECT_EQ(rig.screens.looks.back().title, "Quorvane Build 77 - " + home + "/data/maindata");
    // The stored folders stay as the older installation wrote them.
    EXPECT_EQ(firstRowValue(store().installation(), "logins", "dataset"), Value(older));
    EXPECT_EQ(localCfgFolders(), std::vector<std::string>{"C:\\DRAVO\\TEMP"});
}

TEST_P(StartupTest, ACancelledDataSetChoiceStopsAtOnce) {
    createInstallation();
    setInstallationRow("switches", {{"multidata", Value(true)}});
    addLogin("JOE", "*NONE*", 9);
    SessionRig& rig = newSession();
    expectLogin(rig, "JOE");
    // With `multidata` on and no `datasets` row added, the choice opens after the login. No main
    // screen is queued, because a cancel must end the session before it.
    rig.screens.expectForm<config::DataSetChoice>([](config::DataSetChoice& c) { c.cancel(); });
    try {
        app::mainline(*rig.session, {});
        FAIL() << "the session did not end";
    } catch (const core::SessionEnd& end) {
        EXPECT_FALSE(end.orderly()) << end.what();
    }
    // Stopping at once skips the orderly close: the exit hook is cleared, the login stays marked
    // as logged in and no run-log entry has been written.
    EXPECT_FALSE(rig.session->hooks.closeApp);
    EXPECT_EQ(firstRowValue(store().installation(), "logins", "loggedin"), Value(true));
    EXPECT_EQ(readFile(fs::path(rig.session->dataSet.originaldir) / "CurVersions.txt"), "");
}

TEST_P(StartupTest, TheNextStartReopensTheDataSetTheUserChoseLast) {
    createInstallation({"maindata", "demodata"});
    setInstallationRow("switches", {{"multidata", Value(true)}});
    addLogin("JOE", "*NONE*", 9);
    SessionRig& first = newSession();
    // The folder names are worked out from a session, so the first one is made before the rows
    // that need them.
    const std::string sample = config::sampleDataFolder(*first.session);
    appendRow(store().installation(), "datasets",
              {{"datasetnum", Value(1)},
               {"setname", Value("MAIN DATA")},
               {"directory", Value(config::mainDataFolder(*first.session))},
               {"active", Value(true)},
               {"backcolor", Value("16711680")}});
    appendRow(store().installation(), "datasets",
              {{"datasetnum", Value(2)},
               {"setname", Value("SAMPLE DATA")},
               {"directory", Value(sample)},
               {"active", Value(true)},
               {"backcolor", Value("65280")}});
    setInstallationRow("logins", {{"dataset", Value(config::mainDataFolder(*first.session))}});

    // The first session switches to the sample data from the main menu, then leaves.
    expectLogin(first, "JOE");
    // The main screen is queued twice: once to switch the data set, and again after the choice,
    // because the switch returns to the menu.
    first.screens.expectForm<shell::MainScreen>(
        [](shell::MainScreen& screen) { screen.chooseDataSet(); });
    first.screens.expectForm<config::DataSetChoice>([](config::DataSetChoice& choice) {
        for (size_t i = 0; i < choice.rows().size(); ++i) {
            if (choice.rows()[i].setname == "SAMPLE DATA") {
                choice.highlight(static_cast<int>(i));
            }
        }
        // Zero means the choice was saved. Inside a lambda a failed ASSERT leaves only the
        // handler, so the test itself goes on.
        ASSERT_EQ(choice.saveset(), 0);
    });
    expectMainScreenExit(first);
    EXPECT_THROW(app::mainline(*first.session, {}), core::SessionEnd);
    EXPECT_TRUE(first.screens.done()) << ::testing::PrintToString(first.screens.pending());
    EXPECT_EQ(first.session->dataSet.g_current_dataset, "SAMPLE DATA");
    EXPECT_EQ(first.screens.looks.back().backColor, 65280);
    // Ends the first session's locks, so that the next start is a new first session and not a
    // second one beside it.
    endSession(first);

    // The next start opens it without asking.
    SessionRig& next = newSession();
    // No DataSetChoice is queued for this start: the folder saved with the login must be enough to
    // open the sample data.
    expectLogin(next, "JOE");
    std::string shownSet;
    next.screens.expectForm<shell::MainScreen>([&next, &shownSet](shell::MainScreen& screen) {
        shownSet = next.session->dataSet.g_current_dataset;
        screen.choose(shell::kMainEntries.size() - 1);
    });
    EXPECT_THROW(app::mainline(*next.session, {}), core::SessionEnd);
    EXPECT_TRUE(next.screens.done()) << ::testing::PrintToString(next.screens.pending());
    EXPECT_EQ(shownSet, "SAMPLE DATA");
    EXPECT_EQ(platform::upper(next.session->dataSet.datadir), platform::upper(sample));
}

QUORVANE_INSTANTIATE_ENGINES(StartupTest);

/// A data set's database file that is not a database: only SQLite keeps one per folder.
class DamagedDataSetTest : public StartupTest {};

TEST_P(DamagedDataSetTest, ADamagedDataSetGivesTheFileErrorBoxNotACrash) {
    createInstallation();
    addLogin("JOE", "*NONE*", 9);
    const fs::path folder = store().dataSetFolder("maindata");
    // SQLite could otherwise recover pages from the write-ahead log and hide the damage done to
    // the main file.
    for (const char* name : {"data.db-wal", "data.db-shm"}) {
        fs::remove(folder / name);
    }
    {
        // The inner block closes the stream, so all 8192 bytes are on disk before the program
        // opens the file. They lack the SQLite header, so the file cannot pass as a database.
        std::ofstream damaged(folder / "data.db", std::ios::binary | std::ios::trunc);
        damaged << std::string(8192, 'x');
    }
    SessionRig& rig = newSession();
    expectLogin(rig, "JOE");
    // Answers the error box with leaving the program, after printing; the `true` is what leads to
    // the one report request checked at the end.
    rig.ui.expectFileErrorBox(platform::ErrorBoxChoice::ExitProgram, true);
    try {
        app::mainline(*rig.session, {});
        FAIL() << "the session did not end";
    } catch (const core::SessionEnd&) {
    }
    EXPECT_TRUE(rig.screens.done()) << ::testing::PrintToString(rig.screens.pending());
    // An ASSERT, because the checks below index the first box.
    ASSERT_EQ(rig.ui.errorBoxes().size(), 1U);
    EXPECT_EQ(rig.ui.errorBoxes()[0].kind, ShownKind::FileErrorBox);
    EXPECT_EQ(rig.ui.errorBoxes()[0].details.errorNumber, 15);
    EXPECT_EQ(rig.reports.requests().size(), 1U) << "Print ran the printed error report";
}

// A derived fixture is not covered by the instantiation of StartupTest; without this one its test
// would not run.
INSTANTIATE_TEST_SUITE_P(Sqlite, DamagedDataSetTest,
                         ::testing::Values(::quorvane::testing::Engine::Sqlite),
                         ::quorvane::testing::engineName);

}  // namespace
}  // namespace quorvane::testing
