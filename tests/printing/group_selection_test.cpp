/*
 * Drives the screen that gathers the choices for a new batch of picking tickets and checks where
 * each choice ends up. A test opens a session through the fixture, builds a
 * BatchPrintGroupSelection on it, then works its setters and buttons. Results are read back from
 * the screen, from newBatchChoices(s), which belongs to the session and so outlives a single
 * screen, and from the "logins" and "datacfg" rows. Anything a screen depends on, such as the
 * login's stored choice or the collation settings, is put in place before the screen is built.
 */
#include "printing/group_selection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "printing/print_batches.h"
#include "printing/print_batches_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Value;

class GroupSelectionTest : public testing::PrintBatchesTest {
protected:
    // Hides the base fixture's open() so that the login row holds a known "usintl" before any
    // screen reads it. The default 0 is not one of the three choices, so such a session starts
    // with 3 shown.
    core::Session& open(int client = 0, Value usintl = Value(0)) {
        core::Session& s = PrintBatchesTest::open(client);
        s.area("logins")->replace("usintl", usintl);
        return s;
    }

    /// Opens `settings_batch_printing` with its two collation settings.
    void collation(bool simultaneous, bool separate) {
        // An empty settings table has no row for replace() to write to, hence the blank one
        // appended at end of file. The ASSERT leaves just this helper, so the calling test would
        // carry on after a failure here.
        platform::Table* settings =
            core::openedTable(session(), "settings_batch_printing", session().dataSet.datadir);
        ASSERT_NE(settings, nullptr);
        settings->goTop();
        if (settings->eof()) {
            (void)settings->appendBlank();
        }
        settings->replace({{"simul_prnt", Value(simultaneous)}, {"sep_batch", Value(separate)}});
    }

    static std::vector<bool> includes(const NewBatchChoices& c) {
        // The order of the flags is what the expected vectors below rely on. Drop shipments is
        // last because it behaves differently: it is off by default and is not switched back on
        // with the other six.
        return {c.inclovernight, c.inclbackorders, c.inclgifts,        c.inclmultiples,
                c.inclsingles,   c.inclweborder,   c.incldropshipments};
    }
};

TEST_P(GroupSelectionTest, TheStoredChoiceIsPreselectedAndEachChangeIsStored) {
    // Stored values 1 to 3 are shown as they are; 0, 4 and -1 fall outside that range and are
    // shown as 3.
    const struct {
        int64_t stored;
        int shown;
    } cases[] = {{0, 3}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {-1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        core::Session& s = open(0, Value(c.stored));
        EXPECT_EQ(getdomesticinternationalchoice(s), c.shown);
        BatchPrintGroupSelection screen(s);
        EXPECT_EQ(screen.choices().pndomesticinternational, c.shown);
    }
    core::Session& s = open();
    BatchPrintGroupSelection screen(s);
    // The change reaches the session's choices and the login row straight away, so the exit() that
    // follows finds nothing left to save and does not put the old value back.
    screen.setDomesticInternational(2);
    EXPECT_EQ(newBatchChoices(s).pndomesticinternational, 2);
    EXPECT_EQ(loginField("ABC", "usintl").integer(), 2);
    screen.exit();
    EXPECT_EQ(loginField("ABC", "usintl").integer(), 2);
}

TEST_P(GroupSelectionTest, PackAndHoldAndUseFiltersTurnTheIncludesOffAndDisableThem) {
    core::Session& s = open();
    BatchPrintGroupSelection screen(s);
    EXPECT_EQ(includes(screen.choices()),
              (std::vector<bool>{true, true, true, true, true, true, false}));
    // Drop shipments is off by default. Turning it on first makes the seven false values below
    // show that pack and hold clears it too.
    screen.setIncludeDropShipments(true);
    screen.setOrderType(kPackAndHold);
    EXPECT_EQ(includes(screen.choices()), std::vector<bool>(7, false));
    EXPECT_FALSE(screen.includesEnabled());
    EXPECT_FALSE(screen.useFiltersEnabled());
    EXPECT_FALSE(screen.filtersEnabled());
    EXPECT_FALSE(screen.dropShipmentsOnlyEnabled());
    EXPECT_FALSE(screen.domesticInternationalEnabled());
    // Returning to open orders restores the six includes to true but leaves drop shipments false,
    // although it was on before pack and hold was chosen.
    screen.setOrderType(kOpenOrders);
    EXPECT_EQ(includes(screen.choices()),
              (std::vector<bool>{true, true, true, true, true, true, false}));
    EXPECT_TRUE(screen.includesEnabled());
    EXPECT_TRUE(screen.useFiltersEnabled());

    screen.setIncludeDropShipments(true);
    screen.setUseFilters(true);
    EXPECT_TRUE(screen.choices().usefilters);
    EXPECT_EQ(includes(screen.choices()), std::vector<bool>(7, false));
    EXPECT_FALSE(screen.orderTypeEnabled());
    EXPECT_FALSE(screen.includesEnabled());
    EXPECT_TRUE(screen.filtersEnabled());
    // The setter still works while includesEnabled() is false. The true stored here is what the
    // seventh flag shows once the filters are turned off again.
    screen.setIncludeDropShipments(true);
    screen.setUseFilters(false);
    // The six come back; drop shipments keeps its value.
    EXPECT_EQ(includes(screen.choices()),
              (std::vector<bool>{true, true, true, true, true, true, true}));
    EXPECT_TRUE(screen.orderTypeEnabled());
}

TEST_P(GroupSelectionTest, OkAsksTheCollationQuestionWhenBothDocumentsPrint) {
    // Simultaneous printing decides whether a question is asked, and separate batches decide its
    // wording. The third case has separate set without simultaneous and expects no question at
    // all.
    const struct {
        bool simultaneous;
        bool separate;
        const char* question;
    } cases[] = {{true, false, "COLLATED.  Continue?"},
                 {true, true, "NOT COLLATED.  Continue?"},
                 {false, true, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separate);
        core::Session& s = open();
        collation(c.simultaneous, c.separate);
        BatchPrintGroupSelection screen(s);
        EXPECT_TRUE(screen.settingsVisible());
        if (c.question != nullptr) {
            const std::string text = std::string(kCollationQuestion) + c.question;
            // Answering No keeps the screen open with its choices, so the same object can take a
            // second ok(). That one is answered Yes and closes it.
            ui().expectYesNo(text, false);
            screen.ok();
            EXPECT_FALSE(screen.closed());
            ui().expectYesNo(text, true);
        }
        screen.ok();
        EXPECT_TRUE(screen.closed());
        EXPECT_FALSE(newBatchChoices(s).cancelpressed);
        finish();
    }
}

TEST_P(GroupSelectionTest, WithoutTheSettingsTableOkClosesAtOnce) {
    core::Session& s = open();
    // With the area closed the screen hides its settings button, and ok() has no collation
    // settings to ask about, so no answer is queued here.
    s.closeArea("settings_batch_printing");
    BatchPrintGroupSelection screen(s);
    EXPECT_FALSE(screen.settingsVisible());
    screen.ok();
    EXPECT_TRUE(screen.closed());
    finish();
}

TEST_P(GroupSelectionTest, DropShipmentsOnlyAndByDeptSetTheirChoicesAndClose) {
    core::Session& s = open();
    {
        BatchPrintGroupSelection screen(s);
        screen.dropShipmentsOnly();
        EXPECT_TRUE(screen.closed());
        EXPECT_TRUE(newBatchChoices(s).vl_drop_ships_only);
        EXPECT_EQ(includes(newBatchChoices(s)),
                  (std::vector<bool>{false, false, false, false, false, false, true}));
    }
    {
        // The choices live in the session, so the drop-shipments-only selection made in the block
        // above would carry over into this screen without the reset.
        resetNewBatchChoices(s);
        BatchPrintGroupSelection screen(s);
        EXPECT_FALSE(screen.byDeptVisible());
        // Calling byDept() while its button is hidden leaves the screen open and the choice unset,
        // so the method checks the client itself and does not rely on visibility.
        screen.byDept();
        EXPECT_FALSE(screen.closed());
        EXPECT_FALSE(newBatchChoices(s).l_group_by_dept);
    }
    s.startup.versioncode = kDeptClient;
    // These settings would make ok() ask the collation question; byDept() closes without an answer
    // having been queued for one.
    collation(true, false);
    BatchPrintGroupSelection screen(s);
    EXPECT_TRUE(screen.byDeptVisible());
    screen.byDept();
    EXPECT_TRUE(screen.closed());
    EXPECT_TRUE(newBatchChoices(s).l_group_by_dept);
    finish();
}

TEST_P(GroupSelectionTest, SortByOrderNumberIsWrittenAtOnceAndExitCancels) {
    core::Session& s = open();
    BatchPrintGroupSelection screen(s);
    // The sort setting belongs to the "datacfg" row, not to the batch choices. It is written as
    // soon as it is set, so cancelling through exit() leaves it on.
    screen.setSortByOrderNumber(true);
    EXPECT_TRUE(screen.sortByOrderNumber());
    EXPECT_TRUE(firstRowValue(data(), "datacfg", "ps_sortodr").logical());
    screen.exit();
    EXPECT_TRUE(newBatchChoices(s).cancelpressed);
    EXPECT_TRUE(firstRowValue(data(), "datacfg", "ps_sortodr").logical());
}

TEST_P(GroupSelectionTest, SettingsRunsTheBatchPrintingSettingsWhenNoCustomStepRan) {
    core::Session& s = open();
    int opened = 0;
    // The settings step is replaced by a counter, which shows that openSettings() runs it once
    // without opening a real settings screen.
    printBatchesSteps(s).settings = [&](core::Session&) { ++opened; };
    BatchPrintGroupSelection screen(s);
    screen.openSettings();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(screen.caption(), "Batch Picking Ticket Select Parameters");
    EXPECT_EQ(screen.heading(), "Select Parameters for Picking Ticket Selection");
}

QUORVANE_INSTANTIATE_ENGINES(GroupSelectionTest);

}  // namespace
}  // namespace quorvane::printing
