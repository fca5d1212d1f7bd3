/*
 * Exercises SettingsCopy on the cfg row with real sessions. In the concurrent cases one session
 * edits through the copy while a second one writes or locks the same row through its own open
 * table. The copy compares against the values held since take(), so the order matters: take, then
 * set, then write. Results are read back from the installation store, which shows what was really
 * written and not what the copy believes.
 */
#include "config/settings_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::Value;

class SettingsCopyTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        // The base setup has to come first, then the installation, then the row. The four values
        // are the starting point that the cases compare with, for example "/srv/ship" as the taken
        // folder.
        InstallationTest::SetUp();
        createInstallation();
        setInstallationRow("cfg", {{"company", Value("Acme Direct")},
                                   {"phone", Value("(555) 111-2222")},
                                   {"shipfiledr", Value("/srv/ship")},
                                   {"forceout", Value(false)}});
    }
    // Each call makes a separate session with its own cfg area, so two calls in one test act as
    // two workstations on the same row.
    testing::SessionRig& openedSession() {
        testing::SessionRig& rig = newSession();
        core::OPENTABLE(*rig.session, "cfg", rig.session->dataSet.originaldir);
        return rig;
    }
    // Reads the stored first row, bypassing both the copy and the session areas.
    Value stored(const std::string& field) {
        return firstRowValue(store().installation(), "cfg", field);
    }
};

TEST_P(SettingsCopyTest, WritesOnlyTheFieldsTheCopyChanged) {
    testing::SessionRig& editor = openedSession();
    testing::SessionRig& other = openedSession();
    SettingsCopy copy(*editor.session, "cfg");
    ASSERT_TRUE(copy.take());

    // Another workstation raises the force-out flag, stores a folder and renames the company
    // while the editor is open.
    platform::Table& cfg = *other.session->area("cfg");
    // This lands after take(), so the copy now holds old values for all three fields. Only company
    // is also edited below, so forceout and shipfiledr must keep what is written here.
    cfg.replace({{"forceout", Value(true)},
                 {"shipfiledr", Value("/srv/other")},
                 {"company", Value("Other Name")}});

    copy.set("company", Value("Acme Direct Inc"));
    copy.set("phone", Value("(555) 333-4444"));
    EXPECT_EQ(copy.changedFields(), (std::vector<std::string>{"company", "phone"}));
    ASSERT_TRUE(copy.write());

    EXPECT_EQ(stored("forceout"), Value(true));
    EXPECT_EQ(stored("shipfiledr").text(), "/srv/other");
    EXPECT_EQ(stored("company").text(), "Acme Direct Inc");  // changed by both: the editor wins
    EXPECT_EQ(stored("phone").text(), "(555) 333-4444");
    // Overwriting the other workstation's company name is not treated as a conflict, so the
    // editor's user sees no message.
    EXPECT_TRUE(editor.ui.messages(platform::MessageKind::Message).empty());
}

TEST_P(SettingsCopyTest, AFieldSetBackToItsTakenValueIsNotWritten) {
    testing::SessionRig& editor = openedSession();
    testing::SessionRig& other = openedSession();
    SettingsCopy copy(*editor.session, "cfg");
    ASSERT_TRUE(copy.take());
    copy.set("shipfiledr", Value("/tmp/elsewhere"));
    // A change is judged against the taken value, not by whether set() was called. The folder goes
    // /srv/ship, /tmp/elsewhere, /srv/ship, which leaves nothing to write.
    copy.set("shipfiledr", Value("/srv/ship"));
    other.session->area("cfg")->replace("shipfiledr", Value("/srv/other"));

    EXPECT_FALSE(copy.changed());
    // With no changed field, write() still succeeds and leaves the other session's folder alone.
    ASSERT_TRUE(copy.write());
    EXPECT_EQ(stored("shipfiledr").text(), "/srv/other");
}

TEST_P(SettingsCopyTest, TakingAgainStartsFromTheRowAsItIsNow) {
    testing::SessionRig& editor = openedSession();
    testing::SessionRig& other = openedSession();
    SettingsCopy copy(*editor.session, "cfg");
    ASSERT_TRUE(copy.take());
    other.session->area("cfg")->replace("company", Value("Browsed Name"));
    // The second take also moves the baseline: changed() now compares with "Browsed Name", so
    // reading the new value does not count as an edit.
    ASSERT_TRUE(copy.take());
    EXPECT_EQ(copy.text("company"), "Browsed Name");
    EXPECT_FALSE(copy.changed());
}

TEST_P(SettingsCopyTest, ValuesAreStoredAsTheFieldHoldsThem) {
    testing::SessionRig& editor = openedSession();
    SettingsCopy copy(*editor.session, "cfg");
    ASSERT_TRUE(copy.take());
    copy.set("websalesid", Value("WEBX"));  // C(3)
    // The cut to the field width happens in set(), so the copy already shows three characters
    // before any write().
    EXPECT_EQ(copy.text("websalesid"), "WEB");
    EXPECT_THROW(copy.set("nosuchfield", Value(1)), std::out_of_range);
}

TEST_P(SettingsCopyTest, ALockedRowIsReportedAndNothingIsWritten) {
    testing::SessionRig& editor = openedSession();
    testing::SessionRig& other = openedSession();
    SettingsCopy copy(*editor.session, "cfg");
    ASSERT_TRUE(copy.take());
    copy.set("company", Value("Never Stored"));
    copy.set("phone", Value("(555) 999-0000"));
    // The lock is taken after the edits, so write() is the first step to meet it. Neither of the
    // two changed fields may reach the row.
    ASSERT_TRUE(other.session->area("cfg")->lock());

    EXPECT_FALSE(copy.write());
    EXPECT_EQ(editor.ui.messages(platform::MessageKind::Message),
              (std::vector<std::string>{kSettingsRowInUse}));
    EXPECT_EQ(stored("company").text(), "Acme Direct");
    EXPECT_EQ(stored("phone").text(), "(555) 111-2222");

    other.session->area("cfg")->unlock();
    // The failed write keeps the pending edits, so the same copy can be written again without
    // setting the fields anew.
    ASSERT_TRUE(copy.write());
    EXPECT_EQ(stored("company").text(), "Never Stored");
}

TEST_P(SettingsCopyTest, AWriteInsideARolledBackTransactionLeavesTheRow) {
    testing::SessionRig& editor = openedSession();
    SettingsCopy copy(*editor.session, "cfg");
    ASSERT_TRUE(copy.take());
    copy.set("company", Value("Rolled Back"));
    {
        // The transaction is left without a commit and rolls back at the end of this block. The
        // block has to close before the row is read again.
        platform::Transaction tx(editor.session->area("cfg")->database().connection());
        ASSERT_TRUE(copy.write());
    }
    EXPECT_EQ(stored("company").text(), "Acme Direct");
    EXPECT_TRUE(copy.changed());  // still to be written
}

TEST_P(SettingsCopyTest, NoOpenTableTakesNothing) {
    testing::SessionRig& rig = newSession();
    SettingsCopy copy(*rig.session, "cfg");
    // This session never opened cfg. take() reports that with false, while asking for the values
    // afterwards throws instead of returning an empty row.
    EXPECT_FALSE(copy.take());
    EXPECT_FALSE(copy.taken());
    EXPECT_THROW((void)copy.values(), std::logic_error);
}

// TEST_P cases run only once their suite is instantiated, so this line is needed for any of them
// to run.
QUORVANE_INSTANTIATE_ENGINES(SettingsCopyTest);

}  // namespace
}  // namespace quorvane::config
