/*
 * Checks how a session's version code is shown, chosen and edited. The fixture stores `switches`
 * rows for the codes 0, 33 and 64, and started() gives a session standing on one of them. A test
 * queues a handler for each form it expects, then calls the code that opens the form; the handler
 * plays the user while that call is running. Afterwards the code in the session and its current
 * `switches` row have to agree.
 */
#include "config/version_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/company_setup.h"
#include "config/settings.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "shell/import_export_panel.h"
#include "shell/panels.h"
#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::Value;

class VersionCodeTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation();
        setInstallationRow("switches", {{"clinum", Value(0)}, {"client", Value("standard")}});
        // 64 is stored ahead of 33, so a grid that lists 0, 33, 64 must have sorted the rows and
        // not just read them in stored order.
        appendRow(
            store().installation(), "switches",
            {{"clinum", Value(64)}, {"client", Value("marrowby")}, {"exp_sd_pro", Value("E")}});
        appendRow(store().installation(), "switches",
                  {{"clinum", Value(33)}, {"client", Value("Fennick")}});
    }
    /// A session as start-up leaves it: `switches` open on the row of the code, the
    /// workstation row with `develmode` as given, and the login.
    testing::SessionRig& started(int code, const std::string& login, bool debug, bool develmode) {
        testing::SessionRig& rig = newDataSetSession();
        core::Session& s = *rig.session;
        core::OPENTABLE(s, "switches", s.dataSet.originaldir, {}, "clinum");
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        // The code has to be set and `switches` open before selectClientSwitches, which moves to
        // the row of that code. With no such row it falls back: 99 ends as code 0 on the row
        // "standard".
        s.startup.versioncode = code;
        EXPECT_TRUE(selectClientSwitches(s));
        platform::Database& workstation = store().workstation();
        s.addArea(workstation.open(*m_registry.find("local_cfg"), "local_cfg"));
        platform::Table& local = *s.area("local_cfg");
        // The workstation store outlives a single session. The button test calls started() five
        // times, and just the first call may need to add the row; later ones overwrite `develmode`
        // in it.
        if (local.count() == 0) {
            platform::Record row(local.schema());
            (void)local.append(row);
        }
        local.goTop();
        local.replace("develmode", Value(develmode));
        s.login.lastid = login;
        s.login.debugmode = debug;
        registerCompanySetup(s.modules);
        shell::registerPanels(s.modules);
        return rig;
    }
};

// `visible` and `opens` are separate because the login does not affect visibility: ABC in debug
// mode on a development workstation sees the button, but pressing it opens nothing.
struct ButtonCase {
    const char* name;
    bool debug;
    bool develmode;
    const char* login;
    bool visible;
    bool opens;
};

TEST_P(VersionCodeTest, TheButtonShowsInDebugModeOnADevelopmentWorkstationAndActsForQX) {
    const ButtonCase cases[] = {
        {"QX, debug, develmode", true, true, "QX", true, true},
        {"other login, debug, develmode", true, true, "ABC", true, false},
        {"QX outside debug mode", false, true, "QX", false, false},
        {"QX on an ordinary workstation", true, false, "QX", false, false},
        {"other login, neither", false, false, "ABC", false, false},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::SessionRig& rig = started(0, c.login, c.debug, c.develmode);
        CompanySetup setup(*rig.session);
        setup.open();
        EXPECT_EQ(setup.versionCodeVisible(), c.visible);
        if (c.opens) {
            rig.screens.expectForm<VersionCodeScreen>(
                [](VersionCodeScreen& screen) { screen.exit(); });
        }
        // The handler is called even where the button is hidden, so it has to refuse by itself. QX
        // outside debug mode must still end with no form shown.
        setup.versionCodeButton();
        EXPECT_TRUE(rig.screens.done());
        EXPECT_EQ(rig.screens.shown.size(), c.opens ? 1u : 0u);
    }
}

TEST_P(VersionCodeTest, ACodeWithoutARowRunsAsTheStandardCode) {
    testing::SessionRig& rig = started(99, "QX", true, true);
    EXPECT_EQ(rig.session->startup.versioncode, 0);
    CompanySetup setup(*rig.session);
    setup.open();
    EXPECT_EQ(setup.versionCode(), 0);
    EXPECT_EQ(rowText(*rig.session, "switches", "client"), "standard");
}

TEST_P(VersionCodeTest, ChoosingSixtyFourChangesTheNextPanel) {
    testing::SessionRig& rig = started(0, "QX", true, true);
    CompanySetup setup(*rig.session);
    setup.open();
    rig.screens.expectForm<VersionCodeScreen>([](VersionCodeScreen& screen) {
        // The grid is in client-code order and opens on the current code.
        ASSERT_EQ(screen.rows().size(), 3u);
        EXPECT_EQ(screen.rows()[0].number, 0);
        EXPECT_EQ(screen.rows()[1].number, 33);
        EXPECT_EQ(screen.rows()[2].name, "marrowby");
        EXPECT_EQ(screen.highlighted(), 0);
        // Index 2 is code 64 in the sorted grid. Moving the highlight and leaving the screen is
        // enough to make the choice.
        screen.highlight(2);
        screen.exit();
    });
    setup.versionCodeButton();
    // The choice has to reach the setup form, the session's start-up values and the current
    // `switches` row alike; later panels go by the session, not by the form.
    EXPECT_EQ(setup.versionCode(), 64);
    EXPECT_EQ(rig.session->startup.versioncode, 64);
    EXPECT_EQ(rowText(*rig.session, "switches", "client"), "marrowby");
    EXPECT_TRUE(isCompactEdition(*rig.session));

    // The Import/Export panel opened next is the compact one of row 64.
    rig.screens.expect(shell::kImportExportCompactForm,
                       [](platform::ScreenModel& panel) { panel.close(); });
    shell::expmenu(*rig.session);
    EXPECT_EQ(rig.screens.shown.back(), std::string(shell::kImportExportCompactForm));
}

TEST_P(VersionCodeTest, BrowseTableEditsTheSwitchesAndTheGridIsReadAgain) {
    testing::SessionRig& rig = started(33, "QX", true, true);
    // The two forms nest: browseTable() opens the SwitchesBrowse queued below while this handler
    // is still running. When it returns, the grid must show the new name with the highlight still
    // on 33.
    rig.screens.expectForm<VersionCodeScreen>([](VersionCodeScreen& screen) {
        EXPECT_EQ(screen.highlighted(), 1);
        screen.browseTable();
        EXPECT_EQ(screen.rows()[1].name, "Fennick Ltd");
        EXPECT_EQ(screen.highlighted(), 1);
        screen.exit();
    });
    rig.screens.expectForm<SwitchesBrowse>([](SwitchesBrowse& grid) {
        ASSERT_EQ(grid.rowCount(), 3u);
        const auto& fields = grid.fields();
        const size_t client =
            static_cast<size_t>(std::find(fields.begin(), fields.end(), "client") - fields.begin());
        for (size_t row = 0; row < grid.rowCount(); ++row) {
            // The row is found by the code in column 0, so the test does not depend on the order
            // in which the browse lists the rows.
            if (grid.cell(row, 0) == "33") {
                ASSERT_TRUE(grid.edit(row, client, "Fennick Ltd"));
            }
        }
        grid.exit();
    });
    version_code(*rig.session);
    EXPECT_TRUE(rig.screens.done());
    // The highlight was not moved, so leaving the screen keeps code 33, while the session's
    // current row shows the edited name.
    EXPECT_EQ(rig.session->startup.versioncode, 33);
    EXPECT_EQ(rowText(*rig.session, "switches", "client"), "Fennick Ltd");
}

QUORVANE_INSTANTIATE_ENGINES(VersionCodeTest);

}  // namespace
}  // namespace quorvane::config
