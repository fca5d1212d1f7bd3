/*
 * Drives the payment preferences screen and the two filter dialogs as a user would and checks what
 * each leaves behind. Preferences land in the datacfg and settings_ccbatch rows, which the tests
 * read back through the database as well as from the screen. The dialogs take their starting
 * choice from the session's card-batch state and write the new one there, so a test sets that
 * state before opening a dialog and reads it after leaving. Queued forms and answers play the
 * user's part.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_fixture.h"
#include "card_batches/batch_state.h"
#include "card_batches/card_filters.h"
#include "card_batches/payment_preferences.h"

namespace quorvane::testing {
namespace {

using card_batches::FilterByCardType;
using card_batches::FilterByCcProcessor;
using card_batches::PaymentProcessingPreferences;
using platform::Value;

class PreferencesTest : public CardBatchTest {
protected:
    void SetUp() override {
        CardBatchTest::SetUp();
        // The starting values differ from what the tests later set (batch size 0 against 1500,
        // full address true against false), so a setter that stores nothing shows up as a failed
        // comparison.
        setDataSetRow(
            "datacfg",
            {{"ccbhmax", whole(0)}, {"cc_addrful", flag(true)}, {"ccprocessr", text("PC Charge")}});
        setDataSetRow("settings_ccbatch", {{"pcch_tid", text("M1")},
                                           {"pcch_procs", text("FDC")},
                                           {"pcch_dir", text("/old")},
                                           {"add_3_flds", flag(true)}});
        // Each entry is a row of one column. The order matters, since processors() is expected to
        // list the names in the same sequence. Triad is here as a processor that shows neither the
        // PC Charge nor the ICVerify group.
        session().arrays.ccprocess_arr = {
            {Value("ICVerify")}, {Value("PC Charge")}, {Value("Triad")}};
    }
    platform::ScriptedScreens& screens() { return m_rig->screens; }

    /// A field of a settings row as another session reads it.
    Value stored(const std::string& table, const std::string& field) {
        return firstRowValue(data(), table, field);
    }
};

// Two ways of storing are kept apart here. Batch size, hold days, merchant and the like must be in
// the database right after their setter, while the full address, the processor and the added order
// fields must stay unchanged there until exit().
TEST_P(PreferencesTest, MostControlsStoreAtOnceTheRestAtExit) {
    PaymentProcessingPreferences prefs(session());
    prefs.open();
    EXPECT_TRUE(ui().noticeTimes().empty());
    EXPECT_EQ(prefs.processor(), "PC Charge");
    EXPECT_TRUE(prefs.pcChargeGroupVisible());
    EXPECT_FALSE(prefs.icverifyGroupVisible());
    EXPECT_TRUE(prefs.sendEntireAddress());
    EXPECT_EQ(prefs.holdDays(), 5);
    EXPECT_EQ(prefs.merchantId(), "M1");
    EXPECT_EQ(prefs.processors(), (std::vector<std::string>{"ICVerify", "PC Charge", "Triad"}));

    prefs.setApplyPoa(true);
    prefs.setBatchSize(1'500);
    prefs.setBatchSize(99'999);  // wider than the field
    prefs.setHoldDays(-3);
    prefs.setRemoveNonCard(true);
    prefs.setMerchantId("MERCHANT-42");
    prefs.setPcChargeProcessor("NOVA");
    prefs.setPcChargeProcessor("XXXX");  // not one of the codes
    EXPECT_EQ(stored("datacfg", "apply_poa"), Value(true));
    // Still 1500: the 99999 set after it is refused as a whole, neither cut to fit nor stored.
    EXPECT_EQ(stored("datacfg", "ccbhmax"), whole(1'500));
    // A negative number of days is raised to zero, so -3 replaces the 5 read at opening with 0 and
    // does not leave it standing.
    EXPECT_EQ(stored("settings_ccbatch", "holdccdecl"), whole(0));
    EXPECT_EQ(stored("datacfg", "pbh_nocash"), Value(true));
    EXPECT_EQ(stored("settings_ccbatch", "pcch_tid"), text("MERCHANT-42"));
    EXPECT_EQ(stored("settings_ccbatch", "pcch_procs"), text("NOVA"));
    EXPECT_EQ(prefs.pcChargeProcessor(), "NOVA");

    // A folder choice that returns nothing must leave the stored /old alone; only the second
    // choice, which names a folder, replaces it.
    ui().expectChooseFolder(std::nullopt);
    prefs.chooseDirectory();
    EXPECT_EQ(stored("settings_ccbatch", "pcch_dir"), text("/old"));
    ui().expectChooseFolder("/srv/pcc");
    prefs.chooseDirectory();
    EXPECT_EQ(stored("settings_ccbatch", "pcch_dir"), text("/srv/pcc"));
    EXPECT_EQ(prefs.pcChargeFolder(), "/srv/pcc");

    prefs.setSendEntireAddress(false);
    prefs.setProcessor("Triad");
    prefs.setAddOrderFields(false);
    EXPECT_FALSE(prefs.pcChargeGroupVisible());
    EXPECT_FALSE(prefs.icverifyGroupVisible());
    // The three setters above have already run and the groups on screen have followed, yet the
    // rows hold their old values. Storing any of these early would break the checks here.
    EXPECT_EQ(stored("datacfg", "cc_addrful"), Value(true));
    EXPECT_EQ(stored("datacfg", "ccprocessr"), text("PC Charge"));
    EXPECT_EQ(stored("settings_ccbatch", "add_3_flds"), Value(true));
    // A second change before leaving: exit() stores the last choice, ICVerify, and Triad never
    // reaches the row.
    prefs.setProcessor("ICVerify");
    EXPECT_TRUE(prefs.icverifyGroupVisible());
    prefs.exit();
    EXPECT_TRUE(prefs.closed());
    EXPECT_EQ(stored("datacfg", "cc_addrful"), Value(false));
    EXPECT_EQ(stored("datacfg", "ccprocessr"), text("ICVerify"));
    EXPECT_EQ(stored("settings_ccbatch", "add_3_flds"), Value(false));
    EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
}

TEST_P(PreferencesTest, AnOlderTableWithoutTheRequestFieldDisablesItsBox) {
    // The session has its settings rows open, as the data-set opening leaves them.
    ASSERT_NE(card_batches::settingsRow(session(), "settings_ccbatch"), nullptr);
    platform::Database& db = data();
    const platform::TableSchema& settings = *m_registry.find("settings_ccbatch");
    // The view has to go before the column and come back after it. SELECT * takes its column list
    // when the view is created, and an engine such as PostgreSQL refuses to drop a column that a
    // view still uses. The new view keeps the filter that hides rows marked _deleted.
    db.connection().exec("DROP VIEW " + db.qualified(db.physicalName(settings)));
    db.connection().exec("ALTER TABLE " + db.qualified(db.physicalName(settings) + "__all") +
                         " DROP COLUMN add_3_flds");
    db.connection().exec("CREATE VIEW " + db.qualified(db.physicalName(settings)) +
                         " AS SELECT * FROM " + db.qualified(db.physicalName(settings) + "__all") +
                         " WHERE NOT _deleted");
    PaymentProcessingPreferences prefs(session());
    prefs.open();
    EXPECT_FALSE(prefs.addOrderFieldsEnabled());
    EXPECT_TRUE(prefs.sendEntireAddressEnabled());
    EXPECT_EQ(ui().shown().back(),
              (platform::ShownEntry{platform::ShownKind::TimedNotice,
                                    std::string(card_batches::kNoAdd3FldsWarning)}));
    // Comparing the whole list also proves that the warning came once, for four seconds.
    EXPECT_EQ(ui().noticeTimes(),
              std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(4000)});
    // With its box disabled the setter has no effect, so the value stays false and exit() has
    // nothing of it to store. The full address beside it must still be stored, although the other
    // field's column is gone.
    prefs.setAddOrderFields(true);
    EXPECT_FALSE(prefs.addOrderFields());
    prefs.setSendEntireAddress(false);
    prefs.exit();
    EXPECT_EQ(stored("datacfg", "cc_addrful"), Value(false));
}

// The scripted step changes the processor but never calls exit(). The value must reach the row
// anyway, because showing the screen and leaving it stores the pending fields too.
TEST_P(PreferencesTest, TheScreenShownAndLeftStoresAsExitDoes) {
    screens().expectForm<PaymentProcessingPreferences>(
        [](PaymentProcessingPreferences& prefs) { prefs.setProcessor("Triad"); });
    card_batches::payment_processing_prefrences(session());
    EXPECT_TRUE(screens().done());
    EXPECT_EQ(stored("datacfg", "ccprocessr"), text("Triad"));
}

/// A start of the card-type dialog, what the user does, and what it leaves.
struct CardTypeCase {
    std::string name;
    std::string start;
    std::string script;  // a key toggles its row, "+" All Yes, "-" All No
    std::string result;
    std::string marks;  // the keys marked "Yes" afterwards
};

// The added method with key S is the store card, which does not mix with single card types.
// Marking Visa after it drops S, and All Yes leaves S as it was: from "None" it gives the five
// others, but after S it gives all six, the one case here that ends as "All CC Types".
TEST_P(PreferencesTest, TheCardTypeDialogKeepsTheStoreCardToItself) {
    add("pmtmthds", {{"pmtmethod", text("Harrowgate")},
                     {"methodkey", text("S")},
                     {"creditcard", flag(true)},
                     {"displayord", whole(2)}});
    const std::vector<CardTypeCase> cases = {
        {"all from nothing", "None", "+", "V, M, A, D, N", "VMADN"},
        {"all card types leave the store card out", "All CC Types", "", "V, M, A, D, N", "VMADN"},
        {"the store card alone", "None", "S", "S", "S"},
        {"the store card, then Visa", "None", "SV", "V", "V"},
        {"the store card, then all", "None", "S+", "All CC Types", "VMADNS"},
        {"an earlier choice", "V, M", "", "V, M", "VM"},
        {"one taken off", "All CC Types", "V", "M, A, D, N", "MADN"},
        {"none", "All CC Types", "-", "None", ""},
        {"toggled twice", "None", "AA", "None", ""},
    };
    for (const CardTypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The state carries over from the previous case, so each case sets its own start before
        // the dialog opens and reads it.
        card_batches::cardBatchState(session()).vc_cc_types = c.start;
        FilterByCardType dialog(session());
        dialog.open();
        for (char step : c.script) {
            if (step == '+') {
                dialog.allYes();
            } else if (step == '-') {
                dialog.allNo();
            } else {
                // Rows are found by key and not by position, so the script does not depend on the
                // order in which they are listed. A key without a row would toggle nothing.
                for (size_t i = 0; i < dialog.rows().size(); ++i) {
                    if (dialog.rows()[i].key == std::string(1, step)) {
                        dialog.toggle(i);
                    }
                }
            }
        }
        std::string marks;
        for (const card_batches::FilterRow& row : dialog.rows()) {
            marks += row.yes ? row.key : "";
        }
        EXPECT_EQ(marks, c.marks);
        dialog.exit();
        EXPECT_EQ(card_batches::cardBatchState(session()).vc_cc_types, c.result);
    }
}

// With no rows there is nothing to mark, and the result is all types even though the state started
// at "None".
TEST_P(PreferencesTest, TheCardTypeDialogWithoutCardRowsGivesAllTypes) {
    data().connection().exec(
        "DELETE FROM " +
        data().qualified(data().physicalName(*m_registry.find("pmtmthds")) + "__all"));
    card_batches::cardBatchState(session()).vc_cc_types = "None";
    screens().expect("filter_by_cc_type", [](platform::ScreenModel&) {});  // the close box
    card_batches::filter_by_cc_type(session());
    EXPECT_EQ(card_batches::cardBatchState(session()).vc_cc_types, "All CC Types");
}

TEST_P(PreferencesTest, TheProcessorDialogTakesExactlyOne) {
    card_batches::cardBatchState(session()).vc_cc_processor = "ICVerify";
    FilterByCcProcessor dialog(session());
    dialog.open();
    std::vector<std::string> names;
    for (const auto& row : dialog.rows()) {
        names.push_back(row.key);
        // The earlier choice, ICVerify, is not marked on opening; the user has to choose afresh.
        EXPECT_FALSE(row.yes);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Federal Blue", "ICVerify", "NCharge", "PC Charge"}));
    // Three tries to leave: with no row marked and with two marked, exit() shows a message and
    // keeps the dialog open. Taking row 0 off again leaves only row 3, PC Charge, and the third
    // exit() closes and stores it.
    dialog.exit();
    dialog.toggle(0);
    dialog.toggle(3);
    dialog.exit();
    EXPECT_FALSE(dialog.closed());
    dialog.toggle(0);
    dialog.exit();
    EXPECT_TRUE(dialog.closed());
    EXPECT_EQ(card_batches::cardBatchState(session()).vc_cc_processor, "PC Charge");
    EXPECT_EQ(ui().messages(platform::MessageKind::Message),
              (std::vector<std::string>{"You must select a processor for this batch.",
                                        "You must select only 1 processor per batch."}));

    // The close box keeps the earlier choice.
    screens().expectForm<FilterByCcProcessor>([](FilterByCcProcessor& d) { d.toggle(1); });
    // Row 1, ICVerify, is marked when the dialog is left without exit(), so the mark is dropped
    // and PC Charge stays.
    card_batches::filter_by_cc_processor(session());
    EXPECT_EQ(card_batches::cardBatchState(session()).vc_cc_processor, "PC Charge");
}

QUORVANE_INSTANTIATE_ENGINES(PreferencesTest);

}  // namespace
}  // namespace quorvane::testing
