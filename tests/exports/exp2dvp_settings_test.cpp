// The store export's settings screen on a data set, both engines: the criteria row stored
// only after " Save Changes? ", a batch's own flags shown and never stored.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "exports/store_to_main_site/exp2dvp_settings.h"
#include "platform/store/table.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {
namespace {

using exports::Exp2dvpSettings;
using Box = exports::SettingsBoxes::Box;
using platform::Value;
using Texts = std::vector<std::string>;

// The order here fixes the positions in the strings the tests compare: exp_procss is second,
// exp_fulfil fourth and not_compl sixteenth. Moving a name means rewriting those strings.
const std::vector<std::string> kFlags = {
    "rmvccfmexp", "exp_procss", "exp_settld", "exp_fulfil", "not_canx",  "not_pend",
    "not_onhold", "no_refunds", "not_hist",   "not_shippd", "not_shphld", "no_psprtdt",
    "no_psbchno", "no_psdt",    "no_psid",    "not_compl"};

class Exp2dvpSettingsTest : public DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        // Starting with no row lets the tests see the settings row being made.
        emptyTables(data(), {"settings_exp2dvp"});
    }
    // Gives the single row as flags joined by bars. With any other number of rows it gives a text
    // such as "rows: 0", so a failed comparison shows the count.
    std::string stored() {
        Texts rows = boxRows("settings_exp2dvp", kFlags);
        return rows.size() == 1 ? rows[0] : "rows: " + std::to_string(rows.size());
    }
};

TEST_P(Exp2dvpSettingsTest, AnEmptyTableGetsItsRowAndFulfilmentIsSavedOnYes) {
    core::Session& s = begin();
    Exp2dvpSettings screen(s, "NEW");
    // The row is there with all flags off as soon as the screen has been built, before anything is
    // saved.
    EXPECT_EQ(stored(), "F|F|F|F|F|F|F|F|F|F|F|F|F|F|F|F");
    screen.click(Box::Fulfilment);
    EXPECT_FALSE(screen.boxes().enabled(Box::NotCompleted));
    ui().expectYesNo(" Save Changes? ", true);
    screen.exit();
    EXPECT_TRUE(screen.closed());
    // One click on Fulfilment turns on exp_fulfil, exp_procss and the twelve flags from not_canx
    // to not_compl. Only rmvccfmexp and exp_settld stay F.
    EXPECT_EQ(stored(), "F|T|F|T|T|T|T|T|T|T|T|T|T|T|T|T");
    finish();
}

TEST_P(Exp2dvpSettingsTest, NoLeavesTheRowAndUnchangedBoxesAskNothing) {
    core::Session& s = begin();
    {
        Exp2dvpSettings screen(s, "NEW");
        screen.click(Box::Settled);
        ui().expectYesNo(" Save Changes? ", false);
        screen.exit();
    }
    EXPECT_EQ(stored(), "F|F|F|F|F|F|F|F|F|F|F|F|F|F|F|F");
    {
        // A second screen starts from the stored row. Two clicks bring Settled back to its loaded
        // value, so the question depends on a difference in values and not on whether a box was
        // clicked.
        Exp2dvpSettings screen(s, "NEW");
        screen.click(Box::Settled);
        screen.click(Box::Settled);
        screen.exit();  // nothing differs: no question
        EXPECT_TRUE(screen.closed());
    }
    finish();
}

TEST_P(Exp2dvpSettingsTest, AnOldBatchShowsItsFlagsDisabledAndStoresNothing) {
    core::Session& s = begin();
    appendRow(data(), "exp2dvp", {{"expnum", Value(int64_t{4})},
                                  {"exp_auth", Value(true)},
                                  {"not_compl", Value(true)}});
    std::unique_ptr<platform::Table> batches =
        core::openDataSetApart(s, "exp2dvp", "_t", "expnum");
    // The screen is given a pointer to the cursor's current record, so the cursor has to stand on
    // the batch row first.
    batches->goTop();
    ASSERT_FALSE(batches->eof());
    Exp2dvpSettings screen(s, "OLD", &batches->record());
    EXPECT_TRUE(screen.boxes().value(Box::Authorized));
    EXPECT_TRUE(screen.boxes().value(Box::NotCompleted));
    EXPECT_FALSE(screen.boxes().value(Box::Settled));
    EXPECT_FALSE(screen.boxes().enabled(Box::RemoveCards));
    // The boxes of an old batch are disabled and no answer is queued for a question, so this click
    // must neither change anything nor lead to " Save Changes? ".
    screen.click(Box::Settled);
    screen.exit();
    // Neither the batch's not_compl nor the click on Settled has reached the settings row.
    EXPECT_EQ(stored(), "F|F|F|F|F|F|F|F|F|F|F|F|F|F|F|F");
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(Exp2dvpSettingsTest);

}  // namespace
}  // namespace quorvane::testing
