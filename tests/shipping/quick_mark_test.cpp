/*
 * Checks how orders are marked shipped in batches, from the choice of ship methods to the batch
 * that is stored. The condition tests at the top need no data set; the others run on
 * QuickMarkTest, seed orders, begin a session and drive the screen objects directly. QuickMarkOpen
 * leads to QuickMarkSelect, which opens QuickMarkRun with a ShipMethodCondition; process() on the
 * run writes the order marks, one qmrk_batch_doc_list row per order and the qmrkbtch header that
 * QuickMarkBatch shows. Scripted answers and form handlers have to be queued before the call that
 * asks for them. Results are checked on the screen object and again in tables opened anew.
 */
#include "shipping/quick_mark.h"

#include <sys/types.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/work_selections.h"
#include "platform/report/report_service.h"
#include "quick_mark_fixture.h"
#include "shipping/order_shipped.h"
#include "shipping/quick_mark_run.h"
#include "support/child_processes.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using shipping::QuickMarkRow;
using shipping::QuickMarkRun;
using shipping::ShipMethodCondition;

// The numbers 1 to `count`, so the highest number equals the size; a count of 0 gives an empty
// list.
std::vector<int64_t> numbers(int64_t count) {
    std::vector<int64_t> all;
    for (int64_t n = 1; n <= count; ++n) {
        all.push_back(n);
    }
    return all;
}

// --- the ship-method condition --------------------------------------------------------------

struct GroupCase {
    // How many ship methods are chosen.
    size_t methods;
    // How many IN tests that many methods must be split into.
    size_t tests;
};

class ShipMethodGroups : public ::testing::TestWithParam<GroupCase> {};

// For each size the tests must hold all numbers between them: with 25 methods the sizes have to
// add up to 25, with no test above kMethodsPerTest.
TEST_P(ShipMethodGroups, MembershipTestsHoldAtMostTwentyFourNumbersEach) {
    const GroupCase c = GetParam();
    EXPECT_EQ(shipping::shipMethodTestCount(c.methods), c.tests);
    const ShipMethodCondition condition(numbers(static_cast<int64_t>(c.methods)));
    ASSERT_EQ(condition.tests().size(), c.tests);
    size_t total = 0;
    for (const std::vector<int64_t>& test : condition.tests()) {
        EXPECT_LE(test.size(), shipping::kMethodsPerTest);
        total += test.size();
    }
    EXPECT_EQ(total, c.methods);
    std::vector<Value> params;
    // sql() appends one parameter for each number to the caller's vector, so the vector has to
    // start empty for the count below to mean anything.
    const std::string sql = condition.sql("o.shipvia", params);
    EXPECT_EQ(params.size(), c.methods);
    // With two or more tests the text contains OR, and the outer bracket keeps it one term when it
    // is joined to other conditions by AND.
    if (c.tests > 1) {
        EXPECT_EQ(sql.front(), '(');
        EXPECT_EQ(sql.back(), ')');
    }
    // The numbers run from 1 to `methods`, so the largest is a member and the next one is not.
    // With no methods the first call asks about 0 and must be false: an empty condition holds for
    // no number.
    EXPECT_EQ(condition.holds(static_cast<int64_t>(c.methods)), c.methods > 0);
    EXPECT_FALSE(condition.holds(static_cast<int64_t>(c.methods) + 1));
}

// The sizes sit on both sides of each limit: 24 still fits one test and 25 needs a second, 48 fits
// two and 49 needs a third. Zero methods need no test at all.
INSTANTIATE_TEST_SUITE_P(Counts, ShipMethodGroups,
                         ::testing::Values(GroupCase{0, 0}, GroupCase{1, 1}, GroupCase{24, 1},
                                           GroupCase{25, 2}, GroupCase{48, 2}, GroupCase{49, 3}));

TEST(ShipMethodConditionText, TwentyFiveNumbersAreTwoTestsJoinedByOrInOneBracket) {
    std::vector<Value> params;
    const std::string sql = ShipMethodCondition(numbers(25)).sql("v", params);
    std::string first = "v IN (?";
    // The text already has one placeholder, so 23 more make the 24 of a full first test; the
    // twenty-fifth number stands alone in the second.
    for (int n = 1; n < 24; ++n) {
        first += ", ?";
    }
    EXPECT_EQ(sql, "(" + first + ") OR v IN (?))");
    // The last parameter is 25, the number of the second test, so parameters follow the order of
    // the placeholders.
    EXPECT_EQ(platform::integerOf(params.back()), 25);
    params.clear();
    // A single test gets no outer bracket.
    EXPECT_EQ(ShipMethodCondition(std::vector<int64_t>{7, 9}).sql("v", params), "v IN (?, ?)");
    // No numbers give empty text instead of an `IN ()`, which is not valid in standard SQL.
    EXPECT_EQ(ShipMethodCondition().sql("v", params), "");
}

// --- the run screen -------------------------------------------------------------------------

class QuickMarkTest : public ShippingFilesTest {
protected:
    // The base SetUp comes first because it prepares the data set that these rows are appended to.
    // Customer 77 and method 44 are left out on purpose: tests use those numbers for records that
    // do not exist.
    void SetUp() override {
        ShippingFilesTest::SetUp();
        addCustomer(1, "Ann", "Able", "NY");
        addCustomer(2, "Bob", "Baker", "CA");
        addCustomer(3, "Cy", "Cole", "TX");
        addMethod(1, "Ground");
        addMethod(2, "Air");
        addMethod(3, "Truck");
    }

    // Static so that a lambda without `this` can call it, as the form handler of the selection
    // test does.
    static std::vector<int64_t> orderNumbers(const std::vector<QuickMarkRow>& rows) {
        std::vector<int64_t> found;
        for (const QuickMarkRow& row : rows) {
            found.push_back(row.ordernum);
        }
        return found;
    }
    /// Every `qmrk_batch_doc_list` row as "batch|order|marked|reason".
    std::vector<std::string> docList() {
        // The trailing blanks of the reason are trimmed, so a marked order with no reason reads
        // "1|101|T|" with nothing after the last bar.
        std::vector<std::string> rows;
        auto list = data().open(*m_registry.find("qmrk_batch_doc_list"), "doclist_t");
        for (list->goTop(); !list->eof(); list->skip()) {
            rows.push_back(std::to_string(platform::integerOf(list->get("qmbatchnum"))) + "|" +
                           std::to_string(platform::integerOf(list->get("ordernum"))) + "|" +
                           (platform::logicalOf(list->get("marked")) ? "T" : "F") + "|" +
                           platform::rtrim(platform::textOf(list->get("mrk_comm"))));
        }
        return rows;
    }
};

// Each order from 102 to 116 differs from a listable one in a single respect, so an extra number
// in the result points straight at the condition that failed. 105 is added before 101 to show that
// the list is sorted and not left in the order of entry.
TEST_P(QuickMarkTest, TheListHoldsReadyOrdersOfTheChosenMethodsInOrderNumberOrder) {
    addCustomer(9, "Sue", "Shipto", "WA");
    addOrder(105, 1, 1);                                       // listed
    addOrder(101, 2, 2, {{"shiptocust", Value(int64_t{9})}});  // listed, ship-to names
    addOrder(102, 1, 3);                                       // method not chosen
    addOrder(103, 1, 1, {{"processed", Value(false)}});
    addOrder(104, 1, 1, {{"completed", Value(true)}});
    addOrder(106, 1, 1, {{"fxshipdate", Value(Date(2024, 3, 1))}});
    addOrder(107, 1, 1, {{"shiptrack", Value("1Z9")}});
    addOrder(108, 1, 1, {{"odr_type", Value("R")}});
    addOrder(109, 1, 1, {{"odr_type", Value("E")}});
    addOrder(110, 1, 1, {{"odr_status", Value("D")}});
    addOrder(111, 1, 1, {{"odr_status", Value("H")}});
    addOrder(112, 1, 1, {{"shphold", Value(true)}});
    addOrder(113, 1, 1, {{"pending", Value(true)}});
    addOrder(114, 1, 1, {{"historical", Value(true)}});
    addOrder(115, 77, 1);                                      // customer missing
    addOrder(116, 1, 44);                                      // method missing
    addOrder(117, 3, 2, {{"psbatchnum", Value(int64_t{5})}});  // listed, printed
    core::Session& s = begin();

    // Methods 1 and 2 are chosen, which leaves out 102 by its method 3 and 116 by its unknown
    // method 44.
    QuickMarkRun all(s, ShipMethodCondition({1, 2}), -1, false);
    ASSERT_TRUE(all.opened());
    EXPECT_EQ(orderNumbers(all.allRows()), (std::vector<int64_t>{101, 105, 117}));
    // Row 0 is order 101, placed by customer 2 but shipped to customer 9. The row carries the
    // number and name of the ship-to customer.
    const QuickMarkRow shipTo = all.allRows()[0];
    EXPECT_EQ(shipTo.custnum, 9);
    EXPECT_EQ(shipTo.lastname, "Shipto");
    EXPECT_EQ(shipTo.smname, "Air");
    EXPECT_FALSE(shipTo.selected);
    EXPECT_EQ(QuickMarkRun::selectText(shipTo), "No ");
    EXPECT_EQ(all.selectedCount(), 0);
    // The default tracking text ends in the login id that readySession sets.
    EXPECT_EQ(all.trackingText(), "Quick Mark by JOE");
    all.exit();
}

// The last constructor argument limits the list to orders with a print batch number: 102 has 3 and
// is listed, 101 has none and is not.
TEST_P(QuickMarkTest, PrintedOnlyListsOrdersOfAPrintBatch) {
    addOrder(101, 1, 1);
    addOrder(102, 1, 1, {{"psbatchnum", Value(int64_t{3})}});
    core::Session& s = begin();
    QuickMarkRun run(s, ShipMethodCondition({1}), -1, true);
    EXPECT_EQ(orderNumbers(run.allRows()), (std::vector<int64_t>{102}));
}

// One order to type into the run screen. `order` overrides the defaults of addOrder, `name` labels
// a failure, and `custnum` is 77 where the customer must be missing.
struct RefusalCase {
    const char* name;
    Fields order;
    int64_t custnum;
    std::string text;  // empty: accepted
};

// Where a refused case breaks two rules at once, the expected text shows which is tested first.
// The "ship hold" order is also pending and must be refused for the shipment hold; the "pending"
// order is also unprocessed and must be refused as pending. Reordering the checks in the screen
// would change these messages.
TEST_P(QuickMarkTest, TypedOrdersAreTestedInTheRunScreensOrder) {
    const std::vector<RefusalCase> cases = {
        {"type C",
         {{"odr_type", Value("C")}, {"odr_status", Value("H")}},
         1,
         "The order number entered has been CANCELLED."},
        {"status D",
         {{"odr_status", Value("D")}},
         1,
         "The order number entered has been CANCELLED."},
        {"type D",
         {{"odr_type", Value("D")}, {"shphold", Value(true)}},
         1,
         "The order number entered has been DELETED."},
        {"hold",
         {{"odr_status", Value("H")}, {"shphold", Value(true)}},
         1,
         "The order number entered is on HOLD."},
        {"ship hold",
         {{"shphold", Value(true)}, {"pending", Value(true)}},
         1,
         "The order number entered is on SHIPMENT HOLD."},
        {"pending",
         {{"pending", Value(true)}, {"processed", Value(false)}},
         1,
         "The order number entered is on PENDING HOLD."},
        {"back order",
         {{"odr_type", Value("B")}, {"processed", Value(false)}},
         1,
         "The order number entered is BACKORDERED and has not been RELEASED."},
        {"not processed",
         {{"processed", Value(false)}, {"fxshipdate", Value(Date(2024, 1, 1))}},
         1,
         "The order number entered has not been processed."},
        {"shipped",
         {{"fxshipdate", Value(Date(2024, 1, 1))}, {"historical", Value(true)}},
         1,
         "The order number entered has already been shipped."},
        {"historical", {{"historical", Value(true)}}, 77, "This is an historical order."},
        {"customer",
         {{"shipvia", Value(int64_t{44})}},
         77,
         "Corresponding customer ( cust #77) for the document number entered not found. "},
        {"method",
         {{"shipvia", Value(int64_t{44})}},
         1,
         "The shipping method found in ORDERS.shipvia ( #44) for the document number entered "
         "was not found. "},
        {"released back order", {{"odr_type", Value("B")}, {"released", Value(true)}}, 1, ""},
        {"refund", {{"odr_type", Value("R")}}, 1, ""},
        {"completed and tracked", {{"completed", Value(true)}, {"shiptrack", Value("1Z")}}, 1, ""},
        {"no method", {{"shipvia", Value(int64_t{0})}}, 1, ""},
    };
    // Orders are numbered from 501 in the order of `cases`. The second loop starts again from 500
    // and counts the same way, so each case meets its own order.
    int64_t ordernum = 500;
    for (const RefusalCase& c : cases) {
        addOrder(++ordernum, c.custnum, 1, c.order);
    }
    core::Session& s = begin();
    // An empty condition starts the run with an empty list, so the rows found at the end come from
    // typing alone.
    QuickMarkRun run(s, ShipMethodCondition(), -1, false);
    ASSERT_TRUE(run.opened());
    ordernum = 500;
    std::vector<int64_t> accepted;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared for each case; otherwise those of earlier cases would still be in
        // the comparison.
        ui().clear();
        run.setOrderNumber(++ordernum);
        run.enterOrder();
        if (c.text.empty()) {
            EXPECT_EQ(messages(), std::vector<std::string>{});
            // An accepted number is reset to 0, ready for the next one, while a refused number
            // stays in the field.
            EXPECT_EQ(run.orderNumber(), 0);
            accepted.push_back(ordernum);
        } else {
            EXPECT_EQ(messages(),
                      std::vector<std::string>{c.text + "  Please enter another order number."});
            EXPECT_EQ(run.orderNumber(), ordernum);
        }
    }
    ui().clear();
    // No order has this number, which gives a text of its own instead of one of the refusals
    // above.
    run.setOrderNumber(999);
    run.enterOrder();
    EXPECT_EQ(messages(),
              std::vector<std::string>{"The order number entered cannot be found in the master "
                                       "order table.   Please enter another order number."});
    // Typed rows stay in the order typed, each selected; the method-less one has no name.
    EXPECT_EQ(orderNumbers(run.allRows()), accepted);
    EXPECT_EQ(run.selectedCount(), static_cast<int64_t>(accepted.size()));
    // The last accepted case is "no method", order 516 with `shipvia` 0: a zero method is accepted
    // and leaves the name empty, whereas the unknown method 44 is refused.
    EXPECT_EQ(run.allRows().back().smname, "");
    EXPECT_EQ(run.allRows().front().lastname, "Able");
}

// Starts with 101 and 102 listed by method 1. Order 100 goes by method 2, so it can only enter the
// list by being typed.
TEST_P(QuickMarkTest, ATypedNumberAlreadyListedIsSelectedOnce) {
    addOrder(101, 1, 1);
    addOrder(102, 2, 1);
    addOrder(100, 3, 2);
    core::Session& s = begin();
    QuickMarkRun run(s, ShipMethodCondition({1}), -1, false);
    run.setOrderNumber(102);
    run.enterOrder();
    EXPECT_EQ(run.selectedCount(), 1);
    // Typing the same number again must neither clear the selection nor add a second row.
    run.setOrderNumber(102);
    run.enterOrder();
    EXPECT_EQ(run.selectedCount(), 1);
    EXPECT_EQ(run.allRows().size(), 2u);
    // A typed order takes its place in the order-number order of a filled list.
    run.setOrderNumber(100);
    run.enterOrder();
    EXPECT_EQ(orderNumbers(run.allRows()), (std::vector<int64_t>{100, 101, 102}));
    // The typed order becomes the current row at its sorted position, here the top.
    EXPECT_EQ(run.currentRow(), 0u);
    EXPECT_EQ(run.selectedCount(), 2);
    run.setOnlySelected(true);
    EXPECT_EQ(orderNumbers(run.shownRows()), (std::vector<int64_t>{100, 102}));
    // The index counts the shown rows 100 and 102. Taken as an index into all rows it would hit
    // 101 and raise the count to 3 instead of lowering it to 1.
    run.toggle(1);  // 102 of the shown rows
    EXPECT_EQ(run.selectedCount(), 1);
    run.setOnlySelected(false);
    run.allYes();
    EXPECT_EQ(run.selectedCount(), 3);
    run.allNo();
    EXPECT_EQ(run.selectedCount(), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

// Covers four kinds of marked order: two plain ones from the list, one that already has a tracking
// number, and a refund. The last two go by method 2 and are therefore typed.
TEST_P(QuickMarkTest, ProcessMarksTheSelectedOrdersUnderOneBatch) {
    addOrder(101, 1, 1);
    addOrder(102, 2, 1);
    addOrder(103, 3, 1);  // left at "No "
    addOrder(104, 1, 2, {{"shiptrack", Value("1ZOWN")}});
    addOrder(105, 1, 2, {{"odr_type", Value("R")}});
    core::Session& s = begin();
    {
        QuickMarkRun run(s, ShipMethodCondition({1}), -1, false);
        // Rows 0 and 1 are 101 and 102; typed orders arrive selected, which makes four in all.
        run.toggle(0);
        run.toggle(1);
        for (int64_t typed : {104, 105}) {
            run.setOrderNumber(typed);
            run.enterOrder();
        }
        run.setBatchComment("Dock 2");
        run.setTrackingText("Handed over at the dock door");
        // The text is cut when it is set, to the 18 characters that are later stored with the
        // orders.
        EXPECT_EQ(run.trackingText(), "Handed over at the");
        // The answer has to be queued before process() asks the question.
        ui().expectYesNo("Mark all the selected orders as shipped?", true);
        run.process();
        EXPECT_TRUE(run.closed());
        ASSERT_TRUE(run.summary().has_value());
        // The summary stays readable after the screen has closed itself.
        EXPECT_EQ(run.summary()->marked, 4);
        EXPECT_EQ(run.summary()->failed, 0);
    }
    EXPECT_EQ(messages().back(),
              "Documents marked as 'SHIPPED':        4\rDocuments that failed to be marked:      "
              "0\rTotal documents processed:                   4");
    // Orders 101 and 102 moved stock; the tracked one and the refund did not.
    EXPECT_EQ(stockP(), (std::pair<int64_t, int64_t>{8, 8}));
    for (int64_t ordernum : {101, 102, 104, 105}) {
        EXPECT_EQ(orderField(ordernum, "fxshipdate"), Value(Date(2024, 3, 5))) << ordernum;
        EXPECT_TRUE(platform::logicalOf(orderField(ordernum, "completed"))) << ordernum;
    }
    EXPECT_EQ(orderText(101, "shiptrack"), "Handed over at the");
    // An order's own tracking number is kept. The text of the run goes into a package row for 104
    // instead, with zero cost and weight.
    EXPECT_EQ(orderText(104, "shiptrack"), "1ZOWN");
    EXPECT_TRUE(orderField(103, "fxshipdate").isEmpty());
    EXPECT_EQ(packages(), std::vector<std::string>{"104|Handed over at the|0.00|0.00"});
    EXPECT_EQ(docList(),
              (std::vector<std::string>{"1|101|T|", "1|102|T|", "1|104|T|", "1|105|T|"}));
    auto batch = data().open(*m_registry.find("qmrkbtch"), "qmrkbtch_t");
    batch->goTop();
    // The header counts the four orders processed; 103 was never selected and has neither a count
    // nor a row.
    EXPECT_EQ(platform::integerOf(batch->get("btch_count")), 4);
    EXPECT_EQ(platform::rtrim(platform::textOf(batch->get("batch_comm"))), "Dock 2");
    EXPECT_EQ(platform::rtrim(platform::textOf(batch->get("printedby"))), "JOE");
    finish();
}

// Three orders fail for three different reasons in one batch. A failure must not stop the batch,
// and each one is recorded with its reason.
TEST_P(QuickMarkTest, OrdersThatCannotBeMarkedAreListedWithTheirReasons) {
    addOrder(101, 1, 1);
    addOrder(102, 2, 1);
    addOrder(103, 3, 1);
    core::Session& s = begin();
    // Another workstation holds customer 2 for the whole batch.
    core::Session& other = begin();
    // seek() puts the table on customer 2 before lock() is called, because the lock is meant for
    // that record. It is not released in this test, so order 102 cannot get its customer.
    platform::Table* cust = core::dataSetTable(other, "cust", "custnum");
    ASSERT_NE(cust, nullptr);
    ASSERT_TRUE(cust->seek(Value(int64_t{2}), platform::SeekMode::Exact));
    ASSERT_TRUE(cust->lock());
    // Beginning the second session moved the fixture on to it; this goes back to the first, whose
    // screen is under test, so that the scripted answer reaches the right session.
    m_rig = &*m_sessions[0];
    {
        QuickMarkRun run(s, ShipMethodCondition({1}), -1, false);
        // The rows are read and selected before the orders change. process() therefore has to look
        // at the stored orders again and cannot rely on what the list holds.
        run.allYes();
        // Meanwhile 101 leaves the data set and 103 is cancelled.
        auto orders = data().open(*m_registry.find("orders"), "orders_w");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            const int64_t n = platform::integerOf(orders->get("ordernum"));
            if (n == 101) {
                orders->deleteRecord();
            } else if (n == 103) {
                orders->replace("odr_status", Value("D"));
            }
        }
        ui().expectYesNo("Mark all", true);
        run.process();
        EXPECT_EQ(run.summary()->marked, 0);
        EXPECT_EQ(run.summary()->failed, 3);
    }
    // 103 gets the same reason as a typed cancelled order, without the request to enter another
    // number.
    EXPECT_EQ(docList(),
              (std::vector<std::string>{
                  "1|101|F|Order number not found in ORDERS table",
                  "1|102|F|Customer record could not be locked.  Order was not marked shipped.",
                  "1|103|F|The order number entered has been CANCELLED."}));
    auto batch = data().open(*m_registry.find("qmrkbtch"), "qmrkbtch_t");
    batch->goTop();
    // Failed orders count towards the batch too: none was marked, yet the header says 3.
    EXPECT_EQ(platform::integerOf(batch->get("btch_count")), 3);
    // 101 is not looked up here because orderField fails the test for an order that is no longer
    // there.
    EXPECT_TRUE(orderField(102, "fxshipdate").isEmpty());
    EXPECT_TRUE(orderField(103, "fxshipdate").isEmpty());
    EXPECT_EQ(stockP(), (std::pair<int64_t, int64_t>{10, 10}));
}

// Yes with nothing selected gives a message and leaves the screen open, so the user can still
// select or exit. No batch header may be left behind by either answer or by exit().
TEST_P(QuickMarkTest, NothingSelectedOrLeftByExitWritesNothing) {
    core::Session& s = begin();
    {
        QuickMarkRun run(s, ShipMethodCondition(), -1, false);
        EXPECT_TRUE(run.allRows().empty());
        ui().expectYesNo("Mark all", true);
        run.process();
        EXPECT_FALSE(run.closed());
        EXPECT_EQ(messages(), std::vector<std::string>{"No documents were selected to process.  "
                                                       "Mark at least one item on the list with a "
                                                       "'Yes' before proceeding."});
        ui().expectYesNo("Mark all", false);
        run.process();
        run.report();
        EXPECT_EQ(messages().back(), "There are no orders in the current batch to report.");
        run.exit();
    }
    EXPECT_EQ(rowCount("qmrkbtch"), 0);
    finish();
}

// The report prints the shown rows: with the filter on, that is 102 alone. The "count" value is 2,
// which matches the length of the whole list.
TEST_P(QuickMarkTest, ReportListsTheRowsShownWithTheirCount) {
    addOrder(101, 1, 1);
    addOrder(102, 2, 1);
    core::Session& s = begin();
    QuickMarkRun run(s, ShipMethodCondition({1}), -1, false);
    run.toggle(1);
    run.setBatchComment("am");
    run.setOnlySelected(true);
    run.report();
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, "Quick_Mark_Batch2");
    ASSERT_EQ(report.records.size(), 1u);
    EXPECT_EQ(platform::integerOf(report.records[0].get("ordernum")), 102);
    EXPECT_EQ(platform::integerOf(report.values.at("count")), 2);
    EXPECT_EQ(platform::textOf(report.values.at("batchcomm")), "am");
}

// A run screen holds a table exclusively for as long as it lives. The first is kept in a
// unique_ptr so that the test can end it at a chosen point.
TEST_P(QuickMarkTest, ASecondRunScreenWaitsForTheFirstOrGivesUp) {
    core::Session& first = begin();
    auto open = std::make_unique<QuickMarkRun>(first, ShipMethodCondition(), -1, false);
    ASSERT_TRUE(open->opened());
    core::Session& second = begin();
    // Set after the second session has begun, so that the waiting screen is the one that gets
    // cancelled; this ends its wait and leaves it unopened.
    ui().cancelProgressAfter(1);
    {
        QuickMarkRun waiting(second, ShipMethodCondition(), -1, false);
        EXPECT_FALSE(waiting.opened());
    }
    ASSERT_FALSE(ui().shown().empty());
    EXPECT_EQ(ui().shown().front().text,
              "Attempt to get exclusive use of a critical table is not possible.  Press 'Esc' to "
              "stop trying.");
    // Destroying the first screen releases the table, and the next attempt opens.
    open.reset();
    QuickMarkRun now(second, ShipMethodCondition(), -1, false);
    EXPECT_TRUE(now.opened());
}

// Each of the three screens has to notice the missing table by itself, report it and stay
// unopened.
TEST_P(QuickMarkTest, WithoutQmrkbtchTheScreensDoNotOpen) {
    fullDataSet("nobatch", {"qmrkbtch"});
    m_rig = &newDataSetSession("nobatch");
    core::Session& s = *m_rig->session;
    // The session comes from newDataSetSession, so the test itself sets the login and opens the
    // settings tables.
    readySession(s);
    const std::string text =
        "Dravik is unable to locate a necessary table. Please notify the programmer.  Table, "
        "'QMRKBTCH' was not found.";
    EXPECT_FALSE(shipping::QuickMarkOpen(s).opened());
    EXPECT_FALSE(QuickMarkRun(s, ShipMethodCondition(), -1, false).opened());
    EXPECT_FALSE(shipping::QuickMarkBatch(s, 1).opened());
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  text, text,
                  "Dravik is unable to locate a necessary table and this operation will be "
                  "canceled. Please notify the programmer.  Table, 'QMRKBTCH' was not found."}));
}

// --- the selection and the batch screens ----------------------------------------------------

TEST_P(QuickMarkTest, ContinueOpensTheRunWithTheMarkedMethodsOrAnEmptyList) {
    addOrder(101, 1, 1);
    addOrder(102, 1, 2);
    core::Session& s = begin();
    shipping::QuickMarkSelect select(s);
    ASSERT_EQ(select.methods().size(), 3u);
    EXPECT_EQ(select.methods()[0].smname, "Air");  // by name
    EXPECT_EQ(shipping::QuickMarkSelect::includeText(select.methods()[0]), "No ");
    // The methods are sorted by name, Air, Ground, Truck, so index 1 is Ground, which is method 1
    // and the method of order 101.
    select.toggle(1);  // Ground
    std::vector<int64_t> listed;
    // The handler leaves the run at once, which lets continueRun() return to the selection.
    const auto capture = [&listed](QuickMarkRun& run) {
        listed = orderNumbers(run.allRows());
        run.exit();
    };
    screens().expectForm<QuickMarkRun>(capture);
    select.continueRun();
    EXPECT_EQ(listed, std::vector<int64_t>{101});

    // "Start with empty screen" wins over the marks and disables the list.
    select.setEmptyScreen(true);
    EXPECT_FALSE(select.listEnabled());
    screens().expectForm<QuickMarkRun>(capture);
    select.continueRun();
    EXPECT_EQ(listed, std::vector<int64_t>{});

    // No method marked: the question; No stays, Yes opens an empty list.
    select.setEmptyScreen(false);
    select.allNo();
    // No form is expected for this answer: after No the selection stays and no run is opened.
    ui().expectYesNo("You have not selected any shipping methods", false);
    select.continueRun();
    ui().expectYesNo("You have not selected any shipping methods", true);
    // `listed` is already empty from the previous run. Filling it first makes the check below
    // prove that the handler really ran.
    listed = {1};
    screens().expectForm<QuickMarkRun>(capture);
    select.continueRun();
    EXPECT_EQ(listed, std::vector<int64_t>{});
    EXPECT_FALSE(select.closed());
    finish();
}

// Batch 7 has a header and two rows, batch 8 a header only, and batch 9 does not exist, which
// covers printing, nothing to print and refusal to open.
TEST_P(QuickMarkTest, TheBatchScreenShowsItsHeaderAndPrintsItsRows) {
    appendRow(data(), "qmrkbtch",
              {{"qmbatchnum", Value(int64_t{7})},
               {"qmdatetime", Value(platform::DateTime(Date(2024, 3, 5), 9, 4, 3))},
               {"printedby", Value("ANN")},
               {"batch_comm", Value("  late truck ")},
               {"btch_count", Value(int64_t{2})}});
    appendRow(data(), "qmrkbtch", {{"qmbatchnum", Value(int64_t{8})}});
    for (int64_t ordernum : {301, 302}) {
        appendRow(data(), "qmrk_batch_doc_list",
                  {{"qmbatchnum", Value(int64_t{7})},
                   {"ordernum", Value(ordernum)},
                   {"marked", Value(false)},
                   {"mrk_comm", Value("Order number not found in ORDERS table")}});
    }
    core::Session& s = begin();
    shipping::QuickMarkOpen open(s);
    ASSERT_EQ(open.batches().size(), 2u);
    EXPECT_EQ(open.batches()[0].qmbatchnum, 7);
    EXPECT_EQ(open.batches()[0].btch_count, 2);

    shipping::QuickMarkBatch batch(s, 7);
    ASSERT_TRUE(batch.opened());
    // The stored date and time is shown in two parts, and the comment loses its blanks on both
    // sides.
    EXPECT_EQ(batch.batchDate(), "March 5, 2024");
    EXPECT_EQ(batch.batchTime(), "09:04:03");
    EXPECT_EQ(batch.operatorId(), "ANN");
    EXPECT_EQ(batch.documents(), 2);
    EXPECT_EQ(batch.comment(), "late truck");
    batch.printDetails();
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, "quick_mark_batch");
    EXPECT_EQ(report.records.size(), 2u);
    EXPECT_EQ(platform::textOf(report.values.at("batchnum")), "7");
    EXPECT_EQ(platform::textOf(report.values.at("batchdate")), "March 5, 2024");

    size_t browsed = 0;
    screens().expectForm<shipping::QuickMarkDetailsBrowse>(
        [&browsed](shipping::QuickMarkDetailsBrowse& grid) {
            browsed = grid.rowCount();
            EXPECT_TRUE(grid.readOnly());
            // Without this exit the modal grid would not hand control back to viewDetails().
            grid.exit();
        });
    batch.viewDetails();
    EXPECT_EQ(browsed, 2u);

    shipping::QuickMarkBatch empty(s, 8);
    empty.printDetails();
    EXPECT_EQ(messages(), std::vector<std::string>{"No detail records found to print"});

    shipping::QuickMarkBatch missing(s, 9);
    EXPECT_FALSE(missing.opened());
    EXPECT_EQ(messages().back(),
              "A master record for batch 9was not found in the master table, QMRKBTCH.  Please "
              "notify system support.");
}

// Goes through the whole chain of screens. Each handler queues the next form just before the call
// that opens it, and process() closes the run itself, so only the selection needs an exit().
TEST_P(QuickMarkTest, ABatchFromTheRunIsListedByTheMainScreen) {
    addOrder(101, 1, 1);
    core::Session& s = begin();
    shipping::QuickMarkOpen open(s);
    EXPECT_TRUE(open.batches().empty());
    screens().expectForm<shipping::QuickMarkSelect>([this](shipping::QuickMarkSelect& select) {
        select.allYes();
        screens().expectForm<QuickMarkRun>([this](QuickMarkRun& run) {
            run.allYes();
            ui().expectYesNo("Mark all", true);
            run.process();
        });
        select.continueRun();
        select.exit();
    });
    open.newBatch();
    // The main screen was built while there were no batches, so newBatch() has to read the list
    // again after the selection closes.
    ASSERT_EQ(open.batches().size(), 1u);
    EXPECT_EQ(open.batches()[0].btch_count, 1);
    EXPECT_EQ(open.batches()[0].printedby, "JOE");
    finish();
}

// Runs the same batch once for each write, killing the process one write later every time, and
// checks the stored state after each kill.
TEST_P(QuickMarkTest, AProcessKilledAtAnyWriteLeavesEachOrderWholeWithItsBatchRow) {
    // Every round starts from the same state. Items are emptied as well because addOrder appends a
    // line for each order, and the stock goes back to 10 and 10 because a killed run may already
    // have taken some.
    const auto seedOrders = [this] {
        for (const char* table : {"orders", "items", "qmrkbtch", "qmrk_batch_doc_list"}) {
            emptyTable(table);
        }
        auto skumast = data().open(*m_registry.find("skumast"), "skumast_k");
        skumast->goTop();
        skumast->replace({{"onhand", Value(int64_t{10})}, {"reserved", Value(int64_t{10})}});
        for (int64_t n : {101, 102, 103}) {
            addOrder(n, 1, 1);
        }
    };
    // Takes the session and the scripted user interface as parameters because it runs both in the
    // fixture's own session and in the child's workstation.
    const Work runBatch = [](core::Session& session, platform::ScriptedUi& ui) {
        QuickMarkRun run(session, ShipMethodCondition({1}), -1, false);
        run.allYes();
        ui.expectYesNo("Mark all", true);
        run.process();
    };
    seedOrders();
    // A complete run counts the writes, which gives the kill points 0 to `writes` - 1. The orders
    // it marks are seeded again in the loop.
    const int writes = writesOf(runBatch);
    // With too few writes the loop would test little, and with none it would pass without killing
    // anything.
    ASSERT_GE(writes, 9);
    for (int k = 0; k < writes; ++k) {
        SCOPED_TRACE("killed at write " + std::to_string(k));
        // The sessions of the previous run are let go before its tables are emptied and filled
        // again.
        m_sessions.clear();
        m_rig = nullptr;
        seedOrders();
        ASSERT_TRUE(killedAtWrite(k, runBatch));
        // Every order marked has its batch row, every other is untouched, and the stock
        // moved once per marked order.
        int64_t marked = 0;
        std::vector<std::string> expected;
        for (int64_t n : {101, 102, 103}) {
            if (!orderField(n, "fxshipdate").isEmpty()) {
                ++marked;
                EXPECT_EQ(orderText(n, "shiptrack"), "Quick Mark by JOE") << n;
                expected.push_back(std::to_string(n) + "|T|");
            } else {
                EXPECT_EQ(orderText(n, "shiptrack"), "") << n;
            }
        }
        std::vector<std::string> listed;
        for (const std::string& row : docList()) {
            // Cuts off the batch number, so "1|101|T|" becomes "101|T|" and only the order and its
            // result are compared.
            listed.push_back(row.substr(row.find('|') + 1));
        }
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(stockP(), (std::pair<int64_t, int64_t>{10 - marked, 10 - marked}));
    }
}

// The QuickMarkTest cases are parameterized and run only through this instantiation.
QUORVANE_INSTANTIATE_ENGINES(QuickMarkTest);

}  // namespace
}  // namespace quorvane::testing
