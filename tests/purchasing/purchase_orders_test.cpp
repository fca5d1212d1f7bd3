/*
 * Checks the purchase order rules in two layers. The open, money and note rules are plain
 * functions fed with literals, so they run without a store. The rest run on stored tables: a test
 * seeds rows through the fixture, calls the function with a session, then reads the rows back, so
 * that the returned value and the stored one are both checked. These store tests run once for each
 * engine named by the instantiation macro at the end.
 */
#include "purchasing/purchase_orders.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "purchasing/po_store_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Decimal;
using platform::Value;
using namespace quorvane::purchasing;

// --- rules without a store ------------------------------------------------------------------

struct OpenCase {
    // Becomes the suffix of the generated test name, so it must be unique in the suite and hold no
    // blanks or punctuation.
    const char* name;
    const char* status;
    bool closed;
    bool open;
};

class OpenPurchaseOrderTest : public ::testing::TestWithParam<OpenCase> {};

// The closed flag and the status are both needed: either one alone can end an order.
TEST_P(OpenPurchaseOrderTest, FollowsClosedAndStatus) {
    EXPECT_EQ(isOpenPurchaseOrder(GetParam().status, GetParam().closed), GetParam().open);
}

// Only RECEIVED or the closed flag ends an order. A partly received order and one with an empty
// status stay open. The padded case holds the rule that trailing blanks in a stored status do not
// count, and ClosedPrinted that the flag wins over a status that would otherwise be open.
INSTANTIATE_TEST_SUITE_P(Cases, OpenPurchaseOrderTest,
                         ::testing::Values(OpenCase{"Active", "ACTIVE", false, true},
                                           OpenCase{"PartReceived", "PART RCVD", false, true},
                                           OpenCase{"Received", "RECEIVED", false, false},
                                           OpenCase{"ReceivedPadded", "RECEIVED  ", false, false},
                                           OpenCase{"ClosedPrinted", "PRINTED", true, false},
                                           OpenCase{"Empty", "", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Parsing from text keeps the amounts exact, where a double literal could not hold 0.333. A
// mistyped literal throws and fails the test.
Decimal dec(const char* text) {
    return Decimal::parseOrThrow(text);
}

TEST(PoMoneyTest, LineTotalsTaxAndTotal) {
    EXPECT_EQ(poLineTotal(3, dec("2.50")), dec("7.50"));
    // 3 * 0.333 is 0.999, which rounds to 1.00. Rounding the cost to 0.33 before multiplying would
    // give 0.99, so the rounding belongs after the product.
    EXPECT_EQ(poLineTotal(3, dec("0.333")), dec("1.00"));
    EXPECT_EQ(poTax(dec("20.00"), dec("10.000")), dec("2.00"));
    // 10.05 * 8.250 / 100 is 0.829125, stored as 0.83. The rate is a percentage, not a fraction.
    EXPECT_EQ(poTax(dec("10.05"), dec("8.250")), dec("0.83"));
    EXPECT_EQ(poTax(dec("10.00"), dec("0")), dec("0"));
    EXPECT_EQ(poTax(dec("0"), dec("8.000")), dec("0"));
    // A negative taxable amount gives no tax, not a credit of 0.40.
    EXPECT_EQ(poTax(dec("-5.00"), dec("8.000")), dec("0"));

    // Only the two lines flagged true are taxed: 20.00 at 10 percent is 2.00. The last argument is
    // added after tax, so the total is 25.00 + 2.00 + 3.25 = 30.25.
    const PoTotals totals =
        poTotals({{dec("10.00"), true}, {dec("10.00"), true}, {dec("5.00"), false}}, dec("10.000"),
                 dec("3.25"));
    EXPECT_EQ(totals.subtotal, dec("25.00"));
    EXPECT_EQ(totals.tax, dec("2.00"));
    EXPECT_EQ(totals.total, dec("30.25"));
    const PoTotals untaxed = poTotals({{dec("10.00"), false}}, dec("7.000"), dec("0"));
    EXPECT_EQ(untaxed.tax, dec("0"));
    EXPECT_EQ(untaxed.total, dec("10.00"));
}

struct NoteCase {
    const char* name;
    const char* comments;
    int64_t po;
    // Tells whether the line break next to the note goes with it or stays behind.
    NoteBreak mode;
    const char* expected;
};

class RemovePoNoteTest : public ::testing::TestWithParam<NoteCase> {};

// The order number must match to its end, since PO#1 is also the start of PO#12 and PO#123.
TEST_P(RemovePoNoteTest, RemovesOnlyThisOrdersLine) {
    const NoteCase& c = GetParam();
    EXPECT_EQ(removePoNote(c.comments, c.po, c.mode), c.expected);
}

// With Removed, taking the middle note out leaves one break between its neighbours, and a CR LF
// pair goes as one break. A note on the first line takes the break after it. With Kept, only the
// note text goes, so a middle note leaves two breaks in a row and a last note leaves a trailing
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemovePoNoteTest,
    ::testing::Values(
        NoteCase{"DeletePo1", "Free text\rOrdered on PO#12\rOrdered on PO#1", 1, NoteBreak::Removed,
                 "Free text\rOrdered on PO#12"},
        NoteCase{"DeletePo12", "Free text\rOrdered on PO#12\rOrdered on PO#1", 12,
                 NoteBreak::Removed, "Free text\rOrdered on PO#1"},
        NoteCase{"FirstLine", "Ordered on PO#7\rFree text", 7, NoteBreak::Removed, "Free text"},
        NoteCase{"OnlyLine", "Ordered on PO#7", 7, NoteBreak::Removed, ""},
        NoteCase{"NotThere", "Ordered on PO#123", 12, NoteBreak::Removed, "Ordered on PO#123"},
        NoteCase{"CrLf", "A\r\nOrdered on PO#5\r\nB", 5, NoteBreak::Removed, "A\r\nB"},
        NoteCase{"KeptBreaks", "Free text\rOrdered on PO#12\rOrdered on PO#1", 12, NoteBreak::Kept,
                 "Free text\r\rOrdered on PO#1"},
        NoteCase{"KeptOther", "Ordered on PO#123\rOrdered on PO#12", 12, NoteBreak::Kept,
                 "Ordered on PO#123\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PoNoteTest, AddsAfterTrimmedComments) {
    EXPECT_EQ(poNote(42), "Ordered on PO#42");
    EXPECT_EQ(addPoNote("", 42), "Ordered on PO#42");
    // Comments of blanks alone count as empty, so no break is put before the note.
    EXPECT_EQ(addPoNote("   ", 42), "Ordered on PO#42");
    // Trimming takes blanks only. Here the text ends in a break, so the blank before it and the
    // break itself both stay, and the note's own break makes two.
    EXPECT_EQ(addPoNote("  Call first \r", 42), "Call first \r\rOrdered on PO#42");
    EXPECT_EQ(addPoNote(" Free ", 42), "Free\rOrdered on PO#42");
}

// --- the store, both engines ----------------------------------------------------------------

class PurchaseOrdersTest : public PoStoreTest {};

// The lookup takes two steps, from the item row to its SKU and from there to the stock record. The
// result keeps the item that was asked for beside the SKU it led to.
TEST_P(PurchaseOrdersTest, LineStockRecordGoesThroughTheItemRow) {
    addStock("SKU1", 0, 20);
    addItem("ALIAS", "SKU1");
    addItem("DANGLING", "NOSTOCK");
    core::Session& s = openSession();

    // The padded code finds the row, and the item comes back without the blanks.
    const auto viaAlias = lineStockRecord(s, "ALIAS   ");
    ASSERT_TRUE(viaAlias.has_value());
    EXPECT_EQ(viaAlias->item, "ALIAS");
    EXPECT_EQ(viaAlias->sku, "SKU1");
    EXPECT_EQ(viaAlias->defaultdsc, "Desc SKU1");
    EXPECT_EQ(viaAlias->possku, "VSKU1");
    EXPECT_EQ(viaAlias->upc, "USKU1");
    EXPECT_EQ(viaAlias->vendornum, 20);
    EXPECT_FALSE(viaAlias->setsku);
    // A reorder line stores the stock record's SKU, which is an item of its own.
    const auto viaSku = lineStockRecord(s, "SKU1");
    ASSERT_TRUE(viaSku.has_value());
    EXPECT_EQ(viaSku->item, "SKU1");
    EXPECT_EQ(viaSku->sku, "SKU1");
    // An item row whose SKU has no stock record gives the same empty result as an unknown or empty
    // item.
    EXPECT_FALSE(lineStockRecord(s, "DANGLING").has_value());
    EXPECT_FALSE(lineStockRecord(s, "NONE").has_value());
    EXPECT_FALSE(lineStockRecord(s, "").has_value());
}

struct MoveCase {
    const char* name;
    int64_t before;
    int64_t delta;
    // Decides whether a result at or below zero is stored as it is or as 0.
    OnOrderFloor floor;
    int64_t after;
};

class MoveOnOrderTest : public PoStoreTest {};

// The floor looks at the result, not at the direction of the move: -5 raised by 2 gives -3 and is
// stored as 0, while -1 raised by 4 gives 3 and stays.
TEST_P(MoveOnOrderTest, AppliesTheFloorRules) {
    const std::vector<MoveCase> cases = {
        {"AddNoFloor", 3, 5, OnOrderFloor::None, 8},
        {"BelowZeroNoFloor", 2, -5, OnOrderFloor::None, -3},
        {"LoweredTo0", 3, -6, OnOrderFloor::ZeroAtOrBelow0, 0},
        {"RemovedExactly", 5, -5, OnOrderFloor::ZeroAtOrBelow0, 0},
        {"LoweredAbove0", 9, -6, OnOrderFloor::ZeroAtOrBelow0, 3},
        {"RaisedFromNegative", -5, 2, OnOrderFloor::ZeroAtOrBelow0, 0},
        {"RaisedPast0", -1, 4, OnOrderFloor::ZeroAtOrBelow0, 3},
    };
    // Each case has a SKU of its own, so no move starts from the result of another.
    for (size_t i = 0; i < cases.size(); ++i) {
        addStock("M" + std::to_string(i), cases[i].before);
    }
    core::Session& s = openSession();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string sku = "M" + std::to_string(i);
        const auto stored = moveOnOrder(s, sku, cases[i].delta, cases[i].floor);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored, cases[i].after);
        EXPECT_EQ(onorder(sku), cases[i].after);
    }
    EXPECT_FALSE(moveOnOrder(s, "MISSING", 1, OnOrderFloor::None).has_value());
    // On-order moves leave no inventory log rows: the adjustment rows are their record.
    EXPECT_TRUE(rows("inventory_log").empty());
}

TEST_P(MoveOnOrderTest, UndoneWithTheCallersTransaction) {
    addStock("T1", 4);
    core::Session& s = openSession();
    {
        // The transaction is opened on the connection behind the session's own table and is never
        // committed, so leaving the block rolls it back. Inside it the move returns 4 + 6 = 10;
        // the stored 4 afterwards shows that moveOnOrder does not commit by itself.
        platform::Transaction tx(
            core::openedTable(s, "porders", s.dataSet.datadir)->database().connection());
        EXPECT_EQ(moveOnOrder(s, "T1", 6, OnOrderFloor::None), 10);
    }
    EXPECT_EQ(onorder("T1"), 4);
}

TEST_P(PurchaseOrdersTest, AdjustmentRowsAreWrittenAsApplied) {
    core::Session& s = openSession();
    PoAdjustment row;
    row.item = "ALIAS";
    row.sku = "SKU1";
    row.desc = "Desc SKU1";
    row.qty = -6;
    row.vendornum = 20;
    row.po_number = 31;
    row.comments = "Item removed from PO#31";
    // Without a number the write assigns one and returns it; the second call passes 900 and gets
    // 900 back. The quantity keeps its sign.
    const int64_t first = writePoAdjustment(s, row);
    EXPECT_GT(first, 0);
    row.qty = 2;
    row.comments = "second";
    EXPECT_EQ(writePoAdjustment(s, row, 900), 900);
    EXPECT_EQ(adjustments(),
              (std::vector<std::string>{"ALIAS|SKU1|Desc SKU1|-6|6|20|31|Item removed from PO#31",
                                        "ALIAS|SKU1|Desc SKU1|2|6|20|31|second"}));
}

TEST_P(PurchaseOrdersTest, StockFieldsAreWrittenAlone) {
    addStock("F1", 7, 0, "Old note");
    core::Session& s = openSession();
    // Each setter returns whether the stock record was found. The on-order quantity of 7 must
    // survive both writes.
    EXPECT_TRUE(setExpectDate(s, "F1", platform::Date(2024, 4, 1)));
    EXPECT_TRUE(setBackOrderComments(s, "F1", "Old note\rOrdered on PO#3"));
    EXPECT_FALSE(setExpectDate(s, "NONE", platform::Date(2024, 4, 1)));
    EXPECT_EQ(stockField("F1", "expectdate").date(), platform::Date(2024, 4, 1));
    EXPECT_EQ(stockField("F1", "bkodrcmts").text(), "Old note\rOrdered on PO#3");
    EXPECT_EQ(onorder("F1"), 7);
}

// An unknown vendor, vendor number 0 and a stored average of 0 all give 0, so a caller cannot tell
// them apart.
TEST_P(PurchaseOrdersTest, VendorDeliveryAverage) {
    addVendor(20, 12);
    addVendor(7, 0);
    core::Session& s = openSession();
    EXPECT_EQ(vendorDeliveryAverage(s, 20), 12);
    EXPECT_EQ(vendorDeliveryAverage(s, 7), 0);
    EXPECT_EQ(vendorDeliveryAverage(s, 99), 0);
    EXPECT_EQ(vendorDeliveryAverage(s, 0), 0);
}

// The lines are stored out of order and one belongs to order 6, so both the sort and the filter
// are tested. GONE has no stock record: its line is still listed, with an empty description.
TEST_P(PurchaseOrdersTest, FillsTheLinesWorkTableInLineOrder) {
    addStock("A1", 0);
    addStock("B1", 0);
    appendRow(data(), "poitems",
              {{"po_itemnum", Value(12)},
               {"po_number", Value(5)},
               {"item", Value("B1")},
               {"qtyord", Value(4)},
               {"cost", Value(dec("1.25"))}});
    appendRow(data(), "poitems",
              {{"po_itemnum", Value(11)},
               {"po_number", Value(5)},
               {"item", Value("A1")},
               {"qtyord", Value(2)}});
    appendRow(data(), "poitems",
              {{"po_itemnum", Value(13)}, {"po_number", Value(5)}, {"item", Value("GONE")}});
    appendRow(data(), "poitems",
              {{"po_itemnum", Value(10)}, {"po_number", Value(6)}, {"item", Value("A1")}});
    core::Session& s = openSession();
    // The second round shows that filling again replaces the earlier rows and does not add to
    // them.
    for (int round = 0; round < 2; ++round) {
        platform::WorkTable& temp = fillPoItemTemp(s, 5);
        EXPECT_EQ(&temp, s.area(kPoItemTemp));
        std::vector<std::string> got;
        // The loop starts without moving to the top, so the fill must leave the table on its first
        // row.
        for (; !temp.eof(); temp.skip()) {
            got.push_back(std::to_string(temp.get("po_itemnum").integer()) + "|" +
                          platform::textOf(temp.get("item")) + "|" +
                          std::to_string(temp.get("qtyord").integer()) + "|" +
                          platform::textOf(temp.get("descrip")));
        }
        EXPECT_EQ(got,
                  (std::vector<std::string>{"11|A1|2|Desc A1", "12|B1|4|Desc B1", "13|GONE|0|"}));
    }
}

// Each store suite needs a line of its own here, or its tests have no engine to run on.
QUORVANE_INSTANTIATE_ENGINES(PurchaseOrdersTest);
QUORVANE_INSTANTIATE_ENGINES(MoveOnOrderTest);

}  // namespace
}  // namespace quorvane::testing
