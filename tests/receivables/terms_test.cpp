/*
 * Checks the terms list and its add, update, delete and exit rules on the screen object itself,
 * without widgets. Rows are first written straight to the store, then begin() opens a session on
 * them and a TermsScreen works on that session. The outcome is read back from the store through a
 * separate table handle, and from the rig's recorded messages. Table-driven tests call begin()
 * again for each case, so expectations and messages start empty, and finish() closes a case by
 * checking that nothing scripted was left unused.
 */
#include "receivables/terms.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "receivables/receivables_modules.h"
#include "support/installation_fixture.h"

namespace quorvane::receivables {
namespace {

using platform::Date;
using platform::MessageKind;
using platform::Value;

// A line is two blanks, the description padded to the given width, thirty blanks and the days
// right-aligned in three places. At width 10, "Net 30" gets four blanks after it, so the line is 2
// + 10 + 30 + 3 = 45 characters long. The first member of the row does not show in the line.
TEST(TermsRules, TheLineIsTheDescriptionAtItsWidthThirtyBlanksAndTheDays) {
    EXPECT_EQ(termsLine({1, "Net 30", 30}, 10), "  Net 30    " + std::string(30, ' ') + " 30");
    EXPECT_EQ(termsLine({1, "COD", 0}, 4), "  COD " + std::string(30, ' ') + "  0");
    EXPECT_EQ(termsLine({1, "", 999}, 2), "    " + std::string(30, ' ') + "999");
}

class TermsTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    // Rows go in as given, duplicates included, and stored() returns them in that same natural
    // order. Call this before begin(), because the terms array is built there from the rows
    // present at that moment.
    void addTerms(const std::vector<std::pair<std::string, int64_t>>& rows) {
        for (const auto& [desc, days] : rows) {
            appendRow(data(), "terms", {{"termsdesc", Value(desc)}, {"days", Value(days)}});
        }
    }

    /// The stored terms as "description|days", natural order.
    std::vector<std::string> stored() {
        // Opened from the data set under an alias of its own, so the result reflects what was
        // written and does not move the session's own `terms` table.
        auto table = data().open(*m_registry.find("terms"), "terms_read");
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            out.push_back(platform::textOf(table->get("termsdesc")) + "|" +
                          std::to_string(platform::integerOf(table->get("days"))));
        }
        return out;
    }

    /// A session on maindata with `terms` open in description order and `termsarr` built,
    /// as the data-set opening leaves them.
    core::Session& begin() {
        // Each call replaces the rig, so messages(), finish() and scripted answers refer to the
        // latest session. Script a question only after begin(), or it lands on the previous rig.
        m_rig = &newDataSetSession();
        core::Session& s = *m_rig->session;
        // The table has to be open before the array is built from it, and the "termsdesc" order is
        // what puts the array in description order.
        core::OPENTABLE(s, "terms", s.dataSet.datadir, core::ModeClause::SHARED, "termsdesc");
        buildTermsArr(s);
        registerReceivablesModules(s.modules);
        return s;
    }

    // Reduces each array row to its first column, the description.
    static std::vector<std::string> termsarr(const core::Session& s) {
        std::vector<std::string> out;
        for (const auto& row : s.arrays.termsarr) {
            out.push_back(platform::textOf(row.at(0)));
        }
        return out;
    }

    std::vector<std::string> messages() const { return m_rig->ui.messages(MessageKind::Message); }

    // A scripted question that was never asked, or a scripted form that never opened, fails here.
    // Messages are not looked at, so a test that expects some compares them itself.
    void finish() {
        EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
        EXPECT_EQ(m_rig->ui.remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(m_rig->screens.done());
    }

    // Null until begin() has run; messages() and finish() dereference it without a check.
    testing::SessionRig* m_rig = nullptr;
};

TEST_P(TermsTest, TheListIsInDescriptionOrderAndOpensOnTheFirstRowWithEmptyBoxes) {
    // Added out of order on purpose: "Net 30" is stored first but must be listed last.
    addTerms({{"Net 30", 30}, {"COD", 0}, {"Net 10", 10}});
    core::Session& s = begin();
    EXPECT_EQ(termsarr(s), (std::vector<std::string>{"COD", "Net 10", "Net 30"}));
    TermsScreen screen(s);
    ASSERT_EQ(screen.lines().size(), 3u);
    EXPECT_EQ(screen.lines()[0], termsLine({0, "COD", 0}, screen.descWidth()));
    // Row 0 is highlighted on opening, yet the boxes stay empty; they are filled by choose().
    EXPECT_EQ(screen.current(), 0);
    EXPECT_EQ(screen.description(), "");
    EXPECT_EQ(screen.daysText(), "");
    screen.choose(2);
    EXPECT_EQ(screen.current(), 2);
    EXPECT_EQ(screen.description(), "Net 30");
    EXPECT_EQ(screen.daysText(), "30");
    finish();
}

TEST_P(TermsTest, TheDaysBoxTakesZeroToNineHundredNinetyNine) {
    // No terms are stored here, so the boxes are tried on an empty list.
    core::Session& s = begin();
    TermsScreen screen(s);
    struct Case {
        const char* typed;
        bool taken;
    };
    // Both ends of the range are covered, 0 and 999 against -1 and 1000. An empty box is accepted
    // too, while a decimal point or a letter is refused.
    const std::vector<Case> cases = {
        {"0", true},     {"999", true}, {"45", true},   {"", true},
        {"1000", false}, {"-1", false}, {"1.5", false}, {"3a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(screen.setDays(c.typed), c.taken);
    }
    // One character over the column width is refused, and exactly the width is taken.
    EXPECT_FALSE(
        screen.setDescription(std::string(static_cast<size_t>(screen.descWidth()) + 1, 'X')));
    EXPECT_TRUE(screen.setDescription(std::string(static_cast<size_t>(screen.descWidth()), 'X')));
    finish();
}

TEST_P(TermsTest, AddUpdateAndDeleteWithTheirRefusals) {
    // `act` gets the rig as well as the screen, because a delete case has to script the answer
    // before it calls remove(). `stored` is in natural order, which can differ from the order of
    // the list.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int64_t>> rows;
        std::function<void(TermsScreen&, testing::SessionRig&)> act;
        std::vector<std::string> messages;
        std::vector<std::string> stored;
    };
    const std::vector<Case> cases = {
        {"add with an empty description",
         {},
         [](TermsScreen& t, testing::SessionRig&) {
             EXPECT_TRUE(t.setDays("30"));
             EXPECT_FALSE(t.add());
         },
         {std::string(kTermsNeedDescriptionText)},
         {}},
        {"the same description twice gives two rows",
         {},
         [](TermsScreen& t, testing::SessionRig&) {
             // A successful add empties both boxes, so the second round has to fill them again.
             // The description is not a unique key.
             for (int i = 0; i < 2; ++i) {
                 EXPECT_TRUE(t.setDescription("Net 30"));
                 EXPECT_TRUE(t.setDays("30"));
                 EXPECT_TRUE(t.add());
                 EXPECT_EQ(t.description(), "");
                 EXPECT_EQ(t.daysText(), "");
             }
             EXPECT_EQ(t.rows().size(), 2u);
         },
         {},
         {"Net 30|30", "Net 30|30"}},
        {"an added row is highlighted",
         {{"COD", 0}, {"Net 60", 60}},
         [](TermsScreen& t, testing::SessionRig&) {
             EXPECT_TRUE(t.setDescription("Net 30"));
             EXPECT_TRUE(t.setDays("0"));
             EXPECT_TRUE(t.add());
             // Between "COD" and "Net 60" the new "Net 30" takes list position 1, although it is
             // stored last.
             EXPECT_EQ(t.current(), 1);
         },
         {},
         {"COD|0", "Net 60|60", "Net 30|0"}},
        {"update writes the highlighted row",
         {{"COD", 0}, {"Net 60", 60}},
         [](TermsScreen& t, testing::SessionRig&) {
             // Position 1 is "Net 60". Its row is rewritten in place, so the stored row count
             // stays at two.
             t.choose(1);
             EXPECT_TRUE(t.setDescription("Net 90"));
             EXPECT_TRUE(t.setDays("90"));
             EXPECT_TRUE(t.update());
             EXPECT_EQ(t.description(), "");
         },
         {},
         {"COD|0", "Net 90|90"}},
        {"update with an empty description",
         {{"COD", 0}},
         [](TermsScreen& t, testing::SessionRig&) { EXPECT_FALSE(t.update()); },
         {std::string(kTermsSelectFirstText)},
         {"COD|0"}},
        {"update on an empty list",
         {},
         [](TermsScreen& t, testing::SessionRig&) {
             // A typed description is not enough: without a highlighted row the update is refused
             // with the same message as an empty description.
             EXPECT_TRUE(t.setDescription("Net 30"));
             EXPECT_FALSE(t.update());
         },
         {std::string(kTermsSelectFirstText)},
         {}},
        {"delete on an empty list",
         {},
         [](TermsScreen& t, testing::SessionRig&) {
             EXPECT_TRUE(t.setDescription("Net 30"));
             EXPECT_FALSE(t.remove());
         },
         {std::string(kTermsSelectFirstText)},
         {}},
        {"delete answered No",
         {{"COD", 0}},
         [](TermsScreen& t, testing::SessionRig& rig) {
             // No choose() is needed, as opening the screen has already highlighted the row.
             // Answering No makes remove() return false without a message.
             rig.ui.expectYesNo(std::string(kTermsDeleteQuestion), false);
             EXPECT_FALSE(t.remove());
         },
         {},
         {"COD|0"}},
        {"delete answered Yes",
         {{"COD", 0}, {"Net 60", 60}},
         [](TermsScreen& t, testing::SessionRig& rig) {
             t.choose(1);
             // The answer has to be scripted before remove(), which asks during the call.
             rig.ui.expectYesNo(std::string(kTermsDeleteQuestion), true);
             EXPECT_TRUE(t.remove());
             EXPECT_EQ(t.description(), "");
             EXPECT_EQ(t.rows().size(), 1u);
         },
         {},
         {"COD|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the table by direct SQL, so that a case sees its own rows and none from the case
        // before. This comes before begin(), which reads the rows into the array.
        data().connection().exec(
            "DELETE FROM " +
            data().qualified(data().physicalName(*m_registry.find("terms")) + "__all"));
        addTerms(c.rows);
        core::Session& s = begin();
        TermsScreen screen(s);
        c.act(screen, *m_rig);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(stored(), c.stored);
        finish();
    }
}

TEST_P(TermsTest, DeleteIsRefusedWhileAnOrderOfTheTermsIsNotSettled) {
    // `terms` is matched by description text, and `settled` is written only when there is a
    // payment row.
    struct Order {
        std::string terms;
        std::string status;
        int64_t paynum;  // 0: no payment row
        Date settled;
    };
    struct Case {
        const char* name;
        std::vector<Order> orders;
        bool refused;
    };
    const Date day(2024, 2, 1);
    // What counts is settlement, not order status: a "D" order without a settlement date still
    // blocks the delete, and a settled "A" order does not. "Net 3" guards against a prefix match,
    // as it must not count as an order of "Net 30".
    const std::vector<Case> cases = {
        {"no order", {}, false},
        {"only settled orders", {{"Net 30", "A", 1, day}, {"Net 30", "D", 2, day}}, false},
        {"an order without a payment row", {{"Net 30", "A", 0, Date()}}, true},
        {"a payment without a settlement date", {{"Net 30", "A", 3, Date()}}, true},
        {"a cancelled unpaid order", {{"Net 30", "D", 4, Date()}}, true},
        {"unsettled orders of other terms",
         {{"COD", "A", 5, Date()}, {"Net 3", "A", 0, Date()}},
         false},
    };
    // Kept outside the loop, so order numbers go on rising from case to case.
    int64_t ordernum = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"orders", "payments", "terms"}) {
            data().connection().exec(
                "DELETE FROM " +
                data().qualified(data().physicalName(*m_registry.find(table)) + "__all"));
        }
        addTerms({{"Net 30", 30}});
        for (const Order& o : c.orders) {
            // An order without a payment row still carries a payment number, one that matches no
            // payment. In the third case ordernum stands at 102, so the number is 900 + 102 =
            // 1002, well clear of the 1 to 5 used for stored payments.
            const int64_t paynum = o.paynum == 0 ? 900 + ordernum : o.paynum;
            appendRow(data(), "orders",
                      {{"ordernum", Value(++ordernum)},
                       {"termsdesc", Value(o.terms)},
                       {"odr_status", Value(o.status)},
                       {"paynum", Value(paynum)}});
            if (o.paynum != 0) {
                appendRow(data(), "payments",
                          {{"paynum", Value(paynum)}, {"paysettldt", Value(o.settled)}});
            }
        }
        core::Session& s = begin();
        TermsScreen screen(s);
        // Scripted just for the cases that may delete. With unsettled orders the refusal must come
        // before the question, so nothing is scripted there.
        if (!c.refused) {
            m_rig->ui.expectYesNo(std::string(kTermsDeleteQuestion), true);
        }
        EXPECT_EQ(screen.remove(), !c.refused);
        EXPECT_EQ(messages(), c.refused
                                  ? std::vector<std::string>{std::string(kTermsOpenOrdersText)}
                                  : std::vector<std::string>{});
        EXPECT_EQ(stored().size(), c.refused ? 1u : 0u);
        finish();
    }
}

// Adding a row changes the store in both cases, but only exit() brings the new row into the
// session's array. After the close box the array still holds "Net 30" alone.
TEST_P(TermsTest, ExitRebuildsTermsarrAndTheCloseBoxDoesNot) {
    addTerms({{"Net 30", 30}});
    struct Case {
        const char* name;
        bool exitButton;
        std::vector<std::string> termsarr;
    };
    const std::vector<Case> cases = {
        {"the exit button", true, {"COD", "Net 30"}},
        {"the close box", false, {"Net 30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        // Registered before the run, because the form opens and closes inside modules.run(). When
        // the handler returns without calling exit(), that stands for the close box.
        m_rig->screens.expectForm<TermsScreen>([&](TermsScreen& t) {
            EXPECT_TRUE(t.setDescription("COD"));
            EXPECT_TRUE(t.add());
            if (c.exitButton) {
                t.exit();
            }
        });
        EXPECT_TRUE(s.modules.run(s, "terms"));
        EXPECT_EQ(termsarr(s), c.termsarr);
        finish();
        // The next case starts from the one stored row again.
        data().connection().exec(
            "DELETE FROM " +
            data().qualified(data().physicalName(*m_registry.find("terms")) + "__all"));
        addTerms({{"Net 30", 30}});
    }
}

// Covers the TEST_P cases; the TermsRules test is a plain TEST and needs no engine.
QUORVANE_INSTANTIATE_ENGINES(TermsTest);

}  // namespace
}  // namespace quorvane::receivables
