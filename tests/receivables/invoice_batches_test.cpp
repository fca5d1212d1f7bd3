/*
 * Tests invoice batches below the widgets: the batch list, the choice of payments to offer, the
 * selection screen, the print run, the reprint and the details. Most tests add orders, start a
 * session and let `newBatch()` show the selection, whose rows lie in the work area `srchtemp`
 * while the screen is open. They then compare the headers, the detail rows and the order stamps,
 * which have to agree with one another after each run. A payment, not an order, is the unit that
 * is offered, numbered and counted.
 */
#include "receivables/invoice_batches.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/lock_manager.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "receivables/document_batches.h"
#include "receivables/invoice_batch_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Value;
using receivables::BatchMode;
using receivables::DocumentBatches;
using receivables::DocumentBatchesDetails;
using receivables::DocumentPrintSelection;

// The fixture's fixed clock as the print log writes it, so whole log lines can be compared.
const std::string kStamp = "03/05/2024 02:07:09 PM";

class InvoiceBatchesTest : public InvoiceBatchTest {
protected:
    /// Three customers and three payments of one order each (101, 102, 103).
    void threePayments() {
        // The payments rise together with the customers, so row 0 is 101, row 1 is 102 and row 2
        // is 103 in the tests that pick rows by index. No payments rows are added.
        addCustomer(10, "Buyer", "Pat");
        addCustomer(11, "Able", "Ann");
        addCustomer(12, "Cole", "Cy");
        addOrder(5001, 10, 101, "10.00");
        addOrder(5002, 11, 102, "20.00");
        addOrder(5003, 12, 103, "30.00");
    }

    /// The payments the selection offers, in its order.
    std::vector<int64_t> offered(core::Session& s) {
        std::vector<int64_t> out;
        platform::Table* selection = s.area("srchtemp");
        // The area exists only while a selection is open; without one, nothing is offered. Reading
        // moves the area to its end, so a caller that needs a row has to position it again.
        if (selection == nullptr) {
            return out;
        }
        for (selection->goTop(); !selection->eof(); selection->skip()) {
            out.push_back(selection->get("paynum").integer());
        }
        return out;
    }

    /// A batch header appended as another workstation would have made it.
    void addHeader(int64_t batch, DateTime when, const char* status = "COMPLETED") {
        // The counts and the invoice numbers are not set, as the list tests look only at the batch
        // number and the time.
        appendRow(data(), "invoice_batches_info",
                  {{"invbatchno", Value(batch)},
                   {"print_dttm", Value(when)},
                   {"prt_status", Value(status)}});
    }
};

// --- the batch list ----------------------------------------------------------------------------

TEST_P(InvoiceBatchesTest, TheListOpensOnTheLastTenDaysThroughMidnightAfterTheEndDate) {
    // The five headers stand on both sides of each limit. The start is ten days before March 5,
    // which is February 24 because 2024 is a leap year.
    addHeader(1, DateTime(Date(2024, 2, 23), 23, 59, 59));  // before the start
    addHeader(2, DateTime(Date(2024, 2, 24), 0, 0, 0));     // the start, at midnight
    addHeader(3, DateTime(Date(2024, 3, 5), 23, 59, 0));    // 23:59 on the end date
    addHeader(4, DateTime(Date(2024, 3, 6), 0, 0, 0));      // midnight after: inclusive
    addHeader(5, DateTime(Date(2024, 3, 6), 0, 0, 1));      // one second later
    core::Session& s = start();
    DocumentBatches list(s, member());
    EXPECT_EQ(list.startdate(), Date(2024, 2, 24));
    EXPECT_EQ(list.enddate(), today());
    // The opening ten days are no named range, so the range is empty here and `daterange` is blank
    // below.
    EXPECT_FALSE(list.range().has_value());
    std::vector<int64_t> batches;
    for (const receivables::BatchRow& row : list.rows()) {
        batches.push_back(row.batch);
    }
    EXPECT_EQ(batches, (std::vector<int64_t>{2, 3, 4}));
    // The range stays set for the session after the screen.
    EXPECT_EQ(s.memvar("startdate")->date(), Date(2024, 2, 24));
    EXPECT_EQ(s.memvar("enddate")->date(), today());
    EXPECT_EQ(s.memvar("daterange")->text(), "");

    // Yesterday runs from March 4 to the midnight that ends it. Batch 3, at 23:59 on March 5, is
    // too late, and batch 2 is too early.
    list.chooseRange(core::ReportRange::Yesterday);
    EXPECT_TRUE(list.rows().empty());
    EXPECT_EQ(s.memvar("daterange")->text(), "Yesterday");
    // Only the start changes; the end stays at March 4 from the range chosen before, and the range
    // turns to Custom.
    list.setStartdate(Date(2024, 2, 1));
    EXPECT_EQ(list.range(), core::ReportRange::Custom);
    EXPECT_EQ(list.rows().size(), 2U);  // 1 and 2: through midnight after March 4
    EXPECT_EQ(s.memvar("daterange")->text(), "Custom");
    finish();
}

// --- New Print Batch ---------------------------------------------------------------------------

struct EligibilityCase {
    const char* name;
    std::vector<std::pair<std::string, Value>> fields;
    // The expected result while the switch `act_hld_dt` is off.
    bool offered;
    // The expected result while `act_hld_dt` is on. It differs from `offered` only for an order
    // held until today.
    bool offeredWithHoldToday;
};

// Each case changes one field of an otherwise eligible order, so an order that is wrongly offered
// or left out points at the one test that decided it.
TEST_P(InvoiceBatchesTest, OnlyOrdersThatPassEveryTestAreOffered) {
    const std::vector<EligibilityCase> cases = {
        {"Plain", {}, true, true},
        {"Unprocessed", {{"processed", Value(false)}}, false, false},
        {"Cancelled", {{"odr_status", Value("D")}}, false, false},
        {"Refund", {{"odr_type", Value("R")}}, false, false},
        {"HeldUntilYesterday", {{"holduntil", Value(Date(2024, 3, 4))}}, true, true},
        {"HeldUntilToday", {{"holduntil", Value(Date(2024, 3, 5))}}, false, true},
        {"HeldUntilTomorrow", {{"holduntil", Value(Date(2024, 3, 6))}}, false, false},
        {"PackAndHold", {{"shphold", Value(true)}}, false, false},
        {"Historical", {{"historical", Value(true)}}, false, false},
        {"Pending", {{"pending", Value(true)}}, false, false},
        {"Completed", {{"completed", Value(true)}}, false, false},
        {"Invoiced", {{"invoice_no", Value(int64_t{900})}}, false, false},
        {"InactiveCustomer", {{"custnum", Value(int64_t{12})}}, false, false},
        {"CustomerMissing", {{"custnum", Value(int64_t{99})}}, false, false},
    };
    // Customer 12 exists but is inactive, and customer 99 is never added; both cases below rely on
    // that.
    addCustomer(10, "Buyer", "Pat");
    addCustomer(12, "Idle", "Ina", false);
    std::map<int64_t, std::string> names;
    for (size_t i = 0; i < cases.size(); ++i) {
        // One payment for each case, numbered from 100 by its index: "HeldUntilToday" at index 5
        // becomes payment 105. With separate payments, no case can affect another.
        const int64_t paynum = 100 + static_cast<int64_t>(i);
        names[paynum] = cases[i].name;
        addOrder(6000 + static_cast<int64_t>(i), 10, paynum, "10.00", cases[i].fields);
    }
    addOrder(6999, 10, 0);  // no payment number: never offered
    for (const bool holdTodayPasses : {false, true}) {
        SCOPED_TRACE(holdTodayPasses ? "act_hld_dt" : "no act_hld_dt");
        // Written before the session starts, which opens `switches` at its row.
        setInstallationRow("switches", {{"act_hld_dt", Value(holdTodayPasses)}});
        core::Session& s = start();
        std::set<int64_t> seen;
        newBatch(s, [&](DocumentPrintSelection& selection) {
            for (int64_t paynum : offered(s)) {
                seen.insert(paynum);
            }
            // Leaving without printing stamps no order, so the second round meets the same data as
            // the first.
            selection.exit();
        });
        for (size_t i = 0; i < cases.size(); ++i) {
            const int64_t paynum = 100 + static_cast<int64_t>(i);
            // With the clock at March 5, a hold until March 4 has passed and one until March 6 has
            // not. The switch matters for March 5 alone.
            const bool expected =
                holdTodayPasses ? cases[i].offeredWithHoldToday : cases[i].offered;
            EXPECT_EQ(seen.count(paynum) == 1, expected) << cases[i].name;
        }
        EXPECT_EQ(seen.count(0), 0U);
        finish();
    }
}

TEST_P(InvoiceBatchesTest, NothingEligibleSaysSoAndOpensNothing) {
    addCustomer(10, "Buyer", "Pat");
    addOrder(5001, 10, 101, "10.00", {{"processed", Value(false)}});
    core::Session& s = start();
    DocumentBatches list(s, member());
    list.newPrintBatch();
    // The blanks at both ends are part of the message.
    EXPECT_EQ(messages(), std::vector<std::string>{" No invoices found to print. "});
    // The message takes the place of the selection screen, and no header is written for a batch
    // that never began.
    EXPECT_TRUE(screens().shown.empty());
    EXPECT_TRUE(headers().empty());
    finish();
}

// Three orders give two rows, since the orders of payment 101 are taken together.
TEST_P(InvoiceBatchesTest, APaymentOfTwoOrdersIsOneRowWithTheSumAndOneInvoiceNumber) {
    addCustomer(10, "Buyer", "Pat");
    addOrder(5001, 10, 101, "10.25");
    addOrder(5002, 10, 101, "20.50");
    addOrder(5003, 10, 102, "5.00");
    core::Session& s = start();
    newBatch(s, [&](DocumentPrintSelection& selection) {
        EXPECT_EQ(offered(s), (std::vector<int64_t>{101, 102}));
        platform::Table* rows = s.area("srchtemp");
        rows->goTop();
        // 10.25 and 20.50 add up to 30.75, the amount that the detail row stores below.
        EXPECT_EQ(platform::decimalOf(rows->get("sum_odrttl")).toString(2), "30.75");
        printAll()(selection);
    });
    // Orders 5001 and 5002 share invoice 1, and payment 102 takes the next number.
    EXPECT_EQ(orders(), (std::vector<std::string>{"5001|1|1", "5002|1|1", "5003|2|1"}));
    EXPECT_EQ(details(), (std::vector<std::string>{"1|1|101|10|30.75|T", "1|2|102|10|5.00|T"}));
    // The header counts payments: two attempted and two printed, although three orders were
    // stamped.
    EXPECT_EQ(headers(), std::vector<std::string>{"1|2|2|1|2|COMPLETED"});
    finish();
}

struct GiftCase {
    const char* name;
    // The expected result with the gift box checked; with the box cleared, all five payments are
    // offered.
    bool offered;
};

// The box asks that every order of the payment is a gift, by its message or by a gift-wrap charge
// on a line. A single order with neither rules the whole payment out.
TEST_P(InvoiceBatchesTest, GiftOrdersOnlyLooksAtEveryOrderOfThePayment) {
    addCustomer(10, "Buyer", "Pat");
    // 201: a gift message; 202: a gift-wrap charge line; 203: a gift message and an order
    // with neither; 204: neither; 205: a gift message, and an order with neither that is
    // already invoiced (not eligible, but still looked at).
    addOrder(5011, 10, 201, "10.00", {{"giftmsg", Value("Happy birthday")}});
    addOrder(5021, 10, 202, "10.00", {}, true);
    addOrder(5031, 10, 203, "10.00", {{"giftmsg", Value("Enjoy")}});
    addOrder(5032, 10, 203, "10.00");
    addOrder(5041, 10, 204, "10.00");
    addOrder(5051, 10, 205, "10.00", {{"giftmsg", Value("Cheers")}});
    addOrder(5052, 10, 205, "10.00", {{"invoice_no", Value(int64_t{44})}});
    const std::vector<GiftCase> cases = {{"GiftMessage", true},
                                         {"GiftWrapLine", true},
                                         {"OneOrderWithNeither", false},
                                         {"Neither", false},
                                         {"IneligibleOrderWithNeither", false}};
    for (const bool giftOnly : {true, false}) {
        SCOPED_TRACE(giftOnly ? "gift orders only" : "every order");
        core::Session& s = start();
        std::set<int64_t> seen;
        newBatch(
            s,
            [&](DocumentPrintSelection& selection) {
                for (int64_t paynum : offered(s)) {
                    seen.insert(paynum);
                }
                selection.exit();
            },
            giftOnly);
        for (size_t i = 0; i < cases.size(); ++i) {
            // The cases follow the payments in order, so index 0 is payment 201 and index 4 is
            // payment 205.
            EXPECT_EQ(seen.count(201 + static_cast<int64_t>(i)) == 1,
                      giftOnly ? cases[i].offered : true)
                << cases[i].name;
        }
        finish();
    }
}

TEST_P(InvoiceBatchesTest, TheGiftBoxIsCheckedWhenTheListOpens) {
    core::Session& s = start();
    DocumentBatches list(s, member());
    // The default matters to the other tests: `newBatch()` clears the box unless it is told
    // otherwise.
    EXPECT_TRUE(list.giftOrdersOnly());
    finish();
}

// The batch size limits how many rows are preset to "Yes", not how many are offered: all 250 are
// listed and the first 200 are chosen.
TEST_P(InvoiceBatchesTest, BatchSizeZeroBecomesTwoHundredAndPresetsTheLowestPayments) {
    setBatchSize(0);
    addCustomer(10, "Buyer", "Pat");
    // Added out of order: the preset follows the payment numbers.
    for (int64_t i = 250; i >= 1; --i) {
        // Payments 1001 to 1250, so the 200th row in payment order is 1200 and the one after it is
        // 1201.
        addOrder(7000 + i, 10, 1000 + i, "1.00");
    }
    core::Session& s = start();
    newBatch(s, [&](DocumentPrintSelection& selection) {
        EXPECT_EQ(selection.totalCount(), 250);
        EXPECT_EQ(selection.selectedCount(), 200);
        ASSERT_EQ(selection.lines().size(), 250U);
        // The payment number starts at column 34, after widths of 10, 5, 17 and 2, and is padded
        // on the left to 8.
        EXPECT_EQ(selection.lines()[199].substr(34, 8), "    1200");
        EXPECT_EQ(selection.lines()[199].substr(selection.lines()[199].size() - 3), "Yes");
        EXPECT_EQ(selection.lines()[200].substr(34, 8), "    1201");
        EXPECT_EQ(selection.lines()[200].substr(selection.lines()[200].size() - 3), "No ");
        selection.exit();
    });
    platform::Table* cfg = core::openedTable(s, "cfg", s.dataSet.originaldir);
    ASSERT_NE(cfg, nullptr);
    cfg->goTop();
    // The row is read again because the new size is expected in the table itself and not only in
    // the running batch.
    cfg->refresh();
    EXPECT_EQ(cfg->get("psbatchsiz").integer(), 200);
    finish();
}

TEST_P(InvoiceBatchesTest, TheDisplayLineHasItsWidthsExactly) {
    // The phone number is longer than its 14 columns, so the extension is cut off.
    addCustomer(10, "Buyer", "Pat", true, "(518) 555-0100 x12");
    // The blanks around the last name are trimmed before the name is put together; "Featherstone,
    // Wilhelmina" is then cut to 17 characters.
    addCustomer(11, "  Featherstone ", "Wilhelmina", true, "555-1234");
    addOrder(5001, 10, 77, "1234.56");
    // An eight-digit payment number fills its column completely, and 99.50 rounds up to $100 just
    // as 1234.56 above rounds to $1,235.
    addOrder(5002, 11, 12345678, "99.50");
    core::Session& s = start();
    newBatch(s, [&](DocumentPrintSelection& selection) {
        ASSERT_EQ(selection.lines().size(), 2U);
        // Widths 10/5/17/2/8/11/7/2/14/3/3/3, then four blanks and the choice.
        EXPECT_EQ(selection.lines()[0],
                  "        10"
                  "     "
                  "Buyer, Pat       "
                  "  "
                  "      77"
                  "           "
                  " $1,235"
                  "  "
                  "(518) 555-0100"
                  "   "
                  "No "
                  "   "
                  "    Yes");
        EXPECT_EQ(selection.lines()[1],
                  "        11"
                  "     "
                  "Featherstone, Wil"
                  "  "
                  "12345678"
                  "           "
                  "   $100"
                  "  "
                  "555-1234      "
                  "   "
                  "No "
                  "   "
                  "    Yes");
        selection.exit();
    });
    finish();
}

// A row that is preset to print needs its customer's record lock. When another session holds that
// lock, the payment is dropped from the selection and no message is shown.
TEST_P(InvoiceBatchesTest, ACustomerInUseElsewhereLeavesItsPaymentOutSilently) {
    threePayments();
    // A second session is needed, because the lock must belong to someone other than the session
    // that runs the batch.
    testing::SessionRig& other = newDataSetSession();
    auto held = other.context->store().dataSet("maindata")->open(*m_registry.find("cust"),
                                                                  "cust_held");
    held->goTop();
    held->skip();  // customer 11
    // The position depends on the order in which the customers were added, so it is checked before
    // the lock is taken.
    ASSERT_EQ(held->get("custnum").integer(), 11);
    ASSERT_TRUE(held->lock(platform::LockRetry{1, std::chrono::milliseconds(0)}));
    core::Session& s = start();
    newBatch(s, [&](DocumentPrintSelection& selection) {
        EXPECT_EQ(offered(s), (std::vector<int64_t>{101, 103}));
        // The preset rows' customers stay locked while the screen is open.
        EXPECT_EQ(s.locks().recordLockCount(), 2);
        selection.exit();
    });
    // Leaving the screen gives up both customer locks and closes the work area, so the next batch
    // can start afresh.
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    held->unlock();
    // Offered again once it is free.
    newBatch(s, [&](DocumentPrintSelection& selection) {
        EXPECT_EQ(offered(s), (std::vector<int64_t>{101, 102, 103}));
        selection.exit();
    });
    finish();
}

// Locks are taken only for the preset rows. With a size of 1 that is payment 101, so customer 10
// is locked and the other two stay free for other workstations.
TEST_P(InvoiceBatchesTest, RowsBeyondTheSizeAreNotLocked) {
    setBatchSize(1);
    threePayments();
    core::Session& s = start();
    newBatch(s, [&](DocumentPrintSelection& selection) {
        EXPECT_EQ(s.locks().recordLockCount(), 1);
        EXPECT_EQ(selection.selectedCount(), 1);
        selection.exit();
    });
    finish();
}

// --- the selection screen ----------------------------------------------------------------------

TEST_P(InvoiceBatchesTest, TheCountersFollowEveryChoiceAndTheFilter) {
    // `selectedCount()` counts the "Yes" rows, `listedCount()` the rows now in the list, and
    // `totalCount()` the whole batch whatever the filter is.
    threePayments();
    core::Session& s = start();
    newBatch(s, [&](DocumentPrintSelection& selection) {
        EXPECT_EQ(selection.selectedCount(), 3);
        EXPECT_EQ(selection.listedCount(), 3);
        EXPECT_EQ(selection.totalCount(), 3);
        // An index counts the lines as listed at that moment. Row 1 is payment 102 here, while the
        // whole batch is shown.
        selection.toggle(1);
        EXPECT_EQ(selection.selectedCount(), 2);
        EXPECT_EQ(selection.lines()[1].substr(selection.lines()[1].size() - 3), "No ");
        selection.setSelectedOnly(true);
        EXPECT_EQ(selection.listedCount(), 2);
        EXPECT_EQ(selection.totalCount(), 3);
        // Under the filter a row set to "No" leaves the list at once, so only payment 103 is still
        // listed.
        selection.toggle(0);  // the first line listed: payment 101
        EXPECT_EQ(selection.selectedCount(), 1);
        EXPECT_EQ(selection.listedCount(), 1);
        // Reaches the rows hidden by the filter as well: all three are "Yes" again and therefore
        // all three are listed.
        selection.allYes();
        EXPECT_EQ(selection.selectedCount(), 3);
        EXPECT_EQ(selection.listedCount(), 3);
        selection.allNo();
        EXPECT_EQ(selection.selectedCount(), 0);
        EXPECT_EQ(selection.listedCount(), 0);
        // Printing stays possible with nothing chosen; such a run records an empty batch.
        EXPECT_TRUE(selection.printEnabled());
        selection.exit();
    });
    finish();
}

TEST_P(InvoiceBatchesTest, PrintReportRunsOverTheYesRowsWithThePrinterDialog) {
    threePayments();
    core::Session& s = start();
    newBatch(s, [&](DocumentPrintSelection& selection) {
        // Payment 101 is set to "No", which leaves 102 and 103 for the report.
        selection.toggle(0);
        ui().expectYesNo("Print report of the selected invoices?", true);
        selection.printReport();
        selection.exit();
    });
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, "invoice_print_selection");
    // The report of the selection goes through the printer dialog, and no invoice is printed by
    // it.
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDialog);
    ASSERT_EQ(report.records.size(), 2U);
    EXPECT_EQ(report.records[0].get("paynum").integer(), 102);
    EXPECT_EQ(report.records[1].get("paynum").integer(), 103);
    finish();
}

// --- the print run -----------------------------------------------------------------------------

TEST_P(InvoiceBatchesTest, APrintRunLogsNumbersStampsAndCompletes) {
    threePayments();
    // Only payment 101 has a payments row; 102 and 103 have none and are still printed and
    // numbered.
    addPayment(101, {{"collected", money("10.00")}});
    core::Session& s = start();
    newBatch(s, printAll());
    EXPECT_EQ(headers(), std::vector<std::string>{"1|3|3|1|3|COMPLETED"});
    // Each row reads batch, invoice, payment, customer, amount and success. The invoice numbers
    // follow the order of the payments.
    EXPECT_EQ(details(), (std::vector<std::string>{"1|1|101|10|10.00|T", "1|2|102|11|20.00|T",
                                                   "1|3|103|12|30.00|T"}));
    EXPECT_EQ(orders(), (std::vector<std::string>{"5001|1|1", "5002|2|1", "5003|3|1"}));
    EXPECT_EQ(logs(), std::vector<std::string>(3, "JOE printed this invoice on " + kStamp));
    std::vector<std::string> layouts;
    for (const platform::RecordedReport& r : m_rig->reports.requests()) {
        layouts.push_back(r.layout);
    }
    // Exactly three requests, each for an invoice: the run prints no list or report of its own.
    EXPECT_EQ(layouts, std::vector<std::string>(3, "invoice"));
    // The customer locks taken for the selection are gone once the run is over.
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    finish();
}

// A Yes to the question is enough to make a header. With no rows there is no first or last number,
// so both stay 0, and the batch counts as completed because nothing failed.
TEST_P(InvoiceBatchesTest, EverythingSetToNoRecordsAnEmptyCompletedBatch) {
    threePayments();
    core::Session& s = start();
    newBatch(s, [&](DocumentPrintSelection& selection) {
        selection.allNo();
        ui().expectYesNo("Print selected invoices?", true);
        selection.printDocuments();
        ASSERT_TRUE(selection.lastRun().has_value());
        EXPECT_EQ(selection.lastRun()->attempted, 0);
    });
    EXPECT_EQ(headers(), std::vector<std::string>{"1|0|0|0|0|COMPLETED"});
    EXPECT_TRUE(details().empty());
    EXPECT_EQ(orders(), (std::vector<std::string>{"5001|0|0", "5002|0|0", "5003|0|0"}));
    finish();
}

// The header is written only after the question is answered with Yes. No closes the screen and
// gives up the locks, with no trace in the tables.
TEST_P(InvoiceBatchesTest, NoToThePrintQuestionLeavesNoHeader) {
    threePayments();
    core::Session& s = start();
    newBatch(s, [&](DocumentPrintSelection& selection) {
        ui().expectYesNo("Print selected invoices?", false);
        selection.printDocuments();
        EXPECT_TRUE(selection.closed());
    });
    EXPECT_TRUE(headers().empty());
    EXPECT_TRUE(details().empty());
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    finish();
}

struct FailedPrintCase {
    const char* name;
    // The outcome of the second invoice print; the first and the third succeed.
    platform::ReportOutcome second;
};

// A failed and a cancelled print have to leave the same state. The batch stays incomplete, with
// three attempted, two printed and 0 as its first number, since the failed row has invoice number
// 0 and the lowest number counts.
TEST_P(InvoiceBatchesTest, TheSecondOfThreeFailingGivesThreeTwoAndFirstNumberZero) {
    for (const FailedPrintCase& c :
         {FailedPrintCase{"Failed", platform::ReportOutcome::Failed},
          FailedPrintCase{"Cancelled", platform::ReportOutcome::Cancelled}}) {
        SCOPED_TRACE(c.name);
        // Clears the orders and batches of the case before, whose failed payment would otherwise
        // be offered again here.
        emptyTables(data(), {"orders", "items", "cust", "invoice_batches", "invoice_batches_info"});
        threePayments();
        core::Session& s = start();
        ScriptedInvoicePrints prints;
        // The third print finds the script used up and is therefore Done.
        prints.outcomes = {platform::ReportOutcome::Done, c.second};
        m_rig->context->setReports(&prints);
        const int64_t before = boxRows("invoice_batches_info", {"invbatchno"}).size();
        newBatch(s, printAll());
        ASSERT_EQ(headers().size(), static_cast<size_t>(before + 1));
        // Batch and invoice numbers need not start at 1 in the second case, so both are taken from
        // the run instead of being written out.
        const std::string batch = headers().back().substr(0, headers().back().find('|'));
        // The failed print's number was drawn but never stored: the third took the next.
        EXPECT_EQ(headers().back(), batch + "|3|2|0|" + std::to_string(prints.invoices[2]) +
                                        "|INCOMPLETE");
        const std::vector<std::string> rows = details();
        ASSERT_EQ(rows.size(), 3U);
        EXPECT_EQ(rows[1], batch + "|0|102|11|20.00|F");
        // The failed payment's order is neither numbered nor stamped, so it is offered again.
        EXPECT_EQ(orders()[1], "5002|0|0");
        EXPECT_EQ(logs()[1], "JOE printed this invoice on " + kStamp);
        newBatch(s, [&](DocumentPrintSelection& selection) {
            // Payments 101 and 103 now have an invoice number and are no longer eligible.
            EXPECT_EQ(offered(s), std::vector<int64_t>{102});
            selection.exit();
        });
        finish();
    }
}

// The first run gives 101 number 1, loses number 2 on the failed print of 102 and gives 103 number
// 3. The reprint prints only 102, under the new number 4.
TEST_P(InvoiceBatchesTest, FinishReprintBringsBackAFailedRowAndCompletesTheBatch) {
    threePayments();
    core::Session& s = start();
    ScriptedInvoicePrints prints;
    prints.outcomes = {platform::ReportOutcome::Done, platform::ReportOutcome::Failed};
    m_rig->context->setReports(&prints);
    newBatch(s, printAll());
    ASSERT_EQ(headers(), std::vector<std::string>{"1|3|2|0|3|INCOMPLETE"});

    DocumentBatches list(s, member());
    ASSERT_EQ(list.rows().size(), 1U);
    // Both forms are expected before `openRow()`: it shows the details, and Finish/Reprint there
    // leads on to the selection.
    screens().expectForm<DocumentBatchesDetails>(
        receivables::kInvoiceBatchesDetailsForm,
        [](DocumentBatchesDetails& details) { details.finishReprint(); });
    screens().expectForm<DocumentPrintSelection>(
        receivables::kInvoicePrintSelectionForm, [&](DocumentPrintSelection& selection) {
            EXPECT_EQ(offered(s), (std::vector<int64_t>{101, 102, 103}));
            ASSERT_EQ(selection.lines().size(), 3U);
            // Printed rows preset "No ", the failed one "Yes"; the "Printed?" column says so.
            EXPECT_EQ(selection.selectedCount(), 1);
            // The last 13 characters are the "Printed?" column of 3, then 3 and 4 blanks, then the
            // choice of 3.
            EXPECT_EQ(selection.lines()[0].substr(selection.lines()[0].size() - 13),
                      "Yes       No ");
            EXPECT_EQ(selection.lines()[1].substr(selection.lines()[1].size() - 13),
                      "No        Yes");
            // Unlike a new batch, a reprint locks no customers, not even for the row preset to
            // "Yes".
            EXPECT_EQ(s.locks().recordLockCount(), 0);
            printAll()(selection);
        });
    list.openRow(0);
    // The header is counted again from its rows: the numbers are now 1, 4 and 3, so the first is
    // 1, the last is 4 and the batch is completed.
    EXPECT_EQ(headers(), std::vector<std::string>{"1|3|3|1|4|COMPLETED"});
    EXPECT_EQ(details()[1], "1|4|102|11|20.00|T");
    EXPECT_EQ(orders(), (std::vector<std::string>{"5001|1|1", "5002|4|1", "5003|3|1"}));
    // Both lines say "printed" and not "reprinted", because the first attempt never succeeded.
    EXPECT_EQ(logs()[1], "JOE printed this invoice on " + kStamp + "/JOE printed this invoice on " +
                             kStamp);
    // The list has read its rows again after the details closed, without being opened anew.
    EXPECT_EQ(list.rows().front().prt_status, "COMPLETED");
    finish();
}

// Once payment 101 has been printed in batch 2, offering it from batch 1 again would print it
// under two batches. The reprint of batch 1 therefore leaves it out.
TEST_P(InvoiceBatchesTest, AFailedRowIsNotBroughtBackOnceAnotherBatchTookItsPayment) {
    threePayments();
    core::Session& s = start();
    ScriptedInvoicePrints prints;
    // Only the first print fails; the rest of batch 1 and all of batch 2 succeed.
    prints.outcomes = {platform::ReportOutcome::Failed};
    m_rig->context->setReports(&prints);
    newBatch(s, printAll());  // batch 1: 101 fails
    newBatch(s, printAll());  // batch 2 takes 101
    // The result is the number of rows selected: payments 102 and 103.
    EXPECT_EQ(receivables::selectInvoiceReprint(s, 1), 2);
    EXPECT_EQ(offered(s), (std::vector<int64_t>{102, 103}));
    // The selection was made without a screen, so the test has to close the work area itself.
    s.closeArea("srchtemp");
    finish();
}

// Reprinting a row that has succeeded only adds to its log. The number, the order stamps and the
// header must stay the same however often it is repeated.
TEST_P(InvoiceBatchesTest, AReprintAddsAReprintedLineAndKeepsNumberAndCounts) {
    threePayments();
    core::Session& s = start();
    newBatch(s, printAll());
    const std::vector<std::string> headersBefore = headers();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // The rows have to be selected before the screen object is built on them, and are closed
        // again after each pass, as no list or details form does it here.
        ASSERT_GE(receivables::selectInvoiceReprint(s, 1), 0);
        DocumentPrintSelection selection(s, member(), BatchMode::Old, 1);
        // Every row was printed before, so all are preset to "No" and the test picks payment 102
        // itself.
        EXPECT_EQ(selection.selectedCount(), 0);
        selection.toggle(1);
        ui().expectYesNo("Print selected invoices?", true);
        selection.printDocuments();
        receivables::closeBatchSelection(s, member());
    }
    EXPECT_EQ(headers(), headersBefore);
    EXPECT_EQ(headers(), std::vector<std::string>{"1|3|3|1|3|COMPLETED"});
    EXPECT_EQ(orders()[1], "5002|2|1");
    EXPECT_EQ(logs()[1], "JOE printed this invoice on " + kStamp + "/JOE reprinted this invoice on " +
                             kStamp + "/JOE reprinted this invoice on " + kStamp);
    // The reprint printed the same number again.
    const auto& requests = m_rig->reports.requests();
    // Three prints of the first run and one for each pass of the loop, so the reprints are at
    // indexes 3 and 4.
    ASSERT_EQ(requests.size(), 5U);
    EXPECT_EQ(requests[3].values.at("invoice_no").integer(), 2);
    EXPECT_EQ(requests[4].values.at("invoice_no").integer(), 2);
    finish();
}

// A number that an order of the payment already has is used again instead of drawing a new one, so
// that a payment never ends up with two invoice numbers.
TEST_P(InvoiceBatchesTest, AnOrderThatAlreadyHadTheFirstNumberGivesItToThePayment) {
    addCustomer(10, "Buyer", "Pat");
    // Invoiced on its own from the order screen before: not eligible, but the payment's first.
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{5000})},
               {"custnum", Value(int64_t{10})},
               {"paynum", Value(int64_t{101})},
               {"invoice_no", Value(int64_t{4321})}});
    addOrder(5001, 10, 101, "10.00");
    addOrder(5002, 10, 101, "10.00");
    core::Session& s = start();
    newBatch(s, printAll());
    // The earlier order is not eligible, yet it gets the batch stamp like the two others of its
    // payment.
    EXPECT_EQ(orders(), (std::vector<std::string>{"5000|4321|1", "5001|4321|1", "5002|4321|1"}));
    // The amount is the sum of the two eligible orders, 10.00 each.
    EXPECT_EQ(details(), std::vector<std::string>{"1|4321|101|10|20.00|T"});
    finish();
}

// Selecting the rows of a batch that does not exist gives no error; the print run notices it after
// the question, shows the message and stops before anything is written.
TEST_P(InvoiceBatchesTest, AnOldRunOfAMissingBatchSaysSoAndWritesNothing) {
    threePayments();
    core::Session& s = start();
    ASSERT_GE(receivables::selectInvoiceReprint(s, 9), 0);
    DocumentPrintSelection selection(s, member(), BatchMode::Old, 9);
    ui().expectYesNo("Print selected invoices?", true);
    selection.printDocuments();
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Unable to get an Invoice Batch number.  Process will be aborted."});
    EXPECT_TRUE(headers().empty());
    EXPECT_TRUE(details().empty());
    receivables::closeBatchSelection(s, member());
    finish();
}

TEST_P(InvoiceBatchesTest, APaymentSettledGetsItsFirstInvoiceDateOnlyWhenPrinted) {
    addCustomer(10, "Buyer", "Pat");
    addOrder(5001, 10, 101, "10.00", {{"settled", Value(true)}});
    addPayment(101, {{"collected", money("10.00")}});
    core::Session& s = start();
    ScriptedInvoicePrints prints;
    // The first run is cancelled and the second succeeds, so the same payment is seen before and
    // after its first real print.
    prints.outcomes = {platform::ReportOutcome::Cancelled};
    m_rig->context->setReports(&prints);
    newBatch(s, printAll());
    // An empty date may be read back as nothing or as a blank date picture; either one counts as
    // no date.
    EXPECT_TRUE(boxRows("payments", {"invoice_dt"}).front().empty() ||
                boxRows("payments", {"invoice_dt"}).front() == "  /  /    ");
    newBatch(s, printAll());
    EXPECT_EQ(boxRows("payments", {"invoice_dt"}), std::vector<std::string>{"03/05/2024"});
    finish();
}

// --- the details -------------------------------------------------------------------------------

TEST_P(InvoiceBatchesTest, PrintAndViewDetailsShowTheRowsAndTheStampedOrders) {
    // The batch has to be printed first, since the details and the browse show what the run has
    // stored.
    threePayments();
    core::Session& s = start();
    newBatch(s, printAll());
    // Drops the three invoice prints, so that the request checked below can only be the list of
    // details.
    m_rig->reports.clear();
    DocumentBatches list(s, member());
    screens().expectForm<DocumentBatchesDetails>(
        receivables::kInvoiceBatchesDetailsForm, [this](DocumentBatchesDetails& details) {
            EXPECT_EQ(details.batch().num_attmpt, 3);
            EXPECT_EQ(details.batch().first, 1);
            EXPECT_EQ(details.batch().last, 3);
            ui().expectYesNo("Print a list of all the invoices in this batch?", true);
            details.printDetails();
            // Opens the browse form and runs its step before the details form is left.
            details.viewDetails();
            details.exit();
        });
    screens().expectForm<receivables::DocumentBatchBrowse>(
        receivables::kInvoiceBatchesBrowseForm, [&](receivables::DocumentBatchBrowse& browse) {
            EXPECT_EQ(browse.rowCount(), 3U);
            EXPECT_TRUE(browse.readOnly());
            // The browse works on a table of its own with the stamped orders, joined with the
            // customer's name.
            platform::Table* rows = s.area("temp_batch_orders");
            ASSERT_NE(rows, nullptr);
            rows->goTop();
            EXPECT_EQ(rows->get("ordernum").integer(), 5001);
            EXPECT_EQ(platform::textOf(rows->get("lastname")), "Buyer");
            // The card data's safe forms are not copied for the browse.
            EXPECT_EQ(rows->schema().field("cardnum_enc"), nullptr);
            EXPECT_NE(rows->schema().field("invbatchno"), nullptr);
            browse.close();
        });
    list.openRow(0);
    const auto& printed = m_rig->reports.requests();
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0].layout, "invoice_batches_details");
    EXPECT_EQ(printed[0].output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(printed[0].values.at("invbatchno").integer(), 1);
    ASSERT_EQ(printed[0].records.size(), 3U);
    // Record 1 is payment 102 of customer 11; the name and the city come from the customer, as the
    // detail row stores only the number.
    EXPECT_EQ(platform::textOf(printed[0].records[1].get("lastname")), "Able");
    EXPECT_EQ(platform::textOf(printed[0].records[1].get("city")), "Albany");
    // Both temporary tables must be closed by the time the list is back, or they would stay open
    // in the session.
    EXPECT_EQ(s.area("temp_invoices"), nullptr);
    EXPECT_EQ(s.area("temp_batch_orders"), nullptr);
    finish();
}

// The tests above are parameterized and run only through this line, once for each engine.
QUORVANE_INSTANTIATE_ENGINES(InvoiceBatchesTest);

}  // namespace
}  // namespace quorvane::testing
