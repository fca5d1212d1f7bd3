/*
 * Saves, changes and deletes purchase orders in a seeded data set, then reads back what is left:
 * header and line rows, on-order counts, notes and expected dates of the stock records, and the
 * adjustment log. The builders make input as the entry screen hands it over; the readers turn
 * stored rows into strings that a test compares whole. Refused or broken-off calls are checked
 * against the seeded rows, since a save has to be stored entirely or not at all. Expected on-order
 * numbers start from the seeded 3, 0 and 5, so changing the seed shifts results in many tests.
 */
#include "purchasing/po_save.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "inventory/stock_counters.h"
#include "platform/store/connection.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "purchasing/po_store_fixture.h"
#include "purchasing/purchase_orders.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using namespace quorvane::purchasing;
using Strings = std::vector<std::string>;

/// Stock records A (on order 3, vendor 20 with a delivery average of 10 days), B (on order
/// 0, vendor 7 without one) and C (on order 5, no vendor), each with its alias item; item
/// ALIAS draws on A. PO 40 of vendor 20 is stored with lines 401 (A, 10 at 2.00) and 402
/// (C, 5 at 1.00), received partly: `totalrcvd` 3.00 and status "PART RCVD".
class PoSaveTest : public PoStoreTest {
protected:
    void SetUp() override {
        // The base fixture comes first, as the helpers below write into the data set through it.
        PoStoreTest::SetUp();
        addVendor(20, 10);
        addVendor(7, 0);
        addStock("A", 3, 20, "Free text");
        addStock("B", 0, 7);
        addStock("C", 5, 0, "Ordered on PO#40");
        addItem("ALIAS", "A");
        appendRow(data(), "porders",
                  {{"po_number", Value(40)},
                   {"vendornum", Value(20)},
                   {"po_date", Value(Date(2024, 2, 1))},
                   {"required", Value(Date(2024, 3, 20))},
                   {"status", Value("PART RCVD")},
                   {"totalrcvd", Value(dec("3.00"))},
                   {"printed", Value(Date(2024, 2, 2))},
                   {"pobatchnum", Value(9)},
                   {"subtotal", Value(dec("25.00"))},
                   {"total", Value(dec("25.00"))}});
        storedLine(401, 40, "A", 10, "2.00");
        storedLine(402, 40, "C", 5, "1.00");
    }
    // Stores a line with qtyrec 1 and derives its total: 10 at 2.00 gives 20.00 and 5 at 1.00
    // gives 5.00, together the 25.00 in the header of PO 40.
    void storedLine(int64_t number, int64_t po, const char* item, int64_t qty, const char* cost) {
        appendRow(data(), "poitems",
                  {{"po_itemnum", Value(number)},
                   {"po_number", Value(po)},
                   {"item", Value(item)},
                   {"qtyord", Value(qty)},
                   {"qtyrec", Value(int64_t{1})},
                   {"cost", Value(dec(cost))},
                   {"total", Value(poLineTotal(qty, dec(cost)))}});
    }

    // A number of 0 marks a line that is not stored yet and for which the save must draw a number;
    // 401 or 402 ties the screen line to its stored row. The removed and closed flags keep their
    // defaults until a test sets them.
    static PoSaveLine line(const char* item, int64_t qty, const char* cost, int64_t number = 0) {
        PoSaveLine l;
        l.po_itemnum = number;
        l.item = item;
        l.possku = std::string("V") + item;
        l.upc = std::string("U") + item;
        l.qtyord = qty;
        l.cost = dec(cost);
        l.total = poLineTotal(qty, dec(cost));
        return l;
    }
    // Works out the totals from the lines passed in and adds 4.00 shipping: lines of 12.00 and
    // 6.00 give a subtotal of 18.00 and a total of 22.00. A line pushed onto the input afterwards
    // is not in these totals.
    static PoSaveInput newPo(std::vector<PoSaveLine> lines) {
        PoSaveInput in;
        in.mode = PoSaveMode::Add;
        in.dirty = true;
        in.header.vendornum = 20;
        in.header.required = Date(2024, 3, 25);
        in.header.shipvia = 3;
        in.header.comment = "Rush";
        in.header.co_name = "Quorvane Co";
        in.header.ship_city = "Albany";
        in.lines = std::move(lines);
        std::vector<PoLineMoney> money;
        for (const PoSaveLine& l : in.lines) {
            money.push_back({l.total, l.taxable});
        }
        const PoTotals totals = poTotals(money, dec("0"), dec("4.00"));
        in.subtotal = totals.subtotal;
        in.shipping = dec("4.00");
        in.total = totals.total;
        return in;
    }
    /// PO 40 as the screen shows it, unchanged.
    static PoSaveInput po40() {
        // The dirty flag is left alone here, so a test that expects the save to write something
        // must set it; the test of an unchanged PO depends on it being unset.
        PoSaveInput in;
        in.mode = PoSaveMode::Edit;
        in.po_number = 40;
        in.header.vendornum = 20;
        in.header.required = Date(2024, 3, 20);
        in.lines = {line("A", 10, "2.00", 401), line("C", 5, "1.00", 402)};
        in.subtotal = dec("25.00");
        in.total = dec("25.00");
        return in;
    }

    /// The stored lines of a PO: number|item|qtyord|cost|total|closed.
    Strings lines(int64_t po) {
        // Reads in line number order, so a whole list can be compared without regard to storage
        // order, and a newly added line, having the higher number, comes last.
        Strings all;
        for (const platform::Record& r : rows("poitems", "po_itemnum")) {
            if (r.get("po_number").integer() != po) {
                continue;
            }
            all.push_back(std::to_string(r.get("po_itemnum").integer()) + "|" +
                          platform::textOf(r.get("item")) + "|" +
                          std::to_string(r.get("qtyord").integer()) + "|" +
                          r.get("cost").decimal().toString(2) + "|" +
                          r.get("total").decimal().toString(2) + "|" +
                          (r.get("closed").logical() ? "T" : "F"));
        }
        return all;
    }
    // An empty result means that no header row has this number, which is how the delete test sees
    // that the row is gone. Tests that dereference the result directly count on PO 40 being
    // stored.
    std::optional<platform::Record> header(int64_t po) {
        for (const platform::Record& r : rows("porders")) {
            if (r.get("po_number").integer() == po) {
                return r;
            }
        }
        return std::nullopt;
    }
    std::string note(const std::string& sku) { return stockField(sku, "bkodrcmts").text(); }
    // A stock record without an expected date gives an empty Date(), the value that tests compare
    // with when no date should have been written.
    Date expect(const std::string& sku) { return stockField(sku, "expectdate").date(); }

    /// Holds the next-number rows of the data set in another session's transaction.
    void withNumbersHeld(const std::function<void()>& body) {
        // The update assigns lastnum to itself: no number changes, but the rows stay write-locked
        // for as long as the transaction lives. The body runs within that time, so the session
        // under test cannot draw a number, and the hold ends when this function returns.
        SessionRig& other = newDataSetSession();
        platform::Database& theirs = other.session->store().recnos("maindata");
        platform::Transaction held(theirs.connection());
        theirs.connection().exec("UPDATE " + theirs.qualified("recnos__all") +
                                 " SET lastnum = lastnum");
        body();
    }
};

TEST_P(PoSaveTest, NewPoStoresHeaderLinesAndStockEffects) {
    core::Session& s = openSession();
    // Four lines go in and two are stored: the blank one has no item, and C is added below as
    // already removed. Input lines and returned line numbers share their positions, hence the
    // zeros at 1 and 3 and the consecutive numbers at 0 and 2.
    PoSaveInput in = newPo({line("ALIAS", 6, "2.00"), line("", 0, "0"), line("B", 4, "1.50")});
    PoSaveLine removed = line("C", 9, "1.00");
    removed.removed = true;
    in.lines.push_back(removed);

    const PoSaveResult result = save_purchase_order(s, in);
    ASSERT_TRUE(result.saved);
    const int64_t po = result.po_number;
    EXPECT_GT(po, 40);
    ASSERT_EQ(result.lineNumbers.size(), 4u);
    EXPECT_GT(result.lineNumbers[0], 402);
    EXPECT_EQ(result.lineNumbers[1], 0);
    EXPECT_EQ(result.lineNumbers[2], result.lineNumbers[0] + 1);
    EXPECT_EQ(result.lineNumbers[3], 0);
    EXPECT_EQ(rig().ui.lastMessage(), "");

    const auto h = header(po);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(platform::textOf(h->get("status")), "ACTIVE");
    EXPECT_EQ(h->get("po_date").date(), today());
    EXPECT_EQ(h->get("required").date(), Date(2024, 3, 25));
    EXPECT_EQ(h->get("shipvia").integer(), 3);
    EXPECT_EQ(platform::textOf(h->get("comment")), "Rush");
    EXPECT_EQ(platform::textOf(h->get("co_name")), "Quorvane Co");
    EXPECT_EQ(platform::textOf(h->get("ship_city")), "Albany");
    EXPECT_EQ(h->get("subtotal").decimal(), dec("18.00"));
    EXPECT_EQ(h->get("shipping").decimal(), dec("4.00"));
    EXPECT_EQ(h->get("total").decimal(), dec("22.00"));
    EXPECT_FALSE(h->get("closed").logical());

    const std::string n0 = std::to_string(result.lineNumbers[0]);
    const std::string n2 = std::to_string(result.lineNumbers[2]);
    EXPECT_EQ(lines(po), (Strings{n0 + "|ALIAS|6|2.00|12.00|F", n2 + "|B|4|1.50|6.00|F"}));
    // ALIAS draws on A, so its 6 are added to A's 3. B goes from 0 to 4, and C stays at 5 because
    // its line was removed before the first save.
    EXPECT_EQ(onorder("A"), 9);
    EXPECT_EQ(onorder("B"), 4);
    EXPECT_EQ(onorder("C"), 5);
    const std::string p = std::to_string(po);
    // The order text goes after the existing note, parted by a carriage return; in an empty note
    // it stands alone, with no separator in front.
    EXPECT_EQ(note("A"), "Free text\rOrdered on PO#" + p);
    EXPECT_EQ(note("B"), "Ordered on PO#" + p);
    // E1: today plus vendor 20's ten days; vendor 7 has no average, so the earliest
    // required date of the open lines, which counts this PO's own.
    EXPECT_EQ(expect("A"), Date(2024, 3, 15));
    EXPECT_EQ(expect("B"), Date(2024, 3, 25));
    // The log keeps the ordered item and the stock record it draws on apart, here ALIAS and A. The
    // vendor logged is that of the PO: B's row has 20, although its stock record names vendor 7.
    EXPECT_EQ(adjustments(), (Strings{"ALIAS|A|Desc A|6|6|20|" + p + "|Item ordered on PO#" + p,
                                      "B|B|Desc B|4|6|20|" + p + "|Item ordered on PO#" + p}));
    EXPECT_EQ(rig().ui.messages(platform::MessageKind::Message), Strings{});
}

TEST_P(PoSaveTest, RequiredDatesRuleOnNewPo) {
    // With this setting on, the earliest required date of the open lines decides and the vendor's
    // delivery average is passed over. For A the candidates are 20 March from PO 40 and 25 March
    // from the new PO, so the result is 20 March; the average would have given 15 March.
    setDatacfg({{"de_reqdte", Value(true)}});
    core::Session& s = openSession();
    // An earlier required date of an open line of A.
    const PoSaveResult first = save_purchase_order(s, newPo({line("A", 1, "1.00")}));
    ASSERT_TRUE(first.saved);
    EXPECT_EQ(expect("A"), Date(2024, 3, 20)) << "PO 40 is open and required earlier";
    PoSaveInput later = newPo({line("B", 1, "1.00")});
    // No stored line orders B, so the date of the new PO itself is the one candidate.
    later.header.required = Date(2024, 4, 2);
    ASSERT_TRUE(save_purchase_order(s, later).saved);
    EXPECT_EQ(expect("B"), Date(2024, 4, 2));
}

// One edit of PO 40 and what it must leave behind. The on-order fields are the counts after the
// save, from a start of 3 and 5; the adjustments are the whole log, empty when no quantity
// changes.
struct EditCase {
    const char* name;
    int64_t qtyA;       // screen quantity of line 401 (10 stored)
    const char* costA;  // screen cost of line 401
    bool removeC;       // line 402 (5) removed
    int64_t onorderA;
    int64_t onorderC;
    Strings adjustments;
};

// Adds nothing to its base; the separate name gives the table of edits a suite, and so an
// instantiation, of its own.
class PoEditTest : public PoSaveTest {};

TEST_P(PoEditTest, OnOrderTable) {
    // The save books the difference between screen and stored quantity. Lowering 401 from 10 to 4
    // is -6, which would take A from 3 to -3; the count stops at 0 while the log still shows the
    // full -6. Raising it to 12 books 2 and gives 5.
    const std::vector<EditCase> cases = {
        {"LoweredBelowOnOrder",
         4,
         "2.00",
         false,
         0,
         5,
         {"A|A|Desc A|-6|6|20|40|On order qty changed:  \r\rOriginal on order qty was 10\r"
          "On order qty on PO was changed to 4\rSKUMAST on order qty was increased by -6"}},
        {"Raised",
         12,
         "2.00",
         false,
         5,
         5,
         {"A|A|Desc A|2|6|20|40|On order qty changed:  \r\rOriginal on order qty was 10\r"
          "On order qty on PO was changed to 12\rSKUMAST on order qty was increased by 2"}},
        {"RemovedToZero",
         10,
         "2.00",
         true,
         3,
         0,
         {"C|C|Desc C|-5|6|20|40|Item removed from PO#40"}},
        {"CostOnly", 10, "2.25", false, 3, 5, {}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from A at 3 and C at 5 on order and PO 40 as stored.
        emptyTables(data(), {"invadj", "poitems"});
        setStockField("A", "onorder", Value(3));
        setStockField("C", "onorder", Value(5));
        storedLine(401, 40, "A", 10, "2.00");
        storedLine(402, 40, "C", 5, "1.00");
        core::Session& s = openSession();

        PoSaveInput in = po40();
        in.dirty = true;
        in.lines[0] = line("A", c.qtyA, c.costA, 401);
        in.lines[1].removed = c.removeC;
        const PoSaveResult result = save_purchase_order(s, in);
        ASSERT_TRUE(result.saved);
        EXPECT_EQ(onorder("A"), c.onorderA);
        EXPECT_EQ(onorder("C"), c.onorderC);
        EXPECT_EQ(adjustments(), c.adjustments);
        // A changed cost rewrites the cost and total of the line, 10 at 2.25 being 22.50, although
        // it moves no stock and logs nothing.
        Strings expected{"401|A|" + std::to_string(c.qtyA) + "|" + dec(c.costA).toString(2) + "|" +
                         poLineTotal(c.qtyA, dec(c.costA)).toString(2) + "|F"};
        if (!c.removeC) {
            expected.push_back("402|C|5|1.00|5.00|F");
        }
        EXPECT_EQ(lines(40), expected);
        EXPECT_EQ(result.lineNumbers, (std::vector<int64_t>{401, c.removeC ? 0 : 402}));
    }
}

TEST_P(PoSaveTest, ChangedPoWritesOnlyScreenFields) {
    core::Session& s = openSession();
    PoSaveInput in = po40();
    in.dirty = true;
    in.header.comment = "Call before";
    in.header.shipvia = 2;
    PoSaveLine added = line("B", 7, "1.00");
    in.lines.push_back(added);
    PoSaveLine gone = line("C", 3, "1.00");
    gone.removed = true;
    in.lines.push_back(gone);
    // The stored 25.00 plus 7.00 for the new line B; the line that came and went counts for
    // nothing.
    in.subtotal = dec("32.00");
    in.total = dec("32.00");
    const PoSaveResult result = save_purchase_order(s, in);
    ASSERT_TRUE(result.saved);
    ASSERT_EQ(result.lineNumbers.size(), 4u);
    EXPECT_EQ(result.lineNumbers[3], 0) << "added and removed again: no trace";

    const auto h = header(40);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(platform::textOf(h->get("status")), "REVISED");
    EXPECT_EQ(h->get("revised").date(), today());
    EXPECT_EQ(platform::textOf(h->get("comment")), "Call before");
    EXPECT_EQ(h->get("shipvia").integer(), 2);
    EXPECT_EQ(h->get("total").decimal(), dec("32.00"));
    // What receiving and printing keep in the header is never written from the screen.
    EXPECT_EQ(h->get("totalrcvd").decimal(), dec("3.00"));
    EXPECT_EQ(h->get("printed").date(), Date(2024, 2, 2));
    EXPECT_EQ(h->get("po_date").date(), Date(2024, 2, 1));
    EXPECT_EQ(h->get("pobatchnum").integer(), 9);

    const std::string n = std::to_string(result.lineNumbers[2]);
    EXPECT_EQ(lines(40),
              (Strings{"401|A|10|2.00|20.00|F", "402|C|5|1.00|5.00|F", n + "|B|7|1.00|7.00|F"}));
    EXPECT_EQ(onorder("B"), 7);
    EXPECT_EQ(note("B"), "") << "a line added to a stored PO gets no note";
    EXPECT_EQ(expect("B"), Date()) << "nor an expected date";
    // E2 for the stored lines: today plus vendor 20's average for A; C has no vendor, so the
    // PO's required date.
    EXPECT_EQ(expect("A"), Date(2024, 3, 15));
    EXPECT_EQ(expect("C"), Date(2024, 3, 20));
    EXPECT_EQ(adjustments(), (Strings{"B|B|Desc B|7|6|20|40|Item added to PO#40"}));
}

TEST_P(PoSaveTest, UnchangedPoWritesNothing) {
    core::Session& s = openSession();
    // With dirty unset the save reports success and hands back the line numbers it was given,
    // leaving header, stock and log as they were.
    const PoSaveResult result = save_purchase_order(s, po40());
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.lineNumbers, (std::vector<int64_t>{401, 402}));
    EXPECT_EQ(platform::textOf(header(40)->get("status")), "PART RCVD");
    EXPECT_EQ(header(40)->get("revised").date(), Date());
    EXPECT_EQ(expect("A"), Date());
    EXPECT_TRUE(adjustments().empty());
    EXPECT_EQ(rig().ui.shown().size(), 0u) << "not even the saved notice";
}

TEST_P(PoSaveTest, ReopenedPoTakesTheLinesClosedFlags) {
    core::Session& s = openSession();
    PoSaveInput in = po40();
    in.dirty = true;
    // Going from savedClosed true to closed false is what makes this a reopening. Each line then
    // takes its own flag from the input, so 402 ends up closed under an open header.
    in.savedClosed = true;
    in.closed = false;
    in.lines[0].closed = false;
    in.lines[1].closed = true;
    ASSERT_TRUE(save_purchase_order(s, in).saved);
    EXPECT_EQ(lines(40), (Strings{"401|A|10|2.00|20.00|F", "402|C|5|1.00|5.00|T"}));
    EXPECT_FALSE(header(40)->get("closed").logical());
}

TEST_P(PoSaveTest, LineWithoutStockRecordIsLoggedWithEmptySku) {
    // The item exists, but the stock record it names does not. The order line is still saved and
    // logged, with the stock record and description left empty.
    addItem("ORPHAN", "NOSUCH");
    core::Session& s = openSession();
    const PoSaveResult result = save_purchase_order(s, newPo({line("ORPHAN", 2, "1.00")}));
    ASSERT_TRUE(result.saved);
    const std::string p = std::to_string(result.po_number);
    EXPECT_EQ(lines(result.po_number).size(), 1u);
    EXPECT_EQ(adjustments(), (Strings{"ORPHAN|||2|6|20|" + p + "|Item ordered on PO#" + p}));
}

TEST_P(PoSaveTest, DeleteTakesOrderAwayWithoutFloor) {
    // C is set to 2 so that taking away its 5 leads to -3, just as A goes from 3 to -7. A delete
    // does not stop at 0 the way an edit does, and it takes away the whole ordered quantity
    // although each stored line has qtyrec 1.
    setStockField("C", "onorder", Value(2));
    core::Session& s = openSession();
    ASSERT_TRUE(delete_purchase_order(s, 40));
    EXPECT_FALSE(header(40).has_value());
    EXPECT_TRUE(lines(40).empty());
    EXPECT_EQ(onorder("A"), -7);
    EXPECT_EQ(onorder("C"), -3);
    EXPECT_EQ(note("C"), "");
    EXPECT_EQ(note("A"), "Free text");
    // These rows carry 0 as vendor and as PO; the PO number is found in the text alone.
    EXPECT_EQ(adjustments(),
              (Strings{"A|A|Desc A|-10|6|0|0|PO#40 Deleted", "C|C|Desc C|-5|6|0|0|PO#40 Deleted"}));
    EXPECT_TRUE(delete_purchase_order(s, 40)) << "no such PO: nothing happens";
    EXPECT_EQ(adjustments().size(), 2u);
}

TEST_P(PoSaveTest, DeleteRemovesOnlyItsOwnNote) {
    // PO#1 is also the beginning of PO#12, so a plain text search for it would hit the wrong entry
    // and leave a stray 2 behind. Deleting each in turn shows that whole entries are matched, in
    // the middle of a note as well as at its end.
    for (const int64_t po : {1, 12}) {
        SCOPED_TRACE(po);
        // The stock tables are emptied too, because record N is added again for the second PO.
        emptyTables(data(), {"porders", "poitems", "skumast", "skus"});
        addStock("N", 8, 0, "Free text\rOrdered on PO#12\rOrdered on PO#1");
        for (const int64_t number : {1, 12}) {
            appendRow(data(), "porders", {{"po_number", Value(number)}});
            storedLine(100 + number, number, "N", 4, "1.00");
        }
        core::Session& s = openSession();
        ASSERT_TRUE(delete_purchase_order(s, po));
        EXPECT_EQ(note("N"),
                  po == 1 ? "Free text\rOrdered on PO#12" : "Free text\rOrdered on PO#1");
    }
}

TEST_P(PoSaveTest, ReceivedPoIsNotDeleted) {
    // The received date in the header is what blocks the delete. PO 40, with the status PART RCVD
    // but no such date, can be deleted, as the tests above show.
    appendRow(data(), "porders", {{"po_number", Value(41)}, {"received", Value(Date(2024, 3, 1))}});
    storedLine(411, 41, "A", 2, "1.00");
    core::Session& s = openSession();
    EXPECT_FALSE(delete_purchase_order(s, 41));
    EXPECT_EQ(rig().ui.lastMessage(),
              "This purchase order was received on 03/01/2024\rIt cannot be deleted.");
    EXPECT_TRUE(header(41).has_value());
    EXPECT_EQ(onorder("A"), 3);
}

TEST_P(PoSaveTest, NoNumbersStoreNothing) {
    core::Session& s = openSession();
    // Each call needs a different number: the new PO its own, the changed PO one for the added
    // line B, the delete one for its log rows. Without it the call is refused, and the message
    // tells which kind was lacking.
    withNumbersHeld([&] {
        const PoSaveResult result = save_purchase_order(s, newPo({line("A", 6, "2.00")}));
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(rig().ui.lastMessage(), std::string(kNoPoNumberText));

        PoSaveInput in = po40();
        in.dirty = true;
        in.lines.push_back(line("B", 2, "1.00"));
        EXPECT_FALSE(save_purchase_order(s, in).saved);
        EXPECT_EQ(rig().ui.lastMessage(), std::string(kNoPoItemNumberText));

        EXPECT_FALSE(delete_purchase_order(s, 40));
        EXPECT_EQ(rig().ui.lastMessage(), std::string(kNoAdjustmentNumberText));
    });
    EXPECT_EQ(rows("porders").size(), 1u);
    EXPECT_EQ(lines(40), (Strings{"401|A|10|2.00|20.00|F", "402|C|5|1.00|5.00|F"}));
    // An edit that went through would have set REVISED, so PART RCVD shows that no header change
    // outlived the refusal.
    EXPECT_EQ(platform::textOf(header(40)->get("status")), "PART RCVD");
    EXPECT_EQ(onorder("A"), 3);
    EXPECT_EQ(onorder("B"), 0);
    EXPECT_TRUE(adjustments().empty());
}

TEST_P(PoSaveTest, StockRecordLockedElsewhereRollsThePoBack) {
    core::Session& s = openSession();
    SessionRig& other = newDataSetSession();
    platform::Table* theirs =
        core::openedTable(*other.session, "skumast", other.session->dataSet.datadir);
    ASSERT_NE(theirs, nullptr);
    // The lock is taken on the record the table stands on, so the order and the exact seek have to
    // come first.
    ASSERT_TRUE(theirs->setOrder("sku"));
    ASSERT_TRUE(theirs->seek(Value("B"), platform::SeekMode::Exact));
    ASSERT_TRUE(theirs->lock());

    // A itself is free to be changed, yet its count, note and log must end up as before, because
    // the locked B brings down the whole save. The message closes with the name of the locked
    // stock record.
    const PoSaveResult result =
        save_purchase_order(s, newPo({line("A", 6, "2.00"), line("B", 4, "1.50")}));
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(rig().ui.lastMessage(), std::string(kStockLockedText) + "B.");
    EXPECT_EQ(rows("porders").size(), 1u);
    EXPECT_EQ(rows("poitems").size(), 2u);
    EXPECT_EQ(onorder("A"), 3);
    EXPECT_EQ(note("A"), "Free text");
    EXPECT_TRUE(adjustments().empty());
    theirs->unlock();

    // The same input goes through once the lock is gone. A ends at 9, which is 3 plus 6 once; 15
    // would mean that the first try had left its 6 behind.
    ASSERT_TRUE(save_purchase_order(s, newPo({line("A", 6, "2.00"), line("B", 4, "1.50")})).saved);
    EXPECT_EQ(onorder("A"), 9);
}

TEST_P(PoSaveTest, AFailureInsideTheSaveLeavesNothingOfIt) {
    core::Session& s = openSession();
    // The stock-move primitive's fault hook throws at the move of B, after the header, the
    // lines and A's move were written.
    s.part<inventory::StockMoveState>().beforeLeg = [](const std::string& sku) {
        if (sku == "B") {
            throw std::runtime_error("power cut");
        }
    };
    EXPECT_THROW((void)save_purchase_order(s, newPo({line("A", 6, "2.00"), line("B", 4, "1.50")})),
                 std::runtime_error);
    // The second try changes a stored PO instead: 2 more of A, and a new line B whose move throws.
    PoSaveInput in = po40();
    in.dirty = true;
    in.lines[0].qtyord = 12;
    in.lines.push_back(line("B", 2, "1.00"));
    EXPECT_THROW((void)save_purchase_order(s, in), std::runtime_error);
    // The hook is kept in the session, so it would break the last save of this test as well if it
    // stayed set.
    s.part<inventory::StockMoveState>().beforeLeg = nullptr;

    EXPECT_EQ(rows("porders").size(), 1u);
    EXPECT_EQ(platform::textOf(header(40)->get("status")), "PART RCVD");
    EXPECT_EQ(lines(40), (Strings{"401|A|10|2.00|20.00|F", "402|C|5|1.00|5.00|F"}));
    EXPECT_EQ(rows("poitems").size(), 2u);
    EXPECT_EQ(onorder("A"), 3);
    EXPECT_EQ(onorder("B"), 0);
    EXPECT_EQ(note("A"), "Free text");
    EXPECT_TRUE(adjustments().empty());
    // The session goes on: the next save stores whole.
    EXPECT_TRUE(save_purchase_order(s, in).saved);
    // 3 plus the rise from 10 to 12 gives 5, and B has its 2, so neither failed try was counted.
    EXPECT_EQ(onorder("A"), 5);
    EXPECT_EQ(onorder("B"), 2);
}

TEST_P(PoSaveTest, PoHeldElsewhereIsNotChanged) {
    core::Session& s = openSession();
    SessionRig& other = newDataSetSession();
    platform::Table* theirs =
        core::openedTable(*other.session, "porders", other.session->dataSet.datadir);
    ASSERT_NE(theirs, nullptr);
    ASSERT_TRUE(theirs->setOrder("po_number"));
    ASSERT_TRUE(theirs->seek(Value(40), platform::SeekMode::Exact));
    ASSERT_TRUE(theirs->lock());
    PoSaveInput in = po40();
    in.dirty = true;
    in.lines[0].qtyord = 12;
    EXPECT_FALSE(save_purchase_order(s, in).saved);
    EXPECT_EQ(rig().ui.lastMessage(), std::string(kPoLockedText));
    EXPECT_FALSE(delete_purchase_order(s, 40));
    EXPECT_EQ(rig().ui.lastMessage(), std::string(kPoLockedText));
    EXPECT_EQ(platform::textOf(header(40)->get("status")), "PART RCVD");
    EXPECT_EQ(lines(40), (Strings{"401|A|10|2.00|20.00|F", "402|C|5|1.00|5.00|F"}));
    EXPECT_EQ(onorder("A"), 3);
    EXPECT_TRUE(adjustments().empty());
    theirs->unlock();

    // The entry screen holds the same lock while it shows the PO: its own save goes through
    // and leaves the lock held.
    platform::Table* mine = core::openedTable(s, "porders", s.dataSet.datadir);
    ASSERT_TRUE(mine->setOrder("po_number"));
    ASSERT_TRUE(mine->seek(Value(40), platform::SeekMode::Exact));
    ASSERT_TRUE(mine->lock());
    EXPECT_TRUE(save_purchase_order(s, in).saved);
    EXPECT_EQ(onorder("A"), 5);
    // Both tables are put on PO 40 again, since the lock is asked of the record a table stands on
    // and the save may have moved it. The refusal in the other session shows that the lock still
    // works against others; the short retry keeps that expected refusal quick.
    ASSERT_TRUE(mine->seek(Value(40), platform::SeekMode::Exact));
    EXPECT_TRUE(mine->isLocked());
    ASSERT_TRUE(theirs->seek(Value(40), platform::SeekMode::Exact));
    EXPECT_FALSE(theirs->lock(platform::LockRetry{1, std::chrono::milliseconds(1)}));
}

TEST_P(PoSaveTest, LinesWorkTableFollowsTheSave) {
    core::Session& s = openSession();
    platform::WorkTable& temp = fillPoItemTemp(s, 40);
    (void)temp.appendBlank();
    // Fills the blank row just appended, which stands for a line typed on the screen and has no
    // line number yet.
    temp.replace({{"item", Value("B")},
                  {"qtyord", Value(3)},
                  {"cost", Value(dec("1.00"))},
                  {"total", Value(dec("3.00"))}});
    temp.goTop();
    temp.replace("removed", Value(true));  // line 401
    PoSaveInput in = po40();
    in.dirty = true;
    // Removed rows stay in the list with their flag, because the save needs them to delete the
    // stored line. So there are three lines, in the order of the rows.
    in.lines = poSaveLines(temp);
    ASSERT_EQ(in.lines.size(), 3u);
    EXPECT_TRUE(in.lines[0].removed);
    EXPECT_EQ(in.lines[2].item, "B");
    const PoSaveResult result = save_purchase_order(s, in);
    ASSERT_TRUE(result.saved);
    // The returned numbers belong to rows by position, so they are applied before the table is
    // changed in any other way. Row 401 is dropped, and the new row gets its line number and PO
    // number 40.
    applyPoSave(temp, result);
    Strings got;
    for (temp.goTop(); !temp.eof(); temp.skip()) {
        got.push_back(std::to_string(temp.get("po_itemnum").integer()) + "|" +
                      platform::textOf(temp.get("item")) + "|" +
                      std::to_string(temp.get("po_number").integer()));
    }
    EXPECT_EQ(got, (Strings{"402|C|40", std::to_string(result.lineNumbers[2]) + "|B|40"}));
    // 3 less 10 stops at 0, as in any edit that lowers the count too far.
    EXPECT_EQ(onorder("A"), 0);
    EXPECT_EQ(onorder("B"), 3);
}

// Tests written with TEST_P run only through an instantiation, so each fixture that has such tests
// needs its own line here.
QUORVANE_INSTANTIATE_ENGINES(PoSaveTest);
QUORVANE_INSTANTIATE_ENGINES(PoEditTest);

}  // namespace
}  // namespace quorvane::testing
