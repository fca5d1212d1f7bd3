#include "printing/print_batch_run.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/print_marks.h"
#include "print_batch_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Record;
using platform::Table;
using platform::Value;

constexpr const char* kListQuestion = "Print PS Batch report first?";
constexpr const char* kPickedQuestion = "Did all the picking tickets print properly?";

/// A report service that accepts a number of documents and then reports a printer fault.
class FailingAfter : public platform::ReportService {
public:
    explicit FailingAfter(int accepted) : m_accepted(accepted) {}
    platform::ReportOutcome run(const platform::ReportRequest& request) override {
        if (m_accepted-- <= 0) {
            return platform::ReportOutcome::Failed;
        }
        layouts.push_back(request.layout);
        return platform::ReportOutcome::Done;
    }
    std::vector<std::string> layouts;

private:
    int m_accepted;
};

class PrintBatchRunTest : public PrintBatchTest {
protected:
    /// Two overnight orders, one gift order and four single-item orders.
    std::vector<int64_t> sevenOrders() {
        order(1001, 1, {{"shipvia", Value(2)}});
        order(1002, 1, {{"shipvia", Value(2)}});
        order(1003, 1, {{"giftmsg", Value("Happy day")}});
        appendRow(data(), "items",
                  {{"ordernum", Value(int64_t{1003})},
                   {"itemnum", Value(int64_t{10039})},
                   {"item", Value("WRAP")},
                   {"gwcharge", Value(true)}});
        // A two-line order would be M; 1003 has two lines but its gift test comes first.
        for (int64_t n : {1004, 1005, 1006, 1007}) {
            order(n, 1);
        }
        return {1001, 1002, 1003, 1004, 1005, 1006, 1007};
    }

    std::vector<int64_t> printedOrders(const std::vector<platform::RecordedReport>& runs) {
        std::vector<int64_t> orders;
        for (const platform::RecordedReport& run : runs) {
            const auto found = run.values.find("ordernum");
            orders.push_back(found == run.values.end() ? 0 : found->second.integer());
        }
        return orders;
    }
};

TEST(BatchTotalsTest, TheBoxLinesArePaddedByteForByte) {
    BatchTotals totals{.first = 1001,
                       .last = 1007,
                       .printed = 7,
                       .grouped = false,
                       .groups = {{'O', 2}, {'G', 1}, {'S', 4}}};
    EXPECT_EQ(batchTotalsText(totals),
              "Printing complete.  Totals for ENTIRE BATCH:\r"
              "First Order #:              1001\r"
              "Last Order #:               1007\r"
              "\r"
              "Overnight Orders:              2\r"
              "Web Orders:                    0\r"
              "Backorders:                    0\r"
              "Gift Orders:                   1\r"
              "Multiple Item Orders:          0\r"
              "Single Item Orders:            4\r"
              "Drop Shipment Orders:          0\r"
              "Total Printed:                 7");
    totals.groups = {{'H', 3}};
    EXPECT_EQ(batchTotalsText(totals),
              "Printing of Pack & Hold orders complete.  Totals for ENTIRE BATCH:\r"
              "First Order #:              1001\r"
              "Last Order #:               1007\r"
              "\r"
              "Pack & Hold Orders:            3");
    totals.groups = {{'P', 7}};
    totals.grouped = true;
    EXPECT_EQ(batchTotalsText(totals),
              "Printing complete.  Totals for ENTIRE BATCH:\r"
              "First Order #:              1001\r"
              "Last Order #:               1007\r"
              "\r"
              "Orders Grouped by:             7\r"
              "Total Printed:                 7");
}

// A new batch of 2 overnight, 1 gift and 4 single-item orders: marked, printed group by
// group in sequence, stamped, recounted, and the totals box shows them.
TEST_P(PrintBatchRunTest, ANewBatchPrintsItsGroupsInSequenceAndStampsThem) {
    const std::vector<int64_t> orders = sevenOrders();
    core::Session& s = session();
    selection(s, orders, orders);
    ui().expectYesNo(kListQuestion, false);
    ui().expectYesNo(kPickedQuestion, true);
    ui().expectYesNo("Number of gift cards found in this batch:   1\r\rPrint them?", false);
    int64_t batchno = 0;
    ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), 0);
    EXPECT_GT(batchno, 0);

    EXPECT_EQ(printedOrders(m_rig->reports.requests()),
              (std::vector<int64_t>{1001, 1002, 1003, 1004, 1005, 1006, 1007}));
    for (const platform::RecordedReport& run : m_rig->reports.requests()) {
        EXPECT_EQ(run.layout, "PickTicket");
        EXPECT_EQ(run.output, platform::ReportRequest::Output::PrintDefault);
    }
    ASSERT_FALSE(m_rig->reports.requests().empty());
    EXPECT_EQ(m_rig->reports.requests()[0].values.at("specialshippingbanner").text(), "Overnight");
    EXPECT_EQ(m_rig->reports.requests()[0].values.at("shippingcarrierbanner").text(), "Next Day");
    for (int64_t n : orders) {
        EXPECT_EQ(stored(n, "psbatchnum"), Value(batchno)) << n;
        EXPECT_EQ(stored(n, "psprtdate"), Value(s.clock().today())) << n;
        EXPECT_FALSE(stored(n, "sendtoweb").isEmpty()) << n;
        EXPECT_TRUE(stored(n, "packslpid").isEmpty()) << n;  // picking tickets only
    }
    EXPECT_EQ(stored(1001, "psgroup"), Value("O"));
    EXPECT_EQ(stored(1003, "psgroup"), Value("G"));
    EXPECT_EQ(stored(1001, "overnight"), Value(true));
    EXPECT_EQ(platform::decimalOf(header(batchno, "totalprted")), platform::Decimal(7));
    EXPECT_EQ(platform::decimalOf(header(batchno, "totalatt")), platform::Decimal(7));
    EXPECT_EQ(
        ui().messages(platform::MessageKind::MessBgBl),
        std::vector<std::string>{batchTotalsText(BatchTotals{
            .first = 1001, .last = 1007, .printed = 7, .groups = {{'O', 2}, {'G', 1}, {'S', 4}}})});
    // The run lock is free again.
    PrintRunLock again(s);
    EXPECT_TRUE(again.take());
    finish();
}

// "Show rush orders only": of 3 overnight and 2 other orders only the 3 are taken.
TEST_P(PrintBatchRunTest, RushOnlyTakesTheRushOrders) {
    order(1001, 1, {{"shipvia", Value(2)}});
    order(1002, 1, {{"shipvia", Value(2)}});
    order(1003, 1, {{"overnight", Value(true)}});
    order(1004, 1);
    order(1005, 1);
    core::Session& s = session();
    selection(s, {1001, 1002, 1003, 1004, 1005}, {1001, 1002, 1003, 1004, 1005});
    ui().expectYesNo(kListQuestion, false);
    ui().expectYesNo(kPickedQuestion, true);
    int64_t batchno = 0;
    ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno, {.overnightonly = true}), 0);
    EXPECT_EQ(platform::decimalOf(header(batchno, "totalatt")), platform::Decimal(3));
    EXPECT_EQ(stored(1003, "psbatchnum"), Value(batchno));
    EXPECT_EQ(stored(1004, "psbatchnum"), Value(int64_t{0}));
    finish();
}

TEST_P(PrintBatchRunTest, RefusalsChangeNothing) {
    order(1001, 1);
    {
        SCOPED_TRACE("another workstation runs");
        core::Session& other = session();
        PrintRunLock held(other);
        ASSERT_TRUE(held.take());
        core::Session& s = session();
        selection(s, {1001}, {1001});
        int64_t batchno = 0;
        EXPECT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), -1);
        EXPECT_EQ(messages(), std::vector<std::string>{std::string(kPrbatchLocked)});
        EXPECT_EQ(stored(1001, "psbatchnum"), Value(int64_t{0}));
        finish();
    }
    {
        SCOPED_TRACE("nothing chosen");
        core::Session& s = session();
        selection(s, {1001}, {});
        int64_t batchno = 0;
        EXPECT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), 0);
        EXPECT_EQ(messages(), std::vector<std::string>{std::string(kNoMatchingRecords)});
        EXPECT_EQ(batchno, 0);
        finish();
    }
    {
        SCOPED_TRACE("a reprint of a batch without header");
        core::Session& s = session();
        selection(s, {1001}, {1001});
        int64_t batchno = 77;
        EXPECT_EQ(bchprtps(s, kRunRedo, false, kKindPick, batchno), -1);
        EXPECT_EQ(messages(), std::vector<std::string>{std::string(kPsinfoMissing)});
        EXPECT_TRUE(stored(1001, "psprtdate").isEmpty());
        finish();
    }
}

// A printer fault in the second job: the first job's orders are stamped, the others stay
// unprinted and in the batch, so its reprint lists them.
TEST_P(PrintBatchRunTest, OrdersOfARefusedJobStayUnprinted) {
    const std::vector<int64_t> orders = {1004, 1005, 1006, 1007, 1008};
    for (int64_t n : orders) {
        order(n, 1);
    }
    core::Session& s = session();
    FailingAfter printer(3);
    m_rig->context->setReports(&printer);
    selection(s, orders, orders);
    ui().expectYesNo(kListQuestion, false);
    ui().expectYesNo(kPickedQuestion, true);
    int64_t batchno = 0;
    ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno, {}, {.ordersPerJob = 2}), 0);
    m_rig->context->setReports(&m_rig->reports);
    for (int64_t n : orders) {
        SCOPED_TRACE(n);
        EXPECT_EQ(stored(n, "psbatchnum"), Value(batchno));
        EXPECT_EQ(stored(n, "psprtdate").isEmpty(), n > 1005);
    }
    EXPECT_EQ(platform::decimalOf(header(batchno, "totalprted")), platform::Decimal(2));
    finish();
}

// A reprint of 2 chosen printed orders: a history line each, printed again in sequence;
// the other orders of the batch are left as they were.
TEST_P(PrintBatchRunTest, AReprintPrintsTheChosenOrdersAgain) {
    const std::vector<int64_t> orders = {1004, 1005, 1006};
    for (int64_t n : orders) {
        order(n, 1);
    }
    int64_t batchno = 0;
    {
        core::Session& s = session();
        selection(s, orders, orders);
        ui().expectYesNo(kListQuestion, false);
        ui().expectYesNo(kPickedQuestion, true);
        ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), 0);
        finish();
    }
    const Value before = stored(1005, "odrstatus");
    core::Session& s = session();
    s.login.lastid = "QQQ";
    selection(s, orders, {1004, 1006});
    ui().expectYesNo(kPickedQuestion, true);
    int64_t redo = batchno;
    ASSERT_EQ(bchprtps(s, kRunRedo, false, kKindPick, redo), 0);
    EXPECT_EQ(printedOrders(m_rig->reports.requests()), (std::vector<int64_t>{1004, 1006}));
    for (int64_t n : {1004, 1006}) {
        const std::string history = stored(n, "odrstatus").text();
        EXPECT_NE(history.find("Order was re-printed at print batch by:QQQ  Original Date "
                               "printed: 03/05/2024   time: 14:07:09"),
                  std::string::npos)
            << history;
        EXPECT_FALSE(stored(n, "psprtdate").isEmpty());
    }
    EXPECT_EQ(stored(1005, "odrstatus"), before);
    EXPECT_EQ(platform::decimalOf(header(batchno, "totalprted")), platform::Decimal(3));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(PrintBatchRunTest);

}  // namespace
}  // namespace quorvane::printing
