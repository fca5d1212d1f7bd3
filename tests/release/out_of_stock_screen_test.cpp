/*
 * Drives the out-of-stock screen and the pack station's item screen through their public methods
 * and checks the messages shown and the rows stored afterwards. Answers to questions and handlers
 * for forms are queued before the call that opens them, because the dialogs run inside that call.
 * A run goes from an item to its SKU, a confirmation and, from the out-of-stock screen, a pick
 * list of orders; then the lines move to back orders. Leaving the pick list abandons the batch.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "release/misc_batches.h"
#include "release/oos_items.h"
#include "release/out_of_stock.h"
#include "release/out_of_stock_fixture.h"

namespace quorvane::testing {
namespace {

using release::MiscPick;
using release::OutOfStk;

// One line of the SKU that runs out and one that must stay behind, so a split order is seen from
// both sides.
const std::vector<OosLine> kLines = {{1001, "AB", 1, "30.00"}, {1002, "Z", 1, "20.00"}};

class OutOfStkScreenTest : public OutOfStockTest {};

// No form handler is queued, so pressing process without an item must stop at its message.
TEST_P(OutOfStkScreenTest, ItemFieldLookupAndEmptyProcess) {
    core::Session& s = open();
    prepare({});
    OutOfStk screen(s);
    EXPECT_TRUE(screen.itemFocus());
    screen.process();
    // An unknown item refuses to leave the field but keeps the text, trimmed and in upper case.
    EXPECT_FALSE(screen.leaveItem(" abx "));
    EXPECT_EQ(screen.item(), "ABX");
    EXPECT_EQ(screen.description(), "");
    ASSERT_TRUE(screen.leaveItem(" ab2 "));
    EXPECT_EQ(screen.item(), "AB2");
    EXPECT_EQ(screen.description(), "Item AB2");
    ASSERT_TRUE(screen.leaveItem(""));
    EXPECT_EQ(screen.description(), "");
    screen.chooseItem(std::string("Z"));
    EXPECT_EQ(screen.item(), "Z");
    EXPECT_EQ(screen.description(), "Item Z");
    screen.chooseItem(std::string("MISSING"));
    EXPECT_EQ(screen.description(), "Description Not Found");
    // A lookup left without a choice clears the item and its description.
    screen.chooseItem(std::nullopt);
    EXPECT_EQ(screen.item(), "");
    EXPECT_EQ(screen.description(), "");
    // Only the empty process and the failed field entry give a message; the lookup's missing item
    // shows in the description alone.
    EXPECT_EQ(shownTexts(), (Texts{"Please enter a sku before processing as an OUT OF STOCK item.",
                                   "SKU:  ABX was not found."}));
    screen.exit();
    EXPECT_TRUE(screen.closed());
    finish();
}

TEST_P(OutOfStkScreenTest, ProcessSendsTheItemsSkuThroughThePickListAndClearsTheFields) {
    core::Session& s = open();
    prepare({{1234, kPlain, kLines}, {1235, kPlain, {{1011, "AB", 1, "30.00"}}, 8}});
    OutOfStk screen(s);
    // The item typed is AB2 while the orders hold AB. Both belong to SKU AB, so the question names
    // both and the orders are found.
    ASSERT_TRUE(screen.leaveItem("ab2"));
    ui().expectYesNo(kAsk, true);
    screens().expectForm<MiscPick>([this](MiscPick& pick) {
        EXPECT_TRUE(pick.isNew());
        // ASSERT leaves just this handler, which keeps the row accesses below from running on a
        // short list.
        ASSERT_EQ(pick.rows().size(), 2U);
        EXPECT_EQ(pick.rows()[0].ordernum, 1234);
        EXPECT_EQ(pick.rows()[1].lastname, "Cole");
        // Takes the second order off the selection; its line must then stay where it was.
        pick.toggle(1);
        ui().expectYesNo("Process selected orders?", true);
        pick.process();
    });
    screen.process();
    EXPECT_EQ(screen.item(), "");
    EXPECT_EQ(screen.description(), "");
    EXPECT_TRUE(screen.itemFocus());
    // Has to run before storedLines(), which recognises the batch stamp by the number kept here.
    EXPECT_EQ(batchRow(), 1);
    EXPECT_EQ(storedLines(),
              (Texts{"1010001234 AB 30.00 Bb-", "1234 Z 20.00 --o", "1235 AB 30.00 --o"}));
    EXPECT_EQ(shownTexts(), Texts{"No. of Backorders Created:  1"});
    finish();
}

TEST_P(OutOfStkScreenTest, LeavingThePickListAbandonsTheBatch) {
    core::Session& s = open();
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Exit");
        prepare({{1234, kPlain, kLines}});
        // Drops the messages of the first pass, since exactly one is expected in each.
        ui().clear();
        ui().expectYesNo(kAsk, true);
        screens().expectForm<MiscPick>([closeBox](MiscPick& pick) {
            if (closeBox) {
                pick.close();
            } else {
                pick.exit();
            }
        });
        // The first pass leaves the flag set, so without this reset the second check would pass
        // whatever happened.
        release::outOfStockState(s).crashed = false;
        release::outofstock(s, release::kCalledByOutOfStockScreen, "AB");
        EXPECT_TRUE(release::outOfStockState(s).crashed);
        EXPECT_EQ(shownTexts(), Texts{"Process aborted."});
        EXPECT_EQ(batchRow(), -1);
        // The SKU was stored unflagged: the mark set by the run outlives the abandoned batch,
        // while lines and batch rows stay untouched.
        EXPECT_TRUE(skuFlagged("AB"));
        EXPECT_EQ(storedLines(), (Texts{"1234 AB 30.00 --o", "1234 Z 20.00 --o"}));
    }
    finish();
}

TEST_P(OutOfStkScreenTest, TheScreenOpensByItsEntry) {
    core::Session& s = open();
    prepare({});
    screens().expectForm<OutOfStk>([](OutOfStk& screen) {
        EXPECT_TRUE(screen.leaveItem("Z"));
        screen.exit();
    });
    release::outofstk(s);
    finish();
}

TEST_P(OutOfStkScreenTest, PackStationItemScreenBackOrdersItsLineAndSeesTheOrderUnprocessed) {
    core::Session& s = open();
    prepare({{1234,
              {{"processed", Value(true)}, {"psprtdate", Value(platform::Date(2024, 3, 2))}},
              {{1001, "AB", 2, "15.00"}}},
             {1235, kPlain, {{1011, "AB", 1, "30.00"}, {1012, "Z", 1, "20.00"}}, 8}});
    platform::Store& store = s.store();
    // The screen is given only the session and an order number, so its work tables must be in the
    // session before it is built.
    platform::Table& packed = s.addArea(
        platform::WorkTable::create(store.work(), store.registry().layout("tmpoos"), "tmpoos"));
    platform::Record order(packed.schema());
    order.set("ordernum", Value(1234));
    order.set("processed", Value(true));
    (void)packed.append(order);
    platform::Table& lines = s.addArea(
        platform::WorkTable::create(store.work(), store.registry().layout("tmpoosit"), "tmpoosit"));
    platform::Record line(lines.schema());
    line.set("item", Value("AB"));
    line.set("sku", Value("AB"));
    line.set("possku", Value("AB"));
    line.set("quanto", Value(2));
    (void)lines.append(line);

    release::OosItems screen(s, 1234);
    screen.setCurrent(0);
    ui().expectYesNo(kAsk, true);
    screen.backOrder();
    EXPECT_FALSE(release::outOfStockState(s).crashed);
    // No pick list is queued: the AB lines of both orders are taken, including that of 1235, which
    // is not on the screen.
    EXPECT_EQ(batchRow(), 2);
    EXPECT_EQ(storedLines(),
              (Texts{"1010001234 AB 30.00 Bb-", "1010001235 AB 30.00 Bb-", "1235 Z 20.00 --o"}));
    // The order lost its only line: emptied, and no longer processed at the pack station.
    EXPECT_EQ(shown(storedOrder(1234).get("odr_type")), "E");
    // Moves to the work table's only row again before reading what the run did to it.
    packed.goTop();
    EXPECT_FALSE(packed.get("processed").logical());
    EXPECT_EQ(shownTexts(), Texts{"No. of Backorders Created:  2"});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(OutOfStkScreenTest);

}  // namespace
}  // namespace quorvane::testing
