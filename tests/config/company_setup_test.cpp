/*
 * Runs the company settings screen against installation and data set tables and checks what ends
 * up in the rows, the memory variables and the recorded messages. SetUp seeds the settings, login
 * and catalog rows; openedSession then gives a session with the settings tables open, on which a
 * test builds a CompanySetup, calls open, acts, and finishes with save, cancel or one of the
 * button methods. Answers to questions and handlers for modal screens are queued on the rig before
 * the call that needs them. Where two sessions matter, a second rig plays the other workstation,
 * writing or holding locks while the screen is open.
 */
#include "config/company_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/data_sets.h"
#include "config/settings.h"
#include "core/folders.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::MessageKind;
using platform::Value;

// The seeded default catalogs differ, 10 in cfg and 20 in datacfg, so a test can tell which of the
// two rows a value came from. Keep them different when changing the seed data.
class CompanySetupTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        // An override replaces the base SetUp, so the base has to be called explicitly before its
        // helpers are used.
        InstallationTest::SetUp();
        createInstallation();
        setInstallationRow("cfg", {{"company", Value("Acme Direct")},
                                   {"dftcatnum", Value(10)},
                                   {"forceout", Value(false)},
                                   {"osmessage", Value("Welcome")}});
        addLogin("ABC", "*NONE*", 9, true);
        addLogin("DEF", "*NONE*");
        // Both logins start as logged in at 09:00:00, which gives the force-out and reset tests a
        // known value to see changed or kept.
        for (const char* id : {"ABC", "DEF"}) {
            auto logins = store().installation().open(*m_registry.find("logins"), "logins");
            for (logins->goTop(); !logins->eof(); logins->skip()) {
                // Trimmed before comparing, so trailing blanks in the stored id do not prevent a
                // match.
                if (platform::rtrim(logins->get("sales_id").text()) == id) {
                    logins->replace({{"logintime", Value("09:00:00")}, {"loggedin", Value(true)}});
                }
            }
        }
        platform::Database& data = *store().dataSet("maindata");
        appendRow(data, "catalogs", {{"catnum", Value(10)}, {"cattitle", Value("Spring")}});
        appendRow(data, "catalogs", {{"catnum", Value(20)}, {"cattitle", Value("Fall")}});
        setDataCfg({{"dftcatnum", Value(20)}, {"packslipfm", Value("")}});
        // The environment belongs to the process, so a value left by an earlier test would
        // otherwise show up when the screen first reads the station number.
        unsetenv("ICVNUM");
    }

    // Treats datacfg as a one-row table: the first row is updated, and a blank one is appended
    // first if the table is empty. Repeated calls therefore overwrite the same row, which the
    // looping tests rely on.
    void setDataCfg(const std::vector<std::pair<std::string, Value>>& fields) {
        auto datacfg = store().dataSet("maindata")->open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace(fields);
    }

    /// A session on maindata with the settings rows open and the login ABC (a supervisor).
    testing::SessionRig& openedSession() {
        // Tests call this twice and go on using both references, so a later rig must not
        // invalidate an earlier one.
        testing::SessionRig& rig = newDataSetSession();
        core::Session& s = *rig.session;
        // cfg and logins come from the installation's folder and datacfg from the data set's.
        // cfgField and dataCfgField below follow the same split.
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "logins", s.dataSet.originaldir, {}, "sales_id");
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        s.login.lastid = "ABC";
        s.login.g_is_supervisor = true;
        registerCompanySetup(s.modules);
        return rig;
    }

    // Reads the row through the store, not through a session's open area or memory variables, so a
    // change counts here once it is in the table.
    Value cfgField(const std::string& field) {
        return firstRowValue(store().installation(), "cfg", field);
    }
    Value dataCfgField(const std::string& field) {
        return firstRowValue(*store().dataSet("maindata"), "datacfg", field);
    }
};

TEST_P(CompanySetupTest, TickingForceOutThenCancellingWritesNothing) {
    testing::SessionRig& rig = openedSession();
    CompanySetup setup(*rig.session);
    setup.open();
    setup.setForceOut(true);
    EXPECT_TRUE(setup.forceOut());
    // Ticking the box changes the state of the screen alone; the login times are not touched until
    // save.
    EXPECT_EQ(loginField("ABC", "logintime").text(), "09:00:00");
    // The answer has to be queued before cancel asks. Yes means the changes are given up, so the
    // screen closes.
    rig.ui.expectYesNo(kCompanySetupCancelQuestion, true);
    setup.cancel();
    EXPECT_TRUE(setup.closed());
    EXPECT_EQ(cfgField("forceout"), Value(false));
    EXPECT_EQ(loginField("ABC", "logintime").text(), "09:00:00");
    EXPECT_EQ(loginField("DEF", "logintime").text(), "09:00:00");
}

TEST_P(CompanySetupTest, TickingForceOutThenSavingWritesTheFlagAndEveryLoginTime) {
    testing::SessionRig& rig = openedSession();
    testing::SessionRig& other = openedSession();
    CompanySetup setup(*rig.session);
    setup.open();
    setup.setForceOut(true);
    // Save writes its own fields only: what another session or a memory copy holds stays.
    other.session->area("cfg")->replace("company", Value("Renamed Elsewhere"));
    // This value exists in memory only. Finding addr still empty in cfg afterwards shows that save
    // does not copy memory variables back into the row.
    rig.session->setMemvar("addr", Value("Never Written"));
    setup.save();
    EXPECT_TRUE(setup.closed());
    EXPECT_EQ(cfgField("forceout"), Value(true));
    // ABC is the login of the saving session itself, and it is stamped like the others.
    EXPECT_EQ(loginField("ABC", "logintime").text(), kForcedOutLoginTime);
    EXPECT_EQ(loginField("DEF", "logintime").text(), kForcedOutLoginTime);
    EXPECT_EQ(cfgField("company").text(), "Renamed Elsewhere");
    EXPECT_EQ(cfgField("addr").text(), "");
    EXPECT_EQ(cfgField("osmessage").text(), "Welcome");
}

TEST_P(CompanySetupTest, WhatAnotherSessionWroteMeanwhileSurvivesAnUntouchedSave) {
    testing::SessionRig& rig = openedSession();
    testing::SessionRig& other = openedSession();
    CompanySetup setup(*rig.session);
    setup.open();
    // An archive run raises the flag and another workstation stores a default catalog.
    other.session->area("cfg")->replace({{"forceout", Value(true)}, {"dftcatnum", Value(20)}});
    // The screen loaded forceout as false and nothing was changed on it. Writing that loaded value
    // back would wipe out the true stored by the other session, so save has to write changes, not
    // its whole state.
    setup.save();
    EXPECT_TRUE(setup.closed());
    EXPECT_EQ(cfgField("forceout"), Value(true));
    EXPECT_EQ(cfgField("dftcatnum").integer(), 20);
    // The flag is now set in cfg, but it was not ticked on this screen, so the login times stay.
    EXPECT_EQ(loginField("DEF", "logintime").text(), "09:00:00");
}

TEST_P(CompanySetupTest, UntickingAndSavingLeavesTheLoginTimes) {
    // The row must be changed before open, because that is when the screen picks up the flag.
    setInstallationRow("cfg", {{"forceout", Value(true)}});
    testing::SessionRig& rig = openedSession();
    CompanySetup setup(*rig.session);
    setup.open();
    EXPECT_TRUE(setup.forceOut());
    setup.setForceOut(false);
    setup.save();
    EXPECT_EQ(cfgField("forceout"), Value(false));
    // Stamping the login times goes with ticking the box; clearing it writes the flag and nothing
    // else to the logins.
    EXPECT_EQ(loginField("DEF", "logintime").text(), "09:00:00");
}

TEST_P(CompanySetupTest, ALockedRowIsReportedAndNothingIsWritten) {
    testing::SessionRig& rig = openedSession();
    testing::SessionRig& other = openedSession();
    CompanySetup setup(*rig.session);
    setup.open();
    setup.setForceOut(true);
    platform::Table& logins = *other.session->area("logins");
    // lock applies to the current row, so the seek must land on DEF first; otherwise the test
    // would lock some other row or none.
    ASSERT_TRUE(core::seekLoginId(logins, "DEF"));
    ASSERT_TRUE(logins.lock());
    setup.save();
    // The save is all or nothing. One locked login keeps the screen open, leaves the flag false,
    // and leaves ABC at 09:00:00 even though its own row was free.
    EXPECT_FALSE(setup.closed());
    EXPECT_EQ(rig.ui.messages(MessageKind::Message), (std::vector<std::string>{kSettingsRowInUse}));
    EXPECT_EQ(cfgField("forceout"), Value(false));
    EXPECT_EQ(loginField("ABC", "logintime").text(), "09:00:00");
}

// One pass of the catalog test. The expected values are the dftcatnum of cfg and of datacfg after
// saving; datacfg starts at 20 in each pass.
struct CatalogCase {
    const char* name;
    int64_t cfgCatalog;     // cfg.dftcatnum before the screen opens
    int chooseIndex;        // -1 for no choice
    bool subScreenBetween;  // the opening-screen message is opened and closed after the choice
    int64_t expectedCfg;
    int64_t expectedDataSet;
};

TEST_P(CompanySetupTest, TheDefaultCatalogIsStoredInBothSettingsRows) {
    // Index 1 is catalog 20, so choosing it puts 20 in both rows. Without a standing choice cfg
    // keeps its number and the data set receives it: 10 replaces 20 in the second case. In the
    // third, 55 matches neither catalog, so cfg keeps 55 while the data set falls back to 1.
    const CatalogCase cases[] = {
        {"chosen and saved", 10, 1, false, 20, 20},
        {"a choice before a sub-screen is dropped", 10, 1, true, 10, 10},
        {"a catalog that is gone gives the data set 1", 55, -1, false, 55, 1},
    };
    for (const CatalogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows are written again in each pass because the save of the previous pass changed
        // them.
        setInstallationRow("cfg", {{"dftcatnum", Value(c.cfgCatalog)}});
        setDataCfg({{"dftcatnum", Value(20)}});
        testing::SessionRig& rig = openedSession();
        bool osmessRan = false;
        // A stub registered under the module's name takes the button's call, so no real sub-screen
        // opens. It captures osmessRan by reference and must not run after this pass ends.
        rig.session->modules.add(
            "osmess", [&](core::Session&, const std::vector<Value>&) { osmessRan = true; });
        CompanySetup setup(*rig.session);
        setup.open();
        // Has to stop the test on failure, since the next check reads the second element.
        ASSERT_EQ(setup.catalogs().size(), 2u);
        EXPECT_EQ(setup.catalogs()[1].cattitle, "Fall");
        EXPECT_EQ(setup.catalogShown(), 1);  // on the data set's default catalog
        if (c.chooseIndex >= 0) {
            setup.chooseCatalog(c.chooseIndex);
        }
        if (c.subScreenBetween) {
            // Coming back from the sub-screen discards the pending choice, so the save below works
            // from cfg's 10 and not from the chosen 20.
            setup.openingScreenMessage();
            EXPECT_TRUE(osmessRan);
        }
        setup.save();
        EXPECT_EQ(cfgField("dftcatnum").integer(), c.expectedCfg);
        EXPECT_EQ(dataCfgField("dftcatnum").integer(), c.expectedDataSet);
    }
}

struct PackingSlipCase {
    const char* name;
    const char* packslipfm;
    const char* expected;
};

// Saving publishes the layout name in the memory variable dftpackingslip, even though nothing was
// edited. A blank packslipfm in datacfg yields the standard layout.
TEST_P(CompanySetupTest, SaveSetsThePackingSlipOfTheDataSet) {
    const PackingSlipCase cases[] = {
        {"the data set's own layout", "MySlip", "MySlip"},
        {"none of its own", "", kStandardPackingSlip},
    };
    for (const PackingSlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        setDataCfg({{"packslipfm", Value(c.packslipfm)}});
        testing::SessionRig& rig = openedSession();
        CompanySetup setup(*rig.session);
        setup.open();
        setup.save();
        // Checked with ASSERT because the next line dereferences the result.
        ASSERT_NE(rig.session->memvar("dftpackingslip"), nullptr);
        EXPECT_EQ(rig.session->memvar("dftpackingslip")->text(), c.expected);
    }
}

TEST_P(CompanySetupTest, TheStationNumberIsReadAgainAtEachActivation) {
    testing::SessionRig& rig = openedSession();
    // The stub changes the variable while the sub-screen is supposedly open. The screen read an
    // empty value at open, so seeing 42 afterwards proves a second read on return.
    rig.session->modules.add(
        "dsmess", [](core::Session&, const std::vector<Value>&) { setenv("ICVNUM", "42", 1); });
    CompanySetup setup(*rig.session);
    setup.open();
    EXPECT_EQ(setup.icverify(), "");
    setup.dailySpecials();
    EXPECT_EQ(setup.icverify(), "42");
    EXPECT_EQ(rig.session->memvar("mstation")->text(), "42");
    // Removed again because the setting would outlast this test within the process.
    unsetenv("ICVNUM");
}

TEST_P(CompanySetupTest, EditCfgCopiesTheWholeRowIntoMemoryWhenItCloses) {
    testing::SessionRig& rig = openedSession();
    // The handler acts as the user while editCfg has the editor open, so it is queued before that
    // call.
    rig.screens.expectForm<CfgEditor>([](CfgEditor& editor) {
        ASSERT_TRUE(editor.setText("osmessage", "New message"));
        ASSERT_TRUE(editor.setText("company", "New Name"));
        editor.saveAndExit();
    });
    rig.ui.expectYesNo(kCfgSaveQuestion, true);
    CompanySetup setup(*rig.session);
    setup.open();
    setup.editCfg();
    // Here the row is copied into memory after the editor closes, unlike save on the settings
    // screen, which writes the fields it owns.
    EXPECT_EQ(rig.session->memvar("osmessage")->text(), "New message");
    EXPECT_EQ(rig.session->memvar("company")->text(), "New Name");
    EXPECT_EQ(cfgField("company").text(), "New Name");
}

TEST_P(CompanySetupTest, ResetLoginsAsksFirst) {
    testing::SessionRig& rig = openedSession();
    CompanySetup setup(*rig.session);
    setup.open();
    // Answering no must leave the logins as they were. The question is queued again below because
    // each call asks anew.
    rig.ui.expectYesNo(kResetLoginsQuestion, false);
    setup.resetLogins();
    EXPECT_EQ(loginField("DEF", "loggedin"), Value(true));
    rig.ui.expectYesNo(kResetLoginsQuestion, true);
    setup.resetLogins();
    // The reset includes ABC, the login this session runs under.
    EXPECT_EQ(loginField("ABC", "loggedin"), Value(false));
    EXPECT_EQ(loginField("DEF", "loggedin"), Value(false));
    EXPECT_EQ(rig.ui.lastMessage(), "Login status for all users has been reset.");
}

// The two flags only select the expectations. The rows are actually locked and deleted further
// down, by the last names SMITH and JONES, so a new case with either flag needs matching setup
// code. Rows are found again by city, so the cities must be distinct.
struct CapitalizeCase {
    const char* name;
    const char* lastname;
    const char* city;
    bool lockedElsewhere;
    bool deleted;
    const char* expectedLastname;
    const char* expectedCity;
};

TEST_P(CompanySetupTest, CapitalizeAddressesWritesProperCaseAndSkipsLockedRows) {
    // A capital follows a blank but not an apostrophe or a Mc prefix: O'BRIEN becomes O'brien,
    // MCDONALD becomes Mcdonald, and st. louis becomes St. Louis.
    const CapitalizeCase cases[] = {
        {"Mc name", "MCDONALD", "NEW YORK", false, false, "Mcdonald", "New York"},
        {"apostrophe", "O'BRIEN", "st. louis", false, false, "O'brien", "St. Louis"},
        {"locked by another session", "SMITH", "BOSTON", true, false, "SMITH", "BOSTON"},
        {"deleted", "JONES", "DALLAS", false, true, "JONES", "DALLAS"},
    };
    platform::Database& data = *store().dataSet("maindata");
    int64_t number = 100;
    for (const CapitalizeCase& c : cases) {
        appendRow(data, "cust",
                  {{"custnum", Value(++number)},
                   {"lastname", Value(c.lastname)},
                   {"firstname", Value("MARY ANN")},
                   {"city", Value(c.city)}});
    }
    {
        // The enclosing block ends the life of this table variable before the sessions open cust
        // for themselves.
        auto cust = data.open(*m_registry.find("cust"), "cust");
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            if (platform::rtrim(cust->get("lastname").text()) == "JONES") {
                cust->deleteRecord();
            }
        }
    }
    testing::SessionRig& rig = openedSession();
    testing::SessionRig& other = openedSession();
    core::OPENTABLE(*other.session, "cust", other.session->dataSet.datadir);
    platform::Table& held = *other.session->area("cust");
    for (held.goTop(); !held.eof(); held.skip()) {
        if (platform::rtrim(held.get("lastname").text()) == "SMITH") {
            ASSERT_TRUE(held.lock());
            // Stopping here keeps the table positioned on the row it has just locked.
            break;
        }
    }

    // The customer this session holds open is written and stays locked.
    core::OPENTABLE(*rig.session, "cust", rig.session->dataSet.datadir);
    platform::Table& own = *rig.session->area("cust");
    for (own.goTop(); !own.eof(); own.skip()) {
        if (platform::rtrim(own.get("lastname").text()) == "MCDONALD") {
            ASSERT_TRUE(own.lock());
            break;
        }
    }

    CompanySetup setup(*rig.session);
    setup.open();
    rig.ui.expectYesNo(kCapitalizeQuestion, true);
    setup.capitalize();
    // The row was already locked by this session, so capitalising must write it without releasing
    // that lock.
    EXPECT_TRUE(own.isLocked());
    EXPECT_EQ(rig.ui.messages(MessageKind::Message), (std::vector<std::string>{kCapitalizeDone}));
    // Rows locked elsewhere are passed over instead of waited for, yet the session must come out
    // with its retry setting at waiting until granted.
    EXPECT_EQ(rig.session->lockRetry.attempts, platform::LockRetry::kUntilGranted);
    // Released after the run and not before, since an unlocked SMITH would have been converted
    // too.
    held.unlock();

    auto cust = data.open(*m_registry.find("cust"), "cust");
    // Without this the deleted JONES row would not be visited, and the check that it was left
    // alone could not find it.
    cust->setShowDeleted(true);
    for (const CapitalizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = false;
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            const std::string city = platform::rtrim(cust->get("city").text());
            // Compared in upper case because the run may have changed the case: st. louis and St.
            // Louis both become ST. LOUIS.
            if (platform::upper(city) == platform::upper(c.city)) {
                found = true;
                EXPECT_EQ(platform::rtrim(cust->get("lastname").text()), c.expectedLastname);
                EXPECT_EQ(city, c.expectedCity);
                const bool untouched = c.lockedElsewhere || c.deleted;
                EXPECT_EQ(platform::rtrim(cust->get("firstname").text()),
                          untouched ? "MARY ANN" : "Mary Ann");
            }
        }
        // Without this a case whose row was never matched would pass with nothing checked.
        EXPECT_TRUE(found);
    }
}

TEST_P(CompanySetupTest, CapitalizeAnsweredNoChangesNothing) {
    appendRow(*store().dataSet("maindata"), "cust",
              {{"custnum", Value(1)}, {"lastname", Value("MCDONALD")}});
    testing::SessionRig& rig = openedSession();
    CompanySetup setup(*rig.session);
    setup.open();
    rig.ui.expectYesNo(kCapitalizeQuestion, false);
    setup.capitalize();
    EXPECT_EQ(firstRowValue(*store().dataSet("maindata"), "cust", "lastname").text(), "MCDONALD");
    // No completion message may appear when the question was answered no.
    EXPECT_TRUE(rig.ui.messages(MessageKind::Message).empty());
}

struct TempFolderCase {
    const char* name;
    bool exists;
};

TEST_P(CompanySetupTest, BrowseLocalCfgReplacesAMissingTempFolder) {
    const TempFolderCase cases[] = {{"an existing folder", true}, {"a missing folder", false}};
    for (const TempFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::SessionRig& rig = openedSession();
        core::Session& s = *rig.session;
        // The session does not open this workstation table in openedSession, so it is added as an
        // area here and closed at the end of the pass.
        s.addArea(store().workstation().open(*m_registry.find("local_cfg"), "local_cfg"));
        platform::Table& local = *s.area("local_cfg");
        // The browse handler expects exactly one row, so one is appended only when the table is
        // empty.
        if (local.count() == 0) {
            (void)local.appendBlank();
        }
        local.goTop();
        const std::string existing = store().config().workstation.string() + "/mytemp";
        // The folder is created in both passes; what differs is whether the row points to it or to
        // a path that does not exist.
        std::filesystem::create_directories(existing);
        local.replace("tempdir", Value(c.exists ? existing : "/no/such/temp"));
        rig.screens.expect(LocalCfgBrowse::kOrdinaryForm, [](platform::ScreenModel& grid) {
            // A cast to a reference throws if the screen is of another type, so the wrong form
            // cannot pass unnoticed.
            auto& typed = dynamic_cast<LocalCfgBrowse&>(grid);
            EXPECT_EQ(typed.rowCount(), 1u);
            typed.exit();
        });
        CompanySetup setup(s);
        setup.open();
        setup.browseLocalCfg();
        // The Windows-style path is turned into a local folder by the session, and the test uses
        // the same conversion to work out the expected replacement.
        const std::string replacement = core::localFolder(s, "c:\\dravo\\temp");
        const std::string expected = c.exists ? existing : replacement;
        EXPECT_EQ(platform::rtrim(local.get("tempdir").text()), expected);
        // The row, the session, its current folder and the memory variable must agree once the
        // browse has closed, whether or not the folder was replaced.
        EXPECT_EQ(s.dataSet.tempdir, expected);
        EXPECT_EQ(s.currentFolder(), core::localFolder(s, expected));
        EXPECT_EQ(s.memvar("tempdir")->text(), expected);
        const std::vector<platform::ShownEntry>& shown = rig.ui.shown();
        const bool noticed =
            std::find(shown.begin(), shown.end(),
                      platform::ShownEntry{platform::ShownKind::TimedNotice,
                                           tempFolderMissingNotice(replacement)}) != shown.end();
        EXPECT_EQ(noticed, !c.exists);
        s.closeArea("local_cfg");
    }
}

TEST_P(CompanySetupTest, DataSetsRunsTheChoiceWithTheStartUpFlagOff) {
    testing::SessionRig& rig = openedSession();
    rig.screens.expectForm<DataSetChoice>([](DataSetChoice& choice) {
        EXPECT_FALSE(choice.startupFlag());
        choice.cancel();
    });
    CompanySetup setup(*rig.session);
    setup.open();
    setup.dataSets();
    // The check inside the handler proves nothing if the form never opens, so this confirms that
    // the queued form was used.
    EXPECT_TRUE(rig.screens.done());
}

TEST_P(CompanySetupTest, TheButtonsOpenTheirModulesByName) {
    testing::SessionRig& rig = openedSession();
    std::vector<std::string> ran;
    for (const char* name : {"datacfg", "osmess", "dsmess", "setup_wizard"}) {
        // The name is captured by value because the loop variable is gone when the stub runs; ran
        // is captured by reference to collect the calls in order.
        rig.session->modules.add(
            name, [&ran, name](core::Session&, const std::vector<Value>&) { ran.push_back(name); });
    }
    CompanySetup setup(*rig.session);
    setup.open();
    setup.editDataCfg();
    setup.openingScreenMessage();
    setup.dailySpecials();
    setup.setupWizard();
    EXPECT_EQ(ran, (std::vector<std::string>{"datacfg", "osmess", "dsmess", "setup_wizard"}));
}

// TEST_P bodies run only when their suite is instantiated, so the tests above depend on this line.
QUORVANE_INSTANTIATE_ENGINES(CompanySetupTest);

}  // namespace
}  // namespace quorvane::config
