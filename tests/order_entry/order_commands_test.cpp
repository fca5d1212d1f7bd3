/*
 * Drives the order screen's commands with scripted answers and checks what each leaves in the
 * order held in memory, in the stored tables and in the shown messages. A test usually starts a
 * session with `ready`, builds a screen with `screenFor`, gives it lines through `setLines` or a
 * saved order through `storedOrder`, and then runs one command. Expected questions and forms are
 * queued before the command, because they are answered while it runs. The fixture owns a single
 * screen, so each `screenFor` call destroys the previous one and ends references to it.
 */
#include "order_entry/order_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modules.h"
#include "order_dialogs/save_prompts.h"
#include "order_entry/order_commands_fixture.h"
#include "order_entry/order_screen.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {
namespace {

using order_dialogs::NoPaymentWarning;
using order_entry::OrderScreen;
using platform::Value;

TEST_P(OrderCommandsTest, TheSaveGateSavesOnlyChangedOrders) {
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    // A bad mode is refused with its box.
    EXPECT_FALSE(order_entry::VerifyAndSaveRec(screen, false, "CHANGE"));
    EXPECT_EQ(ui().lastMessage(), std::string(order_entry::kVerifyBadModeText));

    // `storedOrder` saves in mode ADD and leaves the screen in EDIT, so the gate calls that follow
    // meet an order that already has a row and a number.
    const int64_t ordernum = storedOrder(s, screen, {{.item = "A100", .quanto = 2}});
    // Counted after the first save, so the later comparison shows that saving a change updates the
    // row instead of appending another.
    const int64_t stored = storedOrders();
    // Unchanged: nothing is written, nothing asked.
    EXPECT_TRUE(order_entry::VerifyAndSaveRec(screen));
    EXPECT_FALSE(order_entry::orderChanged(screen));
    // Viewing only: a change is not saved.
    screen.order().set("user1", text("LOOKED"));
    s.setMemvar("glvieworder", Value(true));
    // The gate still answers true here, so a caller may go on although nothing was written. The
    // edit to `user1` stays in memory, and the next call saves it once the flag is off.
    EXPECT_TRUE(order_entry::VerifyAndSaveRec(screen));
    EXPECT_EQ(storedField(ordernum, "user1"), "");
    s.setMemvar("glvieworder", Value(false));
    // A changed field is saved under the order's own number.
    EXPECT_TRUE(order_entry::VerifyAndSaveRec(screen));
    EXPECT_EQ(storedField(ordernum, "user1"), "LOOKED");
    EXPECT_EQ(storedOrders(), stored);
    // A change its fields do not show (a hold, say) is saved too.
    screen.order().set("dirtydata", Value(true));
    screen.order().set("holdcode", text("HC"));
    EXPECT_TRUE(order_entry::VerifyAndSaveRec(screen));
    EXPECT_EQ(storedField(ordernum, "holdcode"), "HC");
    // The save clears the flag; left set, it would mark the order as changed again at the next
    // gate.
    EXPECT_FALSE(screen.order().flag("dirtydata"));
}

TEST_P(OrderCommandsTest, WithoutPaymentEntryAnUnpaidOrderIsOfferedAPayment) {
    setDatacfg({{"set_no_pay", yes()}});
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    setLines(s, {{.item = "A100"}});
    // Answering No does not stop the save: the gate returns true and the row is stored with
    // `paynum` 0.
    ui().expectYesNo(std::string(order_entry::kAddNoPayPaymentQuestion), false);
    ASSERT_TRUE(order_entry::VerifyAndSaveRec(screen));
    const int64_t ordernum = screen.order().whole("ordernum");
    EXPECT_EQ(storedField(ordernum, "paynum"), "0");
    // Unchanged but unpaid: saved again, and the payment is made this time.
    ui().expectYesNo(std::string(order_entry::kAddNoPayPaymentQuestion), true);
    ASSERT_TRUE(order_entry::VerifyAndSaveRec(screen));
    EXPECT_NE(storedField(ordernum, "paynum"), "0");
    EXPECT_EQ(storedField(ordernum, "settled"), "T");
    // The new payment number must reach the order in memory as well as the row, or the screen
    // would go on treating the order as unpaid.
    EXPECT_GT(screen.order().whole("paynum"), 0);
}

// One way of leaving an order, and what must come of it. The defaults describe a stored, unpaid,
// unchanged order left through `ReturnToCust` with no warning expected, so a row names only what
// differs.
struct LeaveCase {
    const char* name;
    bool newCall = false;
    bool storedFirst = true;  // the order is saved before the command
    // 0 means unpaid. The paid rows use 7, for which the test adds no `payments` row.
    int64_t paynum = 0;
    bool pending = false;
    bool changed = false;
    const char* dialog = nullptr;  // nullptr: the warning must not show; "save", "return", "close"
    bool result = true;
    // The command itself must turn the order pending and give it a hold reason. An order that was
    // pending beforehand is covered by `pending` instead.
    bool savedPending = false;
};

// The last two rows hold the same paid, pending order and differ in the command: `NewCall` shows
// the warning, `ReturnToCust` saves without it.
const LeaveCase kLeaveCases[] = {
    {.name = "PaidUnchangedLeavesAtOnce", .paynum = 7},
    {.name = "PaidChangedIsSavedWithoutQuestion", .paynum = 7, .changed = true},
    {.name = "NewUnpaidReturnToOrderStays",
     .storedFirst = false,
     .dialog = "return",
     .result = false},
    {.name = "NewUnpaidCloseBoxStays", .storedFirst = false, .dialog = "close", .result = false},
    {.name = "NewUnpaidSaveAndExitSavesPending",
     .storedFirst = false,
     .dialog = "save",
     .savedPending = true},
    {.name = "StoredUnpaidSaveAndExit", .dialog = "save", .savedPending = true},
    {.name = "NewCallOnPendingPaidAsks",
     .newCall = true,
     .paynum = 7,
     .pending = true,
     .dialog = "return",
     .result = false},
    {.name = "ReturnOnPendingPaidSavesWithoutAsking", .paynum = 7, .pending = true},
};

TEST_P(OrderCommandsTest, LeavingTheOrder) {
    for (const LeaveCase& c : kLeaveCases) {
        SCOPED_TRACE(c.name);
        core::Session& s = ready();
        OrderScreen& screen = screenFor(s);
        setLines(s, {{.item = "A100"}});
        screen.order().set("paynum", whole(c.paynum));
        screen.order().set("pending", Value(c.pending));
        // -1 is the number of an order not saved yet. When the user stays on such an order, the
        // last check expects it to be -1 still.
        int64_t ordernum = -1;
        if (c.storedFirst) {
            ordernum = saveShown(s, screen);
        }
        if (c.changed) {
            screen.order().set("user2", text("CHANGED"));
        }
        const std::string cardBefore = screen.order().text("sales_id");
        if (c.dialog != nullptr) {
            // Copied into a `std::string` so that the comparisons in the handler compare text;
            // `==` between two `const char*` would compare addresses. For "close" neither branch
            // matches and the handler presses nothing.
            const std::string dialog = c.dialog;
            screens().expectForm<NoPaymentWarning>([dialog](NoPaymentWarning& warning) {
                if (dialog == "save") {
                    warning.saveAndExit();
                } else if (dialog == "return") {
                    warning.returnToOrder();
                }
            });
        }
        // Starts as the opposite of what the command must leave, so the later check cannot pass on
        // an untouched value: for `ReturnToCust` it goes in true and must come out false.
        s.setMemvar("autoexit", Value(!c.newCall));
        const bool left =
            c.newCall ? order_entry::NewCall(screen) : order_entry::ReturnToCust(screen);
        EXPECT_EQ(left, c.result);
        EXPECT_TRUE(screens().done());
        if (left) {
            EXPECT_EQ(platform::logicalOf(*s.memvar("autoexit")), c.newCall);
            // Read again because an order that was new got its number during the command; the
            // local still holds -1 for it.
            ordernum = screen.order().whole("ordernum");
            EXPECT_GT(ordernum, 0);
            // `||` binds tighter than `?:`, so "T" is expected when either flag is set.
            // ReturnOnPendingPaidSavesWithoutAsking has `savedPending` false and `pending` true,
            // which gives "T".
            EXPECT_EQ(storedField(ordernum, "pending"), c.savedPending || c.pending ? "T" : "F");
            if (c.savedPending) {
                EXPECT_EQ(storedField(ordernum, "holdreason"), "No payment information");
            }
            if (c.changed) {
                EXPECT_EQ(storedField(ordernum, "user2"), "CHANGED");
            }
        } else {
            // Kept on the order: nothing saved or changed.
            EXPECT_EQ(screen.order().flag("pending"), c.pending);
            EXPECT_EQ(screen.order().text("holdreason"), "");
            EXPECT_EQ(screen.order().text("sales_id"), cardBefore);
            EXPECT_EQ(screen.order().whole("ordernum"), ordernum);
        }
    }
}

TEST_P(OrderCommandsTest, UndoDropsANewOrderAndRestoresAStoredOne) {
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    // The number is given with leading blanks; `gclost()` trims what it reads, so the check below
    // expects "1234".
    setLines(s, {{.item = "GC25", .price = "25.00", .gcnum = "      1234"}, {.item = "A100"}});
    // No: nothing changes.
    ui().expectYesNo(std::string(order_entry::kUndoQuestion), false);
    // The result says whether the screen is to close, not whether anything was undone: false after
    // No, true for a dropped new order, and false again for a stored order that was restored.
    EXPECT_FALSE(order_entry::UndoChanges(screen));
    EXPECT_EQ(gclost(), std::vector<std::string>{});
    // A new order: its drawn number goes back, the screen is to close.
    ui().expectYesNo(std::string(order_entry::kUndoQuestion), true);
    s.setMemvar("autoexit", Value(true));
    EXPECT_TRUE(order_entry::UndoChanges(screen));
    EXPECT_EQ(gclost(), std::vector<std::string>{"1234"});
    EXPECT_FALSE(platform::logicalOf(*s.memvar("autoexit")));

    // A stored order comes back as saved, lines and all.
    OrderScreen& again = screenFor(s);
    // Use only `again` from here on: `screenFor` has replaced the screen that `screen` referred
    // to.
    const int64_t ordernum = storedOrder(s, again, {{.item = "A100", .quanto = 3}});
    again.order().set("user1", text("TYPED"));
    order_entry::lineTable(s).goTop();
    // Changes the quantity alone and leaves `itemtotal` as it was. The undo must bring back the
    // saved line, 3 at the default price of 10.00, so 30.00.
    order_entry::lineTable(s).replace("quanto", whole(9));
    ui().expectYesNo(std::string(order_entry::kUndoQuestion), true);
    EXPECT_FALSE(order_entry::UndoChanges(again));
    EXPECT_EQ(again.order().text("user1"), "");
    EXPECT_EQ(again.order().whole("ordernum"), ordernum);
    EXPECT_EQ(lineRows(s, {"item", "quanto", "itemtotal"}),
              std::vector<std::string>{"A100|3|30.00"});
    // The restored order must also count as unchanged, otherwise the next save gate would write it
    // again.
    EXPECT_FALSE(order_entry::orderChanged(again));
}

// The first row has everything that makes the warning appear. The rows that must not ask each take
// away part of that: new in this session, unpaid, a positive total, not historical.
TEST_P(OrderCommandsTest, ThePaymentWarningBeforeLeavingANewOrder) {
    struct Case {
        const char* name;
        const char* mode;
        // Tells apart two orders that are both in mode EDIT: one first saved on this screen still
        // asks, one stored earlier does not.
        bool newandsaved;
        char type;
        const char* total;
        int64_t paynum;
        bool historical;
        bool asks;
    };
    const Case cases[] = {
        {"NewStandardWithTotal", "ADD", false, 'S', "10.00", 0, false, true},
        {"SavedAsNewHere", "EDIT", true, 'S', "10.00", 0, false, true},
        {"StoredBefore", "EDIT", false, 'S', "10.00", 0, false, false},
        {"Paid", "ADD", false, 'S', "10.00", 4, false, false},
        {"NoTotal", "ADD", false, 'S', "0.00", 0, false, false},
        {"Refund", "ADD", false, 'R', "-10.00", 0, false, false},
        {"Historical", "ADD", false, 'S', "10.00", 0, true, false},
    };
    core::Session& s = ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderScreen& screen = screenFor(s, kPlainCustomer, c.type);
        screen.order().set("aemode", text(c.mode));
        screen.order().set("newandsaved", Value(c.newandsaved));
        screen.order().set("odr_total", money(c.total));
        screen.order().set("paynum", whole(c.paynum));
        screen.order().set("historical", Value(c.historical));
        if (c.asks) {
            ui().expectYesNo(
                "Payment information has not been established for this order.\n\n"
                "Continue?",
                false);
        }
        // The queued answer is No, so a row that asks must give false, and a row that does not ask
        // must give true.
        EXPECT_EQ(order_entry::OkToExit(screen), !c.asks);
    }
}

TEST_P(OrderCommandsTest, NewAndCopiedOrders) {
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    screen.order().set("advert", text("KEY5"));
    screen.order().set("shipvia", whole(3));
    // The fields passed here belong to this one order (payment, approval, hold, comment), and the
    // copy must drop them. `advert`, set before, must carry over.
    const int64_t ordernum =
        storedOrder(s, screen, {{.item = "A100", .quanto = 2}, {.item = "A10", .status = "D"}},
                    {{"paynum", whole(12)},
                     {"approval", text("OK123")},
                     {"holdcode", text("WAIT")},
                     {"odr_comm", text("Leave at door")},
                     {"shphold", yes()}});
    ASSERT_GT(ordernum, 0);
    // A line flagged for back order since the save comes along as it is.
    (void)addLine(s, {{"item", text("B200")},
                      {"quanto", whole(1)},
                      {"backorderd", yes()},
                      {"itemnum", whole(0)},
                      {"sortorder", whole(9)}});

    ASSERT_TRUE(order_entry::CopyOrder(screen));
    const order_entry::OrderState& copy = screen.order();
    EXPECT_EQ(copy.whole("ordernum"), -1);
    EXPECT_EQ(copy.text("aemode"), "ADD");
    EXPECT_EQ(screen.cmode, "ADD");
    EXPECT_EQ(copy.text("odr_type") + copy.text("odr_status"), "SA");
    EXPECT_EQ(copy.text("advert"), "KEY5");
    EXPECT_EQ(copy.whole("custnum"), kPlainCustomer);
    EXPECT_EQ(copy.whole("paynum"), 0);
    // The joined text is empty only if all three fields are empty.
    EXPECT_EQ(copy.text("approval") + copy.text("holdcode") + copy.text("odr_comm"), "");
    EXPECT_FALSE(copy.flag("shphold"));
    EXPECT_EQ(copy.text("sales_id"), "JOE");
    EXPECT_EQ(copy.whole("odr_source"), 99);
    // Every line stays as it was and becomes a new line.
    EXPECT_EQ(lineRows(s, {"item", "quanto", "it_status", "backorderd", "itemnum"}),
              (std::vector<std::string>{"A100|2||F|0", "A10|1|D|F|0", "B200|1||T|0"}));
    // Only A100 counts, 2 × 10.00. A10 has a line total of 10.00 but status D, and B200 was added
    // without a price.
    EXPECT_EQ(copy.number("subtotal").toString(2), "20.00");

    ASSERT_TRUE(order_entry::AddOrder(screen));
    EXPECT_EQ(screen.order().whole("ordernum"), -1);
    EXPECT_EQ(screen.order().text("odr_type"), "S");
    EXPECT_EQ(screen.order().number("subtotal").toString(2), "0.00");
    EXPECT_EQ(screen.order().whole("custnum"), kPlainCustomer);
    EXPECT_EQ(screen.order().text("lastname"), "Plain");
    EXPECT_TRUE(screen.order().flag("prtdollars"));
    EXPECT_FALSE(screen.order().flag("lallowrefund"));
    // A new order starts with one blank line of quantity 0, not with an empty line table.
    EXPECT_EQ(lineRows(s, {"item", "quanto"}), std::vector<std::string>{"|0"});
}

TEST_P(OrderCommandsTest, ANewOrderWaitsForTheShownOrdersSave) {
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    setLines(s, {});  // a new order without a line cannot be saved
    EXPECT_FALSE(order_entry::AddOrder(screen));
    EXPECT_FALSE(order_entry::CopyOrder(screen));
    EXPECT_EQ(screen.order().text("aemode"), "ADD");
    // Neither refused command may leave a half-saved order behind.
    EXPECT_EQ(storedOrders(), 0);
}

// One command works both ways: the current status picks the question, Yes switches between A and
// D, and No leaves the status alone. The result is the answer given.
TEST_P(OrderCommandsTest, CancelAndReactivate) {
    struct Case {
        const char* status;
        const char* question;
        bool answer;
        const char* after;
    };
    const Case cases[] = {{"A", "Cancel this Order?", true, "D"},
                          {"A", "Cancel this Order?", false, "A"},
                          {"D", "Reactivate this Order?", true, "A"},
                          {"D", "Reactivate this Order?", false, "D"}};
    core::Session& s = ready();
    for (const Case& c : cases) {
        OrderScreen& screen = screenFor(s);
        screen.order().set("odr_status", text(c.status));
        ui().expectYesNo(c.question, c.answer);
        EXPECT_EQ(order_entry::CancelOrder(screen), c.answer);
        EXPECT_EQ(screen.order().text("odr_status"), c.after);
    }
}

TEST_P(OrderCommandsTest, ThePaymentScreenOpensOnThePaidOrderAndComesBack) {
    core::Session& s = ready();
    std::vector<std::string> runs;
    // Stands in for the payment screen and records its first two arguments. It holds `runs` by
    // reference, so the module may run only while this test's body is active.
    s.modules.add("payment", [&](core::Session&, const std::vector<Value>& args) {
        runs.push_back(platform::textOf(args.at(0)) + "|" + platform::textOf(args.at(1)));
    });
    // A stored order with a payment opens the screen in EDIT, and comes back on its row.
    OrderScreen& paid = screenFor(s);
    const int64_t ordernum = storedOrder(s, paid, {{.item = "A100"}}, {{"paynum", whole(33)}});
    // Drops anything recorded while the order was being stored, so that the check counts only the
    // run made by `ProcessPayments`.
    runs.clear();
    ASSERT_TRUE(order_entry::ProcessPayments(paid));
    EXPECT_EQ(runs, std::vector<std::string>{"EDIT|S"});
    // The payment command must end with `COrdsTmp` on the order it started from, since the screen
    // shows that table's current row.
    EXPECT_EQ(currentRow(s), ordernum);
    EXPECT_EQ(paid.order().whole("ordernum"), ordernum);
}

TEST_P(OrderCommandsTest, ARegularOrderWithBackOrderedLinesIsRefusedThePaymentScreen) {
    core::Session& s = ready();
    std::vector<std::string> runs;
    s.modules.add("payment", [&](core::Session&, const std::vector<Value>& args) {
        runs.push_back(platform::textOf(args.at(0)) + "|" + platform::textOf(args.at(1)));
    });
    struct Case {
        char type;
        bool runs;
    };
    // Both passes use the same back-ordered line, so the order type alone decides: S is refused
    // before the module runs, B gets through.
    for (const Case& c : {Case{'S', false}, Case{'B', true}}) {
        runs.clear();
        OrderScreen& screen = screenFor(s, kPlainCustomer, c.type);
        setLines(s, {{.item = "A100", .backorderd = true}});
        // Viewing only: the save gate lets the lines stand as they are.
        s.setMemvar("glvieworder", Value(true));
        EXPECT_EQ(order_entry::ProcessPayments(screen), c.runs) << c.type;
        s.setMemvar("glvieworder", Value(false));
        EXPECT_EQ(runs.size(), c.runs ? 1U : 0U);
        // The text is checked only for the refused type; in the B pass the last message could
        // still be the one from the S pass.
        if (!c.runs) {
            EXPECT_EQ(ui().lastMessage(), std::string(order_entry::kBackOrderedLinesOnRegularText));
        }
    }
}

TEST_P(OrderCommandsTest, PaymentLookUp) {
    core::Session& s = ready();
    // Only payment 41 exists. The lookup of 42 therefore takes the missing path, which returns
    // false and shows a message.
    appendRow(data(), "payments", {{"paynum", whole(41)}});
    OrderScreen& screen = screenFor(s);
    screen.order().set("paynum", whole(41));
    EXPECT_TRUE(order_entry::PayRec(screen));
    screen.order().set("paynum", whole(42));
    EXPECT_FALSE(order_entry::PayRec(screen));
    EXPECT_EQ(ui().lastMessage(), std::string(order_entry::kPaymentMissingText));
}

// These are value-parameterized tests, which GoogleTest runs only for the parameters an
// instantiation supplies.
QUORVANE_INSTANTIATE_ENGINES(OrderCommandsTest);

}  // namespace
}  // namespace quorvane::testing
