/*
 * Checks two small editors: one for the opening message and its end date, kept in cfg, and one for
 * the criterion that tells when an order counts as completed, kept in datacfg. Most tests store a
 * row, open the editor object, act on it and read the row back through the store. The last two
 * reach the editors through the session's modules instead, with scripted forms playing the
 * operator. Every test calls start() first, because the other helpers rely on the session or
 * installation it sets up.
 */
#include "config/opening_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/table_open.h"
#include "order_entry/order_services.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::Date;
using platform::ShownKind;
using platform::Value;

class OpeningMessageTest : public testing::InstallationTest {
protected:
    // Keeps a pointer to the rig, so that ui() and the scripted screens can be reached later in
    // the test.
    core::Session& start() {
        createInstallation({"maindata"});
        m_rig = &newDataSetSession();
        return *m_rig->session;
    }

    // Valid only after start(), since m_rig is null until then.
    platform::ScriptedUi& ui() { return m_rig->ui; }
    Value cfgValue(const std::string& field) {
        return firstRowValue(store().installation(), "cfg", field);
    }
    Value datacfgValue(const std::string& field) {
        return firstRowValue(*store().dataSet("maindata"), "datacfg", field);
    }
    // Writes the fields to the first datacfg row and appends one if the table is empty, so a test
    // need not care whether the row exists yet.
    void setDatacfg(const std::vector<std::pair<std::string, Value>>& fields) {
        auto t = store().dataSet("maindata")->open(*m_registry.find("datacfg"), "datacfg_w");
        t->goTop();
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
    }

    testing::SessionRig* m_rig = nullptr;
};

TEST_P(OpeningMessageTest, OpeningTakesTheMessageAndTheEndDate) {
    core::Session& s = start();
    struct Case {
        const char* name;
        Date end;
    };
    // An empty Date means no end date. The box and the enabled state of the date field both follow
    // from that, and opening alone never counts as a change.
    const Case cases[] = {{"with an end date", Date(2024, 4, 1)}, {"without", Date()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setInstallationRow(
            "cfg", {{"osmessage", Value("Spring sale\tnow on")}, {"osmenddate", Value(c.end)}});
        OpeningMessageEditor editor(s);
        ASSERT_TRUE(editor.open());
        EXPECT_EQ(editor.message(), "Spring sale\tnow on");
        EXPECT_EQ(editor.endDate(), c.end);
        EXPECT_EQ(editor.useEndDate(), !c.end.isEmpty());
        EXPECT_EQ(editor.endDateEnabled(), !c.end.isEmpty());
        EXPECT_FALSE(editor.changed());
    }
}

// A change is judged against the values found on opening, not by whether something was touched.
// Typing "Hello!" and then "Hello" again therefore closes without a question.
TEST_P(OpeningMessageTest, CancelAsksOnlyAfterAChange) {
    core::Session& s = start();
    setInstallationRow("cfg", {{"osmessage", Value("Hello")}, {"osmenddate", Value(Date())}});
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*edit)(OpeningMessageEditor&);
        bool asks;
    };
    const Case cases[] = {
        {"untouched", [](OpeningMessageEditor&) {}, false},
        {"typed and typed back",
         [](OpeningMessageEditor& e) {
             e.setMessage("Hello!");
             e.setMessage("Hello");
         },
         false},
        {"box set and cleared",
         [](OpeningMessageEditor& e) {
             e.setUseEndDate(true);
             e.setUseEndDate(false);
         },
         false},
        {"message changed", [](OpeningMessageEditor& e) { e.setMessage("Goodbye"); }, true},
        {"end date set", [](OpeningMessageEditor& e) { e.setUseEndDate(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpeningMessageEditor editor(s);
        ASSERT_TRUE(editor.open());
        c.edit(editor);
        // A changed editor is cancelled twice: answered no, it stays open, and answered yes by the
        // shared cancel below, it closes. An unchanged one gets only the shared cancel, with no
        // answer queued.
        if (c.asks) {
            ui().expectYesNo(std::string(kCancelChangesQuestion), false);
            editor.cancel();
            EXPECT_FALSE(editor.closed());
            ui().expectYesNo(std::string(kCancelChangesQuestion), true);
        }
        editor.cancel();
        EXPECT_TRUE(editor.closed());
        EXPECT_TRUE(ui().remainingExpectations().empty());
    }
    // No case may have written anything, whichever way it was closed.
    EXPECT_EQ(cfgValue("osmessage").text(), "Hello");
    EXPECT_TRUE(cfgValue("osmenddate").date().isEmpty());
}

TEST_P(OpeningMessageTest, SaveWritesOnlyWhatChanged) {
    core::Session& s = start();
    setInstallationRow("cfg",
                       {{"osmessage", Value("Old")}, {"osmenddate", Value(Date(2024, 1, 1))}});
    OpeningMessageEditor editor(s);
    ASSERT_TRUE(editor.open());
    // Another workstation changes the end date and the company while the editor is open.
    setInstallationRow("cfg",
                       {{"osmenddate", Value(Date(2025, 1, 1))}, {"company", Value("Acme")}});
    // Only the message is edited, so the save must leave the end date at the 2025 value stored
    // meanwhile, and not put back the 2024 one the editor was opened with.
    editor.setMessage("New\tline");
    ASSERT_TRUE(editor.save());
    EXPECT_TRUE(editor.closed());
    EXPECT_EQ(cfgValue("osmessage").text(), "New\tline");
    EXPECT_EQ(cfgValue("osmenddate").date(), Date(2025, 1, 1));
    EXPECT_EQ(cfgValue("company").text(), "Acme");
}

TEST_P(OpeningMessageTest, TheEndDateBoxAndClearText) {
    core::Session& s = start();
    setInstallationRow("cfg", {{"osmessage", Value("Text")}, {"osmenddate", Value(Date())}});
    {
        OpeningMessageEditor editor(s);
        ASSERT_TRUE(editor.open());
        // With the box off, a date handed in is ignored and does not come back later either:
        // setting the box fills in 5 March 2024, not 2030.
        editor.setEndDate(Date(2030, 1, 1));
        EXPECT_TRUE(editor.endDate().isEmpty()) << "the date field is disabled";
        editor.setUseEndDate(true);
        EXPECT_EQ(editor.endDate(), Date(2024, 3, 5));
        // The first answer keeps the text and the second empties it. The two are queued one at a
        // time, each just before the call that asks.
        ui().expectYesNo("Clear message?", false);
        editor.clearText();
        EXPECT_EQ(editor.message(), "Text");
        ui().expectYesNo("Clear message?", true);
        editor.clearText();
        EXPECT_EQ(editor.message(), "");
        // An empty message is a valid value to save, and it replaces the old text in cfg.
        ASSERT_TRUE(editor.save());
    }
    EXPECT_EQ(cfgValue("osmessage").text(), "");
    EXPECT_EQ(cfgValue("osmenddate").date(), Date(2024, 3, 5));
    {
        OpeningMessageEditor editor(s);
        ASSERT_TRUE(editor.open());
        EXPECT_TRUE(editor.useEndDate());
        // Clearing the box is enough to remove the date: the save stores an empty one.
        editor.setUseEndDate(false);
        ASSERT_TRUE(editor.save());
    }
    EXPECT_TRUE(cfgValue("osmenddate").date().isEmpty());
}

// Each case stores a code, opens the screen, perhaps chooses, then saves or cancels. Valid codes
// run from 0, meaning no choice, to 5. Choosing 6 over a stored 2 is ignored, so 2 is saved again.
TEST_P(OpeningMessageTest, TheCriteriaScreenStoresTheChoice) {
    core::Session& s = start();
    struct Case {
        const char* name;
        int64_t stored;
        int64_t chosen;  // -1: untouched
        bool save;
        int64_t expected;
    };
    const Case cases[] = {
        {"3 saved untouched", 3, -1, true, 3}, {"0 saved without a choice", 0, -1, true, 0},
        {"1 chosen", 0, 1, true, 1},           {"2 chosen", 0, 2, true, 2},
        {"3 chosen", 1, 3, true, 3},           {"4 chosen", 0, 4, true, 4},
        {"5 chosen", 0, 5, true, 5},           {"outside the choices", 2, 6, true, 2},
        {"cancelled", 2, 4, false, 2},         {"a stored code outside shows none", 9, -1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDatacfg({{"comp_crit", Value(c.stored)}});
        CompletedOrderSetup screen(s);
        ASSERT_TRUE(screen.open());
        // A stored code above 5 is shown as no choice. Saving such a screen untouched then writes
        // that 0, so a stored 9 becomes 0.
        EXPECT_EQ(screen.choice(), c.stored <= 5 ? c.stored : 0);
        if (c.chosen >= 0) {
            screen.choose(c.chosen);
        }
        if (c.save) {
            EXPECT_TRUE(screen.save());
        } else {
            screen.cancel();
        }
        EXPECT_TRUE(screen.closed());
        EXPECT_EQ(datacfgValue("comp_crit").integer(), c.expected);
    }
}

// Is_Order_Completed asks for a criterion through the registered criteria screen; once one
// is stored there, a matching order counts as completed.
TEST_P(OpeningMessageTest, EachCriterionStoredMakesAMatchingOrderCompleted) {
    core::Session& s = start();
    // Is_Order_Completed finds the criteria screen through the session's modules, so they must be
    // registered before it is called.
    registerOpeningMessageAndSetup(s.modules);
    struct Case {
        int64_t code;
        const char* shiptrack;
        bool settled;
        bool sent;
        int64_t exportBatch;
    };
    // Each row is an order built to satisfy its own code. The last has no tracking number and is
    // neither settled nor sent, so only export batch 17 can make it count under code 5.
    const Case cases[] = {
        {1, "1Z1", false, false, 0}, {2, "1Z2", true, false, 0}, {3, "1Z3", true, true, 0},
        {4, "1Z4", false, true, 0},  {5, "", false, false, 17},
    };
    int64_t ordernum = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Back to no criterion, otherwise the code stored by the previous case would be used and
        // the screen would not be asked for.
        setDatacfg({{"comp_crit", Value(0)}});
        appendRow(*store().dataSet("maindata"), "orders",
                  {{"ordernum", Value(++ordernum)},
                   {"shiptrack", Value(c.shiptrack)},
                   {"settled", Value(c.settled)},
                   {"senttopos", c.sent ? Value(Date(2024, 3, 1)) : Value(Date())},
                   {"exp_batch", Value(c.exportBatch)}});
        core::OPENTABLE(s, "orders", s.dataSet.datadir);
        platform::Table* orders = s.area("orders");
        ASSERT_NE(orders, nullptr);
        // The order was appended outside the session's own table area, so the area is refreshed
        // before moving to the last row. The assertion then proves it is the new order.
        orders->refresh();
        orders->goBottom();
        ASSERT_EQ(orders->get("ordernum").integer(), ordernum);
        // The call below receives only the session, so the order it judges is the current row of
        // the selected area.
        s.select("orders");
        m_rig->screens.expectForm<CompletedOrderSetup>([&](CompletedOrderSetup& screen) {
            EXPECT_EQ(screen.choice(), 0);
            screen.choose(c.code);
            (void)screen.save();
        });
        EXPECT_TRUE(order_entry::Is_Order_Completed(s));
        EXPECT_EQ(datacfgValue("comp_crit").integer(), c.code);
        EXPECT_TRUE(m_rig->screens.done());
    }
    // One notice for each of the five cases, because the criterion was missing every time.
    EXPECT_EQ(ui().messages(platform::MessageKind::Message),
              std::vector<std::string>(5, std::string(order_entry::kNoCompletionCriterionText)));
}

TEST_P(OpeningMessageTest, TheModulesAreRegistered) {
    core::Session& s = start();
    setInstallationRow("cfg", {{"osmessage", Value("Hi")}});
    registerOpeningMessageAndSetup(s.modules);
    m_rig->screens.expectForm<OpeningMessageEditor>([](OpeningMessageEditor& editor) {
        EXPECT_EQ(editor.message(), "Hi");
        editor.cancel();
    });
    // "osmess" runs the message editor and "setup" the criteria screen. Each form is queued before
    // its module runs.
    EXPECT_TRUE(s.modules.run(s, "osmess"));
    m_rig->screens.expectForm<CompletedOrderSetup>([](CompletedOrderSetup& screen) {
        screen.choose(2);
        (void)screen.save();
    });
    EXPECT_TRUE(s.modules.run(s, "setup"));
    EXPECT_EQ(datacfgValue("comp_crit").integer(), 2);
    // Cancelling an unchanged message and saving a criterion both finish without showing anything
    // to the operator.
    EXPECT_TRUE(ui().shown().empty());
}

QUORVANE_INSTANTIATE_ENGINES(OpeningMessageTest);

}  // namespace
}  // namespace quorvane::config
