/*
 * Tests the main screen in two stages. The first works on an empty store, where a privilege level
 * and a shipping flag decide which entries are enabled and can be chosen. The second builds an
 * installation with two data sets and a logged-in user, then either constructs the screen directly
 * or runs shell::mainscrn with queued steps that press keys, choose entries or switch the data
 * set. Results are read from the button name left in btnpressed, from the session's state and from
 * the rows in the store.
 */
#include "shell/main_screen.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/data_sets.h"
#include "config/express_data_set.h"
#include "config/settings.h"
#include "app/schema_catalog.h"
#include "app/startup.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::ShownKind;
using platform::Value;
using shell::kMainEntries;
using shell::MainScreen;

// The two data sets get different colours, so a test can tell from the number alone which row was
// used.
constexpr int kMainColor = 255;
constexpr int kSampleColor = 65280;

// Finds an entry by its button text, so tests do not depend on its position. The helper returns a
// value and so cannot use a fatal assertion; an unknown name records a failure and goes on with
// index 0.
size_t entryIndex(std::string_view button) {
    for (size_t i = 0; i < kMainEntries.size(); ++i) {
        if (kMainEntries[i].button == button) {
            return i;
        }
    }
    ADD_FAILURE() << "no entry " << button;
    return 0;
}

// --- the privilege gates: no table is needed ----------------------------------------------

/// A session on an empty store: nothing open, so only the globals decide.
struct BareSession {
    // The tables are registered before the store is built on the registry. The context takes over
    // the store but works with the ui and clock kept here, and the session in turn is built on the
    // context.
    BareSession() {
        app::registerAllTables(registry);
        context = std::make_unique<platform::Context>(
            std::make_unique<platform::Store>(registry,
                                              testStoreConfig(Engine::Sqlite, dir.path())),
            ui, clock);
        session = std::make_unique<core::Session>(*context);
        app::connectSession(*session);
    }
    // Members are destroyed in reverse order, so the session goes first, then the context with its
    // store, and the folder last. Moving session or context further up would let them outlive what
    // they use.
    TempDir dir;
    platform::SchemaRegistry registry;
    platform::ScriptedUi ui;
    platform::FixedClock clock{platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9)};
    std::unique_ptr<platform::Context> context;
    std::unique_ptr<core::Session> session;
};

struct GateCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must be unique
    // within the suite.
    const char* name;
    int privilege;
    // Narrows the entries whatever the level: level 9 with this flag keeps Customers, Shipping and
    // Exit.
    bool shippingDepartment;
    // Customers, SKU/Inventory, Import/Export, Batch Processing, Reports, System
    // Maintenance, Shipping, Exit
    std::array<bool, 8> enabled;
};

class MainScreenGates : public ::testing::TestWithParam<GateCase> {};

// The flags in the case are matched to kMainEntries by index, so a change in the order of the
// entries needs the same change in the table of cases.
TEST_P(MainScreenGates, EnablesTheEntriesOfTheLevel) {
    const GateCase& c = GetParam();
    BareSession bare;
    bare.session->login.privlevel = c.privilege;
    bare.session->startup.shippingdept = c.shippingDepartment;
    std::string btnpressed;
    MainScreen screen(*bare.session, btnpressed);
    for (size_t i = 0; i < kMainEntries.size(); ++i) {
        EXPECT_EQ(screen.entryEnabled(i), c.enabled[i]) << kMainEntries[i].control;
    }
}

TEST_P(MainScreenGates, OnlyEnabledEntriesCanBeChosen) {
    const GateCase& c = GetParam();
    BareSession bare;
    bare.session->login.privlevel = c.privilege;
    bare.session->startup.shippingdept = c.shippingDepartment;
    for (size_t i = 0; i < kMainEntries.size(); ++i) {
        // The marker shows whether the screen touched the string. A disabled entry must leave
        // "BEFORE" in place and the screen open; an enabled one stores its button text and closes
        // it.
        std::string btnpressed = "BEFORE";
        // A new screen is built for each entry because a successful choice closes the one it was
        // made on.
        MainScreen screen(*bare.session, btnpressed);
        screen.choose(i);
        EXPECT_EQ(btnpressed, c.enabled[i] ? std::string(kMainEntries[i].button) : "BEFORE")
            << kMainEntries[i].control;
        EXPECT_EQ(screen.closed(), c.enabled[i]) << kMainEntries[i].control;
    }
}

// Shipping and Exit are on in all cases. Level 2 adds Customers, level 3 Reports, level 7
// SKU/Inventory, Import/Export and Batch Processing, and level 9 System Maintenance. Levels 6 and
// 8 show that nothing changes just below the next step.
INSTANTIATE_TEST_SUITE_P(
    Levels, MainScreenGates,
    ::testing::Values(
        GateCase{"Level1", 1, false, {false, false, false, false, false, false, true, true}},
        GateCase{"Level2", 2, false, {true, false, false, false, false, false, true, true}},
        GateCase{"Level3", 3, false, {true, false, false, false, true, false, true, true}},
        GateCase{"Level6", 6, false, {true, false, false, false, true, false, true, true}},
        GateCase{"Level7", 7, false, {true, true, true, true, true, false, true, true}},
        GateCase{"Level8", 8, false, {true, true, true, true, true, false, true, true}},
        GateCase{"Level9", 9, false, {true, true, true, true, true, true, true, true}},
        GateCase{"ShippingLevel9", 9, true, {true, false, false, false, false, false, true, true}},
        GateCase{
            "ShippingLevel1", 1, true, {false, false, false, false, false, false, true, true}}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// --- the screen over an installation ------------------------------------------------------

class MainScreenTest : public InstallationTest {
protected:
    // Both data folders are created because the tests switch between them, and the workstation
    // gets its temp folder before a session starts.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata", "demodata"});
        fs::create_directories(store().config().workstation / "temp");
    }

    // Several stands for multidata on with an empty exp_sd_pro; Compact stands for multidata off
    // with "E" there. loggedIn() writes both fields together.
    enum class Edition { Several, Compact };

    /// A user logged in on the main data, with the installation tables open as the
    /// data-set opening leaves them.
    SessionRig& loggedIn(int privilege = 9, Edition edition = Edition::Several,
                         bool litebtns = false) {
        // JOE's row is the first in logins, which setLogin() and login() rely on, since they work
        // on the first row.
        addLogin("JOE", "*NONE*", privilege);
        SessionRig& rig = newSession();
        core::Session& s = *rig.session;
        // The folder names are derived from the session, so they can be filled in only after it
        // exists. The rows below and the checks in the tests use the same strings.
        m_mainFolder = config::mainDataFolder(s);
        m_sampleFolder = config::sampleDataFolder(s);
        // The colour is stored as text, "255" here, although the screen reports it as a number.
        // The directory must equal the dataset field of the login, because the screen finds its
        // data set through that.
        appendRow(store().installation(), "datasets",
                  {{"datasetnum", Value(1)},
                   {"setname", Value(std::string(config::kMainDataName))},
                   {"directory", Value(m_mainFolder)},
                   {"active", Value(true)},
                   {"backcolor", Value(std::to_string(kMainColor))}});
        appendRow(store().installation(), "datasets",
                  {{"datasetnum", Value(2)},
                   {"setname", Value(std::string(config::kSampleDataName))},
                   {"directory", Value(m_sampleFolder)},
                   {"active", Value(true)},
                   {"backcolor", Value(std::to_string(kSampleColor))}});
        setInstallationRow("switches",
                           {{"exp_sd_pro", Value(edition == Edition::Compact ? "E" : "")},
                            {"multidata", Value(edition == Edition::Several)}});
        setInstallationRow("cfg", {{"litebtns", Value(litebtns)}});
        // The login row points at the main data, in step with datadir and g_current_dataset below.
        // Changing one without the others would start the screen in a mixed state.
        setLogin("dataset", Value(m_mainFolder));
        setLogin("loggedin", Value(true));
        setLogin("logintime", Value("14:00:00"));

        // The session's globals repeat what the login row says, as no login form runs here to fill
        // them.
        s.login.lastid = "JOE";
        s.login.privlevel = privilege;
        s.login.sessionlogintime = "14:00:00";
        s.dataSet.datadir = m_mainFolder;
        s.dataSet.g_current_dataset = std::string(config::kMainDataName);
        // The tables are opened after their rows have been written, so the session starts on the
        // finished data.
        for (const char* table : {"cfg", "datasets", "switches"}) {
            core::OPENTABLE(s, table, s.dataSet.originaldir);
        }
        // The switches table has to be open by now.
        EXPECT_TRUE(config::selectClientSwitches(s));
        s.area("cfg")->goTop();
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
        // The area must stand on JOE's record, because the screen reads and writes the current
        // login row. The exact seek also proves that the sales_id order is in use.
        EXPECT_TRUE(s.area("logins")->seek(Value("JOE"), platform::SeekMode::Exact));
        return rig;
    }

    // Writes through a table handle of its own, behind the session's back. An area the session
    // already has open may need a refresh() to see the change.
    void setLogin(const std::string& field, const Value& value) {
        auto logins = store().installation().open(*m_registry.find("logins"), "logins");
        logins->goTop();
        logins->replace(field, value);
    }
    Value login(const std::string& field) {
        return firstRowValue(store().installation(), "logins", field);
    }
    // Trims the blanks around stored text, so a folder can be compared with a plain string.
    std::string loginText(const std::string& field) {
        return platform::alltrim(login(field).text());
    }

    /// The main screen shown by mainscrn, driven by `step`.
    void expectMain(SessionRig& rig, std::function<void(MainScreen&)> step) {
        rig.screens.expectForm<MainScreen>(std::move(step));
    }

    /// System > Data Set in the compact edition, choosing the sample or the company data.
    void compactSwitch(bool sample, const std::string& shownName) {
        // Runs the whole switch through mainscrn: the screen opens the choice, the choice picks a
        // set, and the same screen goes on with the new name. The name, the login row and the open
        // tables must then agree.
        SessionRig& rig = loggedIn(9, Edition::Compact);
        core::Session& s = *rig.session;
        if (!sample) {
            // Start on the other set, so the switch is seen.
            setLogin("dataset", Value(m_sampleFolder));
            // The row was changed outside the session, so its open area has to read it again
            // before the screen uses it.
            s.area("logins")->refresh();
        }
        // Two forms are queued in opening order. The choice appears while the main screen's step
        // is inside chooseDataSet(), so the checks after that call see the finished switch.
        expectMain(rig, [&](MainScreen& screen) {
            screen.chooseDataSet();
            EXPECT_FALSE(screen.closed());
            EXPECT_EQ(screen.dataSetName(), shownName);
            EXPECT_EQ(screen.backColor(), shell::kCompactBackColor);
            screen.fileExit();
        });
        rig.screens.expectForm<config::ExpressDataSetChoice>(
            [&](config::ExpressDataSetChoice& choice) {
                if (sample) {
                    choice.sampleData();
                } else {
                    choice.companyData();
                }
            });
        shell::mainscrn(s, s.mainLoop.btnpressed);
        EXPECT_EQ(s.mainLoop.btnpressed, "EXIT");
        EXPECT_EQ(s.dataSet.g_current_dataset, shownName);
        EXPECT_EQ(loginText("dataset"), sample ? m_sampleFolder : m_mainFolder);
        // The list must not be empty before back() is called on it. The last look is the one in
        // force at the end.
        ASSERT_FALSE(rig.screens.looks.empty());
        EXPECT_EQ(rig.screens.looks.back().backColor, shell::kCompactBackColor);
        EXPECT_NE(s.area("cust"), nullptr);
        ASSERT_FALSE(s.searchPath.empty());
        // The new data folder comes first in the search path, so file searches start there.
        EXPECT_EQ(s.searchPath.front(), s.dataSet.datadir);
    }

    std::string m_mainFolder;
    std::string m_sampleFolder;
};

TEST_P(MainScreenTest, BackColourIsTheNumberOfTheDataSetsRow) {
    SessionRig& rig = loggedIn();
    std::string btnpressed;
    MainScreen screen(*rig.session, btnpressed);
    // The row holds the text "255", which must come back as the number 255.
    EXPECT_EQ(screen.backColor(), kMainColor);
}

TEST_P(MainScreenTest, CompactEditionIsAlwaysNavy) {
    SessionRig& rig = loggedIn(9, Edition::Compact);
    std::string btnpressed;
    MainScreen screen(*rig.session, btnpressed);
    // The data set's row still holds 255 in this edition; the fixed colour has to win over it.
    EXPECT_EQ(screen.backColor(), shell::kCompactBackColor);
}

TEST_P(MainScreenTest, DataSetWithoutRowIsBlackAndNamesNothing) {
    SessionRig& rig = loggedIn();
    core::Session& s = *rig.session;
    // This replaces the folder in the session's current login record with one that has no datasets
    // row. The name is cleared too, so a leftover "MAIN DATA" cannot hide a failed lookup.
    s.area("logins")->replace("dataset", Value("C:\\ELSEWHERE\\DATA"));
    s.dataSet.g_current_dataset.clear();
    std::string btnpressed;
    MainScreen screen(s, btnpressed);
    EXPECT_EQ(screen.backColor(), 0);
    EXPECT_EQ(screen.dataSetName(), "");
}

TEST_P(MainScreenTest, WithoutLitebtnsNoFrameEverChanges) {
    SessionRig& rig = loggedIn(9, Edition::Several, false);
    std::string btnpressed;
    MainScreen screen(*rig.session, btnpressed);
    // All frames are checked after each focus change, so a highlight on a neighbouring entry would
    // also be caught.
    for (size_t i = 0; i < kMainEntries.size(); ++i) {
        EXPECT_FALSE(screen.hoverTakesFocus(i));
        screen.entryFocused(i);
        for (size_t j = 0; j < kMainEntries.size(); ++j) {
            EXPECT_EQ(screen.frameColor(j), shell::kFrameNormalColor);
            EXPECT_FALSE(screen.frameBorder(j));
        }
    }
    EXPECT_EQ(screen.currentControl(), "");
}

TEST_P(MainScreenTest, WithLitebtnsExactlyOneFrameIsHighlighted) {
    // Level 3 is chosen because Reports is enabled there and SKU/Inventory is not, so one screen
    // offers both kinds of entry.
    SessionRig& rig = loggedIn(3, Edition::Several, true);
    std::string btnpressed;
    MainScreen screen(*rig.session, btnpressed);
    const size_t reports = entryIndex("REPORTS");
    const size_t inventory = entryIndex("SKU/INVENTORY");
    EXPECT_TRUE(screen.hoverTakesFocus(reports));
    EXPECT_FALSE(screen.hoverTakesFocus(inventory));  // disabled at level 3

    // Collects the lit frames anew at each call. Comparing the whole list proves both that the
    // right frame is lit and that the previous one went out.
    auto highlighted = [&] {
        std::vector<size_t> lit;
        for (size_t i = 0; i < kMainEntries.size(); ++i) {
            if (screen.frameColor(i) == shell::kFrameHighlightColor) {
                lit.push_back(i);
            }
        }
        return lit;
    };
    EXPECT_EQ(highlighted(), std::vector<size_t>{});
    screen.entryFocused(0);
    EXPECT_EQ(highlighted(), std::vector<size_t>{0});
    EXPECT_EQ(screen.currentControl(), "cmdCustomers");
    screen.entryFocused(reports);
    EXPECT_EQ(highlighted(), std::vector<size_t>{reports});
    EXPECT_TRUE(screen.frameBorder(reports));
    EXPECT_EQ(screen.currentControl(), "cmdReports");
    // Focus on a disabled entry is ignored, so the highlight and the current control stay with
    // Reports.
    screen.entryFocused(inventory);
    EXPECT_EQ(highlighted(), std::vector<size_t>{reports});
    EXPECT_EQ(screen.currentControl(), "cmdReports");
}

TEST_P(MainScreenTest, EntryChosenIsLeftInBtnpressedAndKeysAreReleased) {
    SessionRig& rig = loggedIn();
    core::Session& s = *rig.session;
    expectMain(rig, [&](MainScreen& screen) {
        // The keys are tested inside the step because they are bound just while mainscrn shows the
        // screen; the same three must be free again after it returns.
        EXPECT_TRUE(s.keys.isBound("F5"));
        EXPECT_TRUE(s.keys.isBound("ALT+F5"));
        EXPECT_TRUE(s.keys.isBound("ALT+F9"));
        EXPECT_EQ(screen.dataSetName(), "MAIN DATA");
        screen.choose(entryIndex("REPORTS"));
    });
    shell::mainscrn(s, s.mainLoop.btnpressed);
    EXPECT_EQ(s.mainLoop.btnpressed, "REPORTS");
    EXPECT_FALSE(s.keys.isBound("F5"));
    EXPECT_FALSE(s.keys.isBound("ALT+F5"));
    EXPECT_FALSE(s.keys.isBound("ALT+F9"));
    EXPECT_TRUE(rig.screens.done());
}

TEST_P(MainScreenTest, FileExitStoresExit) {
    SessionRig& rig = loggedIn();
    core::Session& s = *rig.session;
    // An old choice is left in place to show that leaving by the menu overwrites it.
    s.mainLoop.btnpressed = "CUSTOMERS";
    expectMain(rig, [&](MainScreen& screen) {
        screen.fileExit();
        EXPECT_TRUE(screen.closed());
    });
    shell::mainscrn(s, s.mainLoop.btnpressed);
    EXPECT_EQ(s.mainLoop.btnpressed, "EXIT");
}

TEST_P(MainScreenTest, F5TwiceLeavesDebugModeAsItWas) {
    SessionRig& rig = loggedIn();
    core::Session& s = *rig.session;
    expectMain(rig, [&](MainScreen& screen) {
        EXPECT_FALSE(screen.debugIndicatorVisible());
        // Switching on has to reach four places: the indicator, the session's flag, the login row
        // and the extra keys ALT+F3 and ALT+F4.
        EXPECT_TRUE(screen.pressKey("F5"));
        EXPECT_TRUE(screen.debugIndicatorVisible());
        EXPECT_TRUE(s.login.debugmode);
        EXPECT_EQ(login("debugmode"), Value(true));
        EXPECT_TRUE(s.keys.isBound("ALT+F4"));
        EXPECT_TRUE(s.keys.trigger("ALT+F3"));

        // ALT+F5 toggles the same mode as F5, so it takes back all that the first press did and
        // leaves the screen open.
        EXPECT_TRUE(screen.pressKey("ALT+F5"));
        EXPECT_FALSE(screen.debugIndicatorVisible());
        EXPECT_FALSE(s.login.debugmode);
        EXPECT_EQ(login("debugmode"), Value(false));
        EXPECT_FALSE(s.keys.isBound("ALT+F4"));
        EXPECT_FALSE(s.keys.isBound("ALT+F3"));
        EXPECT_FALSE(screen.closed());
        screen.choose(entryIndex("EXIT"));
    });
    shell::mainscrn(s, s.mainLoop.btnpressed);
    EXPECT_EQ(s.mainLoop.btnpressed, "EXIT");
}

TEST_P(MainScreenTest, DebugKeysStayBoundAfterTheScreenWhileDebugModeIsOn) {
    SessionRig& rig = loggedIn();
    core::Session& s = *rig.session;
    expectMain(rig, [&](MainScreen& screen) {
        // The mode is left on when the screen closes. The extra keys belong to debug mode and stay
        // bound, while F5 belongs to the screen and is released.
        screen.toggle_debugmode();
        screen.choose(entryIndex("SHIPPING"));
    });
    shell::mainscrn(s, s.mainLoop.btnpressed);
    EXPECT_TRUE(s.keys.isBound("ALT+F4"));
    EXPECT_TRUE(s.keys.isBound("ALT+F3"));
    EXPECT_FALSE(s.keys.isBound("F5"));
}

TEST_P(MainScreenTest, AltF9LogsOutAndEndsAtOnce) {
    SessionRig& rig = loggedIn();
    core::Session& s = *rig.session;
    int orderlyCloses = 0;
    // Counts calls of the orderly closing hook, which this way out must pass by.
    s.hooks.closeApp = [&](core::Session&) { ++orderlyCloses; };
    expectMain(rig, [&](MainScreen& screen) { EXPECT_TRUE(screen.pressKey("ALT+F9")); });
    try {
        shell::mainscrn(s, s.mainLoop.btnpressed);
        // Reached only if mainscrn returns, which would mean that the key did not end the session.
        ADD_FAILURE() << "the session went on";
    } catch (const core::SessionEnd& end) {
        EXPECT_FALSE(end.orderly());
    }
    // Ending at once still has to clear the loggedin mark and close the tables, and it must do so
    // without showing the user anything.
    EXPECT_EQ(login("loggedin"), Value(false));
    EXPECT_EQ(s.openAliases(), std::vector<std::string>{});
    EXPECT_EQ(orderlyCloses, 0);
    EXPECT_EQ(rig.ui.shown(), std::vector<platform::ShownEntry>{});
}

TEST_P(MainScreenTest, CompactSampleDataShowsSampleData) {
    compactSwitch(true, "SAMPLE DATA");
}

TEST_P(MainScreenTest, CompactCompanyDataShowsMainData) {
    compactSwitch(false, "MAIN DATA");
}

TEST_P(MainScreenTest, ExitOnTheCompactChoiceEndsTheProgram) {
    SessionRig& rig = loggedIn(9, Edition::Compact);
    core::Session& s = *rig.session;
    expectMain(rig, [&](MainScreen& screen) { screen.chooseDataSet(); });
    // Leaving from the nested choice must get through the main screen as well: the exception
    // passes out of chooseDataSet() and mainscrn, and no table stays open.
    rig.screens.expectForm<config::ExpressDataSetChoice>(
        [](config::ExpressDataSetChoice& choice) { choice.exitQuorvane(); });
    EXPECT_THROW(shell::mainscrn(s, s.mainLoop.btnpressed), core::SessionEnd);
    EXPECT_EQ(s.openAliases(), std::vector<std::string>{});
}

TEST_P(MainScreenTest, ChooserSwitchesTheDataSetButTheFormKeepsItsColour) {
    SessionRig& rig = loggedIn();
    core::Session& s = *rig.session;
    // The flag is set beforehand to show that the switch clears it.
    s.dataSet.calldatascreen = true;
    expectMain(rig, [&](MainScreen& screen) {
        screen.chooseDataSet();
        EXPECT_EQ(screen.dataSetName(), "SAMPLE DATA");
        // The open screen keeps the colour it was built with, 255, while the look applied last is
        // already 65280 for the sample data.
        EXPECT_EQ(screen.backColor(), kMainColor);
        screen.fileExit();
    });
    rig.screens.expectForm<config::DataSetChoice>([](config::DataSetChoice& choice) {
        // The row is found by its name, so the test does not depend on how the chooser sorts its
        // rows.
        for (size_t i = 0; i < choice.rows().size(); ++i) {
            if (choice.rows()[i].setname == config::kSampleDataName) {
                choice.highlight(static_cast<int>(i));
            }
        }
        // A result of 0 means that the highlighted set was taken.
        EXPECT_EQ(choice.saveset(), 0);
    });
    shell::mainscrn(s, s.mainLoop.btnpressed);
    EXPECT_FALSE(s.dataSet.calldatascreen);
    EXPECT_EQ(loginText("dataset"), m_sampleFolder);
    ASSERT_FALSE(rig.screens.looks.empty());
    EXPECT_EQ(rig.screens.looks.back().backColor, kSampleColor);
}

TEST_P(MainScreenTest, CancelledChooserReopensTheSameDataSet) {
    SessionRig& rig = loggedIn();
    core::Session& s = *rig.session;
    expectMain(rig, [&](MainScreen& screen) {
        screen.chooseDataSet();
        EXPECT_EQ(screen.dataSetName(), "MAIN DATA");
        screen.fileExit();
    });
    rig.screens.expectForm<config::DataSetChoice>(
        [](config::DataSetChoice& choice) { choice.cancel(); });
    shell::mainscrn(s, s.mainLoop.btnpressed);
    // Cancelling leaves the login on the main data, and its tables must be open again afterwards,
    // for which cust stands as the sign.
    EXPECT_EQ(loginText("dataset"), m_mainFolder);
    EXPECT_NE(s.area("cust"), nullptr);
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message), std::vector<std::string>{});
}

TEST_P(MainScreenTest, HelpWithoutHelpPagesIsNotAvailable) {
    SessionRig& rig = loggedIn();
    core::Session& s = *rig.session;
    expectMain(rig, [&](MainScreen& screen) {
        screen.helpFile();
        screen.userManual();
        screen.about();
        screen.fileExit();
    });
    shell::mainscrn(s, s.mainLoop.btnpressed);
    // No help folder and no about module are set up here, so the three calls give three equal
    // messages, in place of an error.
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Unavail),
              std::vector<std::string>(3, platform::kUnavailableText));
}

TEST_P(MainScreenTest, HelpPagesOpenAtTheirTopicAndAboutRunsItsModule) {
    SessionRig& rig = loggedIn();
    core::Session& s = *rig.session;
    const fs::path folder = shell::helpFolder(s);
    fs::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the page is complete on disk
    // before the screen looks for it.
    std::ofstream(folder / "welcome.html") << "<h1>Welcome</h1>";
    int aboutRuns = 0;
    s.modules.add("about", [&](core::Session&, const std::vector<Value>&) { ++aboutRuns; });

    std::vector<fs::path> pages;
    expectMain(rig, [&](MainScreen& screen) {
        screen.helpFile();
        screen.userManual();  // no page of its own and no index: not available
        screen.about();
        screen.fileExit();
    });
    // One viewer is queued for three menu calls: the help page opens it, the manual gives the
    // single unavailable message, and about runs the module added above.
    rig.screens.expectForm<shell::HelpViewer>([&](shell::HelpViewer& viewer) {
        pages.push_back(viewer.page());
        viewer.exit();
    });
    shell::mainscrn(s, s.mainLoop.btnpressed);
    EXPECT_EQ(pages, std::vector<fs::path>{folder / "welcome.html"});
    EXPECT_EQ(aboutRuns, 1);
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Unavail).size(), 1u);
}

TEST_P(MainScreenTest, ClosescreenOutsideTheScreenOnlyStoresExit) {
    SessionRig& rig = loggedIn();
    core::Session& s = *rig.session;
    // No main screen is open here, so there is nothing to close, and the call must still leave
    // "EXIT" for the main loop.
    shell::closescreen(s);
    EXPECT_EQ(s.mainLoop.btnpressed, "EXIT");
}

// Supplies the engines for the tests built on MainScreenTest; the gate tests above have their own
// list of cases and use SQLite.
QUORVANE_INSTANTIATE_ENGINES(MainScreenTest);

}  // namespace
}  // namespace quorvane::testing
