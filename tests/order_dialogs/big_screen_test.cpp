/*
 * Exercises the big line-entry screen through its model, without widgets. screenFor() builds an
 * order screen over a new order, the test adds lines straight to the line table, and a BigScreen
 * is then constructed over the same session and order screen. Because it shares the session's key
 * bindings and the order with the screen beneath, the tests check what open() takes over, what a
 * lock refuses and what is given back at the end. Lines and lock fields are set before open(), and
 * exit() comes before finish().
 */
#include "order_dialogs/big_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_line_entry.h"
#include "order_entry/order_screen.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {
namespace {

using order_dialogs::BigScreen;
using order_entry::LineField;
using order_entry::OrderScreen;

class BigScreenTest : public OrderFixtureTest {
protected:
    /// The order screen over a new order of the plain customer, of `type`.
    OrderScreen& screenFor(core::Session& s, char type = 'S') {
        // The screen before gives its place back first, so none is left pointing at it.
        m_screen.reset();
        m_screen = std::make_unique<OrderScreen>(s, "ADD", type, -1, 0, type == 'R' ? 'R' : 'O');
        // The order is assigned once the screen exists, and its line entry is then put on the tab
        // the constructor was given: 'R' for a refund, 'O' for types such as 'S' and 'B'.
        m_screen->order() = newOrder(s, kPlainCustomer, type);
        m_screen->lines().setTab(type == 'R' ? 'R' : 'O');
        return *m_screen;
    }
    /// The screen leaves before the sessions do: it signs off from its session as it goes.
    void TearDown() override {
        m_screen.reset();
        OrderFixtureTest::TearDown();
    }

    std::unique_ptr<OrderScreen> m_screen;
};

TEST_P(BigScreenTest, OpeningEditsTheFirstLineAndBindsOnlyItsOwnKeys) {
    core::Session& s = startSession();
    OrderScreen& screen = screenFor(s);
    (void)addLine(s, {{"item", text("A100")}, {"quanto", whole(1)}, {"sortorder", whole(1)}});
    (void)addLine(
        s,
        {{"item", text("A10")}, {"quanto", whole(2)}, {"sortorder", whole(2)}, {"selitem", yes()}});
    bool orderTotals = false;
    // The test binds this key itself to act as one belonging to the screen beneath.
    ASSERT_TRUE(s.keys.bind("F12", [&] { orderTotals = true; }));
    {
        // The inner block destroys the big screen before the F12 checks that follow it.
        BigScreen big(s, screen);
        big.open();
        // The second line was added last and carries the selection, so record 1 being current
        // shows that open() moved there.
        EXPECT_EQ(big.lines().currentRecno(), 1);
        // The exact list matters: F12 has to be out of reach while the big screen is open, not
        // just joined by the new keys.
        EXPECT_EQ(s.keys.boundKeys(), (std::vector<std::string>{"F6", "F7", "F8"}));
        EXPECT_FALSE(s.keys.trigger("F12"));
        big.exit();
        EXPECT_TRUE(big.closed());
    }
    EXPECT_TRUE(s.keys.trigger("F12"));
    EXPECT_TRUE(orderTotals);
    finish();
}

TEST_P(BigScreenTest, ClosedWithoutExitStillGivesTheKeysBack) {
    core::Session& s = startSession();
    OrderScreen& screen = screenFor(s);
    ASSERT_TRUE(s.keys.bind("F12", [] {}));
    // The handler returns without calling exit(), so the keys have to come back through
    // big_screen_order_entry() itself.
    screens().expect(BigScreen::kFormName, [](platform::ScreenModel&) {});
    order_dialogs::big_screen_order_entry(s, screen);
    // F12 alone must remain, which also proves that F6, F7 and F8 were released.
    EXPECT_EQ(s.keys.boundKeys(), std::vector<std::string>{"F12"});
    finish();
}

/// One state of the order and what the screen leaves open.
struct LockCase {
    const char* name;
    std::string field;
    platform::Value value;
    bool locked;
};

TEST_P(BigScreenTest, LockedOrdersKeepOnlyPriceBackOrderAndNotes) {
    // Any one of the two settled flags or two dates is enough to lock; the first case sets a flag
    // to false and must stay open.
    const std::vector<LockCase> cases = {
        {"Open", "settled", platform::Value(false), false},
        {"Settled", "settled", platform::Value(true), true},
        {"SettledByCard", "icvsettled", platform::Value(true), true},
        {"PickTicketPrinted", "psprtdate", platform::Value(platform::Date(2026, 12, 1)), true},
        {"Shipped", "fxshipdate", platform::Value(platform::Date(2026, 12, 2)), true},
    };
    core::Session& s = startSession();
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        OrderScreen& screen = screenFor(s);
        (void)addLine(s, {{"item", text("A100")},
                          {"quanto", whole(1)},
                          {"sortorder", whole(1)},
                          {"editprice", yes()},
                          {"selitem", yes()}});
        // A known starting discount makes a refused change visible: on a locked order it stays
        // 1.00, on an open one it becomes 2.00.
        screen.order().set("odr_disc", money("1.00"));
        screen.order().set(c.field, c.value);
        // Destroyed at the end of each pass, so the next screenFor() does not replace the order
        // screen while this one still stands over it.
        BigScreen big(s, screen);
        big.open();
        EXPECT_EQ(big.locked(), c.locked);
        EXPECT_EQ(big.fieldEnabled(LineField::Quantity), !c.locked);
        EXPECT_EQ(big.fieldEnabled(LineField::Discount), !c.locked);
        EXPECT_EQ(big.fieldEnabled(LineField::GiftWrap), !c.locked);
        EXPECT_EQ(big.addEnabled(), !c.locked);
        EXPECT_EQ(big.deleteEnabled(), !c.locked);
        EXPECT_EQ(big.listEnabled(), !c.locked);
        EXPECT_EQ(big.orderDiscountEnabled(), !c.locked);
        // Compared with true in every case: the line has `editprice` set, and the lock must not
        // close its price.
        EXPECT_TRUE(big.fieldEnabled(LineField::Price));
        EXPECT_EQ(big.setOrderDiscount("2.00"), !c.locked);
        EXPECT_EQ(screen.order().number("odr_disc"),
                  platform::Decimal::parseOrThrow(c.locked ? "1.00" : "2.00"));
        big.exit();
    }
    finish();
}

TEST_P(BigScreenTest, OrderDiscountRecomputesTheTotalsAndRefusesWhatTheMaskCannotHold) {
    core::Session& s = startSession();
    OrderScreen& screen = screenFor(s);
    BigScreen big(s, screen);
    big.open();
    // The order needs a priced line, so that there is a total for the discount to reduce.
    big.lines().additemtempline();
    std::string item = "A100";
    ASSERT_TRUE(big.lines().itemvalidate(item));
    // Taken before the change, so the check is on the difference of exactly 2.50 and does not
    // depend on the item's price.
    const platform::Decimal before = screen.order().number("odr_total");
    EXPECT_TRUE(big.setOrderDiscount("2.50"));
    EXPECT_EQ(big.orderDiscountText(), "  2.50");
    EXPECT_EQ(screen.order().number("odr_total"), before - platform::Decimal::parseOrThrow("2.50"));
    EXPECT_TRUE(screen.order().flag("dirtydata"));
    // The text shown is six characters wide, as in "  2.50". "1000.00" needs seven, "-1" is
    // negative and "abc" is no number; each must be refused and leave 2.50 standing.
    for (const char* refused : {"1000.00", "-1", "abc"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(big.setOrderDiscount(refused));
        EXPECT_EQ(big.orderDiscountText(), "  2.50");
    }
    big.exit();
    finish();
}

TEST_P(BigScreenTest, BackOrderMarkStaysOnAReleasedBackOrder) {
    core::Session& s = startSession();
    OrderScreen& screen = screenFor(s, 'B');
    screen.order().set("released", yes());
    (void)addLine(s, {{"item", text("A100")},
                      {"quanto", whole(1)},
                      {"sortorder", whole(1)},
                      {"backorderd", yes()},
                      {"selitem", yes()}});
    BigScreen big(s, screen);
    big.open();
    // Asserted rather than expected, because the next lines index the first row.
    ASSERT_EQ(big.rows().size(), 1U);
    // The line entry blanks the mark on a released back order, so the big screen's own rows must
    // differ from gridRows() here.
    EXPECT_EQ(big.rows()[0].backOrdered, "BO");
    EXPECT_EQ(big.lines().gridRows()[0].backOrdered, "");
    big.exit();
    finish();
}

TEST_P(BigScreenTest, TypoStartsNoLineOnARefundButCustomerRequestDoes) {
    core::Session& s = startSession();
    OrderScreen& screen = screenFor(s, 'R');
    (void)addLine(s, {{"item", text("A100")},
                      {"quanto", whole(-1)},
                      {"sortorder", whole(1)},
                      {"selitem", yes()}});
    (void)addLine(s, {{"item", text("A10")}, {"quanto", whole(-1)}, {"sortorder", whole(2)}});
    BigScreen big(s, screen);
    big.open();
    // Takes the selected A100 line out of the table altogether and, this being a refund, starts no
    // new one.
    big.typo();
    EXPECT_EQ(lineRows(s, {"item", "quanto"}), std::vector<std::string>{"A10|-1"});
    // With the other line gone, the one left has to be selected again before it can be cancelled.
    big.lines().selectlineitem(order_entry::lineTable(s).recno());
    // Unlike the typo, this keeps the line with status D and starts a blank one, at quantity -1
    // because the order is a refund.
    big.customerRequest();
    EXPECT_EQ(lineRows(s, {"item", "quanto", "it_status"}),
              (std::vector<std::string>{"A10|-1|D", "|-1|"}));
    big.exit();
    finish();
}

TEST_P(BigScreenTest, LineNotesNeedAnItem) {
    core::Session& s = startSession();
    OrderScreen& screen = screenFor(s);
    BigScreen big(s, screen);
    big.open();
    big.lines().additemtempline();
    // The current line is blank, so a message is expected and no notes form; none is queued,
    // either.
    big.lineNotes();
    EXPECT_EQ(messages(),
              std::vector<std::string>{std::string(order_dialogs::kNoItemForLineNotesText)});
    big.exit();
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(BigScreenTest);

}  // namespace
}  // namespace quorvane::testing
