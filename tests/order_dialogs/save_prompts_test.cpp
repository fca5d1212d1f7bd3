/*
 * Scripts an operator's actions in three order dialogs (the no-payment warning, the hold dialog
 * and the order totals) and checks what each leaves behind. A test starts a session, builds an
 * order, registers the form step and any expected question, and only then calls the dialog
 * function, which runs the scripted step while the form is up. Afterwards it compares the order's
 * fields, the messages recorded by the scripted UI and the forms shown. The two table-driven tests
 * reuse one session across their cases but take a fresh order for each.
 */
#include "order_dialogs/save_prompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "order_entry/order_fixture.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_state.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {
namespace {

using order_dialogs::HoldDialog;
using order_dialogs::NoPaymentWarning;
using order_dialogs::OrderTotalsDisplay;
using order_entry::OrderState;
using platform::Date;
using platform::Value;

using SavePromptsTest = OrderFixtureTest;

// The return value and the order must agree: a true answer also sets `pending` and writes the
// reason, while a false one leaves both as they were. The empty step of the last case returns
// without pressing anything, and that has to count as returning to the order.
TEST_P(SavePromptsTest, TheNoPaymentWarning) {
    struct Case {
        const char* name;
        std::function<void(NoPaymentWarning&)> step;
        bool answer;
    };
    const Case cases[] = {
        {"SaveAndExit", [](NoPaymentWarning& w) { w.saveAndExit(); }, true},
        {"ReturnToOrder", [](NoPaymentWarning& w) { w.returnToOrder(); }, false},
        {"CloseBox", [](NoPaymentWarning&) {}, false},
    };
    core::Session& s = startSession();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderState order = newOrder(s);
        // Starting from an empty reason lets the two false cases show that nothing was written.
        order.set("holdreason", text(""));
        screens().expectForm<NoPaymentWarning>(c.step);
        EXPECT_EQ(order_dialogs::save_order_no_payment_yesno(s, order), c.answer);
        EXPECT_EQ(order.flag("pending"), c.answer);
        EXPECT_EQ(order.text("holdreason"), c.answer ? "No payment information" : "");
    }
    // `shown` builds up across the loop, so three cases with one form each give 3.
    EXPECT_EQ(screens().shown.size(), 3U);
}

/// One visit of the hold dialog: the order's hold fields at opening, what the operator
/// does, the answer to "Cancel Changes?" when it is asked, and what the order holds after.
struct HoldCase {
    const char* name;
    // May be left empty, in which case the order goes into the dialog as the loop prepared it.
    std::function<void(OrderState&)> before;
    std::function<void(HoldDialog&)> step;
    std::vector<std::string> history;  // the lines of `odrstatus` afterwards ("NOW", "TODAY")
    std::vector<std::string> messages = {};
    int cancelQuestion = -1;  // -1: not asked; 0 No; 1 Yes
    // These defaults are expectations too: a case that leaves out a field asserts that it ends up
    // empty or false.
    std::string holdcode = {};
    std::string holdreason = {};
    bool pending = false;
    bool shphold = false;
};

TEST_P(SavePromptsTest, HoldHistoryLinesAndFields) {
    // Must be the same day as the session's clock, because it replaces TODAY in the expected lines
    // and is the date that has to set off the past-date warning.
    const Date today(2024, 3, 5);
    const HoldCase cases[] = {
        {.name = "PendingTickedAndSaved",
         .step =
             [](HoldDialog& h) {
                 h.setPending(true);
                 h.setHoldReason("Call first");
                 h.save();
             },
         .history = {"Placed on Hold/Pending on NOW by User: JOE"},
         .holdreason = "Call first",
         .pending = true},
        {.name = "PendingClearedEmptiesTheReason",
         .before =
             [](OrderState& o) {
                 o.set("pending", Value(true));
                 o.set("holdreason", Value("Waiting"));
                 // An existing line shows that the dialog appends to the history after a separator
                 // and does not overwrite it.
                 o.set("odrstatus", Value("Earlier line"));
             },
         .step =
             [](HoldDialog& h) {
                 h.setPending(false);
                 h.save();
             },
         .history = {"Earlier line", "Removed from Hold/Pending on NOW by User: JOE"}},
        {.name = "HoldUntilTodayWarnsAndIsWritten",
         .step =
             [today](HoldDialog& h) {
                 // The boundary case: a date equal to today already counts as past, so the warning
                 // appears, yet the history line is still written.
                 h.setHoldUntil(today);
                 h.save();
             },
         .history = {"Hold Until TODAY by User: JOE on TODAY"},
         .messages = {"Warning: The Hold Date is in the past. This order will not be on hold."}},
        {.name = "HoldUntilLaterNoWarning",
         .step =
             [](HoldDialog& h) {
                 h.setHoldUntil(Date(2024, 4, 1));
                 h.save();
             },
         .history = {"Hold Until 04/01/2024 by User: JOE on TODAY"}},
        {.name = "UnchangedHoldUntilWritesNothing",
         .before = [](OrderState& o) { o.set("holduntil", Value(Date(2024, 4, 1))); },
         .step =
             [](HoldDialog& h) {
                 // Same date as the order had at opening, so no history line is due; lines follow
                 // a change of value, not the call to the setter.
                 h.setHoldUntil(Date(2024, 4, 1));
                 h.save();
             },
         .history = {}},
        {.name = "CodeUpperCasedTrimmedAndCut",
         .step =
             [](HoldDialog& h) {
                 // Trimming has to come before the cut to nine characters. The twelve letters
                 // become ABCDEFGHI; cutting first would spend two places on the leading spaces
                 // and leave only ABCDEFG.
                 h.setHoldCode("  abcdefghijkl ");
                 h.save();
             },
         .history = {},
         .holdcode = "ABCDEFGHI"},
        {.name = "ClearHoldWhenNothingWasHeld",
         .step = [](HoldDialog& h) { h.clearHold(); },
         .history = {"Removed from Hold on NOW by User: JOE"}},
        {.name = "ClearHoldEmptiesTheHold",
         .before =
             [](OrderState& o) {
                 // Every kind of hold is set at once, yet clearing gives a single "Removed from
                 // Hold" line, with no separate "Hold/Pending" line for the pending flag.
                 o.set("pending", Value(true));
                 o.set("holdcode", Value("HC"));
                 o.set("holdreason", Value("Why"));
                 o.set("shphold", Value(true));
                 o.set("holduntil", Value(Date(2024, 4, 1)));
             },
         .step = [](HoldDialog& h) { h.clearHold(); },
         .history = {"Removed from Hold on NOW by User: JOE"}},
        {.name = "CancelYesPutsTheFourBack",
         .before =
             [](OrderState& o) {
                 o.set("holdcode", Value("OLD"));
                 o.set("holdreason", Value("Old reason"));
             },
         .step =
             [](HoldDialog& h) {
                 h.setHoldCode("new");
                 h.setPending(true);
                 // Answering Yes restores the code, the reason and `pending`, but not this flag:
                 // the case expects `shphold` to stay true after the cancel.
                 h.setPackAndHold(true);
                 h.cancel();
             },
         .history = {},
         .messages = {"This order has been flagged as a pack & hold. The customer will be "
                      "charged at this time, but the package will be left on hold until the "
                      "specified date."},
         .cancelQuestion = 1,
         .holdcode = "OLD",
         .holdreason = "Old reason",
         .shphold = true},
        {.name = "CancelNoKeepsTheEdits",
         .step =
             [](HoldDialog& h) {
                 // Answering No still closes the dialog and leaves the edited code on the order,
                 // already upper-cased.
                 h.setHoldCode("new");
                 h.cancel();
             },
         .history = {},
         .cancelQuestion = 0,
         .holdcode = "NEW"},
        {.name = "CancelAfterPackAndHoldOnlyAsksNothing",
         .step =
             [](HoldDialog& h) {
                 // Pack and hold with its ship-on date does not count as a change for the cancel
                 // question, so no answer is scripted, and the flag survives the cancel.
                 h.setPackAndHold(true);
                 EXPECT_TRUE(h.shipOnEnabled());
                 EXPECT_TRUE(h.setShipOn(Date(2024, 3, 9)));
                 h.cancel();
             },
         .history = {},
         .messages = {"This order has been flagged as a pack & hold. The customer will be "
                      "charged at this time, but the package will be left on hold until the "
                      "specified date."},
         .shphold = true},
        {.name = "PackAndHoldClearedEmptiesTheShipOnDate",
         .step =
             [](HoldDialog& h) {
                 h.setPackAndHold(true);
                 EXPECT_TRUE(h.setShipOn(Date(2024, 3, 9)));
                 // Unticking disables the ship-on date and empties it. The message belongs to
                 // ticking only, so it is expected once.
                 h.setPackAndHold(false);
                 EXPECT_FALSE(h.shipOnEnabled());
                 EXPECT_TRUE(h.shipOn().isEmpty());
                 h.save();
             },
         .history = {},
         .messages = {"This order has been flagged as a pack & hold. The customer will be "
                      "charged at this time, but the package will be left on hold until the "
                      "specified date."}},
        {.name = "TheCloseBoxIsCancel",
         .step =
             [](HoldDialog& h) {
                 h.setPending(true);
                 // The ship-on date is refused while pack and hold is not ticked. The step then
                 // ends without save or cancel, and the pending edit alone is enough to bring up
                 // the question.
                 EXPECT_FALSE(h.setShipOn(Date(2024, 3, 9)));
             },
         .history = {},
         .cancelQuestion = 1},
    };
    core::Session& s = startSession();
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The UI is shared by all cases; without this, messages from an earlier case would show up
        // in the comparison below.
        ui().clear();
        OrderState order = newOrder(s);
        order.set("ordernum", whole(1234));
        order.set("odrstatus", text(""));
        // Calling an empty `std::function` throws, hence the test.
        if (c.before) {
            c.before(order);
        }
        // Must be registered before `hold` runs. With -1 nothing is registered; an expected
        // question that never comes is caught by the `remainingExpectations` check.
        if (c.cancelQuestion >= 0) {
            ui().expectYesNo("Cancel Changes?", c.cancelQuestion == 1);
        }
        screens().expectForm<HoldDialog>([&c](HoldDialog& h) {
            EXPECT_EQ(h.ordernum(), 1234);
            c.step(h);
        });
        order_dialogs::hold(s, order);
        std::vector<std::string> expected;
        // Copied by value because the placeholders are replaced in place while the case table is
        // const.
        for (std::string line : c.history) {
            for (const auto& [word, value] :
                 {std::pair<std::string, std::string>{"NOW", s.clock().now().toMdy()},
                  std::pair<std::string, std::string>{"TODAY", today.toMdy()}}) {
                // Searching from the start each time ends only because the inserted date text
                // never contains the placeholder word itself.
                for (size_t at = line.find(word); at != std::string::npos; at = line.find(word)) {
                    line.replace(at, word.size(), value);
                }
            }
            expected.push_back(line);
        }
        std::vector<std::string> history;
        const std::string held = platform::textOf(order.get("odrstatus"));
        // Splits on carriage returns: "A\rB" gives A and B. Empty text gives no lines rather than
        // one empty line, matching the cases with an empty history, and `<=` keeps an empty last
        // entry after a trailing separator.
        for (size_t start = 0; !held.empty() && start <= held.size();) {
            const size_t end = held.find('\r', start);
            history.push_back(held.substr(start, end == std::string::npos ? end : end - start));
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        EXPECT_EQ(history, expected);
        EXPECT_EQ(ui().messages(platform::MessageKind::Message), c.messages);
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_EQ(order.text("holdcode"), c.holdcode);
        EXPECT_EQ(order.text("holdreason"), c.holdreason);
        EXPECT_EQ(order.flag("pending"), c.pending);
        EXPECT_EQ(order.flag("shphold"), c.shphold);
    }
}

TEST_P(SavePromptsTest, OrderTotalsSumTheStoredFamily) {
    // Rows are tied to their parent through `backodrnum`; 0 marks an order without one.
    auto add = [&](int64_t ordernum, const char* type, int64_t parent, const char* sub,
                   const char* disc, const char* tax, const char* ship, const char* total) {
        appendRow(data(), "orders",
                  {{"ordernum", whole(ordernum)},
                   {"custnum", whole(kPlainCustomer)},
                   {"odr_type", text(type)},
                   {"backodrnum", whole(parent)},
                   {"odr_date", Value(Date(2024, 3, 1))},
                   {"subtotal", money(sub)},
                   {"odr_disc", money(disc)},
                   {"tax", money(tax)},
                   {"shipping", money(ship)},
                   {"odr_total", money(total)}});
    };
    add(1000, "S", 0, "100.00", "5.00", "7.60", "5.95", "108.55");
    add(1'010'001'000, "B", 1000, "20.00", "0.00", "1.60", "0.00", "21.60");
    add(2'010'001'000, "R", 1000, "-10.00", "0.00", "-0.80", "0.00", "-10.80");
    // An unrelated order that must stay out of the sums; including it would raise the subtotal
    // from 110.00 to 1344.00.
    add(1001, "S", 0, "1234.00", "0.00", "0.00", "0.00", "1234.00");
    core::Session& s = startSession();
    OrderState order = newOrder(s);
    (void)order_entry::CreateOdrTempFile(s, order);
    // Fetched after the work tables have been created, and used below to place the current row.
    platform::Table& cords = order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable);

    // Not yet saved: nothing opens.
    order.set("ordernum", whole(-1));
    order_dialogs::Order_Total_display(s, order);
    EXPECT_TRUE(screens().shown.empty());

    // On a back order: its parent, the parent's back orders and refunds.
    ASSERT_TRUE(cords.seek(Value(int64_t{1'010'001'000}), platform::SeekMode::Exact));
    order.set("ordernum", whole(1'010'001'000));
    // Only the session is passed, so the family comes from the session's own state, which the seek
    // has just positioned, and not from `order`. The answer is the parent's number, not that of
    // the back order.
    EXPECT_EQ(order_dialogs::orderTotalsFamily(s), 1000);
    screens().expectForm<OrderTotalsDisplay>([](OrderTotalsDisplay& t) {
        std::vector<int64_t> numbers;
        for (const auto& row : t.rows()) {
            numbers.push_back(row.ordernum);
        }
        EXPECT_EQ(numbers, (std::vector<int64_t>{1000, 1'010'001'000, 2'010'001'000}));
        // Refunds are stored negative and simply added: 100.00 + 20.00 - 10.00 = 110.00, and for
        // tax 7.60 + 1.60 - 0.80 = 8.40. The grand total sums the stored totals, 108.55 + 21.60 -
        // 10.80 = 119.35, which also equals 110.00 - 5.00 + 8.40 + 5.95.
        EXPECT_EQ(t.subtotal().toString(2), "110.00");
        EXPECT_EQ(t.discount().toString(2), "5.00");
        EXPECT_EQ(t.tax().toString(2), "8.40");
        EXPECT_EQ(t.shipping().toString(2), "5.95");
        EXPECT_EQ(t.grandTotal().toString(2), "119.35");
        // Amounts are right-aligned to ten characters: three spaces before $119.35, none before
        // $12,345.60.
        EXPECT_EQ(OrderTotalsDisplay::money(t.grandTotal()), "   $119.35");
        EXPECT_EQ(OrderTotalsDisplay::money(platform::Decimal::parseOrThrow("12345.6")),
                  "$12,345.60");
        EXPECT_EQ(t.lines().size(), 3U);
        t.exit();
    });
    order_dialogs::Order_Total_display(s, order);
    // Confirms that the scripted form really opened; otherwise the checks inside the step would
    // never have run.
    EXPECT_TRUE(screens().done());
}

// `TEST_P` bodies run only through an instantiation, so a new suite in this file needs its own.
QUORVANE_INSTANTIATE_ENGINES(SavePromptsTest);

}  // namespace
}  // namespace quorvane::testing
