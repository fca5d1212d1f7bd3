/*
 * Runs the back-order warning with a scripted handler playing the operator, and checks what it
 * shows and what it leaves on the order. A test seeds stock, starts a session and calls lineOf()
 * to get an order with the stock record current. It then queues a handler and calls either
 * bkodmess() or MarkBackOrdered(), which reaches the same dialog through the session's dialogs
 * pointer. The handler has to be queued before that call, because it runs while the dialog is
 * open. Afterwards the returned flag tells whether the item was marked, and the order's fields
 * show any override note.
 */
#include "order_dialogs/back_order_warning.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "inventory/sku_work_tables.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_lines.h"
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

class BackOrderWarningTest : public testing::OrderFixtureTest {
protected:
    /// The order's line of `item`, current, with the `SKU` work table on its stock record,
    /// and the real warning in place of the fixture's scripted answer.
    OrderState lineOf(core::Session& s, const std::string& item) {
        OrderState order = newOrder(s);
        addLine(s, {{"item", text(item)}, {"desc", text("Back item")}, {"quanto", whole(9)}});
        // The warning takes its figures from the current `SKU` record, so the look-up has to
        // succeed before a test opens the dialog.
        EXPECT_TRUE(inventory::SetSKUCursorByItem(s, {Value(item)}));
        // Stored as a plain pointer, so the target is a fixture member that lives as long as the
        // test rather than a local of this method.
        s.part<order_entry::OrderEntryState>().dialogs = &m_warning;
        return order;
    }

    /// The engine's dialogs with the real back-order warning.
    class WarningDialogs : public testing::ScriptedOrderDialogs {
    public:
        // Only this answer is replaced; the other dialogs keep the scripted behaviour they
        // inherit.
        bool backOrderWarning(core::Session& session, OrderState& order) override {
            return bkodmess(session, order);
        }
    };
    WarningDialogs m_warning;
};

// `stock` lists just the fields a case sets, and the three texts are compared exactly, with
// grouping commas and date layout included.
struct FigureCase {
    const char* name;
    std::vector<std::pair<std::string, Value>> stock;
    std::string total;
    std::string onOrder;
    std::string expected;
    bool outOfStock;
};

// The total is on hand less reserved less safety stock, so the first case gives 5 - 4 - 3 = -2;
// the 1,200 on order do not count towards it. Fields a case leaves out show as "0", or as an empty
// text for the date. The last case keeps the out-of-stock flag apart from the arithmetic: 50 are
// free and the flag still shows.
const FigureCase kFigureCases[] = {
    {"ShortByTwo",
     {{"onhand", Value(int64_t{5})},
      {"reserved", Value(int64_t{4})},
      {"safetystk", Value(int64_t{3})},
      {"onorder", Value(int64_t{1200})},
      {"expectdate", Value(Date(2024, 4, 1))},
      {"bkodrcmts", Value("Due in April")}},
     "-2",
     "1,200",
     "04/01/2024",
     false},
    {"NoExpectedDate",
     {{"onhand", Value(int64_t{0})}, {"reserved", Value(int64_t{1})}},
     "-1",
     "0",
     "",
     false},
    {"OutOfStockThoughSufficient",
     {{"onhand", Value(int64_t{50})}, {"outofstk", Value(true)}},
     "50",
     "0",
     "",
     true},
};

TEST_P(BackOrderWarningTest, ShowsTheStockRecordsFigures) {
    for (const FigureCase& c : kFigureCases) {
        SCOPED_TRACE(c.name);
        // Each case stocks BO1 afresh, so the records of the case before have to go first.
        emptyTable("skumast");
        emptyTable("skus");
        stock("BO1", "Back item", "10.00", c.stock);
        core::Session& s = startSession();
        OrderState order = lineOf(s, "BO1");
        screens().expectForm<BackOrderWarning>([&](BackOrderWarning& w) {
            EXPECT_EQ(w.item(), "BO1");
            EXPECT_EQ(w.description(), "Back item");
            EXPECT_EQ(w.totalText(), c.total);
            EXPECT_EQ(w.onOrderText(), c.onOrder);
            EXPECT_EQ(w.expectedText(), c.expected);
            EXPECT_EQ(w.outOfStock(), c.outOfStock);
            EXPECT_TRUE(w.mayOverride());
            EXPECT_EQ(w.question(), "Mark this item as backordered?");
            EXPECT_EQ(w.yesCaption(), "Yes");
            w.yes();
        });
        EXPECT_TRUE(order_entry::MarkBackOrdered(s, order));
        finish();
    }
}

TEST_P(BackOrderWarningTest, FiguresAreReadAgainWhenTheInventoryViewCloses) {
    stock("BO1", "Back item", "10.00",
          {{"onhand", whole(5)}, {"reserved", whole(4)}, {"safetystk", whole(3)}});
    core::Session& s = startSession();
    OrderState order = lineOf(s, "BO1");
    std::vector<std::string> inventoryItems;
    s.modules.add("Call_Inventory_Form", [&](core::Session& session, const std::vector<Value>& a) {
        // A call without arguments is recorded as an empty text, which then fails the comparison
        // with "BO1" instead of reading past the end.
        inventoryItems.push_back(a.empty() ? "" : a[0].text());
        // Reserved and safety stock keep their 4 and 3, so the new total after the view closes is
        // 20 - 4 - 3 = 13.
        session.area("SKU")->replace({{"onhand", Value(int64_t{20})},
                                      {"bkodrcmts", Value("Arrived")},
                                      {"outofstk", Value(true)}});
    });
    screens().expectForm<BackOrderWarning>([&](BackOrderWarning& w) {
        EXPECT_EQ(w.total(), -2);
        EXPECT_FALSE(w.outOfStock());
        w.inventory();
        EXPECT_FALSE(w.closed()) << "the dialog stays open under the inventory view";
        EXPECT_EQ(w.total(), 13);
        EXPECT_EQ(w.backOrderNotes(), "Arrived");
        EXPECT_TRUE(w.outOfStock());
        w.yes();
    });
    EXPECT_TRUE(bkodmess(s, order));
    EXPECT_EQ(inventoryItems, (std::vector<std::string>{"BO1"}));
    finish();
}

TEST_P(BackOrderWarningTest, AUserWhoMayNotOverrideHasOnlyExit) {
    stock("BO1", "Back item", "10.00", {{"onhand", whole(0)}});
    // Set ahead of startSession(), so the restriction is already there when the session begins.
    setLoginFields({{"no_bo_ovr", yes()}});
    core::Session& s = startSession();
    OrderState order = lineOf(s, "BO1");
    // With a text already in place, any override note added by mistake would change it and show up
    // below.
    order.set("odrstatus", text("Earlier"));
    screens().expectForm<BackOrderWarning>([&](BackOrderWarning& w) {
        EXPECT_FALSE(w.mayOverride());
        EXPECT_EQ(w.question(), "This item will be marked as back ordered.");
        EXPECT_EQ(w.yesCaption(), "Exit");
        w.no();
        EXPECT_FALSE(w.closed()) << "No is not there for this user";
        w.yes();
    });
    EXPECT_TRUE(order_entry::MarkBackOrdered(s, order));
    EXPECT_EQ(order.text("odrstatus"), "Earlier");
    finish();
}

// `backOrdered` is the expected result of bkodmess(): false once an override is confirmed, true
// when the operator ends with Yes.
struct OverrideCase {
    const char* name;
    std::string history;
    std::vector<bool> confirmations;  // the answers to the override question, in turn
    bool shipComplete;
    bool backOrdered;
    std::string expectedHistory;
};

// The item as stored: padded to the width of `ItemTemp.item` (18).
const std::string kNote = "Manual override of back order item: BO1" + std::string(15, ' ') +
                          "    By: JOE  03/05/2024 02:07:09 PM";

// The note stands alone on an empty history; otherwise a blank line separates it from the earlier
// text. Declined questions leave no trace, so two refusals before a confirmation still give one
// note.
const OverrideCase kOverrideCases[] = {
    {"DeclinedThenYes", "", {false}, false, true, ""},
    {"ConfirmedOnEmptyHistory", "", {true}, false, false, kNote},
    {"ConfirmedAfterHistory",
     "Order entered",
     {true},
     true,
     false,
     "Order entered\r\n\r\n" + kNote},
    {"DeclinedTwiceThenConfirmed", "x", {false, false, true}, true, false, "x\r\n\r\n" + kNote},
};

TEST_P(BackOrderWarningTest, NoAsksToConfirmTheOverrideAndNotesIt) {
    for (const OverrideCase& c : kOverrideCases) {
        SCOPED_TRACE(c.name);
        emptyTable("skumast");
        emptyTable("skus");
        stock("BO1", "Back item", "10.00", {{"onhand", whole(0)}});
        core::Session& s = startSession();
        OrderState order = lineOf(s, "BO1");
        order.set("odrstatus", text(c.history));
        screens().expectForm<BackOrderWarning>([&](BackOrderWarning& w) {
            w.setShipComplete(c.shipComplete);
            for (bool confirm : c.confirmations) {
                // One answer is queued for each press of No. A declined question keeps the dialog
                // open for the next press, and a confirmed one closes it.
                ui().expectYesNo(
                    "This item is considered by Quorvane as out of stock.  Are you sure you "
                    "want override this?",
                    confirm);
                w.no();
                EXPECT_EQ(w.closed(), confirm);
            }
            // Reached open only when no answer confirmed the override, as in the first case; Yes
            // then marks the item.
            if (!w.closed()) {
                w.yes();
            }
        });
        EXPECT_EQ(bkodmess(s, order), c.backOrdered);
        EXPECT_EQ(order.text("odrstatus"), c.expectedHistory);
        EXPECT_EQ(order.flag("shpcmplt"), c.shipComplete);
        finish();
    }
}

TEST_P(BackOrderWarningTest, NonMerchandiseNeverOpensTheWarning) {
    stock("MISC1", "Service", "10.00", {{"onhand", whole(0)}, {"nonmerch", yes()}});
    core::Session& s = startSession();
    OrderState order = lineOf(s, "MISC1");
    EXPECT_FALSE(order_entry::MarkBackOrdered(s, order));
    // No handler is queued: with nothing on hand the item is still passed over, because its
    // `nonmerch` flag is set.
    EXPECT_EQ(screens().shown, std::vector<std::string>{});
    finish();
}

// TEST_P bodies run only for instantiated parameters, so without this line nothing above would
// execute.
QUORVANE_INSTANTIATE_ENGINES(BackOrderWarningTest);

}  // namespace
}  // namespace quorvane::order_dialogs
