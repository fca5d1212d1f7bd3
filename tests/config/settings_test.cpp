/*
 * Checks how a session takes its settings from the cfg and switches tables: cfg fields become
 * memory variables, and startup.versioncode picks the switches row. Both functions work on tables
 * the session has already opened, and each has a test showing that it returns false and changes
 * nothing otherwise.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/table_open.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::Value;

class SettingsTest : public testing::InstallationTest {
protected:
    // Opens both tables in a new session. The tests create the installation and store their rows
    // before calling this.
    core::Session& openedSession() {
        testing::SessionRig& rig = newSession();
        core::Session& session = *rig.session;
        core::OPENTABLE(session, "cfg", session.dataSet.originaldir);
        core::OPENTABLE(session, "switches", session.dataSet.originaldir);
        return session;
    }
};

TEST_P(SettingsTest, CopyCfgToMemoryLeavesOutTempdirAndMemosWhenAsked) {
    createInstallation();
    setInstallationRow("cfg", {{"company", Value("Acme Direct")},
                               {"tempdir", Value("c:\\dravo\\temp")},
                               {"osmessage", Value("Closed on Friday")},
                               {"ex_datasel", Value(true)}});
    core::Session& session = openedSession();

    // With false, memo fields such as osmessage and dsnotes get no variable at all, so the lookup
    // gives null and not an empty text. tempdir is left out with either argument.
    ASSERT_TRUE(copyCfgToMemory(session, false));
    ASSERT_NE(session.memvar("company"), nullptr);
    EXPECT_EQ(session.memvar("company")->text(), "Acme Direct");
    EXPECT_EQ(*session.memvar("ex_datasel"), Value(true));
    EXPECT_EQ(session.memvar("tempdir"), nullptr);
    EXPECT_EQ(session.memvar("osmessage"), nullptr);
    EXPECT_EQ(session.memvar("dsnotes"), nullptr);

    // The second call runs on the same session and adds the memo variables to those already there.
    ASSERT_TRUE(copyCfgToMemory(session, true));
    ASSERT_NE(session.memvar("osmessage"), nullptr);
    EXPECT_EQ(session.memvar("osmessage")->text(), "Closed on Friday");
    EXPECT_EQ(session.memvar("tempdir"), nullptr);
}

TEST_P(SettingsTest, CopyCfgToMemoryNeedsTheOpenRow) {
    createInstallation();
    testing::SessionRig& rig = newSession();
    EXPECT_FALSE(copyCfgToMemory(*rig.session, true));
    EXPECT_EQ(rig.session->memvar("company"), nullptr);
}

struct SwitchesCase {
    const char* name;
    // The code put into startup.versioncode before the call. expectedCode is what the same field
    // must hold afterwards, since the fallback overwrites it: 99 has no row and becomes 0.
    int clientCode;
    int expectedCode;
    const char* expectedClient;
};

TEST_P(SettingsTest, SelectClientSwitchesFallsBackToTheStandardRow) {
    const SwitchesCase cases[] = {
        {"existing row", 64, 64, "marrowby"},
        {"missing row", 99, 0, "standard"},
        {"standard", 0, 0, "standard"},
    };
    createInstallation();
    setInstallationRow("switches", {{"clinum", Value(0)}, {"client", Value("standard")}});
    // multidata is set only on row 64, so allowsSeveralDataSets() also shows which row the session
    // ended on.
    appendRow(store().installation(), "switches",
              {{"clinum", Value(64)}, {"client", Value("marrowby")}, {"multidata", Value(true)}});
    for (const SwitchesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case keeps the row and code selected by one case from reaching
        // the next.
        core::Session& session = openedSession();
        session.startup.versioncode = c.clientCode;
        ASSERT_TRUE(selectClientSwitches(session));
        EXPECT_EQ(session.startup.versioncode, c.expectedCode);
        EXPECT_EQ(rowText(session, "switches", "client"), c.expectedClient);
        EXPECT_EQ(allowsSeveralDataSets(session), c.expectedCode == 64);
    }
}

TEST_P(SettingsTest, SelectClientSwitchesNeedsTheOpenTable) {
    createInstallation();
    testing::SessionRig& rig = newSession();
    rig.session->startup.versioncode = 64;
    // A table that is not open is no reason to fall back: the code stays 64 instead of becoming 0.
    EXPECT_FALSE(selectClientSwitches(*rig.session));
    EXPECT_EQ(rig.session->startup.versioncode, 64);
}

QUORVANE_INSTANTIATE_ENGINES(SettingsTest);

}  // namespace
}  // namespace quorvane::config
