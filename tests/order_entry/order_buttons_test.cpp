/*
 * Drives the order screen's buttons, tab clicks and record moves, and checks the screen's state,
 * the work table of listed orders and the stored records after each. Tests either save a new order
 * through the screen or seed a family of main orders, back orders and a refund and open one of
 * them with showing(). Answers to questions are queued with expectYesNo before the command that
 * asks them. Several commands depend on the screen's mode, its current tab and the change mark on
 * the order, so the tests set these explicitly before a step.
 */
#include "order_entry/order_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "order_entry/order_commands.h"
#include "order_entry/order_commands_fixture.h"
#include "order_entry/order_navigation.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_screen.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderScreen;
using platform::Value;

// Customer 1's stored orders: main orders 1000 and 1001; 1000 has back orders -01 and -02
// and a refund -01.
constexpr int64_t kMainA = 1000;
constexpr int64_t kMainB = 1001;
// The number carries kind, sequence and main order: 1,000,000,000 for a back order, plus 1 times
// 10,000,000 for -01, plus 1000 gives 1,010,001,000. A refund starts from 2,000,000,000 instead.
constexpr int64_t kBackA1 = 1'010'001'000;
constexpr int64_t kBackA2 = 1'020'001'000;
constexpr int64_t kRefundA1 = 2'010'001'000;

// Adds a stored family of orders to the commands fixture, with one helper to open a member on its
// tab and one to read the tab's list.
class OrderButtonsTest : public OrderCommandsTest {
protected:
    // Appends the orders out of sequence and with the same date, so the ascending lists the tests
    // expect cannot come from the order of insertion. Payment number 5 marks them paid, which
    // keeps the payment question from appearing where a test does not want it.
    void seedFamily() {
        auto add = [&](int64_t ordernum, const char* type, int64_t parent, int64_t paynum) {
            appendRow(data(), "orders",
                      {{"ordernum", whole(ordernum)},
                       {"custnum", whole(kPlainCustomer)},
                       {"odr_type", text(type)},
                       {"odr_status", text("A")},
                       {"backodrnum", whole(parent)},
                       {"paynum", whole(paynum)},
                       {"odr_date", Value(platform::Date(2024, 3, 1))}});
        };
        add(kRefundA1, "R", kMainA, 5);
        add(kMainB, "S", 0, 5);
        add(kBackA2, "B", kMainA, 5);
        add(kMainA, "S", 0, 5);
        add(kBackA1, "B", kMainA, 5);
    }

    /// The screen showing a stored order of the family on its tab, in mode EDIT.
    OrderScreen& showing(core::Session& s, int64_t ordernum, const std::string& tab) {
        OrderScreen& screen = screenFor(s);
        // The list has to be built before the seek below, because the order is looked up among the
        // rows it holds. The row found is then loaded, and the fields after that copy from the
        // loaded order, such as parent 0 for 1000 and parent 1000 for its back orders.
        order_entry::OrderFilter(screen, ordernum, tab, false);
        platform::Table& cords = order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable);
        (void)cords.seek(Value(ordernum), platform::SeekMode::Exact);
        showCurrentRow(s, screen);
        order_entry::setOrderMode(screen, "EDIT");
        screen.nordernum = ordernum;
        screen.cordertype = screen.order().code("odr_type");
        screen.nparentordernum = screen.order().whole("backodrnum");
        screen.ncurtab = tab == "B" ? 2 : tab == "R" ? 3 : 1;
        return screen;
    }

    std::vector<int64_t> listed(core::Session& s, std::vector<int64_t>* recnums = nullptr) {
        std::vector<int64_t> out;
        platform::Table& cords = order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable);
        // The walk below runs to the end of the table. Tests move on from the current row
        // afterwards, so the position is kept and given back.
        platform::KeptPlace place(cords);
        for (cords.goTop(); !cords.eof(); cords.skip()) {
            out.push_back(platform::integerOf(cords.get("ordernum")));
            if (recnums != nullptr) {
                recnums->push_back(platform::integerOf(cords.get("recnum")));
            }
        }
        return out;
    }
};

TEST_P(OrderButtonsTest, SaveGivesANewOrderItsNumberAndShowsIt) {
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    setLines(s, {{.item = "A100", .quanto = 2}});
    ASSERT_TRUE(order_entry::saveButton(screen));
    EXPECT_EQ(ui().messages(platform::MessageKind::Message), std::vector<std::string>{});
    // The save confirmation is not of the Message kind, whose list was just found empty, so it is
    // searched for among everything shown.
    bool notice = false;
    for (const auto& entry : ui().shown()) {
        notice = notice || entry.text == " Record saved.";
    }
    EXPECT_TRUE(notice);
    const int64_t ordernum = screen.order().whole("ordernum");
    EXPECT_GT(ordernum, 0);
    EXPECT_EQ(screen.nordernum, ordernum);
    EXPECT_EQ(screen.cmode, "EDIT");
    EXPECT_EQ(screen.ctab, 'O');
    EXPECT_EQ(screen.ncurtab, 1);
    EXPECT_TRUE(screen.order().flag("newandsaved"));
    EXPECT_EQ(currentRow(s), ordernum);
    EXPECT_EQ(screen.order().whole("totalorders"), 1);
    EXPECT_EQ(lineRows(s, {"item", "selitem"}), std::vector<std::string>{"A100|T"});

    // Saved again without a change of number: the screen stays as it is.
    screen.order().set("user1", text("AGAIN"));
    // The number is already assigned, so this save must update the stored order and leave the
    // screen on it.
    ASSERT_TRUE(order_entry::saveButton(screen));
    EXPECT_EQ(screen.nordernum, ordernum);
    EXPECT_EQ(storedField(ordernum, "user1"), "AGAIN");
}

// B200 is marked as back-ordered and A100 is not, so the save splits the order in two. The screen
// then follows the split-off part: its number is of kind 'B', the second tab is enabled and
// current, and that tab's list has one order.
TEST_P(OrderButtonsTest, ASplitOffBackOrderIsShownOnTheBackorderTab) {
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    setLines(s, {{.item = "A100"}, {.item = "B200", .backorderd = true}});
    ASSERT_TRUE(order_entry::saveButton(screen));
    const int64_t shown = screen.nordernum;
    EXPECT_EQ(order_entry::kindOfOrderNumber(shown), 'B');
    EXPECT_EQ(screen.ctab, 'B');
    EXPECT_EQ(screen.ncurtab, 2);
    EXPECT_TRUE(screen.ltab2enabled);
    EXPECT_EQ(currentRow(s), shown);
    EXPECT_EQ(screen.order().whole("totalorders"), 1);
}

TEST_P(OrderButtonsTest, AFailedSaveKeepsEveryChange) {
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    setLines(s, {{.item = "A100", .quanto = 3}});
    const int64_t ordernum = saveShown(s, screen);
    // A quantity the save refuses to write: the order is on file, then changed, then the
    // stored order is taken away so that the save cannot go on.
    screen.order().set("user1", text("EDITED"));
    screen.order().set("holdcode", text("KEEP"));
    order_entry::lineTable(s).goTop();
    order_entry::lineTable(s).replace("quanto", whole(7));
    // Opened under a second alias, so finding and deleting the stored row does not move the cursor
    // the screen works with. The row must be gone before the save for the save to fail.
    auto orders = data().open(*m_registry.find("orders"), "orders_gone");
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        if (orders->get("ordernum").integer() == ordernum) {
            orders->deleteRecord();
        }
    }
    // The screen as the operator sees it: displayed before the click.
    screen.updatedisplay();
    // Copied after the display has been updated, because a display may itself fill in fields.
    // Taken earlier, the comparison could report such a change as one made by the failed save.
    const platform::Record before = screen.order().vars;
    const std::vector<std::string> linesBefore = allLineFields(s);
    EXPECT_FALSE(order_entry::saveButton(screen));
    EXPECT_EQ(screen.order().text("user1"), "EDITED");
    EXPECT_EQ(screen.order().text("holdcode"), "KEEP");
    EXPECT_EQ(screen.cmode, "EDIT");
    EXPECT_EQ(screen.nordernum, ordernum);
    // Goes through the schema and compares the shown text of each header field, so a field the
    // test never names is covered too.
    for (const platform::FieldDef& field : before.schema().fields()) {
        EXPECT_EQ(shown(screen.order().get(field.name)), shown(before.get(field.name)))
            << field.name;
    }
    std::vector<std::string> linesAfter = allLineFields(s);
    ASSERT_EQ(linesAfter.size(), linesBefore.size());
}

TEST_P(OrderButtonsTest, UndoExitLeavesWithoutSavingAndGivesNumbersBack) {
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    // The certificate number is padded on the line but is expected as "5001" once given back.
    // Answering No must leave it with the order, and answering Yes must release it, close the
    // screen and store nothing.
    setLines(s, {{.item = "GC25", .price = "25.00", .gcnum = "      5001"}});
    ui().expectYesNo(" Cancel Changes? ", false);
    EXPECT_FALSE(order_entry::undoExitButton(screen));
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(gclost(), std::vector<std::string>{});
    ui().expectYesNo(" Cancel Changes? ", true);
    // Set to true first, so that the false found afterwards is known to come from the button.
    s.setMemvar("autoexit", Value(true));
    EXPECT_TRUE(order_entry::undoExitButton(screen));
    EXPECT_TRUE(screen.closed());
    EXPECT_FALSE(platform::logicalOf(*s.memvar("autoexit")));
    EXPECT_EQ(gclost(), std::vector<std::string>{"5001"});
    EXPECT_EQ(storedOrders(), 0);
}

TEST_P(OrderButtonsTest, NewCopyCancelAndHoldButtons) {
    core::Session& s = ready();
    OrderScreen& screen = screenFor(s);
    const int64_t ordernum = storedOrder(s, screen, {{.item = "A100"}}, {{"paynum", whole(9)}});
    // Copy asks first; No keeps the shown order.
    ui().expectYesNo("Make a copy of this order?", false);
    EXPECT_FALSE(order_entry::copyButton(screen));
    EXPECT_EQ(screen.nordernum, ordernum);
    ui().expectYesNo("Make a copy of this order?", true);
    EXPECT_TRUE(order_entry::copyButton(screen));
    // The copy is an unsaved order, with -1 in place of a number and mode ADD, so just the first
    // tab is enabled.
    EXPECT_EQ(screen.nordernum, -1);
    EXPECT_EQ(screen.cmode, "ADD");
    EXPECT_TRUE(screen.ltab1enabled);
    EXPECT_FALSE(screen.ltab2enabled || screen.ltab3enabled);
    // New on a copy with a total and no payment asks the payment question first.
    ui().expectYesNo("Payment information has not been established", false);
    // The original was stored with payment number 9, yet the copy is asked for its payment, so the
    // payment did not come along. Answering No stops the new order.
    EXPECT_FALSE(order_entry::newButton(screen));
    // Cancel marks the order changed.
    screen.order().set("dirtydata", Value(false));
    ui().expectYesNo("Cancel this Order?", true);
    EXPECT_TRUE(order_entry::cancelButton(screen));
    EXPECT_TRUE(screen.order().flag("dirtydata"));
    // Hold marks it changed even when the dialog is left as it was.
    screen.order().set("dirtydata", Value(false));
    // The scripted dialog closes at once without changing anything, which shows that the mark set
    // afterwards comes from the button and not from an edit.
    screens().expect("hold", [](platform::ScreenModel& model) { model.close(); });
    order_entry::holdButton(screen);
    EXPECT_TRUE(screen.order().flag("dirtydata"));
}

// Text typed into user1 tells whether the order was loaded again: it survives when the click
// changes nothing or the switch is refused, and a completed switch shows another order. Each block
// opens its own screen, so the typed text of one does not reach the next.
TEST_P(OrderButtonsTest, TabClicksLoadTheTabsOrderOnlyWhenTheyMayChange) {
    seedFamily();
    core::Session& s = ready();
    // A click on the tab shown loads nothing: the header change stays.
    {
        OrderScreen& screen = showing(s, kMainA, "O");
        screen.order().set("user1", text("TYPED"));
        EXPECT_FALSE(order_entry::tabClick(screen, order_entry::kOrderPage));
        EXPECT_EQ(screen.order().text("user1"), "TYPED");
        EXPECT_EQ(currentRow(s), kMainA);
    }
    // The switch refused: Yes to saving, and the save fails (the order has no line).
    {
        OrderScreen& screen = showing(s, kMainA, "O");
        screen.order().set("user1", text("TYPED"));
        ui().expectYesNo("Save changes made to this order?", true);
        EXPECT_FALSE(order_entry::tabClick(screen, order_entry::kBackorderPage));
        EXPECT_EQ(screen.order().text("user1"), "TYPED");
        EXPECT_EQ(screen.ctab, 'O');
        EXPECT_EQ(screen.ncurtab, 1);
        // The stored field is still empty, so the failed save left nothing half written while the
        // typed text stays on the screen.
        EXPECT_EQ(storedField(kMainA, "user1"), "");
    }
    // No: the back orders' tab with the first back order.
    {
        OrderScreen& screen = showing(s, kMainA, "O");
        screen.order().set("user1", text("DROPPED"));
        ui().expectYesNo("Save changes made to this order?", false);
        EXPECT_TRUE(order_entry::tabClick(screen, order_entry::kBackorderPage));
        EXPECT_EQ(screen.ctab, 'B');
        EXPECT_EQ(screen.ncurtab, 2);
        EXPECT_EQ(screen.nordernum, kBackA1);
        EXPECT_EQ(currentRow(s), kBackA1);
        std::vector<int64_t> recnums;
        EXPECT_EQ(listed(s, &recnums), (std::vector<int64_t>{kBackA1, kBackA2}));
        EXPECT_EQ(recnums, (std::vector<int64_t>{1, 2}));
        EXPECT_EQ(screen.order().whole("totalorders"), 2);
        // From a back order to the refunds of its main order, then back to the main order.
        showCurrentRow(s, screen);
        // A back order is showing, so the refunds must be found through its main order, 1000, and
        // not through its own number. The next click goes back to 1000 in the same way.
        EXPECT_TRUE(order_entry::tabClick(screen, order_entry::kRefundPage));
        EXPECT_EQ(screen.nordernum, kRefundA1);
        EXPECT_EQ(screen.ctab, 'R');
        showCurrentRow(s, screen);
        EXPECT_TRUE(order_entry::tabClick(screen, order_entry::kOrderPage));
        EXPECT_EQ(screen.nordernum, kMainA);
        EXPECT_EQ(currentRow(s), kMainA);
        EXPECT_EQ(listed(s), (std::vector<int64_t>{kMainA, kMainB}));
    }
}

TEST_P(OrderButtonsTest, TabListsAndMoves) {
    seedFamily();
    core::Session& s = ready();
    OrderScreen& screen = showing(s, kMainA, "O");
    std::vector<int64_t> recnums;
    EXPECT_EQ(listed(s, &recnums), (std::vector<int64_t>{kMainA, kMainB}));
    EXPECT_EQ(recnums, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(screen.order().whole("totalorders"), 2);

    struct Move {
        const char* name;
        bool (*command)(OrderScreen&);
        int64_t after;
    };
    // Each move starts from the row the one before it left, so the sequence matters: 1000, Next to
    // 1001, Next stays on 1001, Previous to 1000, and so on. At either end the command still
    // returns true and keeps its row.
    const Move moves[] = {{"Next", order_entry::NextRec, kMainB},
                          {"NextOnLastStays", order_entry::NextRec, kMainB},
                          {"Previous", order_entry::PrevRec, kMainA},
                          {"PreviousOnFirstStays", order_entry::PrevRec, kMainA},
                          {"End", order_entry::LastRec, kMainB},
                          {"Top", order_entry::FirstRec, kMainA}};
    for (const Move& m : moves) {
        EXPECT_TRUE(m.command(screen)) << m.name;
        EXPECT_EQ(currentRow(s), m.after) << m.name;
        EXPECT_EQ(screen.nordernum, m.after) << m.name;
        showCurrentRow(s, screen);
    }
    // The back orders' tab numbers its own list.
    order_entry::OrderFilter(screen, kMainA, std::string("B"), true);
    recnums.clear();
    EXPECT_EQ(listed(s, &recnums), (std::vector<int64_t>{kBackA1, kBackA2}));
    EXPECT_EQ(recnums, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(currentRow(s), kBackA1);
    EXPECT_EQ(screen.order().whole("totalorders"), 2);

    // A new order does not move.
    OrderScreen& fresh = screenFor(s);
    setLines(s, {{.item = "A100"}});
    // Clears the change mark, and view mode is switched on below, so the refusal comes from the
    // order being new and not from unsaved changes.
    fresh.order().set("dirtydata", Value(false));
    s.setMemvar("glvieworder", Value(true));
    for (auto* command : {order_entry::FirstRec, order_entry::PrevRec, order_entry::NextRec,
                          order_entry::LastRec}) {
        EXPECT_FALSE(command(fresh));
    }
    s.setMemvar("glvieworder", Value(false));
}

TEST_P(OrderButtonsTest, NavigationAsksThePaymentQuestionOfAnUnpaidLiveOrder) {
    seedFamily();
    core::Session& s = ready();
    struct Case {
        const char* name;
        int64_t paynum;
        const char* status;
        bool completed;
        bool historical;
        bool asks;
    };
    // The question needs payment number 0 on a live order. Paid differs from the first case by
    // payment 5, and the others keep 0 but are excluded by status D or E or by the completed or
    // historical mark.
    const Case cases[] = {
        {"Unpaid", 0, "A", false, false, true},     {"Paid", 5, "A", false, false, false},
        {"Cancelled", 0, "D", false, false, false}, {"Completed", 0, "A", true, false, false},
        {"Historical", 0, "A", false, true, false}, {"EmptyParent", 0, "E", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderScreen& screen = showing(s, kMainA, "O");
        screen.order().set("paynum", whole(c.paynum));
        screen.order().set("odr_status", text(c.status));
        screen.order().set("completed", Value(c.completed));
        screen.order().set("historical", Value(c.historical));
        s.setMemvar("glvieworder", Value(true));  // nothing is saved on the way
        if (c.asks) {
            ui().expectYesNo("Payment information has not been established", false);
            EXPECT_FALSE(
                order_entry::navigationButton(screen, order_entry::NavigationButton::Next));
            EXPECT_EQ(currentRow(s), kMainA);
        } else {
            EXPECT_TRUE(order_entry::navigationButton(screen, order_entry::NavigationButton::Next));
            EXPECT_EQ(currentRow(s), kMainB);
        }
        // The variable belongs to the session, which the next case goes on using, so it is put
        // back before that case opens its order.
        s.setMemvar("glvieworder", Value(false));
    }
}

TEST_P(OrderButtonsTest, StripDropsOnlyLeadingZeros) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Zeros after the first other character stay, so "0100200" gives "100200". A number made of
    // zeros alone is stripped to nothing, and text without a leading zero is returned as it is.
    for (const Case& c : {Case{"0012345", "12345"}, Case{"NEW", "NEW"}, Case{"0000000", ""},
                          Case{"0100200", "100200"}, Case{"1234567", "1234567"}}) {
        EXPECT_EQ(order_entry::Strip(c.in), c.out) << c.in;
    }
}

QUORVANE_INSTANTIATE_ENGINES(OrderButtonsTest);

}  // namespace
}  // namespace quorvane::testing
