/*
 * Checks the screens that give a refund or zero-value order its reason, and the rules behind them:
 * the age limit on returns, who may change a reason, and reasons kept by line. Orders and items
 * are written to the stored tables, then a session is started and an order state is built in it.
 * Most screens are driven by scripts queued before the call that opens them, nested where one
 * screen opens another. What counts in the end is the order state and its lines after the screen
 * has closed.
 */
#include "order_dialogs/refund_reasons.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "order_dialogs/order_comments.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_state.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::order_dialogs {
namespace {

using order_entry::OrderState;
using platform::Date;
using platform::Value;

// The fixed day of these tests. Shipments and order dates are given as days back from it, so each
// case can state an age instead of a date.
const Date kToday(2024, 3, 5);
// Number of the order a refund returns. Sub-orders take the next number up and point back to it.
constexpr int64_t kParent = 1000;

/// A shipped (or unshipped: daysAgo < 0) order of the refund's family holding an item.
struct Shipment {
    int64_t ordernum = 0;
    // Zero on the parent itself; a sub-order holds the parent's number here, which makes it one of
    // the family.
    int64_t backodrnum = 0;
    const char* type = "S";
    // Negative means not shipped, and 0 means shipped today.
    int daysAgo = -1;
    const char* item = "A100";
};

class RefundReasonsTest : public testing::OrderFixtureTest {
protected:
    // Writes one order with a single item line. The shipping date sits on the order and the item
    // code on the line, so the limit rule needs both to know when an item was shipped.
    void ship(const Shipment& shipment) {
        Fields fields = {{"ordernum", whole(shipment.ordernum)},
                         {"backodrnum", whole(shipment.backodrnum)},
                         {"custnum", whole(testing::kPlainCustomer)},
                         {"odr_type", text(shipment.type)}};
        // An unshipped order gets no ship date at all, instead of a date that would have to be
        // recognized as unset.
        if (shipment.daysAgo >= 0) {
            fields.emplace_back("fxshipdate", Value(kToday.addDays(-shipment.daysAgo)));
        }
        appendRow(data(), "orders", fields);
        appendRow(data(), "items",
                  {{"itemnum", whole(shipment.ordernum * 10)},
                   {"ordernum", whole(shipment.ordernum)},
                   {"item", text(shipment.item)}});
    }

    /// A refund of the plain customer, dated `odrDate`, whose parent is `parent`.
    OrderState refund(core::Session& s, int64_t parent = kParent, Date odrDate = kToday) {
        // The parent is kept in backodrnum, the field sub-orders use as well. A parent of 0 makes
        // a refund that belongs to no order.
        OrderState order = newOrder(s, testing::kPlainCustomer, order_entry::kRefundOrder);
        order.set("backodrnum", whole(parent));
        order.set("odr_date", Value(odrDate));
        return order;
    }

    // A reason is for refunds or for zero-value orders, never both here: one flag is the opposite
    // of the other.
    void reasonRow(int64_t number, const char* reason, bool refund = true) {
        appendRow(data(), "reasons_for_refund_and_zv_orders",
                  {{"reason_no", whole(number)},
                   {"reason", text(reason)},
                   {"refund", Value(refund)},
                   {"zero_value", Value(!refund)}});
    }
};

// --- the refund limit ------------------------------------------------------------------

struct LimitCase {
    const char* name;
    // The limit in days, kept as text because it need not be whole; 0 switches the limit off.
    const char* limit;
    std::vector<Shipment> shipments;
    int64_t parent;
    bool refused;
};

// The age that counts is that of the latest shipment of the same item in the family. A parent
// shipped 40 days ago with a sub-order shipped 10 days ago counts as 10, so a limit of 30 lets it
// pass. Refunds, unshipped orders and other items are skipped: with a sub-order of type R shipped
// 5 days ago the age stays 40 and the return is refused. With no shipment of the item left,
// nothing is refused.
const LimitCase kLimitCases[] = {
    {"NoLimitRefusesNothing", "0", {{kParent, 0, "S", 100}}, kParent, false},
    {"ThirtyDaysOldIsWithinThirty", "30", {{kParent, 0, "S", 30}}, kParent, false},
    {"ThirtyOneDaysOldIsPastThirty", "30", {{kParent, 0, "S", 31}}, kParent, true},
    {"ThirtyDaysOldIsWithinThirtyPointFive", "30.5", {{kParent, 0, "S", 30}}, kParent, false},
    {"ThirtyOneDaysOldIsPastThirtyPointFive", "30.5", {{kParent, 0, "S", 31}}, kParent, true},
    {"ARefundWithoutParentIsNeverRefused", "30", {{kParent, 0, "S", 100}}, 0, false},
    {"TheLatestShipmentDecides",
     "30",
     {{kParent, 0, "S", 40}, {kParent + 1, kParent, "B", 10}},
     kParent,
     false},
    {"TheLatestShipmentDecidesWhicheverIsFound",
     "30",
     {{kParent, 0, "S", 10}, {kParent + 1, kParent, "B", 40}},
     kParent,
     false},
    {"AShipmentOfAnotherItemDoesNotCount", "30", {{kParent, 0, "S", 40, "B200"}}, kParent, false},
    {"ARefundInTheFamilyDoesNotCount",
     "30",
     {{kParent, 0, "S", 40}, {kParent + 1, kParent, "R", 5}},
     kParent,
     true},
    {"AnUnshippedSubOrderDoesNotCount",
     "30",
     {{kParent, 0, "S", 40}, {kParent + 1, kParent, "B", -1}},
     kParent,
     true},
    {"ASubOrderShippedLongAgoCounts",
     "30",
     {{kParent, 0, "S", -1}, {kParent + 1, kParent, "B", 31}},
     kParent,
     true},
};

TEST_P(RefundReasonsTest, TheRefundLimitRefusesReturnsForRefundAndHouseCredit) {
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied for each case, since the cases reuse the same order numbers and
        // an older shipment would otherwise change the age.
        emptyTable("orders");
        emptyTable("items");
        for (const Shipment& shipment : c.shipments) {
            ship(shipment);
        }
        setDatacfg({{"ref_limit", money(c.limit)}});
        core::Session& s = startSession();
        OrderState order = refund(s, c.parent);
        // The rule is asked directly first, then through the screen below, so a difference between
        // the two shows up.
        EXPECT_EQ(pastRefundLimit(s, order, "A100"), c.refused);

        // The additional reasons: 20 and 22 refused with the message, 21 always taken.
        const size_t before = messages().size();
        MoreRefundReasons more(s, order, 0, "A100", true);
        EXPECT_EQ(more.setChoice(1), !c.refused);
        EXPECT_EQ(more.setChoice(3), !c.refused);
        // When both are taken, the later choice replaces the first and the result is the house
        // credit reason. When both are refused, the result stays at the 0 it was opened with.
        EXPECT_EQ(more.result(), c.refused ? 0 : kReturnForHouseCreditReason);
        EXPECT_TRUE(more.setChoice(2));
        // The exchange reason goes through for a shipment of any age in the cases, even right
        // after two refusals.
        EXPECT_EQ(more.result(), 21);
        const std::vector<std::string> shown = messages();
        // Two refusals give two messages, and the choice that is taken adds none. Fatal, as the
        // last message is read next.
        ASSERT_EQ(shown.size(), before + (c.refused ? 2 : 0));
        if (c.refused) {
            // The message gives the limit in whole days, so 30.5 is shown as 31.
            const std::string days = std::string(c.limit) == "30.5" ? "31" : "30";
            EXPECT_EQ(shown.back(), "This return was shipped more than " + days +
                                        " days ago.  Unable to accept a return for this reason.");
        }
    }
}

TEST_P(RefundReasonsTest, ThePickListRefusesALimitedReasonAndStaysOpen) {
    // One day past the limit of 30, so the refund reason is refused and the exchange reason is
    // not.
    ship({kParent, 0, "S", 31});
    setDatacfg({{"ref_limit", money("30")}});
    reasonRow(kReturnForRefundReason, "Return for Refund");
    reasonRow(21, "Return for Exchange");
    core::Session& s = startSession();
    OrderState order = refund(s);
    RefundReasonList list(s, order, "A100");
    // The list works out the limit for its item when it is created, before a reason is picked.
    ASSERT_TRUE(list.pastLimit());
    ASSERT_EQ(list.reasons().size(), 2U);
    EXPECT_EQ(list.reasons()[0].reason, "Return for Exchange") << "in order of their text";
    // Index 1 is the refund reason although it was stored first, because the list is sorted by
    // text and Exchange comes before Refund.
    list.setCurrent(1);
    list.select_reason();
    EXPECT_FALSE(list.closed()) << "a refused reason leaves the list open";
    EXPECT_EQ(messages().back(),
              "This return was shipped more than 30 days ago.  Unable to accept a return for "
              "this reason.");
    // The same list is used on after the refusal: the exchange reason closes it and becomes its
    // result.
    list.setCurrent(0);
    list.select_reason();
    EXPECT_TRUE(list.closed());
    EXPECT_EQ(list.result(), 21);
}

// --- who may change a reason -----------------------------------------------------------

struct EditCase {
    const char* name;
    // How long before the test's day the order was dated; 0 is an order of the same day.
    int daysBeforeToday;
    bool supervisor;
    bool editable;
};

// One combination is refused: an older order without the supervisor flag. For supervisors the age
// makes no difference, as the 31-day case shows.
const EditCase kEditCases[] = {
    {"TheOrdersDayAnyone", 0, false, true},     {"TheOrdersDaySupervisor", 0, true, true},
    {"ALaterDayNoSupervisor", 1, false, false}, {"ALaterDaySupervisor", 1, true, true},
    {"AMonthLaterSupervisor", 31, true, true},
};

TEST_P(RefundReasonsTest, ReasonsAndCommentsChangeOnTheOrdersDayOrBySupervisors) {
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.name);
        // The flag belongs to the login and is written before the session starts, so each case
        // opens its own session.
        setLoginFields({{"supervisor", Value(c.supervisor)}});
        core::Session& s = startSession();
        OrderState order = refund(s, kParent, kToday.addDays(-c.daysBeforeToday));
        // Starting values that differ from what is entered below. An edit that was wrongly
        // accepted, or wrongly dropped, then shows in the field itself and not just in the return
        // value.
        order.set("reas_type", whole(2));
        order.set("rorzvreasn", text("Scratched"));
        order.set("odr_comm", text("Leave at the door"));
        addLine(s, {{"item", text("A100")}, {"quanto", whole(-1)}, {"sortorder", whole(1)}});
        EXPECT_EQ(iseditable(s, order), c.editable);

        RefundReasonDialog dialog(s, order);
        EXPECT_EQ(dialog.editable(), c.editable);
        // The setters report whether the change was taken. Refused ones leave the old reason and
        // comment, checked in the two lines that follow.
        EXPECT_EQ(dialog.setChoice(5), c.editable);
        EXPECT_EQ(dialog.setComment("Typed"), c.editable);
        EXPECT_EQ(dialog.reason(), c.editable ? 5 : 2);
        EXPECT_EQ(dialog.comment(), c.editable ? "Typed" : "Scratched");
        // The returned lines stay open to everyone.
        EXPECT_TRUE(dialog.setRestock(true));
        EXPECT_TRUE(dialog.setBin("BIN-9"));
        // The restock flag and bin reach the order line at once, with no save, and do so even in
        // the case where the reason is locked.
        EXPECT_EQ(lineRows(s, {"refrestock", "refbin"}), (std::vector<std::string>{"T|BIN-9"}));

        // The additional reasons follow the dialog's right.
        screens().expectForm<MoreRefundReasons>([&](MoreRefundReasons& more) {
            EXPECT_EQ(more.editable(), c.editable);
            EXPECT_EQ(more.setChoice(4), c.editable);
            more.exit();
        });
        dialog.moreReasons();
        // The fourth additional reason is number 23. In the locked case the choice was refused, so
        // the dialog keeps 2.
        EXPECT_EQ(dialog.reason(), c.editable ? 23 : 2);

        // The zero-value dialog and the comments screen are tried on the same order, since the
        // right depends on the order's date and the login and not on which screen asks.
        ZeroValueReasonDialog zero(s, order);
        EXPECT_EQ(zero.editable(), c.editable);
        EXPECT_EQ(zero.setReason(9), c.editable);

        OrderComments comments(s, order);
        EXPECT_EQ(comments.editable(), c.editable);
        EXPECT_EQ(comments.setComments("Ring twice"), c.editable);
        if (!c.editable) {
            comments.spellCheck();  // changes nothing and opens nothing
        }
        // Read from the order without any save, so an accepted comment is written through as it is
        // typed.
        EXPECT_EQ(order.text("odr_comm"), c.editable ? "Ring twice" : "Leave at the door");
        finish();
    }
}

// --- the refund dialog -----------------------------------------------------------------

TEST_P(RefundReasonsTest, ACommentWithoutReasonOpensAsTaxRefund) {
    core::Session& s = startSession();
    OrderState order = refund(s);
    // The order has a comment but its reason number is still 0, the state that makes the dialog
    // suggest a reason.
    order.set("rorzvreasn", text("Charged tax in error"));
    screens().expectForm<RefundReasonDialog>([&](RefundReasonDialog& dialog) {
        EXPECT_EQ(dialog.choice(), kTaxRefundReason);
        // Choices count from 1 and captions from 0, hence the subtraction.
        EXPECT_EQ(refundReasonCaptions()[static_cast<size_t>(dialog.choice() - 1)], "Tax Refund");
        // Nothing touched, yet the reason differs from the one at opening.
        ui().expectYesNo("Cancel Changes?", false);
        // Answering No makes cancel return false and the dialog stays open; the same script can go
        // on and answer Yes.
        EXPECT_FALSE(dialog.cancel());
        EXPECT_FALSE(dialog.closed());
        ui().expectYesNo("Cancel Changes?", true);
        EXPECT_TRUE(dialog.cancel());
    });
    // The result tells whether the order has a reason once the dialog is closed, not how it was
    // closed. Here the suggestion was dropped, so the reason is 0 and the result false.
    EXPECT_FALSE(refcomm(s, order));
    EXPECT_EQ(order.whole("reas_type"), 0);
    EXPECT_EQ(order.text("rorzvreasn"), "Charged tax in error");

    // Saving untouched is enough to store the suggested reason, since it already stands selected.
    screens().expectForm<RefundReasonDialog>([](RefundReasonDialog& dialog) { dialog.save(); });
    EXPECT_TRUE(refcomm(s, order));
    EXPECT_EQ(order.whole("reas_type"), kTaxRefundReason);

    // Saved with nothing chosen, the reason stays 0.
    OrderState bare = refund(s);
    // This order has neither reason nor comment, so nothing is suggested. The reason equals the
    // one at opening, and cancel closes without asking.
    screens().expectForm<RefundReasonDialog>([](RefundReasonDialog& dialog) {
        EXPECT_EQ(dialog.choice(), 0);
        EXPECT_TRUE(dialog.cancel()) << "nothing changed: no question";
    });
    EXPECT_FALSE(refcomm(s, bare));
    screens().expectForm<RefundReasonDialog>([](RefundReasonDialog& dialog) { dialog.save(); });
    // Saved, yet false: no reason was chosen, so the order still has none.
    EXPECT_FALSE(refcomm(s, bare));
    EXPECT_EQ(bare.whole("reas_type"), 0);

    // The zero-value dialog gives such a comment "Other".
    OrderState zero = newOrder(s, testing::kPlainCustomer, order_entry::kZeroValueOrder);
    zero.set("odr_date", Value(kToday));
    zero.set("rorzvreasn", text("Goodwill"));
    screens().expectForm<ZeroValueReasonDialog>([](ZeroValueReasonDialog& dialog) {
        EXPECT_EQ(dialog.reason(), kZeroValueOtherReason);
        // Index 8 is the ninth caption, the last step from a reason number to its text being minus
        // one here too.
        EXPECT_EQ(zeroValueReasonCaptions()[8], "Other");
        EXPECT_TRUE(dialog.setReason(3));
        dialog.save();
    });
    EXPECT_TRUE(zerocomm(s, zero));
    // The chosen 3 replaces the suggested reason when the dialog is saved.
    EXPECT_EQ(zero.whole("reas_type"), 3);

    // Its Cancel asks as the refund's does: No stays, Yes puts reason and comment back.
    zero.set("reas_type", whole(0));
    // The reason is back at 0, so the dialog again opens on its suggestion, and the typed comment
    // is a second change on top of it.
    screens().expectForm<ZeroValueReasonDialog>([this](ZeroValueReasonDialog& dialog) {
        EXPECT_TRUE(dialog.setComment("Goodwill gesture"));
        ui().expectYesNo("Cancel Changes?", false);
        EXPECT_FALSE(dialog.cancel());
        ui().expectYesNo("Cancel Changes?", true);
        EXPECT_TRUE(dialog.cancel());
    });
    // After Yes both are back as they stood before the dialog: reason 0, which makes the result
    // false, and the old comment.
    EXPECT_FALSE(zerocomm(s, zero));
    EXPECT_EQ(zero.whole("reas_type"), 0);
    EXPECT_EQ(zero.text("rorzvreasn"), "Goodwill");
    finish();
}

// The position in the additional list and the reason number it stands for are given apart, so the
// offset between them is tested and not assumed.
struct MoreCase {
    const char* name;
    int choice;
    int64_t reason;
    const char* caption;
};

// First and last entry are included to cover both ends of the list: 1 gives 20 and 10 gives 29.
const MoreCase kMoreCases[] = {
    {"First", 1, 20, "Return for Refund"},
    {"Second", 2, 21, "Return for Exchange"},
    {"Fourth", 4, 23, "Return to Inventory"},
    {"Sixth", 6, 25, "Requires clean up before returning to inventory"},
    {"Last", 10, 29, "Fraud Prevention"},
};

TEST_P(RefundReasonsTest, TheKthAdditionalReasonIsNineteenPlusK) {
    for (const MoreCase& c : kMoreCases) {
        SCOPED_TRACE(c.name);
        core::Session& s = startSession();
        OrderState order = refund(s);
        order.set("reas_type", whole(3));
        // The script for the inner screen is queued inside the script of the outer one, because
        // moreReasons opens it while the dialog is still up.
        screens().expectForm<RefundReasonDialog>([&](RefundReasonDialog& dialog) {
            screens().expectForm<MoreRefundReasons>([&](MoreRefundReasons& more) {
                EXPECT_EQ(more.choice(), 0) << "reason 3 is none of the additional ones";
                EXPECT_TRUE(more.setChoice(c.choice));
                more.exit();
            });
            dialog.moreReasons();
            EXPECT_EQ(dialog.reason(), c.reason);
            EXPECT_EQ(dialog.choice(), 0) << "none of the nineteen shows selected";
            // The captions of the additional list start at index 0 as well, so choice 10 is the
            // caption at index 9.
            EXPECT_EQ(moreRefundReasonCaptions()[static_cast<size_t>(c.choice - 1)], c.caption);

            // Opened again it stands on the choice; Exit without a change keeps it.
            screens().expectForm<MoreRefundReasons>([&](MoreRefundReasons& more) {
                // The additional list is opened with the dialog's present reason and turns it back
                // into a position, for example 25 into 6.
                EXPECT_EQ(more.choice(), c.choice);
                more.exit();
            });
            dialog.moreReasons();
            EXPECT_EQ(dialog.reason(), c.reason);

            // One of the nineteen replaces the additional reason.
            EXPECT_TRUE(dialog.setChoice(7));
            // One reason number serves both lists, so choosing 7 here drops the additional reason
            // without any clearing.
            EXPECT_EQ(dialog.reason(), 7);
            screens().expectForm<MoreRefundReasons>([&](MoreRefundReasons& more) {
                EXPECT_EQ(more.choice(), 0);
                more.exit();
            });
            // The additional list now has no choice and gives back 0, which the dialog takes as no
            // change and not as a reason to store.
            dialog.moreReasons();
            EXPECT_EQ(dialog.reason(), 7) << "no additional choice keeps the reason";
            dialog.save();
        });
        EXPECT_TRUE(refcomm(s, order));
        EXPECT_EQ(order.whole("reas_type"), 7);
        // Closed without a choice, the additional list gives 0.
        screens().expect(MoreRefundReasons::kFormName, [](platform::ScreenModel&) {});
        // The reason passed in is 5, yet 0 comes back: the call returns an additional reason or
        // nothing, and keeping the 5 is up to the caller.
        EXPECT_EQ(refcomm_more_reasons(s, order, 5, "A100", true), 0);
        finish();
    }
}

TEST_P(RefundReasonsTest, ALineRestockedByAnEarlierSaveIsReadOnlyInTheGrid) {
    appendRow(data(), "items",
              {{"itemnum", whole(501)},
               {"ordernum", whole(2000)},
               {"item", text("A100")},
               {"refrestock", yes()}});
    appendRow(data(), "items",
              {{"itemnum", whole(502)}, {"ordernum", whole(2000)}, {"item", text("B200")}});
    // The two stored lines are in place before the session starts: 501 already restocked, 502 not.
    // The order lines added next refer to them by line number.
    core::Session& s = startSession();
    OrderState order = refund(s);
    addLine(s, {{"item", text("A100")},
                {"itemnum", whole(501)},
                {"refrestock", yes()},
                {"quanto", whole(-1)},
                {"sortorder", whole(1)}});
    addLine(s, {{"item", text("B200")},
                {"itemnum", whole(502)},
                {"refrestock", yes()},
                {"quanto", whole(-1)},
                {"sortorder", whole(2)}});
    // Has no line number, so there is no stored line that could lock it.
    addLine(s, {{"item", text("A10")}, {"quanto", whole(-2)}, {"sortorder", whole(3)}});
    screens().expectForm<RefundReasonDialog>([&](RefundReasonDialog& dialog) {
        ASSERT_EQ(dialog.lines().size(), 3U);
        EXPECT_EQ(dialog.currentLine(), 0);
        EXPECT_TRUE(dialog.currentLineReadOnly());
        // On the locked line the setters return false, and the values compared at the end show
        // that bin and flag did not move.
        EXPECT_FALSE(dialog.setBin("X"));
        EXPECT_FALSE(dialog.setRestock(false));
        dialog.setCurrentLine(1);
        EXPECT_FALSE(dialog.currentLineReadOnly()) << "its stored line was not restocked";
        EXPECT_TRUE(dialog.setBin("SHELF-1"));
        dialog.setCurrentLine(2);
        EXPECT_FALSE(dialog.currentLineReadOnly()) << "a line not yet saved";
        EXPECT_TRUE(dialog.setRestock(true));
        // Quantities of returned lines are negative: this changes -2 to -1, one piece returned
        // instead of two.
        EXPECT_TRUE(dialog.setQuantity(-1));
        EXPECT_TRUE(dialog.setBin("SHELF-2"));
        EXPECT_TRUE(dialog.cancel());
    });
    // No reason was ever given, hence false. Cancel asked nothing either, because edits in the
    // grid do not count as changes to the reason.
    EXPECT_FALSE(refcomm(s, order));
    // Cancel keeps what the grid wrote.
    EXPECT_EQ(lineRows(s, {"item", "quanto", "refrestock", "refbin"}),
              (std::vector<std::string>{"A100|-1|T|", "B200|-1|T|SHELF-1", "A10|-1|T|SHELF-2"}));
    finish();
}

// --- reasons by line -------------------------------------------------------------------

TEST_P(RefundReasonsTest, ReasonsByLineCarryLocationRestockAndNotesBack) {
    // With this setting refcomm opens the screen with a reason for each line instead of the dialog
    // with one reason for the order.
    setDatacfg({{"rr_by_line", yes()}});
    reasonRow(1, "Damage");
    reasonRow(7, "Arrived Broken");
    reasonRow(kReturnForRefundReason, "Return for Refund");
    reasonRow(kWornClothingReason, "Visibly worn");
    reasonRow(40, "Zero value only", false);
    core::Session& s = startSession();
    OrderState order = refund(s);
    // The first line starts without a reason. The second holds number 99, which is not in the
    // table, and has it replaced further down.
    addLine(s, {{"item", text("A100")},
                {"desc", text("Blue mug")},
                {"quanto", whole(-1)},
                {"sortorder", whole(1)},
                {"it_status", text("A")}});
    addLine(s, {{"item", text("B200")},
                {"desc", text("Zero row")},
                {"quanto", whole(-2)},
                {"sortorder", whole(2)},
                {"reason_no", whole(99)},
                {"it_status", text("A")}});
    screens().expectForm<RefundReasonsByItem>([&](RefundReasonsByItem& screen) {
        ASSERT_EQ(screen.rows().size(), 2U);
        EXPECT_EQ(screen.rows()[0].reason, "");
        EXPECT_EQ(screen.rows()[1].reason, "") << "a number the table lacks shows no text";
        screen.setCurrent(0);
        // These go to the current row of the screen, so setCurrent has to come first. They reach
        // the order line when the screen is saved.
        screen.setLocation("SHELF-2");
        screen.setRestock(true);
        screen.setQuantity(-3);
        screens().expectForm<RefundReasonList>([&](RefundReasonList& list) {
            // Enter is bound to the list while it is open, and the check after chooseReason makes
            // sure the key is given back to the rest of the program.
            EXPECT_TRUE(s.keys.isBound("ENTER"));
            std::vector<std::string> texts;
            for (const ReasonChoice& choice : list.reasons()) {
                texts.push_back(std::to_string(choice.reason_no) + " " + choice.reason);
            }
            // Sorted by text and not by number, so 7 comes before 1. Reason 40 is missing because
            // its refund flag is off.
            EXPECT_EQ(texts, (std::vector<std::string>{"7 Arrived Broken", "1 Damage",
                                                       "20 Return for Refund", "30 Visibly worn"}));
            // Index 1 is Damage. Choosing it with the key does the same as select_reason, used for
            // the second line.
            list.setCurrent(1);
            EXPECT_TRUE(list.pressKey("ENTER"));
        });
        screen.chooseReason();
        EXPECT_FALSE(s.keys.isBound("ENTER")) << "Enter is released when the list closes";
        EXPECT_EQ(screen.rows()[0].reason, "Damage");
        screen.setNotes("cracked");
        screen.setCurrent(1);
        screens().expectForm<RefundReasonList>([&](RefundReasonList& list) {
            // Index 3 is the worn clothing reason, number 30.
            list.setCurrent(3);
            list.select_reason();
        });
        screen.chooseReason();
        // The reason is taken even though it raises a message. Picking it warns the operator and
        // does not block the choice.
        EXPECT_EQ(screen.rows()[1].reason, "Visibly worn");
        screen.save();
    });
    EXPECT_TRUE(refcomm(s, order));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Visibly worn clothing can not be returned."}));
    // The first line carries everything entered for it. The second keeps its quantity and has just
    // the reason changed, from 99 to 30.
    EXPECT_EQ(lineRows(s, {"item", "quanto", "refrestock", "refbin", "reason_no", "reason_oth"}),
              (std::vector<std::string>{"A100|-3|T|SHELF-2|1|cracked", "B200|-2|F||30|"}));
    finish();
}

TEST_P(RefundReasonsTest, ReasonsByLineClearMissingAndCancel) {
    setDatacfg({{"rr_by_line", yes()}});
    reasonRow(1, "Damage");
    core::Session& s = startSession();
    OrderState order = refund(s);
    addLine(s, {{"item", text("A100")},
                {"quanto", whole(-1)},
                {"sortorder", whole(1)},
                {"reason_no", whole(1)},
                {"reason_oth", text("dented")}});
    addLine(s, {{"item", text("B200")}, {"quanto", whole(-1)}, {"sortorder", whole(2)}});
    // The columns this screen can write, taken once before any screen opens, so each cancel below
    // can be compared with the untouched lines.
    const std::vector<std::string> fields = {"quanto", "refrestock", "reason_no", "reason_oth"};
    const std::vector<std::string> before = lineRows(s, fields);

    // Only quantities and restock flags changed: Cancel asks nothing and drops them.
    screens().expectForm<RefundReasonsByItem>([&](RefundReasonsByItem& screen) {
        EXPECT_EQ(screen.rows()[0].reason, "Damage");
        screen.setQuantity(-5);
        screen.setRestock(true);
        // The question is asked for changed reasons or notes. Changed quantities and restock flags
        // are dropped without one, and no answer is queued here.
        EXPECT_TRUE(screen.cancel());
    });
    // Cancelled, and still true, as the result depends on a line having a reason and not on the
    // way the screen was closed.
    EXPECT_TRUE(refcomm(s, order)) << "the first line keeps its reason";
    EXPECT_EQ(lineRows(s, fields), before);

    screens().expectForm<RefundReasonsByItem>([&](RefundReasonsByItem& screen) {
        screen.setCurrent(0);
        // Clearing differs from leaving the list: it sets the reason to 0 and empties the notes,
        // while exit leaves both as they are.
        screens().expectForm<RefundReasonList>([](RefundReasonList& list) { list.clearReason(); });
        screen.chooseReason();
        EXPECT_EQ(screen.rows()[0].reason_no, 0);
        EXPECT_EQ(screen.rows()[0].reason_oth, "") << "Clear Reason empties the notes too";
        screen.setCurrent(1);
        screen.setNotes("kept?");
        // Number 55 is not in the table. The error text stands where the reason would, the number
        // becomes 0, and the notes typed a moment before are emptied with it.
        screen.applyReason(55);
        EXPECT_EQ(screen.rows()[1].reason, "Error:  Reason not found in table.");
        EXPECT_EQ(screen.rows()[1].reason_no, 0);
        EXPECT_EQ(screen.rows()[1].reason_oth, "");
        screen.setNotes("changed");
        screens().expectForm<RefundReasonList>([](RefundReasonList& list) { list.exit(); });
        screen.chooseReason();
        EXPECT_EQ(screen.rows()[1].reason_oth, "changed") << "Exit changes nothing";
        ui().expectYesNo("Cancel Changes?", false);
        // No keeps the screen open with its changes, so a second cancel asks again.
        EXPECT_FALSE(screen.cancel());
        ui().expectYesNo("Cancel Changes?", true);
        EXPECT_TRUE(screen.cancel());
    });
    EXPECT_TRUE(refcomm(s, order));
    // The cleared reason, the error and the typed notes lived in the screen's own rows, so after
    // Yes the order lines are as they were before it opened.
    EXPECT_EQ(lineRows(s, fields), before);

    // An empty list: Enter gives 0 and changes nothing.
    emptyTable("reasons_for_refund_and_zv_orders");
    // The reasons table is empty now, but the first line still holds number 1 from before.
    screens().expectForm<RefundReasonsByItem>([&](RefundReasonsByItem& screen) {
        screens().expectForm<RefundReasonList>([](RefundReasonList& list) {
            EXPECT_TRUE(list.reasons().empty());
            // The key is handled and closes the list even though there is no row to choose.
            EXPECT_TRUE(list.pressKey("ENTER"));
            EXPECT_TRUE(list.closed());
        });
        screen.chooseReason();
        // The empty result counts as no choice. If it were applied like a cleared reason, the line
        // would lose its number 1 here.
        EXPECT_EQ(screen.rows()[0].reason_no, 1);
        screen.save();
    });
    EXPECT_TRUE(refcomm(s, order));
    // This time the screen was saved, and with nothing chosen the save writes back the same
    // values.
    EXPECT_EQ(lineRows(s, fields), before);
    finish();
}

// Makes gtest run the parameterized tests of this fixture; the name has to be that of the class.
QUORVANE_INSTANTIATE_ENGINES(RefundReasonsTest);

}  // namespace
}  // namespace quorvane::order_dialogs
