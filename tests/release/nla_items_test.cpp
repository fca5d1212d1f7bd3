/*
 * Runs the process that marks an item as no longer available against stored orders, and checks
 * line statuses, recomputed totals, the batch row and the messages. A test stores its orders with
 * prepare(), builds the screen with a callback that plays the user's part in the pick list, enters
 * the item with leaveItem() and calls process(). Headers are stored with totals that do not fit
 * their lines, so finding 99.99 and 119.97 afterwards means the order was not recomputed.
 * batchRow() has to run before storedLines() when lines were flagged, because it keeps the batch
 * number they are compared with.
 */
#include "release/nla_items.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/work_selections.h"
#include "platform/store/table.h"
#include "release/release_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Value;
using Numbers = std::vector<int64_t>;
using Texts = std::vector<std::string>;

/// One stored line: its number, item, quantity, price, status and stored total.
struct Line {
    int64_t itemnum;
    const char* item;
    int64_t quanto;
    const char* price;
    // Blank means no status yet; storedLines() prints it as "-".
    const char* status = "";
    const char* stored = "0";
};

/// One stored order of customer 7 (CA, catalog 1, ground, 10 percent stored rate) with
/// fields of its own.
struct Order {
    int64_t ordernum;
    // Applied over the header values that store() sets. Order 200 replaces the shipping of 9.99
    // with 4.00, which the run then keeps because noshpcost is set.
    Fields fields;
    std::vector<Line> lines;
    // Set to 8 where an order needs another customer, for example one that can still be flagged
    // while customer 7 is locked.
    int64_t custnum = 7;
};

/// An order's header after the run: subtotal, tax, shipping, total.
struct Totals {
    int64_t ordernum;
    const char* subtotal;
    const char* tax;
    const char* shipping;
    const char* total;
};

// One run of process() with its starting data and expected results. A numorders of 0 differs from
// -1: with 0 the list was shown and accepted with no row at "Yes", and a batch row was still
// written; with -1 no order had the item, so there was no list and no batch row.
struct NlaCase {
    const char* name;
    std::vector<Order> orders;
    bool alreadyNla = false;
    Numbers unpicked;  // lines the user sets to "No " in the pick list
    // Expected, worked out by hand.
    Numbers listed;  // the pick list's lines, in its order
    Texts lines;     // every line afterwards: "itemnum status total batch?"
    std::vector<Totals> totals;
    Texts messages;
    int64_t numorders = -1;  // the batch row's count; -1: no batch row
};

/// Settings shared by every case: the value scheme, catalog 1 charging 5.00 to 50.00 and
/// 8.00 to 100.00, ground method 1; items AB (the flagged one, SKU AB), ABC and Z.
class NlaItemsTest : public ReleaseRunTest {
protected:
    // Both customers share state and country, so orders moved from 7 to 8 are taxed and shipped
    // alike and differ only in whose customer row they depend on.
    void seed() {
        groundAndBands();
        appendRow(data(), "cust",
                  {{"custnum", Value(7)},
                   {"lastname", Value("Baker")},
                   {"firstname", Value("Ann")},
                   {"state", Value("CA")},
                   {"country", Value("US")}});
        appendRow(data(), "cust",
                  {{"custnum", Value(8)},
                   {"lastname", Value("Cole")},
                   {"firstname", Value("Bea")},
                   {"state", Value("CA")},
                   {"country", Value("US")}});
    }

    // Stores only what the cases have in common. Orders, lines and SKUs come later from prepare(),
    // which lets one session serve many cases.
    core::Session& open() {
        seed();
        return openValueScheme();
    }

    // Rebuilds both SKU tables from nothing, so a flag set on AB by an earlier run is gone. Only
    // AB can start out flagged; ABC and Z are there to show that other items are left alone.
    void stockItems(bool alreadyNla) {
        clearTables({"skus", "skumast"});
        for (const char* item : {"AB", "ABC", "Z"}) {
            appendRow(data(), "skus",
                      {{"item", Value(item)},
                       {"sku", Value(item)},
                       {"desc", Value(std::string("Item ") + item)}});
            appendRow(data(), "skumast",
                      {{"sku", Value(item)},
                       {"chgship", Value(true)},
                       {"nla", Value(alreadyNla && std::string(item) == "AB")}});
        }
    }

    void store(const Order& o) {
        appendRow(data(), "orders",
                  storedHeader(o.ordernum, o.custnum,
                               {{"subtotal", Value(dec("99.99"))},
                                {"tax", Value(dec("9.99"))},
                                {"shipping", Value(dec("9.99"))},
                                {"odr_total", Value(dec("119.97"))}},
                               o.fields));
        for (const Line& l : o.lines) {
            appendRow(data(), "items",
                      {{"itemnum", Value(l.itemnum)},
                       {"ordernum", Value(o.ordernum)},
                       {"item", Value(l.item)},
                       {"quanto", Value(l.quanto)},
                       {"it_unlist", Value(dec(l.price))},
                       {"taxable", Value(true)},
                       {"it_status", Value(l.status)},
                       {"it_total", Value(dec(l.stored))}});
        }
    }

    // Clears miscbtch as well, so that a batch row found afterwards belongs to the run under test.
    void prepare(const NlaCase& c) {
        clearTables({"orders", "items", "miscbtch"});
        stockItems(c.alreadyNla);
        for (const Order& o : c.orders) {
            store(o);
        }
    }

    /// The pick list: records the lines shown and sets the unpicked ones to "No ".
    release::NlaPickList pickList(const Numbers& unpicked, bool exitButton = false) {
        // With exitButton true the list ends as if left by Exit, which the run answers with
        // "Process aborted.".
        return pickListOf(unpicked, exitButton, [](platform::Table& list) {
            EXPECT_EQ(shown(list.get("psprinted")), "No");
        });
    }

    /// Every stored line as "itemnum status total batch", the batch "-" when 0.
    Texts storedLines() {
        Texts out;
        platform::Table& items = core::storedTable(session(), "items");
        (void)items.setOrder("itemnum");
        // Walking in itemnum order gives the texts a fixed sequence, so tests can compare the
        // whole list at once.
        for (items.goTop(); !items.eof(); items.skip()) {
            items.refresh();
            // A batch number of 0 prints "-", the number kept by batchRow() prints "B" and any
            // other prints "?". If batchRow() has not run first, a flagged line is compared with
            // an old number and may come out as "?".
            const int64_t batch = items.get("it_batchno").integer();
            const std::string status = shown(items.get("it_status"));
            out.push_back(std::to_string(items.get("itemnum").integer()) + " " +
                          (status.empty() ? "-" : status) + " " + shown(items.get("it_total")) +
                          " " +
                          (batch == 0           ? "-"
                           : batch == m_batchno ? "B"
                                                : "?"));
        }
        return out;
    }

    /// The run's batch row, of `item`: its number kept for storedLines(), its count returned
    /// (-1: none).
    int64_t batchRow(const char* item) {
        return batchRowOf(item, true, [](platform::Table& miscbtch) {
            // Date and time of the batch are checked only for being filled in and, for the time,
            // for its length, not for a particular value.
            EXPECT_EQ(shown(miscbtch.get("batchtime")).size(), 8U);
            EXPECT_FALSE(miscbtch.get("batchdate").isEmpty());
        });
    }

    bool skuFlagged(const char* sku) { return skuFlag(sku, "nla"); }

    // Looks only at the orders it is given. The printed pick ticket case stores six orders but
    // compares the header of order 100 alone; the other five are checked through their lines.
    void expectTotals(const std::vector<Totals>& totals) {
        for (const Totals& t : totals) {
            platform::Table& o = storedOrder(t.ordernum);
            EXPECT_EQ(shown(o.get("subtotal")), t.subtotal) << t.ordernum;
            EXPECT_EQ(shown(o.get("tax")), t.tax) << t.ordernum;
            EXPECT_EQ(shown(o.get("shipping")), t.shipping) << t.ordernum;
            EXPECT_EQ(shown(o.get("odr_total")), t.total) << t.ordernum;
        }
    }
};

// A date in psprtdate is enough to keep an order off the pick list.
const Fields kPrinted = {{"psprtdate", Value(platform::Date(2024, 3, 2))}};
// No fields of its own, so the order keeps the header values that store() gives it.
const Fields kUnchanged = {};

// clang-format off
const std::vector<NlaCase> kCases = {
    {"exact item: AB flagged, ABC beside it kept; 20.00 left, 10 percent, band 5.00",
     {{100, kUnchanged, {{1001, "AB", 1, "30.00"}, {1002, "ABC", 1, "20.00"}}}},
     false, {},
     {1001}, {"1001 N 0.00 B", "1002 - 20.00 -"},
     {{100, "20.00", "2.00", "5.00", "27.00"}},
     {"No. of Items Flagged:  1"}, 1},
    {"printed pick ticket, packing slip, refund, cancelled and shipped orders untouched",
     {{100, kPrinted, {{1001, "AB", 1, "30.00"}}},
      {101, {{"packslpdt", Value(platform::DateTime(platform::Date(2024, 3, 2), 10, 0, 0))}},
       {{1011, "AB", 1, "30.00"}}},
      {102, {{"odr_type", Value("R")}}, {{1021, "AB", -1, "30.00"}}},
      {103, {{"odr_status", Value("D")}}, {{1031, "AB", 1, "30.00"}}},
      {104, {{"fxshipdate", Value(platform::Date(2024, 3, 3))}}, {{1041, "AB", 1, "30.00"}}},
      {105, {{"shiptrack", Value("1Z999")}}, {{1051, "AB", 1, "30.00"}}}},
     false, {},
     {}, {"1001 - 0.00 -", "1011 - 0.00 -", "1021 - 0.00 -", "1031 - 0.00 -", "1041 - 0.00 -",
          "1051 - 0.00 -"},
     {{100, "99.99", "9.99", "9.99", "119.97"}},
     {"There are no orders with this item."}, -1},
    {"a back order with fixed shipping is flagged and recomputed",
     {{200, {{"odr_type", Value("B")}, {"backodrnum", Value(20)}, {"noshpcost", Value(true)},
             {"shipping", Value(dec("4.00"))}},
       {{2001, "AB", 2, "10.00"}, {2002, "Z", 1, "15.00"}}}},
     false, {},
     {2001}, {"2001 N 0.00 B", "2002 - 15.00 -"},
     {{200, "15.00", "1.50", "4.00", "20.50"}},
     {"No. of Items Flagged:  1"}, 1},
    {"the only line flagged: subtotal 0 less the discount, no tax, band of value 0",
     {{300, {{"odr_disc", Value(dec("5.00"))}}, {{3001, "AB", 1, "40.00", "", "40.00"}}}},
     false, {},
     {3001}, {"3001 N 0.00 B"},
     {{300, "-5.00", "0.00", "5.00", "0.00"}},
     {"No. of Items Flagged:  1"}, 1},
    {"inactive lines: a removed line's stored total becomes 0, an earlier N line not listed",
     {{400, kUnchanged,
       {{4001, "AB", 1, "30.00"}, {4002, "Z", 1, "60.00", "D", "7.77"},
        {4003, "AB", 1, "25.00", "N", "3.00"}, {4004, "Z", 3, "20.00", "A"}}}},
     false, {},
     {4001}, {"4001 N 0.00 B", "4002 D 0.00 -", "4003 N 0.00 -", "4004 A 60.00 -"},
     {{400, "60.00", "6.00", "8.00", "74.00"}},
     {"No. of Items Flagged:  1"}, 1},
    {"two lines of the item on one order: both flagged, the same final totals",
     {{500, kUnchanged,
       {{5001, "AB", 1, "10.00"}, {5002, "Z", 2, "30.00"}, {5003, "AB", 2, "10.00"}}},
      {501, {}, {{5011, "AB", 1, "10.00"}}, 8}},
     false, {},
     {5001, 5003, 5011}, {"5001 N 0.00 B", "5002 - 60.00 -", "5003 N 0.00 B", "5011 N 0.00 B"},
     {{500, "60.00", "6.00", "8.00", "74.00"}, {501, "0.00", "0.00", "5.00", "5.00"}},
     {"No. of Items Flagged:  3"}, 3},
    {"no row left at Yes: a batch row of 0, nothing flagged",
     {{600, kUnchanged, {{6001, "AB", 1, "30.00", "", "30.00"}}}},
     false, {6001},
     {6001}, {"6001 - 30.00 -"},
     {{600, "99.99", "9.99", "9.99", "119.97"}},
     {"No. of Items Flagged:  0"}, 0},
    {"one row left at No: only the other is flagged",
     {{700, kUnchanged, {{7001, "AB", 1, "30.00", "", "30.00"}}},
      {701, kUnchanged, {{7011, "AB", 1, "30.00", "", "30.00"}, {7012, "Z", 1, "10.00"}}}},
     false, {7001},
     {7001, 7011}, {"7001 - 30.00 -", "7011 N 0.00 B", "7012 - 10.00 -"},
     {{700, "99.99", "9.99", "9.99", "119.97"}, {701, "10.00", "1.00", "5.00", "16.00"}},
     {"No. of Items Flagged:  1"}, 1},
    {"a SKU flagged already, continued: only lines not yet N",
     {{800, kUnchanged, {{8001, "AB", 1, "30.00", "N"}, {8002, "AB", 1, "20.00"}}}},
     true, {},
     {8002}, {"8001 N 0.00 -", "8002 N 0.00 B"},
     {{800, "0.00", "0.00", "5.00", "5.00"}},
     {"No. of Items Flagged:  1"}, 1},
    {"a settled order: its line flagged, its totals and line totals kept, listed",
     {{900, {{"settled", Value(true)}}, {{9001, "AB", 1, "30.00", "", "30.00"}}},
      {901, {{"icvsettled", Value(true)}}, {{9011, "AB", 1, "30.00", "", "30.00"}}},
      {902, kUnchanged, {{9021, "AB", 1, "30.00", "", "30.00"}, {9022, "Z", 1, "10.00"}}}},
     false, {},
     {9001, 9011, 9021}, {"9001 N 30.00 B", "9011 N 30.00 B", "9021 N 0.00 B", "9022 - 10.00 -"},
     {{900, "99.99", "9.99", "9.99", "119.97"}, {901, "99.99", "9.99", "9.99", "119.97"},
      {902, "10.00", "1.00", "5.00", "16.00"}},
     {"No. of Items Flagged:  3", "Order has been settled - total cannot be changed.\r\n900, 901"},
     3},
};
// clang-format on

TEST_P(NlaItemsTest, ProcessByCase) {
    core::Session& s = open();
    for (const NlaCase& c : kCases) {
        SCOPED_TRACE(c.name);
        prepare(c);
        // Drops the messages of the case before, since shownTexts() is compared with this case
        // alone.
        ui().clear();
        if (c.alreadyNla) {
            ui().expectYesNo("This sku already was already marked as NLA. Continue?", true);
        }
        release::NlaItems screen(s, pickList(c.unpicked));
        // The entry is trimmed and put in capitals before the lookup, so " ab " finds AB.
        ASSERT_TRUE(screen.leaveItem(" ab "));
        EXPECT_EQ(screen.item(), "AB");
        EXPECT_EQ(screen.description(), "Item AB");
        // The callback records the lines it is shown in m_listed, and the session is shared by the
        // cases, so the lines of the last case must go first.
        m_listed.clear();
        screen.process();
        EXPECT_EQ(m_listed, c.listed);
        EXPECT_EQ(batchRow("AB"), c.numorders);
        // Settled orders 900 and 901 get status N and the batch number but keep their line total
        // of 30.00 and their header, while 902, which is not settled, drops its line to 0.00 and
        // is recomputed.
        EXPECT_EQ(storedLines(), c.lines);
        expectTotals(c.totals);
        EXPECT_EQ(shownTexts(), c.messages);
        // AB ends up flagged in each case, even where no order had it or no row was left at "Yes".
        // ABC shows that a longer code with the same beginning is not caught by the match.
        EXPECT_TRUE(skuFlagged("AB"));
        EXPECT_FALSE(skuFlagged("ABC"));
        // The item is cleared for the next entry once a batch row was written; when no order had
        // it, it stays on the screen.
        EXPECT_EQ(screen.item(), c.numorders < 0 ? "AB" : "");
        EXPECT_TRUE(screen.itemFocus());
        // The work table behind the pick list must be closed again, whichever way the run went.
        EXPECT_EQ(s.area("srchtemp"), nullptr);
    }
    finish();
}

TEST_P(NlaItemsTest, RefusalsBeforeAnyChange) {
    core::Session& s = open();
    NlaCase c{"one order", {{100, kUnchanged, {{1001, "AB", 1, "30.00", "", "30.00"}}}}};
    prepare(c);
    // Leaves AB without a SKUMAST row. NOSTOCK is found in SKUS, but its sku GONE has no SKUMAST
    // row either, which leads to the last of the four messages.
    emptyTable("skumast");
    appendRow(data(), "skumast", {{"sku", Value("ABC")}});
    appendRow(data(), "skus", {{"item", Value("NOSTOCK")}, {"sku", Value("GONE")}});
    release::NlaItems screen(s, pickList({}));
    // The texts compared below follow these calls: no item entered, ABX unknown on leaving the
    // field, ABX processed anyway and not found in SKUS, then NOSTOCK not found in SKUMAST.
    screen.process();
    EXPECT_FALSE(screen.leaveItem("abx"));
    EXPECT_EQ(screen.description(), "");
    screen.process();
    ASSERT_TRUE(screen.leaveItem("NOSTOCK"));
    screen.process();
    // Choosing an unknown item puts a text in the description and shows no message, unlike typing
    // one. An empty choice clears the item.
    screen.chooseItem(std::string("MISSING"));
    EXPECT_EQ(screen.description(), "Description Not Found");
    screen.chooseItem(std::nullopt);
    EXPECT_EQ(screen.item(), "");
    EXPECT_EQ(shownTexts(),
              (Texts{"Please enter a sku before processing as a NO LONGER "
                     "AVAILABLE item.",
                     "SKU:  ABX was not found.", "This sku was not found in the SKUS table.",
                     "This sku was not found in the SKUMAST table."}));
    EXPECT_EQ(storedLines(), (Texts{"1001 - 30.00 -"}));
    EXPECT_EQ(batchRow(""), -1);
    finish();
}

TEST_P(NlaItemsTest, DeclinedOrExitedRuns) {
    core::Session& s = open();
    NlaCase c{"one order", {{100, kUnchanged, {{1001, "AB", 1, "30.00", "", "30.00"}}}}, true};
    prepare(c);
    // Part of the question's text is enough to match it here.
    ui().expectYesNo("already was already marked as NLA", false);
    release::NlaItems declined(s, pickList({}));
    ASSERT_TRUE(declined.leaveItem("AB"));
    declined.process();

    // AB starts unflagged again, so the flag found at the end must come from the second run.
    stockItems(false);
    release::NlaItems exited(s, pickList({}, true));
    ASSERT_TRUE(exited.leaveItem("AB"));
    exited.process();
    EXPECT_EQ(m_listed, Numbers{1001});
    EXPECT_EQ(shownTexts(), (Texts{"Process aborted.", "Process aborted."}));
    // The flag stays when the pick list is left; nothing else changes.
    EXPECT_TRUE(skuFlagged("AB"));
    EXPECT_EQ(storedLines(), (Texts{"1001 - 30.00 -"}));
    EXPECT_EQ(batchRow(""), -1);
    finish();
}

TEST_P(NlaItemsTest, CustomerOpenElsewhereIsPassedOverAndListed) {
    core::Session& s = open();
    NlaCase c{"two customers",
              {{100, kUnchanged, {{1001, "AB", 1, "30.00", "", "30.00"}}},
               {101, kUnchanged, {{1011, "AB", 1, "30.00", "", "30.00"}}, 8}}};
    prepare(c);
    // A second session on the same data plays another user and holds the row of customer 7 until
    // unlock() below.
    core::Session& other = *newDataSetSession().session;
    platform::Table& cust = core::storedTable(other, "cust");
    (void)cust.setOrder("custnum");
    ASSERT_TRUE(cust.seek(Value(7), platform::SeekMode::Exact));
    ASSERT_TRUE(cust.lock(platform::LockRetry{1}));

    release::NlaItems screen(s, pickList({}));
    ASSERT_TRUE(screen.leaveItem("AB"));
    screen.process();
    // The batch row counts the rows at "Yes" when the list was accepted, 2, and not the lines
    // flagged in the end, 1.
    EXPECT_EQ(batchRow("AB"), 2);
    EXPECT_EQ(storedLines(), (Texts{"1001 - 30.00 -", "1011 N 0.00 B"}));
    // Order 100 keeps its stored header. Order 101 loses its only line, so subtotal and tax are
    // 0.00 and the lowest band leaves 5.00 as shipping and total.
    expectTotals({{100, "99.99", "9.99", "9.99", "119.97"}, {101, "0.00", "0.00", "5.00", "5.00"}});
    EXPECT_EQ(screen.lastRun().inUse, Numbers{100});
    EXPECT_EQ(shownTexts(), (Texts{"No. of Items Flagged:  1",
                                   "These orders are open elsewhere and were not flagged: 100"}));
    cust.unlock();
    finish();
}

TEST_P(NlaItemsTest, FailingRowIsRolledBackAlone) {
    core::Session& s = open();
    NlaCase c{"three orders",
              {{100, kUnchanged, {{1001, "AB", 1, "30.00", "", "30.00"}}},
               {101, kUnchanged, {{1011, "AB", 1, "30.00", "", "30.00"}, {1012, "Z", 1, "10.00"}}},
               {102, kUnchanged, {{1021, "AB", 1, "30.00", "", "30.00"}}}}};
    prepare(c);
    // Another user holds order 101 itself: its header cannot be written.
    core::Session& other = *newDataSetSession().session;
    platform::Table& orders = core::storedTable(other, "orders");
    (void)orders.setOrder("ordernum");
    ASSERT_TRUE(orders.seek(Value(101), platform::SeekMode::Exact));
    ASSERT_TRUE(orders.lock(platform::LockRetry{1}));

    release::NlaItems screen(s, pickList({}));
    ASSERT_TRUE(screen.leaveItem("AB"));
    screen.process();
    // Again the count of rows at "Yes": 3, with 2 flagged and order 101 reported in inUse. The
    // refused order does not stop the run, since order 102 after it is flagged.
    EXPECT_EQ(batchRow("AB"), 3);
    // The line of 101 was written before its header was refused: rolled back with it.
    EXPECT_EQ(storedLines(),
              (Texts{"1001 N 0.00 B", "1011 - 30.00 -", "1012 - 0.00 -", "1021 N 0.00 B"}));
    expectTotals({{100, "0.00", "0.00", "5.00", "5.00"},
                  {101, "99.99", "9.99", "9.99", "119.97"},
                  {102, "0.00", "0.00", "5.00", "5.00"}});
    EXPECT_EQ(screen.lastRun().flagged, 2);
    EXPECT_EQ(screen.lastRun().inUse, Numbers{101});
    orders.unlock();
    finish();
}

TEST_P(NlaItemsTest, VanishedLineEndsTheRunEarlierRowsKept) {
    core::Session& s = open();
    NlaCase c{"two orders",
              {{100, kUnchanged, {{1001, "AB", 1, "30.00", "", "30.00"}}},
               {101, kUnchanged, {{1011, "AB", 1, "30.00", "", "30.00"}}},
               {102, kUnchanged, {{1021, "AB", 1, "30.00", "", "30.00"}}}}};
    prepare(c);
    // The callback runs between listing the lines and flagging them, the moment at which a change
    // by someone else matters. Returning true accepts the list with its three rows still at "Yes".
    release::NlaItems screen(s, [this](core::Session& session) {
        // Another user removes line 1011 while the list is open.
        platform::Database& db = data();
        (void)session;
        db.connection().exec("DELETE FROM " +
                             db.qualified(db.physicalName(*m_registry.find("items")) + "__all") +
                             " WHERE itemnum = 1011");
        return true;
    });
    ASSERT_TRUE(screen.leaveItem("AB"));
    screen.process();
    EXPECT_EQ(batchRow("AB"), 3);
    // Unlike a locked row, a line that is gone ends the run: 1001 before it stays flagged, and
    // 1021 after it is not reached. The closing message still gives the count of 1.
    EXPECT_EQ(storedLines(), (Texts{"1001 N 0.00 B", "1021 - 30.00 -"}));
    EXPECT_EQ(shownTexts(), (Texts{"Unable to locate the NLA item in the ITEMS table.",
                                   "No. of Items Flagged:  1"}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(NlaItemsTest);

}  // namespace
}  // namespace quorvane::testing
