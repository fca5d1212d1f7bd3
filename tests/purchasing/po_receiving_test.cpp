/*
 * Checks what saving a purchase order receipt leaves in the stock, order, vendor and adjustment
 * tables. The usual path seeds a vendor, stock records and an order, builds a Receipt from the
 * order, enters quantities on its rows, computes the total and calls saveReceipt; the tables are
 * then read back. Questions raised by a save need their answers queued beforehand. Further tests
 * cover records locked by another session, back orders waiting for received items, and two child
 * workstations working on the same data at once.
 */
#include "purchasing/po_receiving.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/work_selections.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "purchasing/receiving_fixture.h"
#include "purchasing/receive_screens.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using namespace quorvane::purchasing;

/// One receipt of the edge-case table: the order, what is entered on its rows (in item and
/// UPC order), the answers to the questions and what the data set holds afterwards.
struct ReceiptCase {
    // Used as the SCOPED_TRACE text, so a failure in the shared loop names its case.
    std::string name;
    std::vector<ReceivingTest::Line> lines;
    // Cases with an earlier receipt lower this to match: 10 ordered less 4 received leaves 6.
    int64_t onorder = 10;  // of every stock record
    std::string bkodrcmts = "Ordered on PO#12";
    // Ten days before the fixture's today(), 5 March 2024, which gives the default deliveravg of
    // 10 below.
    Date po_date = Date(2024, 2, 24);
    const char* taxrate = "0";
    // There must be one entry for each row that is not blank, in row order, which is sorted by
    // item and can differ from the order of lines.
    std::vector<std::pair<int64_t, std::string>> entries;  // per row: receiving now, close
    std::vector<std::pair<std::string, bool>> answers;
    // afterwards
    std::string receivedTotal;
    // Indexed like entries, by receipt row, whereas qtyrecAfter and closedAfter follow the stored
    // lines. A case whose lines are not in item order has to list the two kinds differently.
    std::vector<int64_t> onorderAfter;  // per row's stock record
    std::vector<int64_t> onhandAfter;
    std::vector<int64_t> qtyrecAfter;  // per stored line
    std::vector<bool> closedAfter;
    std::string status;
    bool orderClosed = false;
    std::string bkodrcmtsAfter;  // of the first row's stock record
    // Written as item|quantity|transtype. Type 1 moves the on-hand count and type 6 the on-order
    // count, so "TEA|-6|6" takes 6 off what is on order.
    std::vector<std::string> adjustments;
    // One received order counts by default: 24 February to 5 March is 10 days, replacing the
    // vendor's stored 7.
    int64_t deliveravg = 10;
    // The receipt day plus the average: 5 March and 10 days make 15 March.
    Date expectdate = Date(2024, 3, 15);
};

// Raised when more is received than the stock record has on order. Yes lets the count go below 0,
// no stops it at 0.
const char* kOverOnOrder = "The received quantity is greater than the on-order quantity.";

// Designated initialisers must follow the member order of ReceiptCase, and members left out keep
// their defaults. Stock starts at 5 on hand and a unit costs 10.00, so receiving 6 of 10 gives
// 60.00, 11 on hand and 4 on order. The received total includes earlier receipts: 4 before and 8
// now give 120.00. A line completed by a receipt adds a closing adjustment of 0 after its two
// moves. Two taxed rows of one unit at 10 percent give 20.00 plus 2.00. Removing the note for
// order 12 must leave the one for 123, along with the carriage return between them.
std::vector<ReceiptCase> receiptCases() {
    using L = ReceivingTest::Line;
    return {
        {.name = "ExactOpenQuantity",
         .lines = {L{.item = "TEA", .qtyord = 10}},
         .entries = {{10, "N"}},
         .receivedTotal = "100.00",
         .onorderAfter = {0},
         .onhandAfter = {15},
         .qtyrecAfter = {10},
         .closedAfter = {true},
         .status = "RECEIVED",
         .orderClosed = true,
         .bkodrcmtsAfter = "",
         .adjustments = {"TEA|-10|6", "TEA|10|1", "TEA|0|6"}},
        {.name = "PartialSixOfTen",
         .lines = {L{.item = "TEA", .qtyord = 10}},
         .entries = {{6, "N"}},
         .receivedTotal = "60.00",
         .onorderAfter = {4},
         .onhandAfter = {11},
         .qtyrecAfter = {6},
         .closedAfter = {false},
         .status = "PART RCVD",
         .bkodrcmtsAfter = "Ordered on PO#12",
         .adjustments = {"TEA|-6|6", "TEA|6|1"}},
        {.name = "OverReceiptTwelveOnTen",
         .lines = {L{.item = "TEA", .qtyord = 10}},
         .entries = {{12, "N"}},
         .receivedTotal = "120.00",
         .onorderAfter = {0},
         .onhandAfter = {17},
         .qtyrecAfter = {12},
         .closedAfter = {true},
         .status = "RECEIVED",
         .orderClosed = true,
         .bkodrcmtsAfter = "",
         .adjustments = {"TEA|-10|6", "TEA|12|1", "TEA|0|6"}},
        {.name = "CloseShortWithoutReceiving",
         .lines = {L{.item = "TEA", .qtyord = 10, .qtyrec = 4}},
         .onorder = 6,
         .entries = {{0, "Y"}},
         .receivedTotal = "40.00",
         .onorderAfter = {0},
         .onhandAfter = {5},
         .qtyrecAfter = {4},
         .closedAfter = {true},
         .status = "RECEIVED",
         .orderClosed = true,
         .bkodrcmtsAfter = "Ordered on PO#12",
         .adjustments = {"TEA|-6|6"}},
        {.name = "SecondReceiptNegativeAllowed",
         .lines = {L{.item = "TEA", .qtyord = 10, .qtyrec = 4}},
         .onorder = 6,
         .entries = {{8, "N"}},
         // The count below 0 makes the closing ask too, though it takes nothing off.
         .answers = {{kOverOnOrder, true}, {"The open quantity on: TEA", true}},
         .receivedTotal = "120.00",
         .onorderAfter = {-2},
         .onhandAfter = {13},
         .qtyrecAfter = {12},
         .closedAfter = {true},
         .status = "RECEIVED",
         .orderClosed = true,
         .bkodrcmtsAfter = "",
         .adjustments = {"TEA|-8|6", "TEA|8|1", "TEA|0|6"}},
        {.name = "SecondReceiptMadeZero",
         .lines = {L{.item = "TEA", .qtyord = 10, .qtyrec = 4}},
         .onorder = 6,
         .entries = {{8, "N"}},
         .answers = {{kOverOnOrder, false}},
         .receivedTotal = "120.00",
         .onorderAfter = {0},
         .onhandAfter = {13},
         .qtyrecAfter = {12},
         .closedAfter = {true},
         .status = "RECEIVED",
         .orderClosed = true,
         .bkodrcmtsAfter = "",
         .adjustments = {"TEA|-6|6", "TEA|8|1", "TEA|0|6"}},
        {.name = "TwoTaxedRowsMakeTwentyTwo",
         .lines = {L{.item = "TEA", .qtyord = 5, .taxable = true},
                   L{.item = "MUG", .qtyord = 5, .taxable = true}},
         .bkodrcmts = "",
         .taxrate = "10",
         .entries = {{1, "N"}, {1, "N"}},
         .receivedTotal = "22.00",
         .onorderAfter = {9, 9},
         .onhandAfter = {6, 6},
         .qtyrecAfter = {1, 1},
         .closedAfter = {false, false},
         .status = "PART RCVD",
         .bkodrcmtsAfter = "",
         .adjustments = {"MUG|-1|6", "MUG|1|1", "TEA|-1|6", "TEA|1|1"}},
        {.name = "OrderTwelveLeavesNoteOf123",
         .lines = {L{.item = "TEA", .qtyord = 10}},
         .bkodrcmts = "Ordered on PO#12\rOrdered on PO#123",
         .entries = {{10, "N"}},
         .receivedTotal = "100.00",
         .onorderAfter = {0},
         .onhandAfter = {15},
         .qtyrecAfter = {10},
         .closedAfter = {true},
         .status = "RECEIVED",
         .orderClosed = true,
         .bkodrcmtsAfter = "\rOrdered on PO#123",
         .adjustments = {"TEA|-10|6", "TEA|10|1", "TEA|0|6"}},
        {.name = "ReceiptDateBeforeOrderDate",
         .lines = {L{.item = "TEA", .qtyord = 10}},
         .po_date = Date(2024, 3, 10),
         .entries = {{10, "N"}},
         .receivedTotal = "100.00",
         .onorderAfter = {0},
         .onhandAfter = {15},
         .qtyrecAfter = {10},
         .closedAfter = {true},
         .status = "RECEIVED",
         .orderClosed = true,
         .bkodrcmtsAfter = "",
         .adjustments = {"TEA|-10|6", "TEA|10|1", "TEA|0|6"},
         .deliveravg = 7,
         .expectdate = Date(2024, 3, 12)},
    };
}

// A suite of its own, so that it can be instantiated separately from the other fixtures derived
// from ReceivingTest.
class ReceiptTableTest : public ReceivingTest {};

TEST_P(ReceiptTableTest, EachCaseLandsAsTheTableSays) {
    for (const ReceiptCase& c : receiptCases()) {
        SCOPED_TRACE(c.name);
        // All cases reuse order 12 and vendor 5, so the tables are emptied first or one case would
        // read the rows of the last.
        emptyAll();
        addVendor(5, 7);
        std::vector<std::string> skus;
        for (const Line& line : c.lines) {
            addStockRecord(line.item, 5, c.onorder, c.bkodrcmts);
        }
        // The order is stored after its stock records; a line without a stock record gets no
        // receipt row.
        addPurchaseOrder(12, c.lines, c.po_date, c.taxrate);
        core::Session& s = receivingSession();

        Receipt receipt(s, 12);
        ASSERT_TRUE(receipt.order().found);
        // The receipt keeps one blank row after the real ones, hence the extra 1.
        ASSERT_EQ(receipt.rows().size(), c.entries.size() + 1);
        EXPECT_TRUE(receipt.rows().back().blank());
        for (size_t i = 0; i < c.entries.size(); ++i) {
            // The item is taken from the row and not from c.lines, because the rows are sorted:
            // TEA and MUG are given in that order but come out as MUG, TEA.
            skus.push_back(receipt.rows()[i].item);
            receipt.setCurrcv(i, c.entries[i].first);
            receipt.setClose(i, c.entries[i].second);
        }
        // Called after the last entry and before the save, so that the total compared here and
        // later in totalrcvd takes in all rows.
        receipt.computeReceivedTotal();
        EXPECT_TRUE(receipt.changed);
        EXPECT_EQ(receipt.receivedTotal(), dec(c.receivedTotal.c_str()));
        // Queued before saveReceipt, which asks them. The empty list checked after the save proves
        // that each one was really asked.
        for (const auto& [question, answer] : c.answers) {
            rig().ui.expectYesNo(question, answer);
        }
        const ReceiptSaveResult saved = saveReceipt(s, receipt);
        EXPECT_EQ(saved.outcome, ReceiptSave::Saved);
        EXPECT_TRUE(rig().ui.remainingExpectations().empty());

        for (size_t i = 0; i < skus.size(); ++i) {
            EXPECT_EQ(onorder(skus[i]), c.onorderAfter[i]) << skus[i];
            EXPECT_EQ(onhand(skus[i]), c.onhandAfter[i]) << skus[i];
            // The expected date is set on every item of the receipt, also when the line stays open
            // or is closed short.
            EXPECT_EQ(stockField(skus[i], "expectdate").date(), c.expectdate) << skus[i];
        }
        // Only the first row's note is compared; the one case with two rows starts with no notes.
        EXPECT_EQ(stockField(skus[0], "bkodrcmts").text(), c.bkodrcmtsAfter);
        const std::vector<platform::Record> lines = orderLines(12);
        ASSERT_EQ(lines.size(), c.qtyrecAfter.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].get("qtyrec").integer(), c.qtyrecAfter[i]);
            EXPECT_EQ(lines[i].get("closed").logical(), c.closedAfter[i]);
        }
        // The stored text is trimmed because it may come back padded to the field's width.
        EXPECT_EQ(platform::rtrim(orderField(12, "status").text()), c.status);
        EXPECT_EQ(orderField(12, "closed").logical(), c.orderClosed);
        // The received date is set by a partial receipt too, not just by one that closes the
        // order.
        EXPECT_EQ(orderField(12, "received").date(), today());
        EXPECT_EQ(platform::decimalOf(orderField(12, "totalrcvd")), dec(c.receivedTotal.c_str()));
        EXPECT_EQ(receiptAdjustments(12), c.adjustments);
        // An order dated after the receipt day gives no usable delivery time: with 10 March
        // against 5 March the average stays 7, and the expected date becomes 12 March.
        EXPECT_EQ(rows("vendor")[0].get("deliveravg").integer(), c.deliveravg);
        // None of these cases may end in a plain message; questions are accounted for separately
        // above.
        EXPECT_EQ(rig().ui.messages(platform::MessageKind::Message), std::vector<std::string>{});
    }
}

// A part-received order stays in the open list, valued at what is still to come: 10 less 6 leaves
// 4 units at 2.50, or 10.00.
TEST_P(ReceiptTableTest, OpenValueShrinksByTheValueReceived) {
    addVendor(5, 7);
    addStockRecord("TEA", 5, 10, "Ordered on PO#12");
    addPurchaseOrder(12, {{.item = "TEA", .qtyord = 10, .cost = "2.50"}});
    core::Session& s = receivingSession();
    {
        // The inner block ends the receipt's life before the open orders are listed, so the list
        // is read with no receipt object alive.
        Receipt receipt(s, 12);
        receipt.setCurrcv(0, 6);
        receipt.computeReceivedTotal();
        ASSERT_EQ(saveReceipt(s, receipt).outcome, ReceiptSave::Saved);
    }
    const std::vector<OpenPoLine> open = openPurchaseOrders(s, false, "", 0);
    ASSERT_EQ(open.size(), 1u);
    // The amount is right-aligned in the last nine characters of the line: four blanks and
    // "10.00".
    EXPECT_EQ(open[0].text.substr(open[0].text.size() - 9), "    10.00");
}

TEST_P(ReceiptTableTest, RowsPairItemAndUpcWithSumsAndTheLastLineStandingForThem) {
    addVendor(5, 7);
    addStockRecord("TEA", 0, 12);
    addStockRecord("CUP", 0, 3);
    // Two TEA lines with a CUP line between them show that lines are paired by item, not by being
    // neighbours. NOSUCH has no stock record and yields no row.
    addPurchaseOrder(12, {{.item = "TEA", .qtyord = 4, .qtyrec = 1, .cost = "2.00"},
                          {.item = "CUP", .qtyord = 3},
                          {.item = "TEA", .qtyord = 8, .cost = "2.50", .taxable = true},
                          {.item = "NOSUCH", .qtyord = 9}});
    core::Session& s = receivingSession();
    Receipt receipt(s, 12);
    // CUP, TEA and the trailing blank row; the four stored lines do not map one to one.
    ASSERT_EQ(receipt.rows().size(), 3u);
    const ReceiptRow& cup = receipt.rows()[0];
    const ReceiptRow& tea = receipt.rows()[1];
    EXPECT_EQ(cup.item, "CUP");
    EXPECT_EQ(tea.item, "TEA");
    // The third line of order 12, the last one for TEA. Its number, cost and taxable flag stand
    // for the pair, while the quantities are summed.
    EXPECT_EQ(tea.po_itemnum, 1203);
    EXPECT_EQ(tea.qtyord, 12);
    EXPECT_EQ(tea.qtyrec, 1);
    // Ordered 4 + 8 = 12, less the 1 received earlier.
    EXPECT_EQ(tea.openqty, 11);
    EXPECT_EQ(tea.cost, dec("2.50"));
    EXPECT_TRUE(tea.taxable);
    // Each line is valued at its own cost, 4 at 2.00 and 8 at 2.50, giving 8.00 + 20.00. The row's
    // cost of 2.50 times 12 would give 30.00.
    EXPECT_EQ(tea.total, dec("28.00"));
    EXPECT_EQ(tea.descrip, "Desc TEA");
    EXPECT_EQ(tea.close, "N");
    EXPECT_EQ(receipt.table().count(), 3);
    // Building the receipt does not count as an edit; the flag is expected only after something
    // was entered.
    EXPECT_FALSE(receipt.changed);

    // 13 spread over the pair in the order stored: 3 fill the first, 8 the second, the last
    // 2 go to the line standing for the pair; both close.
    receipt.setCurrcv(1, 13);
    receipt.computeReceivedTotal();
    ASSERT_EQ(saveReceipt(s, receipt).outcome, ReceiptSave::Saved);
    const std::vector<platform::Record> lines = orderLines(12);
    EXPECT_EQ(lines[0].get("qtyrec").integer(), 4);
    EXPECT_EQ(lines[2].get("qtyrec").integer(), 10);
    EXPECT_TRUE(lines[0].get("closed").logical());
    EXPECT_TRUE(lines[2].get("closed").logical());
    // The CUP line got nothing and stays open, which is also why the order ends as PART RCVD
    // although both TEA lines are closed.
    EXPECT_FALSE(lines[1].get("closed").logical());
    EXPECT_EQ(platform::rtrim(orderField(12, "status").text()), "PART RCVD");
    // 13 received against 12 on order ends at 0, not at -1.
    EXPECT_EQ(onorder("TEA"), 0);
    EXPECT_EQ(onhand("TEA"), 13);
}

TEST_P(ReceiptTableTest, OpenQuantityOverOnOrderAsksAndFollowsTheAnswer) {
    // Both answers run on the same data: 6 units are open but only 2 are on order, so closing the
    // line would take off more than there is.
    for (const bool negative : {true, false}) {
        SCOPED_TRACE(negative);
        emptyAll();
        addVendor(5, 7);
        addStockRecord("TEA", 0, 2);
        addPurchaseOrder(12, {{.item = "TEA", .qtyord = 10, .qtyrec = 4}});
        core::Session& s = receivingSession();
        Receipt receipt(s, 12);
        // Closing the row with nothing received drops its open quantity to 0 on the screen; the 6
        // units come off the stock record at the save.
        receipt.setClose(0, "Y");
        receipt.computeReceivedTotal();
        EXPECT_EQ(receipt.rows()[0].openqty, 0);
        // The full wording is pinned here, while the case table gives just its opening words.
        rig().ui.expectYesNo(
            "The open quantity on: TEA is greater than the on-order quantity.  "
            "The updated on-order quantity will become negative. \r\rAllow the "
            "on-order to go negative?",
            negative);
        ASSERT_EQ(saveReceipt(s, receipt).outcome, ReceiptSave::Saved);
        // Yes takes off all 6 and leaves 2 - 6 = -4. No takes off the 2 that are there, and the
        // adjustment records the amount really moved.
        EXPECT_EQ(onorder("TEA"), negative ? -4 : 0);
        EXPECT_EQ(receiptAdjustments(12),
                  std::vector<std::string>{negative ? "TEA|-6|6" : "TEA|-2|6"});
    }
}

TEST_P(ReceiptTableTest, DeliveryAverageTakesPoLimitPlusOneNewestOrders) {
    addVendor(5, 7);
    addStockRecord("TEA", 0, 10);
    // A limit of 2 means three orders, since the one being received is added to it. Counting all
    // four would give (10 + 20 + 30 + 100) / 4 = 40 instead of 20.
    setDatacfg({{"po_limit", Value(int64_t{2})}});
    // Received earlier: 20, 30 and 100 days; the newest three (this one of 10 days among
    // them) count: (10 + 20 + 30) / 3.
    addPurchaseOrder(1, {}, Date(2024, 1, 10));
    addPurchaseOrder(2, {}, Date(2024, 1, 1));
    addPurchaseOrder(3, {}, Date(2023, 9, 1));
    // A handle of the test's own under a separate alias, used to put received dates on orders that
    // the helper stores without them.
    auto porders = data().open(*m_registry.find("porders"), "porders_w");
    for (porders->goTop(); !porders->eof(); porders->skip()) {
        const int64_t n = porders->get("po_number").integer();
        const Date received = n == 1   ? Date(2024, 1, 30)
                              : n == 2 ? Date(2024, 1, 31)
                                       : Date(2023, 12, 10);
        porders->replace("received", Value(received));
    }
    // Closes that handle before the session opens its own tables. Order 12 is added afterwards, so
    // the loop above never touches it.
    porders.reset();
    addPurchaseOrder(12, {{.item = "TEA", .qtyord = 10}});
    core::Session& s = receivingSession();
    Receipt receipt(s, 12);
    receipt.setCurrcv(0, 10);
    receipt.computeReceivedTotal();
    ASSERT_EQ(saveReceipt(s, receipt).outcome, ReceiptSave::Saved);
    EXPECT_EQ(rows("vendor")[0].get("deliveravg").integer(), 20);
    // 5 March plus the new average of 20 days, so the average must be computed before the expected
    // date is set.
    EXPECT_EQ(stockField("TEA", "expectdate").date(), Date(2024, 3, 25));
}

TEST_P(ReceiptTableTest, RequiredDatesSetExpectedDatesWhenTheSettingSaysSo) {
    addVendor(5, 7);
    // On order for both purchase orders together: 10 on order 12 and 5 on order 13.
    addStockRecord("TEA", 0, 15);
    setDatacfg({{"de_reqdte", Value(true)}});
    addPurchaseOrder(12, {{.item = "TEA", .qtyord = 10}});
    addPurchaseOrder(13, {{.item = "TEA", .qtyord = 5}});
    {
        // The block closes this handle before the session starts. The index has to be chosen
        // before seek, which looks up the number in the current order.
        auto porders = data().open(*m_registry.find("porders"), "porders_w");
        (void)porders->setOrder("po_number");
        ASSERT_TRUE(porders->seek(Value(int64_t{13}), platform::SeekMode::Exact));
        porders->replace("required", Value(Date(2024, 4, 2)));
    }
    core::Session& s = receivingSession();
    Receipt receipt(s, 12);
    receipt.setCurrcv(0, 10);
    receipt.computeReceivedTotal();
    ASSERT_EQ(saveReceipt(s, receipt).outcome, ReceiptSave::Saved);
    // Order 12 is closed now: the open order 13 gives the date.
    EXPECT_EQ(stockField("TEA", "expectdate").date(), Date(2024, 4, 2));
}

TEST_P(ReceiptTableTest, VendorLockedElsewhereCommitsTheReceiptAndSaysSo) {
    addVendor(5, 7);
    addStockRecord("TEA", 0, 10, "Ordered on PO#12");
    addPurchaseOrder(12, {{.item = "TEA", .qtyord = 10}});
    // A second session plays the other workstation. It keeps the vendor record locked through the
    // whole save, since nothing here releases it.
    SessionRig& vendorScreen = newDataSetSession();
    platform::Table& vendor = core::storedTable(*vendorScreen.session, "vendor");
    (void)vendor.setOrder("vendornum");
    ASSERT_TRUE(vendor.seek(Value(int64_t{5}), platform::SeekMode::Exact));
    ASSERT_TRUE(vendor.lock(platform::LockRetry{1}));

    core::Session& s = receivingSession();
    Receipt receipt(s, 12);
    receipt.setCurrcv(0, 10);
    receipt.computeReceivedTotal();
    const ReceiptSaveResult saved = saveReceipt(s, receipt);
    // The vendor average is a side result: failing to write it costs a message and a false
    // averageUpdated, but stock and order are still saved. Compare the locked stock record in the
    // next test, which refuses everything.
    EXPECT_EQ(saved.outcome, ReceiptSave::Saved);
    EXPECT_FALSE(saved.averageUpdated);
    EXPECT_EQ(rig().ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{"Vendor delivery average was not updated."});
    // Still the 7 given to addVendor, where an update would have made it 10.
    EXPECT_EQ(rows("vendor")[0].get("deliveravg").integer(), 7);
    EXPECT_EQ(onhand("TEA"), 10);
    EXPECT_EQ(platform::rtrim(orderField(12, "status").text()), "RECEIVED");
    // The stored average sets the expected date.
    EXPECT_EQ(stockField("TEA", "expectdate").date(), Date(2024, 3, 12));
}

TEST_P(ReceiptTableTest, StockRecordLockedElsewhereWritesNothing) {
    addVendor(5, 7);
    addStockRecord("TEA", 0, 10, "Ordered on PO#12");
    addPurchaseOrder(12, {{.item = "TEA", .qtyord = 10}});
    SessionRig& other = newDataSetSession();
    platform::Table& skumast = core::storedTable(*other.session, "skumast");
    (void)skumast.setOrder("sku");
    ASSERT_TRUE(skumast.seek(Value("TEA"), platform::SeekMode::Exact));
    // Locks the very record that the receipt has to change, so saveReceipt cannot complete its
    // stock part.
    ASSERT_TRUE(skumast.lock(platform::LockRetry{1}));

    core::Session& s = receivingSession();
    Receipt receipt(s, 12);
    receipt.setCurrcv(0, 10);
    receipt.computeReceivedTotal();
    // A refusal must be all or nothing: the checks below cover the stock counts, the adjustments,
    // the order's status and the line, each still at its starting value.
    EXPECT_EQ(saveReceipt(s, receipt).outcome, ReceiptSave::Refused);
    EXPECT_EQ(rig().ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(kReceiptStockBusyText)});
    EXPECT_EQ(onhand("TEA"), 0);
    EXPECT_EQ(onorder("TEA"), 10);
    EXPECT_TRUE(rows("invadj").empty());
    EXPECT_EQ(platform::rtrim(orderField(12, "status").text()), "PRINTED");
    EXPECT_EQ(orderLines(12)[0].get("qtyrec").integer(), 0);
}

TEST_P(ReceiptTableTest, LineChangedSinceTheScreenWasBuiltIsNeverCountedTwice) {
    addVendor(5, 7);
    addStockRecord("TEA", 0, 10);
    addPurchaseOrder(12, {{.item = "TEA", .qtyord = 10}});
    core::Session& s = receivingSession();
    // Both receipts read the line while all 10 units are open, as two screens opened side by side
    // would.
    Receipt first(s, 12);
    Receipt second(s, 12);
    first.setCurrcv(0, 10);
    first.computeReceivedTotal();
    ASSERT_EQ(saveReceipt(s, first).outcome, ReceiptSave::Saved);
    // The same goods entered on a screen built before the first receipt was saved.
    second.setCurrcv(0, 10);
    second.computeReceivedTotal();
    (void)saveReceipt(s, second);
    // The second result is ignored on purpose: what counts is the stored data. Goods counted twice
    // would show 20 on hand and more than the three adjustments of one full receipt.
    EXPECT_EQ(onhand("TEA"), 10);
    EXPECT_EQ(orderLines(12)[0].get("qtyrec").integer(), 10);
    EXPECT_EQ(receiptAdjustments(12).size(), 3u);
}

TEST_P(ReceiptTableTest, MissingOrderWritesNothing) {
    addVendor(5, 7);
    addStockRecord("TEA", 0, 10);
    addPurchaseOrder(12, {{.item = "TEA", .qtyord = 10}});
    core::Session& s = receivingSession();
    Receipt receipt(s, 12);
    receipt.setCurrcv(0, 10);
    receipt.computeReceivedTotal();
    // The order disappears between building the receipt and saving it, so the save has to look it
    // up again instead of relying on what was read earlier.
    emptyTables(data(), {"porders"});
    EXPECT_EQ(saveReceipt(s, receipt).outcome, ReceiptSave::OrderMissing);
    EXPECT_EQ(onhand("TEA"), 0);
    EXPECT_TRUE(rows("invadj").empty());
}

class BackorderTest : public ReceivingTest {
protected:
    /// Back orders waiting: order 70 (a back order of customer 9) and 71 (released, a
    /// standard order), with a cancelled line and a line of another item.
    void seedBackOrders() {
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{9})},
                   {"firstname", Value("Ann")},
                   {"lastname", Value("Lee")},
                   {"phone", Value("555-0101")}});
        appendRow(data(), "orders",
                  {{"ordernum", Value(int64_t{70})},
                   {"custnum", Value(int64_t{9})},
                   {"odr_date", Value(Date(2024, 2, 1))},
                   {"odr_type", Value("B")},
                   {"odr_status", Value("A")},
                   {"odr_total", Value(dec("25.00"))}});
        appendRow(data(), "orders",
                  {{"ordernum", Value(int64_t{71})},
                   {"custnum", Value(int64_t{9})},
                   {"odr_type", Value("S")},
                   {"odr_status", Value("A")},
                   {"released", Value(true)}});
        for (const auto& [itemnum, ordernum, item, status] :
             {std::tuple{int64_t{1}, int64_t{70}, "TEA", ""},
              std::tuple{int64_t{2}, int64_t{70}, "TEA", "D"},
              std::tuple{int64_t{3}, int64_t{71}, "TEA", ""},
              std::tuple{int64_t{4}, int64_t{70}, "MUG", ""}}) {
            appendRow(data(), "items",
                      {{"itemnum", Value(itemnum)},
                       {"ordernum", Value(ordernum)},
                       {"item", Value(item)},
                       {"quanto", Value(int64_t{2})},
                       {"it_total", Value(dec("20.00"))},
                       {"backorderd", Value(true)},
                       {"it_status", Value(status)}});
        }
    }
};

TEST_P(BackorderTest, CheckFindsOnlyOpenUnreleasedBackOrderedLines) {
    addStockRecord("TEA", 0, 0);
    seedBackOrders();
    core::Session& s = receivingSession();
    EXPECT_TRUE(check_for_backorders(s, "TEA"));
    EXPECT_TRUE(check_for_backorders(s, "MUG"));
    EXPECT_FALSE(check_for_backorders(s, "CUP"));
    // Leaves a single line on the released order, so the false below can come only from the
    // release and not from a lack of lines.
    emptyTables(data(), {"items"});
    appendRow(data(), "items",
              {{"itemnum", Value(int64_t{3})},
               {"ordernum", Value(int64_t{71})},
               {"item", Value("TEA")},
               {"backorderd", Value(true)}});
    EXPECT_FALSE(check_for_backorders(s, "TEA"));
}

TEST_P(BackorderTest, ReceiptFlagsTheRowAndTheReportListsBackOrdersOfItsItems) {
    addVendor(5, 7);
    addStockRecord("TEA", 0, 10);
    addStockRecord("MUG", 0, 10);
    seedBackOrders();
    addPurchaseOrder(12, {{.item = "TEA", .qtyord = 10}, {.item = "MUG", .qtyord = 10}});
    core::Session& s = receivingSession();
    // Rows are sorted, so MUG is row 0 and TEA row 1, the reverse of the order's lines.
    Receipt receipt(s, 12);
    receipt.setCurrcv(1, 10);  // TEA; MUG stays unreceived
    receipt.computeReceivedTotal();
    ASSERT_EQ(saveReceipt(s, receipt).outcome, ReceiptSave::Saved);
    // The flag on the receipt is set as soon as one row has it. MUG has a waiting back order too,
    // but its row stays unflagged because nothing of it was received.
    EXPECT_TRUE(receipt.backorders);
    EXPECT_TRUE(receipt.rows()[1].backorders);
    EXPECT_FALSE(receipt.rows()[0].backorders);

    rig().ui.expectYesNo("Print Backorder report for received items?", true);
    EXPECT_EQ(print_backorder_report(s, receipt), 1);
    ASSERT_EQ(rig().reports.requests().size(), 1u);
    const platform::RecordedReport& report = rig().reports.requests()[0];
    EXPECT_EQ(report.layout, "bkodritm");
    // One order is counted, equal to the value returned by print_backorder_report.
    EXPECT_EQ(report.values.at("numorders").integer(), 1);
    EXPECT_EQ(report.values.at("begdate").date(), Date(1980, 1, 1));
    EXPECT_EQ(report.values.at("enddate").date(), today());
    // A single record shows three exclusions at once: the "D" line, the released order and the MUG
    // line that was not received.
    ASSERT_EQ(report.records.size(), 1u);
    const platform::Record& row = report.records[0];
    EXPECT_EQ(row.get("ordernum").integer(), 70);
    EXPECT_EQ(platform::textOf(row.get("item")), "TEA");
    EXPECT_EQ(platform::textOf(row.get("lastname")), "Lee");
    EXPECT_EQ(platform::decimalOf(row.get("itemtotal")), dec("20.00"));
    // Neither field was given a value by seedBackOrders, and they print as empty text.
    EXPECT_EQ(platform::textOf(row.get("desc")), "");
    EXPECT_EQ(row.get("sales_id").text(), "");

    // Declined: nothing is run.
    rig().ui.expectYesNo("Print Backorder report for received items?", false);
    EXPECT_EQ(print_backorder_report(s, receipt), 0);
    // Still the one request from the first run; a refused question returns 0 and adds none.
    EXPECT_EQ(rig().reports.requests().size(), 1u);
}

TEST_P(BackorderTest, NoWaitingBackOrderSaysSo) {
    addVendor(5, 7);
    addStockRecord("CUP", 0, 10);
    addPurchaseOrder(12, {{.item = "CUP", .qtyord = 10}});
    core::Session& s = receivingSession();
    Receipt receipt(s, 12);
    // This receipt is never saved, yet the question is still asked. Yes then leads to a message
    // instead of an empty report.
    rig().ui.expectYesNo("Print Backorder report for received items?", true);
    EXPECT_EQ(print_backorder_report(s, receipt), 0);
    EXPECT_EQ(rig().ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{"No matching data found."});
    EXPECT_TRUE(rig().reports.requests().empty());
}

// --- two workstations -------------------------------------------------------------------

class ReceivingWorkstationsTest : public ReceivingTest {};

/// Waits (a bounded while) for a file another process makes.
bool waitForFile(const std::filesystem::path& file) {
    // Up to 3000 tries with 5 ms between them, so about 15 seconds at the least before giving up.
    // The limit keeps a child from hanging when its partner stops early.
    for (int i = 0; i < 3000; ++i) {
        if (std::filesystem::exists(file)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void touch(const std::filesystem::path& file) {
    // The temporary stream closes at the end of the statement, so the file exists once touch
    // returns. The waiting side tests only for existence and never reads the content.
    std::ofstream(file) << "x";
}

void openReceivingTables(core::Session& s) {
    // Each child works through a session of its own, so the tables a receipt uses are opened there
    // again.
    for (const char* name : {"skus", "skumast", "porders", "poitems", "vendor", "datacfg", "invadj",
                             "orders", "items", "cust"}) {
        core::OPENTABLE(s, name, s.dataSet.datadir);
    }
}

TEST_P(ReceivingWorkstationsTest, SecondWorkstationOnOneOrderIsRefused) {
    addVendor(5, 7);
    addStockRecord("TEA", 5, 10, "Ordered on PO#12");
    addPurchaseOrder(12, {{.item = "TEA", .qtyord = 10}});
    // Two marker files set the order of events: "held" says that the first screen has the order,
    // "tried" that the second has been turned away.
    const std::filesystem::path held = m_dir.path() / "held";
    const std::filesystem::path tried = m_dir.path() / "tried";
    // The children report by return code: 0 is success, and each failing step has a number of its
    // own, from 3 to 7, that tells where it stopped.
    inChildWorkstations(2, [&](ChildWorkstation& ws, int index) {
        core::Session& s = ws.session;
        ws.useTempdir();
        openReceivingTables(s);
        if (index == 0) {
            ReceivePurchaseOrder screen(s, 12);
            if (screen.refused()) {
                return 3;
            }
            // Touched only after the screen holds the order. Signalling earlier could let the
            // other child in first.
            touch(held);
            if (!waitForFile(tried)) {
                return 4;
            }
            // The first screen goes on only after the other's attempt, so the attempt is sure to
            // meet an order in use. Both answers are queued ahead of receiveInFull.
            ws.ui.expectYesNo("Receive purchase order in full?", true);
            ws.ui.expectYesNo("Save purchase order receipt?", true);
            screen.receiveInFull();
            return screen.closed() ? 0 : 5;
        }
        if (!waitForFile(held)) {
            return 6;
        }
        ReceivePurchaseOrder screen(s, 12);
        // The result is taken before "tried" is touched, because after that the first child saves
        // and gives up the order.
        const bool refused =
            screen.refused() && ws.ui.lastMessage() == std::string(kPurchaseOrderInUseText);
        touch(tried);
        return refused ? 0 : 7;
    });
    // One receipt's worth of change: 5 + 10 on hand, with one set of three adjustments.
    EXPECT_EQ(onhand("TEA"), 15);
    EXPECT_EQ(onorder("TEA"), 0);
    EXPECT_EQ(receiptAdjustments(12),
              (std::vector<std::string>{"TEA|-10|6", "TEA|10|1", "TEA|0|6"}));
}

TEST_P(ReceivingWorkstationsTest, TwoWorkstationsOnOrdersOfOneItemCountExactly) {
    constexpr int kOrders = 12;
    addVendor(5, 7);
    int64_t ordered = 0;
    for (int n = 0; n < kOrders; ++n) {
        // Order n holds n + 1 units, so the sum is 1 + 2 + ... + 12 = 78. Differing quantities
        // make a lost update show up in the totals.
        ordered += n + 1;
    }
    addStockRecord("TEA", 5, ordered);
    for (int n = 0; n < kOrders; ++n) {
        addPurchaseOrder(20 + n, {{.item = "TEA", .qtyord = n + 1}});
    }
    inChildWorkstations(2, [&](ChildWorkstation& ws, int index) {
        core::Session& s = ws.session;
        ws.useTempdir();
        openReceivingTables(s);
        // Child 0 takes the even n and child 1 the odd, so no order is shared and the TEA stock
        // record is what they compete for.
        for (int n = index; n < kOrders; n += 2) {
            Receipt receipt(s, 20 + n);
            receipt.setCurrcv(0, n + 1);
            receipt.computeReceivedTotal();
            // Anything but Saved fails the child, so a save that meets the other child's work must
            // still go through.
            if (saveReceipt(s, receipt).outcome != ReceiptSave::Saved) {
                return 3;
            }
        }
        return 0;
    });
    // 5 + 78 = 83 on hand and 78 - 78 = 0 on order; a count overwritten from a stale read would
    // miss these.
    EXPECT_EQ(onhand("TEA"), 5 + ordered);
    EXPECT_EQ(onorder("TEA"), 0);
    int64_t onHandMoved = 0;
    int64_t onOrderMoved = 0;
    // Adds up the adjustments by kind, type 1 for on hand and the rest for on order, so the log
    // can be compared with the stock record itself.
    for (const platform::Record& row : rows("invadj")) {
        (row.get("transtype").integer() == 1 ? onHandMoved : onOrderMoved) +=
            row.get("qty").integer();
    }
    EXPECT_EQ(onHandMoved, ordered);
    EXPECT_EQ(onOrderMoved, -ordered);
    // Three for each fully received order, 36 in all: off the on-order count, onto the on-hand
    // count, and the closing 0.
    EXPECT_EQ(rows("invadj").size(), 3u * kOrders);
}

// Each fixture class is a suite of its own and needs its own line here; a new one has to be added
// to this list for its TEST_P bodies to run.
QUORVANE_INSTANTIATE_ENGINES(ReceiptTableTest);
QUORVANE_INSTANTIATE_ENGINES(BackorderTest);
QUORVANE_INSTANTIATE_ENGINES(ReceivingWorkstationsTest);

}  // namespace
}  // namespace quorvane::testing
