/*
 * Drives the open order list and the receipt screen as plain objects, with no widgets, and checks
 * both their state and the rows they leave in the store. A test seeds its orders, opens a
 * receiving session, builds a screen on it and calls the entries a user would make. Questions are
 * answered from a script, so each expected answer is queued before the call that asks for it. The
 * last tests go through the registered modules, where one screen opens the other and goes on once
 * that one returns.
 */
#include "purchasing/receive_screens.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/modules.h"
#include "inventory/adjustment_screens.h"
#include "platform/store/value.h"
#include "purchasing/receiving_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using namespace quorvane::purchasing;

// The number is set right in 8 columns and the name is cut to 20 characters, so "Incorporated"
// keeps only "In". An empty name or date still fills its columns, which keeps the amounts in line
// under the heading.
TEST(OpenPoLineTest, FixedColumnsUnderTheHeading) {
    EXPECT_EQ(openPoLine(12, "Northwind Traders Incorporated", Date(2024, 2, 24), Date(2024, 3, 20),
                         platform::Decimal::parseOrThrow("1234.5")),
              "      12  Northwind Traders In  02/24/2024        03/20/2024          1234.50");
    EXPECT_EQ(openPoLine(7, "", Date(2024, 2, 24), Date(), platform::Decimal(0)),
              "       7                        02/24/2024          /  /                 0.00");
}

class ReceiveScreensTest : public ReceivingTest {
protected:
    // Five orders: 12, 13 and 14 can be received, 15 is out by its status and 16 by its closed
    // flag. ABLE and ABC share a prefix, order 13 holds the same item twice, and A%B carries a
    // wildcard character in its name. Order 12's lines are stored in an order other than by item,
    // so that the sorting of the screen shows.
    void seedOrders() {
        addVendor(5, 7);
        addStockRecord("ABLE", 0, 20);
        addStockRecord("ABC", 0, 20);
        addStockRecord("BOX", 0, 20);
        addStockRecord("A%B", 0, 5);
        addPurchaseOrder(12, {{.item = "BOX", .qtyord = 4, .upc = "0123"},
                              {.item = "ABLE", .qtyord = 4},
                              {.item = "ABC", .qtyord = 6}});
        addPurchaseOrder(
            13, {{.item = "ABLE", .qtyord = 4}, {.item = "ABLE", .qtyord = 4, .upc = "UABLE2"}});
        addPurchaseOrder(14, {{.item = "A%B", .qtyord = 5}});
        addPurchaseOrder(15, {{.item = "BOX", .qtyord = 4}}, Date(2024, 2, 24), "0", "RECEIVED");
        addPurchaseOrder(16, {{.item = "BOX", .qtyord = 4}});
        // The fixture cannot store a closed order, so order 16 is changed afterwards. The index
        // has to be set before the seek, and the seek must succeed, since the replace acts on the
        // record it lands on. A failed assertion here leaves only this helper, not the calling
        // test.
        auto porders = data().open(*m_registry.find("porders"), "porders_w");
        (void)porders->setOrder("po_number");
        ASSERT_TRUE(porders->seek(Value(int64_t{16}), platform::SeekMode::Exact));
        porders->replace("closed", Value(true));
    }

    // Keeps the list's order and its repeats, which the filter tests depend on.
    static std::vector<int64_t> numbers(const std::vector<OpenPoLine>& lines) {
        std::vector<int64_t> found;
        for (const OpenPoLine& line : lines) {
            found.push_back(line.po_number);
        }
        return found;
    }
};

// The amount shown for order 12 is 14 units at the fixture's default cost of 10.00.
TEST_P(ReceiveScreensTest, ListHoldsOrdersNeitherClosedNorReceived) {
    seedOrders();
    core::Session& s = receivingSession();
    SelectPurchaseOrder select(s);
    EXPECT_EQ(numbers(select.lines()), (std::vector<int64_t>{12, 13, 14}));
    EXPECT_EQ(select.lines()[0].text,
              "      12  Vendor 5              02/24/2024        03/20/2024           140.00");
}

struct FilterCase {
    const char* name;
    const char* item;
    // Zero means no quantity criterion.
    int64_t qty;
    std::vector<int64_t> listed;
};

// With the filter on, the list has one entry per matching line and not one per order, so an order
// number may repeat.
TEST_P(ReceiveScreensTest, ItemFilterListsAnOrderOncePerMatchingLineWithCriteriaBound) {
    seedOrders();
    core::Session& s = receivingSession();
    SelectPurchaseOrder select(s);
    // The quantity must be equal: 4 passes ABLE but not the 6 of ABC, and 6 passes only ABC.
    // Percent and underscore are matched as text. As wildcards, "A%" would also list orders 12 and
    // 13, and "A_" would find ABLE and ABC. A quote in the item simply finds nothing, and lower
    // case input matches the upper case items.
    const std::vector<FilterCase> cases = {
        {"EveryLine", "", 0, {12, 12, 12, 13, 13, 14}},
        {"Prefix", "AB", 0, {12, 12, 13, 13}},
        {"PrefixAndQty", "AB", 4, {12, 13, 13}},
        {"QtyOnly", "", 6, {12}},
        {"PercentIsText", "A%", 0, {14}},
        {"UnderscoreIsText", "A_", 0, {}},
        {"Quote", "A'B", 0, {}},
        {"LowerCaseTyped", "ab", 0, {12, 12, 13, 13}},
    };
    select.setItemFilter(true);
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        select.setItem(c.item);
        ASSERT_TRUE(select.setQty(c.qty));
        EXPECT_EQ(numbers(select.lines()), c.listed);
    }
    EXPECT_FALSE(select.setQty(100000));
    // Turning the filter off brings back one entry per order, although the item typed last is
    // still set.
    select.setItemFilter(false);
    EXPECT_EQ(numbers(select.lines()), (std::vector<int64_t>{12, 13, 14}));
}

// Vendor 5 has every part of an address, while vendor 6 lacks a company and a second address line.
// A missing part must leave no empty line or dangling separator, and the second address line joins
// the first with " - ". The country line appears for SWE but not for USA.
TEST_P(ReceiveScreensTest, AddressBlocksFollowTheirLineRules) {
    addStockRecord("BOX", 0, 4);
    appendRow(data(), "vendor",
              {{"vendornum", Value(int64_t{5})},
               {"company", Value("Nordic Tea AB")},
               {"address", Value("Kungsgatan 4")},
               {"address2", Value("Box 11")},
               {"city", Value("Stockholm")},
               {"state", Value("ST")},
               {"zipcode", Value("11143")},
               {"country", Value("SWE")},
               {"phone", Value("46-8-555-01")}});
    appendRow(data(), "vendor",
              {{"vendornum", Value(int64_t{6})},
               {"address", Value("2 Elm St")},
               {"city", Value("Troy")},
               {"state", Value("NY")},
               {"zipcode", Value("12180")},
               {"country", Value("USA")},
               {"phone", Value("5 ")}});
    addPurchaseOrder(12, {{.item = "BOX", .qtyord = 4}});
    addPurchaseOrder(13, {{.item = "BOX", .qtyord = 4}}, Date(2024, 2, 24), "0", "PRINTED", 6);
    core::Session& s = receivingSession();
    {
        ReceivePurchaseOrder screen(s, 12);
        EXPECT_EQ(screen.vendorBlock(),
                  "Nordic Tea AB\rKungsgatan 4 - Box 11\rStockholm, ST  11143\rSWE\r46-8-555-01");
        EXPECT_EQ(screen.billToBlock(),
                  "Quorvane Supply\r1 Main St\rAlbany, NY  12207\r518-555-0100");
        // The order's ship_phone holds only a blank, so the last line of this block comes from
        // ship_fax.
        EXPECT_EQ(screen.shipToBlock(),
                  "Quorvane Warehouse\r9 Dock Rd - Bay 4\rTroy, NY  12180\r518-555-0199");
        // A new screen starts at the date, already filled with today, and does not count as
        // changed.
        EXPECT_EQ(screen.focus(), ReceiveFocus::ReceivedDate);
        EXPECT_EQ(screen.receipt().receiptDate, today());
        EXPECT_EQ(screen.receipt().invoicenum, "");
        EXPECT_FALSE(screen.receipt().changed);
    }
    ReceivePurchaseOrder other(s, 13);
    EXPECT_EQ(other.vendorBlock(), "2 Elm St\rTroy, NY  12180");
}

// Rows are sorted by item, so order 12 shows ABC, ABLE and BOX, and then a blank row for the next
// entry, which makes four.
TEST_P(ReceiveScreensTest, CodeSelectsByItemThenByUpcAndRefusesTheRest) {
    seedOrders();
    core::Session& s = receivingSession();
    ReceivePurchaseOrder screen(s, 12);
    ASSERT_EQ(screen.rows().size(), 4u);
    // A typed prefix takes the first item that starts with it, whatever its case, so "ab" lands on
    // ABC and not on ABLE.
    screen.enterCode("ab");
    EXPECT_EQ(screen.current(), 0u);
    EXPECT_EQ(screen.rows()[0].item, "ABC");
    EXPECT_TRUE(screen.rows()[0].selected);
    EXPECT_EQ(screen.focus(), ReceiveFocus::Quantity);
    screen.enterCode("ABL");
    EXPECT_EQ(screen.rows()[screen.current()].item, "ABLE");
    EXPECT_FALSE(screen.rows()[0].selected);
    // No item starts with 012, so the search goes on to the UPC and finds 0123 on the BOX line.
    screen.enterCode("012");
    EXPECT_EQ(screen.rows()[screen.current()].item, "BOX");
    // A code that matches neither is cleared, and the focus stays on the code for another try.
    screen.enterCode("ZZ");
    EXPECT_EQ(rig().ui.lastMessage(), "Item ZZ not on current Purchase Order.");
    EXPECT_EQ(screen.code(), "");
    EXPECT_EQ(screen.focus(), ReceiveFocus::Code);
}

TEST_P(ReceiveScreensTest, QuantityAndCloseFlagEntries) {
    seedOrders();
    core::Session& s = receivingSession();
    ReceivePurchaseOrder screen(s, 12);
    screen.clickRow(3);  // the blank row steps back to the one above
    EXPECT_EQ(screen.current(), 2u);
    EXPECT_EQ(screen.code(), "BOX");
    // Refused quantities must not mark the receipt as changed, or leaving the screen would ask a
    // needless question.
    EXPECT_FALSE(screen.setReceived(-1));
    EXPECT_FALSE(screen.setReceived(100000));
    EXPECT_FALSE(screen.receipt().changed);
    EXPECT_TRUE(screen.setReceived(3));
    EXPECT_TRUE(screen.receipt().changed);
    EXPECT_EQ(screen.receipt().receivedTotal(), dec("30.00"));
    EXPECT_EQ(screen.focus(), ReceiveFocus::Close);
    // A bad flag leaves both the row and the focus as they were.
    screen.setCloseFlag("X");
    EXPECT_EQ(rig().ui.lastMessage(), "Entered value must be 'Y' or 'N'");
    EXPECT_EQ(screen.rows()[2].close, "N");
    EXPECT_EQ(screen.focus(), ReceiveFocus::Close);
    // Closing the row gives up the rest of the 4 ordered, so its open quantity drops to 0. The row
    // is then deselected and the screen moves on to the next one, here the blank row, ready for a
    // new code.
    screen.setCloseFlag("Y");
    EXPECT_EQ(screen.rows()[2].close, "Y");
    EXPECT_EQ(screen.rows()[2].openqty, 0);
    EXPECT_FALSE(screen.rows()[2].selected);
    EXPECT_EQ(screen.current(), 3u);
    EXPECT_TRUE(screen.rows()[3].blank());
    EXPECT_EQ(screen.focus(), ReceiveFocus::Code);
}

// A line closed by an earlier receipt shows "C" and its received 4, which count in the total as
// 40.00, but it can no longer be changed.
TEST_P(ReceiveScreensTest, ClosedRowTakesNoEntries) {
    addVendor(5, 7);
    addStockRecord("BOX", 0, 0);
    addStockRecord("CUP", 0, 4);
    addPurchaseOrder(12, {{.item = "BOX", .qtyord = 4, .qtyrec = 4, .closed = true},
                          {.item = "CUP", .qtyord = 4}});
    core::Session& s = receivingSession();
    ReceivePurchaseOrder screen(s, 12);
    EXPECT_EQ(screen.rows()[0].close, "C");
    EXPECT_EQ(screen.rows()[0].currcv, 4);
    EXPECT_EQ(screen.receipt().receivedTotal(), dec("40.00"));
    screen.clickRow(0);
    EXPECT_FALSE(screen.rowEditable());
    EXPECT_FALSE(screen.setReceived(2));
    EXPECT_EQ(screen.focus(), ReceiveFocus::Code);
    EXPECT_FALSE(screen.receipt().changed);
}

// Receiving in full fills every row and then starts the save itself, so both answers are queued
// before the one call. Answering No to the save keeps the filled quantities on the screen and
// stores nothing.
TEST_P(ReceiveScreensTest, ReceiveInFullAnsweredNoAtSaveKeepsTheScreen) {
    seedOrders();
    core::Session& s = receivingSession();
    ReceivePurchaseOrder screen(s, 12);
    rig().ui.expectYesNo("Receive purchase order in full?", true);
    rig().ui.expectYesNo("Save purchase order receipt?", false);
    screen.receiveInFull();
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(screen.rows()[0].currcv, 6);
    EXPECT_EQ(screen.rows()[1].currcv, 4);
    EXPECT_EQ(screen.rows()[2].currcv, 4);
    EXPECT_EQ(screen.focus(), ReceiveFocus::Code);
    EXPECT_TRUE(rows("invadj").empty());
    EXPECT_TRUE(rig().ui.remainingExpectations().empty());
}

// Only the first question is queued, as the save must not be reached after a No.
TEST_P(ReceiveScreensTest, ReceiveInFullDeclinedGoesBackToTheCode) {
    seedOrders();
    core::Session& s = receivingSession();
    ReceivePurchaseOrder screen(s, 12);
    rig().ui.expectYesNo("Receive purchase order in full?", false);
    screen.receiveInFull();
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(screen.rows()[0].currcv, 0);
    EXPECT_EQ(screen.focus(), ReceiveFocus::Code);
}

// Closing gives up the open quantities without receiving anything. Each line therefore leaves just
// one negative row, the on-order of ABC falls from 20 to 14, and the order still ends as RECEIVED.
TEST_P(ReceiveScreensTest, CloseAllOpenClosesEveryOpenRowAndSaves) {
    seedOrders();
    core::Session& s = receivingSession();
    {
        ReceivePurchaseOrder screen(s, 12);
        rig().ui.expectYesNo("Close all open quantities for this purchase order?", true);
        rig().ui.expectYesNo("Save purchase order receipt?", true);
        screen.closeAllOpen();
        EXPECT_TRUE(screen.closed());
    }
    EXPECT_EQ(platform::rtrim(orderField(12, "status").text()), "RECEIVED");
    EXPECT_EQ(onorder("ABC"), 14);
    EXPECT_EQ(receiptAdjustments(12),
              (std::vector<std::string>{"ABC|-6|6", "ABLE|-4|6", "BOX|-4|6"}));
}

// No answer is queued, as an unchanged receipt closes without a question.
TEST_P(ReceiveScreensTest, SaveWithoutChangeWritesNothing) {
    seedOrders();
    core::Session& s = receivingSession();
    ReceivePurchaseOrder screen(s, 12);
    screen.save();
    EXPECT_TRUE(screen.closed());
    EXPECT_TRUE(rows("invadj").empty());
    EXPECT_EQ(platform::rtrim(orderField(12, "status").text()), "PRINTED");
    EXPECT_TRUE(orderField(12, "received").date().isEmpty());
}

// The save asks its question first, then checks the date, then compares the amounts. Each check
// that fails leaves the screen open, so the same receipt can be put right and saved again.
TEST_P(ReceiveScreensTest, SaveChecksTheDateAndTheOrderTotal) {
    seedOrders();
    core::Session& s = receivingSession();
    ReceivePurchaseOrder screen(s, 14);
    screen.clickRow(0);
    // 6 received against 5 ordered is 60.00 against 50.00, which brings up the second question
    // later.
    ASSERT_TRUE(screen.setReceived(6));
    // The invoice number is put in upper case and cut to 10 characters.
    screen.setInvoice("inv-0042-long");
    EXPECT_EQ(screen.receipt().invoicenum, "INV-0042-L");
    screen.setReceiptDate(Date());
    rig().ui.expectYesNo("Save purchase order receipt?", true);
    screen.save();
    EXPECT_EQ(rig().ui.lastMessage(), "You must enter a received date in order to save order.");
    EXPECT_EQ(screen.focus(), ReceiveFocus::ReceivedDate);
    EXPECT_FALSE(screen.closed());

    screen.setReceiptDate(today());
    rig().ui.expectYesNo("Save purchase order receipt?", true);
    rig().ui.expectYesNo(
        "You have received more than the original order amount.\r\r Continue "
        "to save purchase order receipt?",
        false);
    screen.save();
    EXPECT_FALSE(screen.closed());
    EXPECT_TRUE(rows("invadj").empty());

    rig().ui.expectYesNo("Save purchase order receipt?", true);
    // The start of the question is enough for the expected text to match.
    rig().ui.expectYesNo("You have received more than the original order amount.", true);
    screen.save();
    EXPECT_TRUE(screen.closed());
    // Besides the 5 taken off the order and the 6 received, a line leaves a row of quantity 0.
    EXPECT_EQ(receiptAdjustments(14, "INV-0042-L"),
              (std::vector<std::string>{"A%B|-5|6", "A%B|6|1", "A%B|0|6"}));
    // Receiving too much is put as a question, so the date notice stays the only plain message.
    EXPECT_EQ(rig().ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{"You must enter a received date in order to save order."});
}

// Once something has changed, leaving needs a Yes. A No returns to the code entry, and after the
// Yes the stored line still shows nothing received.
TEST_P(ReceiveScreensTest, CancelAsksWhenChangedAndWritesNothing) {
    seedOrders();
    core::Session& s = receivingSession();
    ReceivePurchaseOrder screen(s, 12);
    screen.clickRow(0);
    ASSERT_TRUE(screen.setReceived(2));
    rig().ui.expectYesNo("Cancel purchase order receipt?", false);
    screen.cancel();
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(screen.focus(), ReceiveFocus::Code);
    rig().ui.expectYesNo("Cancel purchase order receipt?", true);
    screen.cancel();
    EXPECT_TRUE(screen.closed());
    EXPECT_TRUE(rows("invadj").empty());
    EXPECT_EQ(orderLines(12)[0].get("qtyrec").integer(), 0);
}

// Two sessions share one data set. A screen holds its order for as long as it lives, so the first
// is kept by pointer and can be destroyed halfway through. The refused screen is still
// constructed, but it is closed from the start and reports on its own session's UI.
TEST_P(ReceiveScreensTest, OrderOnAnotherScreenIsRefusedUntilThatOneCloses) {
    seedOrders();
    core::Session& s = receivingSession();
    SessionRig& otherRig = newDataSetSession();
    core::Session& other = *otherRig.session;
    auto first = std::make_unique<ReceivePurchaseOrder>(s, 12);
    EXPECT_FALSE(first->refused());
    {
        ReceivePurchaseOrder second(other, 12);
        EXPECT_TRUE(second.refused());
        EXPECT_TRUE(second.closed());
        EXPECT_EQ(otherRig.ui.lastMessage(), std::string(kPurchaseOrderInUseText));
    }
    first.reset();
    ReceivePurchaseOrder again(other, 12);
    EXPECT_FALSE(again.refused());
}

TEST_P(ReceiveScreensTest, ReceivedOrderIsGoneFromTheListWhenTheScreenReturns) {
    seedOrders();
    core::Session& s = receivingSession();
    registerReceivingModules(s.modules);
    // The handler runs when the module opens the form. The inner handler has to be registered
    // before choose(0), because that call opens the receipt screen and returns only after it has
    // closed. The list is then read again, without order 12.
    rig().screens.expectForm<SelectPurchaseOrder>([this](SelectPurchaseOrder& select) {
        ASSERT_EQ(numbers(select.lines()), (std::vector<int64_t>{12, 13, 14}));
        rig().screens.expectForm<ReceivePurchaseOrder>([this](ReceivePurchaseOrder& receive) {
            rig().ui.expectYesNo("Receive purchase order in full?", true);
            rig().ui.expectYesNo("Save purchase order receipt?", true);
            receive.receiveInFull();
        });
        select.choose(0);
        EXPECT_EQ(numbers(select.lines()), (std::vector<int64_t>{13, 14}));
        select.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "select_purchase_order"));
    EXPECT_TRUE(rig().screens.done());
    EXPECT_EQ(rig().screens.shown,
              (std::vector<std::string>{"select_purchase_order", "receive_purchase_order"}));
    EXPECT_EQ(platform::rtrim(orderField(12, "status").text()), "RECEIVED");
    EXPECT_EQ(rig().ui.shown().back().text, "Purchase Order receipt saved ...");
}

// The adjustment screen's receipt question opens the receiving list, which the module
// registration of receiving provides; the adjustment takes no type afterwards.
TEST_P(ReceiveScreensTest, AdjustmentReceiptQuestionOpensTheReceivingList) {
    seedOrders();
    core::Session& s = receivingSession();
    registerReceivingModules(s.modules);
    inventory::InvAdjAe adjustment(s, inventory::InvAdjMode::Add);
    rig().screens.expectForm<SelectPurchaseOrder>([](SelectPurchaseOrder& select) {
        EXPECT_EQ(select.lines().size(), 3u);
        select.exit();
    });
    rig().ui.expectYesNo("Is this a receipt for an open purchase order?", true);
    // Answering Yes runs the whole receiving list inside setType. The adjustment's type is still 0
    // afterwards, as the receipt has been dealt with elsewhere.
    adjustment.setType(1);
    EXPECT_TRUE(rig().screens.done());
    EXPECT_EQ(adjustment.transtype(), 0);
}

QUORVANE_INSTANTIATE_ENGINES(ReceiveScreensTest);

}  // namespace
}  // namespace quorvane::testing
