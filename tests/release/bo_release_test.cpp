// The back-order release run through scripted screens: which lines are listed and served,
// what each order becomes, the log rows and notes, and the messages of every stage.

#include "release/bo_release.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "inventory/stock_availability.h"
#include "release/bo_release_fixture.h"
#include "release/bo_release_internal.h"
#include "release/bo_release_screens.h"
#include "release/release_modules.h"
#include "release/report_layouts.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;

// The run is dated 03/05/2024 in the expected log rows, so these three order dates all lie in its
// past. They differ only in age, which decides who is offered stock first among plain lines: a
// January order comes before a February one for the same SKU.
const Date kJan(2024, 1, 10);
const Date kFeb(2024, 2, 10);
const Date kMar(2024, 3, 1);

// The count is padded on the left, and the comparison with boxes() is exact, so the blanks matter.
// It counts the orders the run took up, not those it released: the settled case below expects 2
// although both orders stay unreleased.
const std::string kProcessed1 = "         1 orders have been processed. Display Processing Log?";
const std::string kProcessed2 = "         2 orders have been processed. Display Processing Log?";

// One scenario of a run over all SKUs: what is stored beforehand, then what the database, the log
// and the screen must show. The expectations are compared as whole text lists, so a surplus or
// reordered row fails as well as a wrong one.
struct RunCase {
    const char* name;
    std::vector<Stock> stock;
    std::vector<Component> sets;
    std::vector<BoOrder> orders;
    // Expected, worked out by hand.
    Texts listed;
    // Item number, order number and SKU, then two flags: still back-ordered, and on ship-complete
    // hold. "11 1011000001 A TF" is a line still waiting, "FF" a released one. A line created by a
    // split shows "new" in place of its item number.
    Texts lines;
    // Order number, released flag, release batch in quotes, order total, the processed and settled
    // flags, and "paid" or "-". The last word follows the pay number held by the order, not a
    // payments row: an order with pay number 77 and no such row still shows "paid".
    Texts orders_after;
    // Order number, batch, date, the released and split flags, the number of the split-off order
    // or 0, then the collected notes after the bar. "FF 0" therefore marks an order that was taken
    // up but not released.
    Texts log;
    Texts boxes;
    // Stands last with a default so that a case names it only to turn back orders off. Turned off,
    // leftover lines stay on the released order instead of moving to a new one.
    bool usebkodrs = true;
};

// A back order number carries a sub-number in front of the main order: 1000001 with sub-number 1
// is 1011000001, shown as "1000001-01" in the release list, and with sub-number 2 it is
// 1021000001. These constants must stay above kRunCases, since namespace-scope objects of one file
// are initialised from top to bottom and the table copies their values.
const int64_t kA1 = backOrder(1000001);
const int64_t kA2 = backOrder(1000002);
const int64_t kA3 = backOrder(1000003);
// The number a split of the first order must receive: sub-number 1 is the order itself, so the
// next free one is 2.
const int64_t kSplitOf1 = backOrder(1000001, 2);

// clang-format off
const std::vector<RunCase> kRunCases = {
    {"a future hold and a processed order are neither counted nor listed",
     {{"A", 10}},
     {},
     {{kA1, kJan, {{11, "A", 2}}, {{"holduntil", Value(Date(2024, 3, 6))}}},
      {kA2, kJan, {{21, "A", 2}}, {{"processed", Value(true)}}},
      {kA3, kFeb, {{31, "A", 3}}, {{"holduntil", Value(Date(2024, 3, 5))}}}},
     {"1000003-01 A 3 8 Yes"},  // the processed order holds 2
     {"11 1011000001 A TF", "21 1011000002 A TF", "31 1011000003 A FF"},
     {"1011000001 F '' 0.00 FF -", "1011000002 F '' 0.00 TF -", "1011000003 T '1' 0.00 FF -"},
     {"1011000003 1 03/05/2024 TF 0 |" + note1(kA3) + note2(kA3) + kWholeNote},
     {kProcessed1}},
    {"an exact fit is served; an older line too large passes, a later smaller one is served",
     {{"A", 7, 2}},
     {},
     {{kA1, kJan, {{11, "A", 6}}},
      {kA2, kFeb, {{21, "A", 5}}},
      {kA3, kMar, {{31, "A", 1}}}},
     {"1000001-01 A 6 5 No", "1000002-01 A 5 5 Yes", "1000003-01 A 1 0 No"},
     {"11 1011000001 A TF", "21 1011000002 A FF", "31 1011000003 A TF"},
     {"1011000001 F '' 0.00 FF -", "1011000002 T '1' 0.00 FF -", "1011000003 F '' 0.00 FF -"},
     {"1011000002 1 03/05/2024 TF 0 |" + note1(kA2) + note2(kA2) + kWholeNote},
     {kProcessed1}},
    {"a set is served first and in whole sets; the plain line of its component is then short",
     {{"A", 5}, {"B", 5}, {"K", 0, 0, false, true}},
     {{"K", "A", 2}, {"K", "B", 1}},
     {{kA1, kJan, {{11, "A", 2}}},
      {kA2, kMar, {{21, "K", 2}}}},
     {"1000002-01 K 2 2 Yes", "1000001-01 A 2 1 No"},
     {"11 1011000001 A TF", "21 1011000002 K FF"},
     {"1011000001 F '' 0.00 FF -", "1011000002 T '1' 0.00 FF -"},
     {"1011000002 1 03/05/2024 TF 0 |" + note1(kA2) + note2(kA2) + kWholeNote},
     {kProcessed1}},
    {"a set needing more of a component than is free is not listed",
     {{"A", 5}, {"B", 2}, {"K", 0, 0, false, true}},
     {{"K", "A", 1}, {"K", "B", 3}},
     {{kA1, kJan, {{11, "K", 1}}},
      {kA2, kFeb, {{21, "B", 1}}}},
     {"1000002-01 B 1 2 Yes"},
     {"11 1011000001 K TF", "21 1011000002 B FF"},
     {"1011000001 F '' 0.00 FF -", "1011000002 T '1' 0.00 FF -"},
     {"1011000002 1 03/05/2024 TF 0 |" + note1(kA2) + note2(kA2) + kWholeNote},
     {kProcessed1}},
    {"an out-of-stock SKU gets free quantity only through a set with another SKU",
     {{"A", 3, 0, true}, {"B", 4}, {"C", 9, 0, true}, {"K", 0, 0, false, true}},
     {{"K", "A", 1}, {"K", "B", 1}},
     {{kA1, kJan, {{11, "A", 1}}},
      {kA2, kFeb, {{21, "K", 2}}},
      {kA3, kFeb, {{31, "C", 1}}}},
     {"1000002-01 K 2 3 Yes", "1000001-01 A 1 1 Yes"},
     {"11 1011000001 A FF", "21 1011000002 K FF", "31 1011000003 C TF"},
     {"1011000001 T '1' 0.00 FF -", "1011000002 T '1' 0.00 FF -", "1011000003 F '' 0.00 FF -"},
     {"1011000001 1 03/05/2024 TF 0 |" + note1(kA1) + note2(kA1) + kWholeNote,
      "1011000002 1 03/05/2024 TF 0 |" + note1(kA2) + note2(kA2) + kWholeNote},
     {kProcessed2}},
    {"a ship-complete order whose other line stays back-ordered is put back on hold",
     {{"A", 5}, {"C", 0}},
     {},
     {{kA1, kJan, {{11, "A", 1}, {12, "C", 1}}, {{"shpcmplt", Value(true)}}}},
     {"1000001-01 A 1 5 Yes"},
     {"11 1011000001 A TT", "12 1011000001 C TF"},
     {"1011000001 F '' 0.00 FF -"},
     {"1011000001 1 03/05/2024 FF 0 |" + note1(kA1) + note2(kA1)},
     {kProcessed1}},
    {"lines left over: the order is split, the rest moves to a new back order with a payment",
     {{"A", 5}, {"C", 0}},
     {},
     {{kA1, kJan, {{11, "A", 1}, {12, "C", 2, true, "7.50"}}}},
     {"1000001-01 A 1 5 Yes"},
     {"11 1011000001 A FF", "new 1021000001 C TF"},
     {"1011000001 T '1' 10.00 FF -", "1021000001 F '' 15.00 FF paid"},
     {"1011000001 1 03/05/2024 TT 1021000001 |" + note1(kA1) + note2(kA1) + note3(kSplitOf1) +
      kSplitNote},
     {kProcessed1}},
    {"with back orders off the order is released whole and its other line stays back-ordered",
     {{"A", 5}, {"C", 0}},
     {},
     {{kA1, kJan, {{11, "A", 1}, {12, "C", 2}}}},
     {"1000001-01 A 1 5 Yes"},
     {"11 1011000001 A FF", "12 1011000001 C TF"},
     {"1011000001 T '1' 0.00 FF -"},
     {"1011000001 1 03/05/2024 TF 0 |" + note1(kA1) + note2(kA1) + kWholeNote},
     {kProcessed1},
     false},
    {"a settled back order that would need a split stays unreleased and is listed",
     {{"A", 5}, {"C", 0}},
     {},
     {{kA1, kJan, {{11, "A", 1}, {12, "C", 1}}, {{"settled", Value(true)}}},
      {kA2, kFeb, {{21, "A", 1}, {22, "C", 1}}, {{"icvsettled", Value(true)}}}},
     {"1000001-01 A 1 5 Yes", "1000002-01 A 1 4 Yes"},
     {"11 1011000001 A TF", "12 1011000001 C TF", "21 1011000002 A TF", "22 1011000002 C TF"},
     {"1011000001 F '' 0.00 FT -", "1011000002 F '' 0.00 FF -"},
     {"1011000001 1 03/05/2024 FF 0 |" + note1(kA1) + note2(kA1) +
      "\rOrder has been settled - total cannot be changed.",
      "1011000002 1 03/05/2024 FF 0 |" + note1(kA2) + note2(kA2) +
      "\rOrder has been settled - total cannot be changed."},
     {kProcessed2, "Order has been settled - total cannot be changed.\r\n1011000001, 1011000002"}},
};
// clang-format on

TEST_P(BoReleaseTest, RunsOnAllSkusByCase) {
    // Each case rebuilds the tables through prepare() and expects batch 1 with only its own log
    // rows, so no log row of the case before may survive. In a listed row the fourth figure is the
    // quantity free before that line is served. With 7 on hand and 2 safety stock, 5 are free: a
    // line of 6 shows 5 and No, a line of 5 shows 5 and Yes, and the next line shows 0 and No.
    core::Session& s = open();
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE(c.name);
        // The cfg row is written for every case, not just where the flag is false, because the
        // setting would otherwise carry over into the cases that follow.
        setRow("cfg", {{"usebkodrs", Value(c.usebkodrs)}});
        prepare(c.stock, c.sets, c.orders);
        ui().clear();
        // m_listed is filled by the scripted list screen and lives as long as the test, so rows of
        // the previous case would otherwise be compared with this one.
        m_listed.clear();
        // The question is matched on its text without the count, and boxes() below checks the
        // count. Answering no keeps the processing log from being previewed. front() needs at
        // least one expected box, so a case with an empty list must not be added here.
        if (c.boxes.front().find("orders have been processed") != std::string::npos) {
            ui().expectYesNo("orders have been processed. Display Processing Log?", false);
        }
        // Choice 1 releases over all SKUs. A set's free quantity is the smallest whole number of
        // sets its components allow: with 5 of A, 5 of B and a set K of two A and one B, that is
        // the smaller of 5/2 = 2 and 5/1 = 5, so 2. Serving 2 sets takes 4 of A and leaves 1 for
        // the plain line that wants 2.
        EXPECT_EQ(release::bkorels(s, scripted(1)), 0);
        EXPECT_EQ(m_listed, c.listed);
        EXPECT_EQ(storedLines(), c.lines);
        // After a split the total is divided by line: the released A line keeps 10.00, and two
        // units of C at 7.50 put 15.00 on the new order.
        EXPECT_EQ(storedOrders(), c.orders_after);
        EXPECT_EQ(logRows(), c.log);
        EXPECT_EQ(boxes(), c.boxes);
        // The work tables must be closed again after the run, whatever the outcome of the case; a
        // table left open would still be found under its alias.
        for (const char* table :
             {"TempSkuList", "ControlTbl", "BkOdrTmp", "cOrdstmp", "srchtemp"}) {
            EXPECT_EQ(s.area(table), nullptr) << table;
        }
    }
    finish();
}

/// A run that ends at one of its stages: its boxes, and nothing written.
struct StageCase {
    // The name describes the point at which the run stops, and SCOPED_TRACE prints it with a
    // failure.
    const char* name;
    std::vector<Stock> stock;
    std::vector<BoOrder> orders;
    // 0 cancels the options screen, 1 takes all SKUs and 2 takes the SKUs given in the next field.
    int choice;
    Texts skus;
    // False means the SKU list screen is closed without saving; this is a different end from
    // saving a list that holds only blanks, and has a different message.
    bool skuListSaved;
    // Sets every listed line to No before the list is confirmed, so the run goes through to its
    // end with nothing to release.
    bool allNo;
    // False cancels the release list itself, after the allocation has been made.
    bool confirm;
    Texts boxes;
};

const std::vector<Stock> kStockA = {{"A", 5}, {"H", 5}, {"Z", 0}};
const std::vector<BoOrder> kOrdersA = {{kA1, kJan, {{11, "A", 1}}}};

// clang-format off
const std::vector<StageCase> kStageCases = {
    {"options cancelled", kStockA, kOrdersA, 0, {}, true, false, true,
     {"Backorder Release has been cancelled!"}},
    {"the SKU list closed without saving", kStockA, kOrdersA, 2, {"A"}, false, false, true,
     {"Backorder Release has been cancelled!"}},
    {"the SKU list saved without a SKU", kStockA, kOrdersA, 2, {"  "}, true, false, true,
     {"No skus have been selected. Backorder Release has been cancelled!"}},
    {"no candidate line at all", kStockA, {{kA1, kJan, {{11, "A", 1}}, {{"released", Value(true)}}}},
     1, {}, true, false, true,
     {"No backordered skus have been found. Backorder Release has been cancelled!"}},
    {"no SKU with free quantity", kStockA, {{kA1, kJan, {{11, "Z", 1}}}}, 1, {}, true, false, true,
     {"No skus available for release!"}},
    {"only lines on ship-complete hold", kStockA,
     {{kA1, kJan, {{11, "H", 1}}}, {kA2, kJan, {{21, "A", 1}}, {{"completed", Value(true)}}}},
     1, {}, true, false, true, {"There are no backorders with the selected SKUs."}},
    {"the release list cancelled", kStockA, kOrdersA, 1, {}, true, false, false,
     {"Backorder Release has been cancelled!"}},
    {"every line at No", kStockA, kOrdersA, 1, {}, true, true, true,
     {"No orders have been processed!"}},
};
// clang-format on

TEST_P(BoReleaseTest, EndsAtEachStageWithItsMessageAndWritesNothing) {
    // The cases follow the run from its first screen to its last, and each must leave lines,
    // orders and log untouched. The checks compare against snapshots rather than literal rows, so
    // a new case needs only its expected message.
    core::Session& s = open();
    for (const StageCase& c : kStageCases) {
        SCOPED_TRACE(c.name);
        prepare(c.stock, {}, c.orders);
        {
            // A line on ship-complete hold is no candidate of the list.
            platform::Table& items = core::storedTable(s, "items");
            (void)items.setOrder("itemnum");
            // The replace works on the row the seek has just found, so the seek must succeed
            // before the SKU is read. The stage cases use item number 11 for their first line, but
            // only the one with SKU H is changed.
            if (items.seek(Value(int64_t{11}), platform::SeekMode::Exact) &&
                shown(items.get("item")) == "H") {
                items.replace("schold", Value(true));
            }
        }
        // The snapshots are taken after the hold flag is written. Taken earlier, they would differ
        // from the end state in the H case although the run itself wrote nothing.
        const Texts linesBefore = storedLines();
        const Texts ordersBefore = storedOrders();
        ui().clear();
        release::BoReleaseScreens screens = scripted(
            c.choice, c.skus,
            [&c](platform::Table& list) {
                if (c.allNo) {
                    // The edit is made in the run's own work list, between allocation and release.
                    // The value is "No " with a trailing blank, the same three-character form the
                    // list screen shows.
                    for (list.goTop(); !list.eof(); list.skip()) {
                        list.replace("selrls", Value("No "));
                    }
                }
            },
            c.confirm);
        if (!c.skuListSaved) {
            // Replaces only the SKU list callback; the other scripted screens stay as they are, so
            // the run gets as far as this screen and sees it closed unsaved.
            screens.skuList = [](core::Session&) { return false; };
        }
        EXPECT_EQ(release::bkorels(s, screens), 0);
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(storedLines(), linesBefore);
        EXPECT_EQ(storedOrders(), ordersBefore);
        // An empty log shows that the run stopped before taking up any order, since even an order
        // that is passed over leaves a row.
        EXPECT_EQ(logRows(), Texts{});
    }
    finish();
}

// Typed SKUs are trimmed and put in upper case, and a rejected one adds a notice instead of ending
// the run. Choosing A brings in the set K that contains it, and through K its other component B,
// so B's line is listed although nobody typed B. C belongs to no set and was not typed, so its
// line stays back-ordered.
TEST_P(BoReleaseTest, SelectedSkusReportTheirNoticesInOneBoxAndBringInTheirSets) {
    core::Session& s = open();
    prepare({{"A", 5},
             {"B", 3},
             {"K", 0, 0, false, true},
             {"O", 9, 0, true},
             {"Z", 4, 4},
             {"I", 5},
             {"C", 8}},
            {{"K", "A", 1}, {"K", "B", 1}},
            {{kA1, kJan, {{11, "K", 1}}},
             {kA2, kFeb, {{21, "B", 1}}},
             {kA3, kFeb, {{31, "C", 1}}},
             // An ordinary order holding every unit of I.
             {1000009, kJan, {{91, "I", 5, false}}, {{"odr_type", Value("S")}}}});
    ui().expectYesNo("orders have been processed. Display Processing Log?", false);
    EXPECT_EQ(release::bkorels(s, scripted(2, {"zz", " o", "Z", "i", "a ", "A"})), 0);
    // K is limited by B: the smaller of 5 and 3 gives 3. Serving one set takes one B, which leaves
    // the 2 shown for the plain line.
    EXPECT_EQ(m_listed, (Texts{"1000001-01 K 1 3 Yes", "1000002-01 B 1 2 Yes"}));
    // The notices follow the order of typing and are joined into a single box, which
    // messbigCount() confirms below.
    EXPECT_EQ(boxes(), (Texts{"\r\n\r\nERROR: SKU Number ZZ not found in SKUMAST.DBF"
                              "\r\n\r\n SKU Number O is marked as out of stock."
                              "\r\n\r\n SKU Number Z has zero quantity (on hand - safety stock)."
                              "\r\n\r\n SKU Number I has insufficient quantity for backorder "
                              "release.",
                              kProcessed2}));
    EXPECT_EQ(messbigCount(), 1);
    EXPECT_EQ(storedLines(), (Texts{"11 1011000001 K FF", "21 1011000002 B FF",
                                    "31 1011000003 C TF", "91 1000009 I FF"}));
    finish();
}

// The first order is released whole, the second is split, and both have a payment to stamp.
// History entries are joined by a carriage return: an empty history starts without one, and an
// earlier entry such as JOE's is kept in front.
TEST_P(BoReleaseTest, HistoryLinesAndPaymentStampsOfAWholeReleaseAndASplit) {
    core::Session& s = open();
    // The payment stamps and the history lines about processing are expected with this switch on;
    // the runs in the case table, which do not set it, expect none.
    setInstallationRow("switches", {{"auth_bkodr", Value(true)}});
    prepare({{"A", 5}, {"C", 0}}, {},
            {{kA1, kJan, {{11, "A", 1}}, {{"mop", Value("Y")}, {"paynum", Value(500)}}},
             {kA2,
              kJan,
              {{21, "A", 1}, {22, "C", 1}},
              {{"paynum", Value(501)}, {"odrstatus", Value("03/01/2024 JOE: taken")}}}});
    appendRow(data(), "payments", {{"paynum", Value(500)}, {"prime_amt", Value(dec("10.00"))}});
    appendRow(data(), "payments", {{"paynum", Value(501)}, {"prime_amt", Value(dec("20.00"))}});
    ui().expectYesNo("orders have been processed. Display Processing Log?", false);
    EXPECT_EQ(release::bkorels(s, scripted(1)), 0);
    // The expected text goes down to the second and names the user, so it holds only with the
    // fixture's fixed clock and user.
    const std::string at = " 03/05/2024 02:07:09 PM by ABC";
    EXPECT_EQ(platform::textOf(orderField(kA1, "odrstatus")),
              "Entire order was released by the B/O release program on" + at +
                  "\rOrder was processed and settled by the B/O release program on" + at);
    // For a split the processing entry comes before the release entry, the reverse of a whole
    // release. The release entry also names the new order and the batch.
    EXPECT_EQ(platform::textOf(orderField(kA2, "odrstatus")),
              "03/01/2024 JOE: taken\rOrder was processed and settled by the B/O release program "
              "on" +
                  at +
                  "\rBack order was released by B/O release program on:  03/05/2024 "
                  "02:07:09 PM by ABC and was split into an additional back order for un-released "
                  "items.  New split back order number is 1021000002.  Order was tagged with back "
                  "order release batch no.:  1");
    // The split-off order starts its own history, with a date but no time, and points back to the
    // order it came from.
    EXPECT_EQ(platform::textOf(orderField(backOrder(1000002, 2), "odrstatus")),
              "This back order was created by the B/O release program on "
              "03/05/2024 by ABC.  This new back order was split from back order:  1011000002");
    // Method "Y": processed, not settled; its payment processed, not settled.
    EXPECT_EQ(storedOrders(),
              (Texts{"1011000001 T '1' 0.00 TF paid", "1011000002 T '1' 10.00 TT paid",
                     "1021000002 F '' 10.00 FF paid"}));
    // The two dates are processed and settled, with "-" for one not set. They go with the order's
    // TF flags above, as the second payment's two dates go with TT.
    EXPECT_EQ(paymentDates(500), "2024-03-05 -");
    EXPECT_EQ(paymentDates(501), "2024-03-05 2024-03-05");
    // The two payments stored above and the one created for the split-off order.
    EXPECT_EQ(paymentCount(), 3);
    finish();
}

// Three orders of method "U" with no pay number, with pay number 77 that has no payments row, and
// with one that has. All three are released; only the last is also marked processed and settled,
// and the other two get a log note saying why not.
TEST_P(BoReleaseTest, NoPaymentStampsAndTheirNotes) {
    core::Session& s = open();
    setRow("datacfg", {{"set_no_pay", Value(true)}});
    prepare({{"A", 5}}, {},
            {{kA1, kJan, {{11, "A", 1}}, {{"mop", Value("U")}}},
             {kA2, kJan, {{21, "A", 1}}, {{"mop", Value("U")}, {"paynum", Value(77)}}},
             {kA3, kJan, {{31, "A", 1}}, {{"mop", Value("U")}, {"paynum", Value(500)}}}});
    appendRow(data(), "payments", {{"paynum", Value(500)}, {"prime_amt", Value(dec("10.00"))}});
    ui().expectYesNo("         3 orders have been processed. Display Processing Log?", false);
    EXPECT_EQ(release::bkorels(s, scripted(1)), 0);
    const std::string tail =
        "Backorder was not marked as processed and settled as specified by the "
        "DATACFG.SET_NO_PAY flag and MOP = 'U'.";
    // The notes are compared letter for letter, including the places where a number and the next
    // word stand without a blank. The third order has no extra note because its payment was found.
    EXPECT_EQ(logRows(),
              (Texts{"1011000001 1 03/05/2024 TF 0 |" + note1(kA1) + note2(kA1) + kWholeNote +
                         "\rPay # 0was not a valid pay #.  " + tail,
                     "1011000002 1 03/05/2024 TF 0 |" + note1(kA2) + note2(kA2) + kWholeNote +
                         "\rUnable to locate pay # 77in the PAYMENTS table.  " + tail,
                     "1011000003 1 03/05/2024 TF 0 |" + note1(kA3) + note2(kA3) + kWholeNote}));
    EXPECT_EQ(storedOrders(), (Texts{"1011000001 T '1' 0.00 FF -", "1011000002 T '1' 0.00 FF paid",
                                     "1011000003 T '1' 0.00 TT paid"}));
    EXPECT_EQ(paymentDates(500), "2024-03-05 2024-03-05");
    finish();
}

// The next batch is one more than that of the last log row, 1 for an empty log, and 1 again after
// 999,999,999. It goes by the last row and not by the highest number: after the wrapped run has
// logged batch 1 the next is 2, although a row with 999,999,999 is still in the table.
TEST_P(BoReleaseTest, BatchNumbersFollowTheLastLogRowAndWrap) {
    core::Session& s = open();
    clearTables({"bkrellog"});
    EXPECT_EQ(release::nextReleaseBatch(s), 1);
    appendRow(data(), "bkrellog", {{"ordernum", Value(5)}, {"relsbtch", Value(41)}});
    EXPECT_EQ(release::nextReleaseBatch(s), 42);
    appendRow(data(), "bkrellog", {{"ordernum", Value(6)}, {"relsbtch", Value(999'999'999)}});
    EXPECT_EQ(release::nextReleaseBatch(s), 1);

    prepare({{"A", 5}}, {}, {{kA1, kJan, {{11, "A", 1}}}});
    // Stored again after prepare(), so that the run itself and not just the helper function has to
    // wrap.
    appendRow(data(), "bkrellog", {{"ordernum", Value(6)}, {"relsbtch", Value(999'999'999)}});
    ui().expectYesNo("orders have been processed. Display Processing Log?", false);
    EXPECT_EQ(release::bkorels(s, scripted(1)), 0);
    EXPECT_EQ(shown(orderField(kA1, "user2")), "1");
    // Only the last row is compared, because the log also holds the row stored by hand.
    EXPECT_EQ(logRows().back(),
              "1011000001 1 03/05/2024 TF 0 |" + note1(kA1) + note2(kA1) + kWholeNote);
    EXPECT_EQ(release::nextReleaseBatch(s), 2);
    finish();
}

// The release must look at order and line again when it reaches them and not rely on the
// allocation. The callback of the scripted list gives the moment in between: the list is built,
// but nothing has been released yet.
TEST_P(BoReleaseTest, AnOrderChangedAfterTheAllocationIsPassedOverWithANote) {
    core::Session& s = open();
    prepare(
        {{"A", 9}}, {},
        {{kA1, kJan, {{11, "A", 1}}}, {kA2, kJan, {{21, "A", 1}}}, {kA3, kJan, {{31, "A", 1}}}});
    ui().expectYesNo("         3 orders have been processed. Display Processing Log?", false);
    EXPECT_EQ(
        release::bkorels(
            s, scripted(1, {},
                        [&s](platform::Table&) {
                            // Another user releases one order and
                            // ships the line of another meanwhile.
                            platform::Table& orders = core::storedTable(s, "orders");
                            (void)orders.setOrder("ordernum");
                            // An ASSERT inside a lambda leaves only the lambda, not the test. If a
                            // seek failed, the run would go on without the change and the
                            // comparisons below would fail as well.
                            ASSERT_TRUE(orders.seek(Value(kA1), platform::SeekMode::Exact));
                            orders.replace("released", Value(true));
                            platform::Table& items = core::storedTable(s, "items");
                            (void)items.setOrder("itemnum");
                            ASSERT_TRUE(items.seek(Value(int64_t{21}), platform::SeekMode::Exact));
                            items.replace("backorderd", Value(false));
                        })),
        0);
    // The whole note of a passed-over order. The two notes of a normal release are not expected in
    // front of it, so the change has to be noticed before they are written.
    const auto changed = [](int64_t ordernum) {
        return "\rBKORELS:  Order " + std::to_string(ordernum) +
               " was changed by another user after the allocation - it was passed over and not "
               "released.";
    };
    EXPECT_EQ(logRows(),
              (Texts{"1011000001 1 03/05/2024 FF 0 |" + changed(kA1),
                     "1011000002 1 03/05/2024 FF 0 |" + changed(kA2),
                     "1011000003 1 03/05/2024 TF 0 |" + note1(kA3) + note2(kA3) + kWholeNote}));
    EXPECT_EQ(storedLines(),
              (Texts{"11 1011000001 A TF", "21 1011000002 A FF", "31 1011000003 A FF"}));
    // The first order is released by the other user's change, not by this run, and so has no
    // batch. The second is neither released nor changed in any other field shown here.
    EXPECT_EQ(storedOrders(), (Texts{"1011000001 T '' 0.00 FF -", "1011000002 F '' 0.00 FF -",
                                     "1011000003 T '1' 0.00 FF -"}));
    finish();
}

// The free figure is 99,999,999 on hand plus 5 for the negative line, 100,000,004 in all, one
// digit more than the list's field takes. The run must show 99,999,999, log the overflow and still
// release the line.
TEST_P(BoReleaseTest, AnAvailabilityAboveTheFieldIsCappedAndLogged) {
    core::Session& s = open();
    // A negative line of an ordinary order raises the free figure above on hand.
    prepare({{"A", 99'999'999}}, {},
            {{kA1, kJan, {{11, "A", 1}}},
             {1000009, kJan, {{91, "A", -5, false}}, {{"odr_type", Value("S")}}}});
    clearTables({"errorlog"});
    // Sends error messages to the errorlog table, which was emptied just before, so the single row
    // read below comes from this run.
    setRow("datacfg", {{"useerrdbf", Value(true)}});
    ui().expectYesNo("orders have been processed. Display Processing Log?", false);
    EXPECT_EQ(release::bkorels(s, scripted(1)), 0);
    EXPECT_EQ(m_listed, (Texts{"1000001-01 A 1 99999999 Yes"}));
    // The log's message field keeps its first 50 characters.
    EXPECT_EQ(errorLogMessages(), (Texts{"Tried to fill BKODRTMP.AVAIL field with too large"}));
    finish();
}

// Only one release may run on a data set at a time. A second session holds the lock, first for the
// whole of a run that is cancelled while waiting, then for part of a run that waits and goes on.
TEST_P(BoReleaseTest, ASecondReleaseWaitsForTheFirstOrLeaves) {
    core::Session& s = open();
    prepare({{"A", 5}}, {}, {{kA1, kJan, {{11, "A", 1}}}});
    SessionRig& other = newDataSetSession();
    // Held through a pointer so that the lock can be given up at a chosen moment, from another
    // thread, by resetting it.
    auto first = std::make_unique<release::bo::RunLock>(*other.session);
    ASSERT_TRUE(first->take());

    // Cancelled while waiting: nothing done.
    ui().cancelProgressAfter(2);
    EXPECT_EQ(release::bkorels(s, scripted(1)), 0);
    EXPECT_EQ(boxes(), (Texts{"Backorder Release has been cancelled!"}));
    EXPECT_EQ(logRows(), Texts{});

    // Waiting until the first run ends, then releasing.
    ui().clear();
    // The delay keeps the lock taken when the run below starts. The thread uses a local variable
    // by reference, so it must be joined before the test leaves; up to the join only EXPECT checks
    // may stand, because an early return with a joinable thread ends the program.
    std::thread ends([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        first.reset();
    });
    ui().expectYesNo("orders have been processed. Display Processing Log?", false);
    EXPECT_EQ(release::bkorels(s, scripted(1)), 0);
    ends.join();
    EXPECT_EQ(logRows().size(), 1U);
    // A finished release alone does not prove that there was a wait, so the progress text is
    // looked for too.
    bool waited = false;
    for (const platform::ShownEntry& entry : ui().shown()) {
        waited = waited || (entry.kind == platform::ShownKind::Progress &&
                            entry.text == "another workstation is releasing back orders");
    }
    EXPECT_TRUE(waited);
    finish();
}

// Two checks on one batch: the run hands the preview just its own rows, and the real layout then
// prints the expected words. The earlier row with batch 41 makes this run batch 42, and having
// only two recorded rows shows that the older batch was left out.
TEST_P(BoReleaseTest, TheProcessingLogIsPreviewedOverTheBatchAndPrintsToPdf) {
    ensureGuiApplication();
    core::Session& s = open();
    release::registerReleaseLayouts(m_rig->context->reportLayouts());
    prepare({{"A", 5}, {"C", 0}}, {},
            {{kA1, kJan, {{11, "A", 1}, {12, "C", 1}}}, {kA2, kJan, {{21, "A", 1}}}});
    appendRow(data(), "bkrellog", {{"ordernum", Value(5)}, {"relsbtch", Value(41)}});
    // Answering yes is what makes the run request the report.
    ui().expectYesNo("         2 orders have been processed. Display Processing Log?", true);
    EXPECT_EQ(release::bkorels(s, scripted(1)), 0);
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& recorded = m_rig->reports.requests().front();
    EXPECT_EQ(recorded.layout, "bkorels");
    ASSERT_EQ(recorded.records.size(), 2U);
    EXPECT_EQ(recorded.records[0].get("ordernum").integer(), kA1);
    EXPECT_EQ(recorded.records[1].get("relsbtch").integer(), 42);

    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "bkorels.pdf";
    PdfInstead service(m_rig->context->reportLayouts(), m_rig->ui, pdf.string());
    // From here on reports go to a local object. The recorder has to be put back before the first
    // ASSERT that could leave the test, or the context would keep a pointer to an object that no
    // longer exists.
    m_rig->context->setReports(&service);
    platform::Table& log = core::storedTable(s, "bkrellog");
    log.goTop();
    platform::ReportRequest request;
    request.layout = "bkorels";
    request.rows = &log;
    request.values["relsbtch"] = Value(42);
    request.output = platform::ReportRequest::Output::Pdf;
    request.pdfPath = pdf.string();
    (void)service.run(request);
    m_rig->context->setReports(&m_rig->reports);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ui().lastMessage();
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    // The text is checked only after the tool's status, since the output of a failed call would
    // give misleading failures in the loop.
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    for (const char* expected :
         {"Back Order Release Processing Log", "Release Batch No.: 42", "Order #", "Outcome",
          "1011000001", "1021000001", "Order split and released. Process completed.",
          "Entire order was released. Process completed.", "03/05/2024"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    finish();
}

// Goes through the registered module and the real forms instead of scripted callbacks. The forms
// and questions are queued beforehand, because the module call returns only after the whole run.
TEST_P(BoReleaseTest, FromTheModuleThroughTheScreensTheUsersChoicesAreReleased) {
    core::Session& s = open();
    release::registerReleaseModules(s.modules);
    prepare({{"A", 3}, {"B", 2}, {"C", 0}, {"K", 0, 0, false, true}},
            {{"K", "A", 1}, {"K", "B", 1}},
            {{kA1, kJan, {{11, "A", 2}}},
             {kA2, kFeb, {{21, "K", 1}}},
             {kA3, kMar, {{31, "A", 1}, {32, "C", 1}}}});
    screens().expectForm<release::RelsOpts>([](release::RelsOpts& screen) {
        screen.setOption(release::RelsOpts::kSelected);
        screen.ok();
    });
    screens().expectForm<release::BkOrlSku>([](release::BkOrlSku& screen) {
        EXPECT_TRUE(screen.keySku(" a"));
        EXPECT_EQ(screen.rows().at(0).desc, "");
        screen.save();
    });
    screens().expectForm<release::BkOrlOrd>([this](release::BkOrlOrd& screen) {
        Texts rows;
        for (const release::ReleaseLineRow& row : screen.rows()) {
            rows.push_back(row.dispodrnum + " " + row.item + " " + std::to_string(row.avail) + " " +
                           row.selrls);
        }
        // With A 3 and B 2 there are 2 sets free. One set takes an A and leaves 2, the January
        // line takes both, and the March line finds 0 and starts at No.
        EXPECT_EQ(rows, (Texts{"1000002-01 K 2 Yes", "1000001-01 A 2 Yes", "1000003-01 A 0 No "}));
        // All back to No, then the plain lines by hand: the set no longer fits.
        screen.allNo();
        screen.doubleClick(2, 0);
        screen.doubleClick(1, 4);
        screen.doubleClick(0, 8);
        screen.save();
    });
    ui().expectYesNo("Release back orders?", true);
    ui().expectYesNo("         2 orders have been processed. Display Processing Log?", false);
    // The results follow the user's picks and not the first proposal: K stays back-ordered, and
    // the March order, proposed at No, is released and split because its C line is left over.
    EXPECT_TRUE(s.modules.run(s, "Bkorels", {}));
    EXPECT_EQ(boxes(), (Texts{"Insufficient quantities to release this item. ",
                              "Release back orders?", kProcessed2}));
    EXPECT_EQ(storedLines(), (Texts{"11 1011000001 A FF", "21 1011000002 K TF",
                                    "31 1011000003 A FF", "new 1021000003 C TF"}));
    EXPECT_EQ(storedOrders(),
              (Texts{"1011000001 T '1' 0.00 FF -", "1011000002 F '' 0.00 FF -",
                     "1011000003 T '1' 10.00 FF -", "1021000003 F '' 10.00 FF paid"}));
    EXPECT_EQ(logRows(),
              (Texts{"1011000001 1 03/05/2024 TF 0 |" + note1(kA1) + note2(kA1) + kWholeNote,
                     "1011000003 1 03/05/2024 TT 1021000003 |" + note1(kA3) + note2(kA3) +
                         note3(backOrder(1000003, 2)) + kSplitNote}));
    finish();
}

// An order that cannot be split must be undone completely, while the run goes on with the next.
// The failed order still counts as processed and gets its log row, but its lines, its released
// flag and the payments stay as they were.
TEST_P(BoReleaseTest, AFailedSplitRollsTheOrderBackAndLogsItAlone) {
    core::Session& s = open();
    std::vector<BoOrder> orders = {{kA1, kJan, {{11, "A", 1}, {12, "C", 1}}},
                                   {kA2, kJan, {{21, "A", 1}}}};
    // Every other sub-number of main order 1000001 is taken by a cancelled back order.
    for (int64_t sub = 2; sub <= 99; ++sub) {
        // The numbers 1021000001 to 1991000001 are taken. These orders have no lines and are
        // cancelled, so they add nothing to the list but still block their numbers.
        orders.push_back({backOrder(1000001, sub), kJan, {}, {{"odr_status", Value("D")}}});
    }
    prepare({{"A", 5}, {"C", 0}}, {}, orders);
    ui().expectYesNo("         2 orders have been processed. Display Processing Log?", false);
    EXPECT_EQ(release::bkorels(s, scripted(1)), 0);
    const Texts logs = logRows();
    // Stops here if a row is absent, because the next lines read both by index.
    ASSERT_EQ(logs.size(), 2U);
    EXPECT_EQ(logs[0], "1011000001 1 03/05/2024 FF 0 |" + note1(kA1) + note2(kA1) +
                           "\rUnable to release order record 1011000001");
    EXPECT_EQ(logs[1], "1011000002 1 03/05/2024 TF 0 |" + note1(kA2) + note2(kA2) + kWholeNote);
    const Texts messages = boxes();
    ASSERT_GE(messages.size(), 2U);
    // The error box comes just before the closing question. Only its place from the end is
    // checked, so other boxes may come earlier.
    EXPECT_EQ(messages[messages.size() - 2], "Unable to release order record 1011000001");
    const Texts lines = storedLines();
    EXPECT_EQ(Texts(lines.begin(), lines.begin() + 3),
              (Texts{"11 1011000001 A TF", "12 1011000001 C TF", "21 1011000002 A FF"}));
    EXPECT_EQ(shown(orderField(kA1, "released")), "F");
    EXPECT_EQ(paymentCount(), 0);
    finish();
}

// Cancelling takes effect between orders: the one in hand is completed with its log row, and those
// not yet reached are neither changed nor logged. The closing question therefore speaks of 1 order
// although 3 were selected.
TEST_P(BoReleaseTest, StoppedBetweenOrdersTheRestAreLeftAsTheyWere) {
    core::Session& s = open();
    prepare(
        {{"A", 9}}, {},
        {{kA1, kJan, {{11, "A", 1}}}, {kA2, kJan, {{21, "A", 1}}}, {kA3, kJan, {{31, "A", 1}}}});
    ui().cancelProgressAfter(2);
    ui().expectYesNo("         1 orders have been processed. Display Processing Log?", false);
    EXPECT_EQ(release::bkorels(s, scripted(1)), 0);
    EXPECT_EQ(storedOrders(), (Texts{"1011000001 T '1' 0.00 FF -", "1011000002 F '' 0.00 FF -",
                                     "1011000003 F '' 0.00 FF -"}));
    EXPECT_EQ(storedLines(),
              (Texts{"11 1011000001 A FF", "21 1011000002 A TF", "31 1011000003 A TF"}));
    EXPECT_EQ(logRows().size(), 1U);
    finish();
}

/// Orders of every kind the open and unshipped quantities count or leave out, plain and kit
/// lines, a kit inside a kit.
std::vector<BoOrder> ordersOfEveryKind() {
    // Adds the order type to the other fields, so each row below shows only what sets its order
    // apart. The quantities of A differ from order to order, which helps to trace a wrong total to
    // the order that caused it.
    const auto order = [](int64_t ordernum, const char* type, std::vector<BoLine> lines,
                          Fields more = {}) {
        more.emplace_back("odr_type", Value(type));
        return BoOrder{ordernum, kJan, std::move(lines), std::move(more)};
    };
    return {
        order(100, "S", {{1, "A", 2}, {2, "K", 3}, {3, "KK", 1}}),
        order(101, "S", {{11, "A", 5}}, {{"fxshipdate", Value(Date(2024, 3, 1))}}),
        order(102, "S", {{21, "A", 7}}, {{"shiptrack", Value("1Z")}}),
        order(103, "S", {{31, "B", 4}}, {{"historical", Value(true)}}),
        order(104, "S", {{41, "B", 6}}, {{"completed", Value(true)}}),
        order(105, "R", {{51, "A", -1}}),
        order(106, "E", {{61, "A", 9}}),
        order(107, "S", {{71, "B", 8}}, {{"odr_status", Value("D")}}),
        order(backOrder(108), "B", {{81, "A", 11}}),
        order(backOrder(109), "B", {{91, "A", 13}}, {{"released", Value(true)}}),
        order(backOrder(110), "B", {{101, "K", 2}}, {{"processed", Value(true)}}),
        order(111, "Z", {{111, "B", 1, false, "0", "D"}, {112, "N", 3}}),
        order(112, "S", {{121, "A", 1}, {122, "P", 4}}),
    };
}

// The control table's unshipped units: the lines of live orders and released back orders
// not yet shipped, whatever their tracking number; refunds, waiting back orders, shipped,
// finished, historical and cancelled orders left out; a SKU without lines at 0.
TEST_P(BoReleaseTest, TheControlTableCountsEachSkusUnshippedUnits) {
    // A line counts under its own SKU and sets are not broken down: the 3 sets K of order 100 add
    // to K and nothing to A. The stock given to prepare() plays no part in these figures.
    core::Session& s = open();
    prepare({{"A", 50}}, {}, ordersOfEveryKind());
    platform::Table& control = release::bo::freshWorkTable(s, "ControlTbl", "ControlTbl");
    // The rows are created with only their SKU, and fillUnshipped() must supply the figure,
    // including 0 for Q, which no order names.
    for (const char* sku : {"A", "B", "K", "KK", "N", "P", "Q"}) {
        platform::Record row(control.schema());
        row.set("sku", Value(sku));
        (void)control.append(row);
    }
    release::bo::fillUnshipped(s, control);
    std::map<std::string, int64_t> units;
    for (control.goTop(); !control.eof(); control.skip()) {
        // The SKU is trimmed because the stored text may be padded with blanks, and a padded key
        // would not equal the expected one.
        units[platform::rtrim(control.get("sku").text())] =
            platform::integerOf(control.get("rel_notshp"));
    }
    // A adds up the plain order, the tracked one, type "E", the released back order and the last
    // order: 32. Left out are 5 shipped, -1 refunded and 11 still waiting. B's single unit comes
    // from a line marked "D" in a live order, so that mark on a line does not exclude it.
    EXPECT_EQ(units, (std::map<std::string, int64_t>{{"A", 2 + 7 + 9 + 13 + 1},
                                                     {"B", 1},
                                                     {"K", 3},
                                                     {"KK", 1},
                                                     {"N", 3},
                                                     {"P", 4},
                                                     {"Q", 0}}));
    finish();
}

// groupedAvail() works out all SKUs at once and must agree with GetAvail(), which is asked for one
// SKU at a time. No figures are written down here, so a rule changed in one of the two has to be
// changed in the other.
TEST_P(BoReleaseTest, TheGroupedAvailabilityEqualsTheFigureOfEachSku) {
    core::Session& s = open();
    // A bom row given twice and one of a parent that is no set.
    const std::vector<BoOrder> kinds = ordersOfEveryKind();
    // The first fixture has a set inside a set, KK holding K. In the second, B has less on hand
    // than its safety stock, and the orders name SKUs that are not stocked.
    const std::vector<std::pair<std::vector<Stock>, std::vector<Component>>> fixtures = {
        {{{"A", 50, 3},
          {"B", 20},
          {"N", 0},
          {"P", 5},
          {"K", 0, 0, false, true},
          {"KK", 0, 0, false, true}},
         {{"K", "A", 2},
          {"K", "B", 1},
          {"K", "B", 1},
          {"KK", "K", 1},
          {"KK", "A", 3},
          {"P", "N", 2}}},
        {{{"A", 5}, {"B", 0, 2}}, {}},
    };
    for (const auto& [stock, sets] : fixtures) {
        prepare(stock, sets, kinds);
        const std::map<std::string, int64_t> grouped = release::groupedAvail(s);
        // One entry for each stocked SKU and no more, even where orders name others. It also
        // guards the at() calls below, which throw for an absent key.
        ASSERT_EQ(grouped.size(), stock.size());
        for (const Stock& st : stock) {
            EXPECT_EQ(grouped.at(st.sku), inventory::GetAvail(s, st.sku, "BKR")) << st.sku;
        }
    }
    // The stock of the release cases is reused because it adds out-of-stock marks, held orders and
    // sets short of a component.
    for (const RunCase& c : kRunCases) {
        prepare(c.stock, c.sets, c.orders);
        const std::map<std::string, int64_t> grouped = release::groupedAvail(s);
        for (const Stock& st : c.stock) {
            EXPECT_EQ(grouped.at(st.sku), inventory::GetAvail(s, st.sku, "BKR"))
                << c.name << " " << st.sku;
        }
    }
    finish();
}

}  // namespace

// TEST_P only defines the tests; this line creates them for the database engines, and without it
// none of them would run.
QUORVANE_INSTANTIATE_ENGINES(BoReleaseTest);

}  // namespace quorvane::testing
