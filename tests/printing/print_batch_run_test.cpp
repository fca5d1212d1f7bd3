/*
 * Runs bchprtps() on seeded orders and checks what it leaves behind: the return value, the
 * documents handed to the report service, the stamps on the orders, the `psinfo` header and the
 * messages shown. A test adds orders, begins a session, selects, scripts the yes/no answers, runs,
 * compares and calls finish(); the answers must be scripted before the run that asks for them.
 * Documents go to the recording service of `m_rig` unless a test sets another one on the context,
 * which it then puts back. The batch number travels by reference: a new batch fills it in, a
 * reprint reads it.
 */
#include "printing/print_batch_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "printing/print_batch_layouts.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::printing {
namespace {

using platform::Record;
using platform::Table;
using platform::Value;

// The questions as the run words them. A test scripts an answer by this text, so a change of
// wording in the run has to be made here too.
constexpr const char* kListQuestion = "Print PS Batch report first?";
constexpr const char* kPickedQuestion = "Did all the picking tickets print properly?";

/// A report service that accepts a number of documents and then reports a printer fault.
class FailingAfter : public platform::ReportService {
public:
    explicit FailingAfter(int accepted) : m_accepted(accepted) {}
    // The count is tested before it is lowered. Built with 3, the service sees 3, 2 and 1 and
    // accepts, then sees 0 and fails; later calls see negative counts and fail as well.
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

// Adds a ready mix of orders and a reader for the recorded documents to the seeded data set. As a
// parameterised suite it runs its tests once for each engine it is instantiated with.
class PrintBatchRunTest : public PrintBatchTest {
protected:
    /// Two overnight orders, one gift order and four single-item orders.
    std::vector<int64_t> sevenOrders() {
        // Ship method 2 has type O in the seeded `shipmeth` rows, which is what makes these two
        // orders overnight ones.
        order(1001, 1, {{"shipvia", Value(2)}});
        order(1002, 1, {{"shipvia", Value(2)}});
        order(1003, 1, {{"giftmsg", Value("Happy day")}});
        // The gift wrap line is added by hand because order() writes item X only. Its number 10039
        // stays clear of 10030, which order() gave to the first line.
        appendRow(data(), "items",
                  {{"ordernum", Value(int64_t{1003})},
                   {"itemnum", Value(int64_t{10039})},
                   {"item", Value("WRAP")},
                   {"gwcharge", Value(true)}});
        // A two-line order would be M; 1003 has two lines but its gift test comes first.
        for (int64_t n : {1004, 1005, 1006, 1007}) {
            order(n, 1);
        }
        // Ascending order numbers are also the expected print sequence here: overnight 1001 and
        // 1002, gift 1003, then the single-item orders 1004 to 1007.
        return {1001, 1002, 1003, 1004, 1005, 1006, 1007};
    }

    // The order numbers of the recorded documents in the order they were run. A report without an
    // `ordernum` value counts as 0 and keeps its place, so an unexpected list or card shows up in
    // a comparison.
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
    // Groups that are left out of the map still get a line in the box, with 0, as Web Orders and
    // Backorders show below.
    BatchTotals totals{.first = 1001,
                       .last = 1007,
                       .printed = 7,
                       .grouped = false,
                       .groups = {{'O', 2}, {'G', 1}, {'S', 4}}};
    // Label and number together fill 32 characters before the carriage return, the number flush
    // right: "First Order #:" has 14, then 14 blanks, then the 4 digits of 1001. A longer label
    // gets fewer blanks.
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
    // With group H the heading changes, and both the other groups' lines and the total line drop
    // out, although `printed` still holds 7.
    totals.groups = {{'H', 3}};
    EXPECT_EQ(batchTotalsText(totals),
              "Printing of Pack & Hold orders complete.  Totals for ENTIRE BATCH:\r"
              "First Order #:              1001\r"
              "Last Order #:               1007\r"
              "\r"
              "Pack & Hold Orders:            3");
    // A grouped batch has one line for its P orders in place of the seven group lines, and keeps
    // the total line.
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
    // With the list declined, the first recorded document is a picking ticket and the comparisons
    // below can start at index 0.
    ui().expectYesNo(kListQuestion, false);
    ui().expectYesNo(kPickedQuestion, true);
    // The count is 1 because 1003 is the only order with a gift message. Answered No, so no card
    // is added to the seven tickets.
    ui().expectYesNo("Number of gift cards found in this batch:   1\r\rPrint them?", false);
    int64_t batchno = 0;
    ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), 0);
    EXPECT_GT(batchno, 0);

    EXPECT_EQ(printedOrders(m_rig->reports.requests()),
              (std::vector<int64_t>{1001, 1002, 1003, 1004, 1005, 1006, 1007}));
    for (const platform::RecordedReport& run : m_rig->reports.requests()) {
        // With no job size given, all seven tickets belong to job 1, so one printer job is
        // expected below.
        EXPECT_EQ(run.layout, "PickTicket");
        EXPECT_EQ(run.job, 1);
    }
    ASSERT_EQ(m_rig->reports.jobs().size(), 1U);
    EXPECT_EQ(m_rig->reports.jobs()[0].output, platform::ReportRequest::Output::PrintDefault);
    EXPECT_TRUE(m_rig->reports.jobs()[0].finished);
    ASSERT_FALSE(m_rig->reports.requests().empty());
    // Order 1001 shows both banners: the carrier one is the `smname` of ship method 2, the special
    // one names the overnight service.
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
    // order() never set this field for 1001; the run itself has to mark the order as overnight
    // from its ship method.
    EXPECT_EQ(stored(1001, "overnight"), Value(true));
    // `totalprted` counts the orders that printed, `totalatt` those taken into the batch. They
    // agree here because nothing failed; the tests with a printer fault or a missing order show
    // them apart or short.
    EXPECT_EQ(platform::decimalOf(header(batchno, "totalprted")), platform::Decimal(7));
    EXPECT_EQ(platform::decimalOf(header(batchno, "totalatt")), platform::Decimal(7));
    // The expected box is built with the function that has its exact text checked above, so this
    // comparison is about the numbers the run gathered.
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
    // Goes by ground, so only its own `overnight` flag makes it a rush order. The first two
    // qualify through ship method 2, which covers both ways in.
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
    // An order passed over by the option keeps batch number 0, although it was chosen in the
    // selection.
    EXPECT_EQ(stored(1004, "psbatchnum"), Value(int64_t{0}));
    finish();
}

// Each case ends with one message and an untouched order. A taken lock and a missing header give
// -1, while an empty selection gives 0. No yes/no answer is scripted, since the run has to stop
// before its first question.
TEST_P(PrintBatchRunTest, RefusalsChangeNothing) {
    order(1001, 1);
    {
        SCOPED_TRACE("another workstation runs");
        core::Session& other = session();
        // The lock is taken through the other session, so the run started from `s` finds it held.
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
        // The selection has a row for 1001, but at "No"; rows that are merely listed must not
        // count as chosen.
        selection(s, {1001}, {});
        int64_t batchno = 0;
        EXPECT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), 0);
        EXPECT_EQ(messages(), std::vector<std::string>{std::string(kNoMatchingRecords)});
        // Still 0, so the caller can tell that no batch was made even though the result is 0 as
        // after a normal run.
        EXPECT_EQ(batchno, 0);
        finish();
    }
    {
        SCOPED_TRACE("a reprint of a batch without header");
        core::Session& s = session();
        selection(s, {1001}, {1001});
        // For a reprint the batch number is input. No test data creates a `psinfo` row for 77, so
        // the header lookup has to fail.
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
    // Three accepted documents with two orders per job put the fault in the middle of job 2: 1004
    // and 1005 fill job 1, 1006 is accepted as the third document, and 1007 is refused.
    FailingAfter printer(3);
    m_rig->context->setReports(&printer);
    selection(s, orders, orders);
    ui().expectYesNo(kListQuestion, false);
    ui().expectYesNo(kPickedQuestion, true);
    int64_t batchno = 0;
    // The run still returns 0 after a printer fault; the fault shows in the missing print dates
    // and in the header's count.
    ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno, {}, {.ordersPerJob = 2}), 0);
    // `printer` is a local object and the context holds its address, so the recording service goes
    // back in before the test ends.
    m_rig->context->setReports(&m_rig->reports);
    for (int64_t n : orders) {
        SCOPED_TRACE(n);
        // Batch membership is independent of printing: all five orders carry the number, also
        // those whose job failed.
        EXPECT_EQ(stored(n, "psbatchnum"), Value(batchno));
        // Order 1006 was accepted by the printer yet has no date, because its job did not
        // complete. Stamping follows whole jobs, not single documents.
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
    // Declared outside the block because the second run needs the number that the first one
    // assigned.
    int64_t batchno = 0;
    {
        core::Session& s = session();
        selection(s, orders, orders);
        ui().expectYesNo(kListQuestion, false);
        ui().expectYesNo(kPickedQuestion, true);
        ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), 0);
        finish();
    }
    // Taken after the first run, so that any difference found later can come from the reprint
    // alone.
    const Value before = stored(1005, "odrstatus");
    core::Session& s = session();
    // Another login than the ABC of the first run, so the history line has to name who reprinted
    // and not who printed first.
    s.login.lastid = "QQQ";
    selection(s, orders, {1004, 1006});
    // The only answer scripted for the reprint: it is expected to go straight to the documents
    // without offering the batch list.
    ui().expectYesNo(kPickedQuestion, true);
    int64_t redo = batchno;
    ASSERT_EQ(bchprtps(s, kRunRedo, false, kKindPick, redo), 0);
    // Only the reprint's documents are expected, so the three tickets of the first run must no
    // longer be in the recording by now.
    EXPECT_EQ(printedOrders(m_rig->reports.requests()), (std::vector<int64_t>{1004, 1006}));
    for (int64_t n : {1004, 1006}) {
        const std::string history = stored(n, "odrstatus").text();
        // The history line keeps the date and time of the first printing, since the reprint
        // replaces the stamp on the order. The literal date works because the tests run on a fixed
        // clock.
        EXPECT_NE(history.find("Order was re-printed at print batch by:QQQ  Original Date "
                               "printed: 03/05/2024   time: 14:07:09"),
                  std::string::npos)
            << history;
        EXPECT_FALSE(stored(n, "psprtdate").isEmpty());
    }
    EXPECT_EQ(stored(1005, "odrstatus"), before);
    // Stays at 3: reprinting two orders does not raise the count to 5.
    EXPECT_EQ(platform::decimalOf(header(batchno, "totalprted")), platform::Decimal(3));
    finish();
}

// Simultaneous runs: collated prints each order's picking ticket then its slip from the
// same rows; separate prints a group's tickets, then its slips. Either way an order is
// stamped (with the slip's marks) once, after its slip.
TEST_P(PrintBatchRunTest, SimultaneousRunsPrintBothDocuments) {
    order(1004, 1);
    order(1005, 1);
    struct Case {
        const char* name;
        bool separate;
        std::vector<std::string> documents;
    };
    const std::vector<Case> cases = {
        {"collated",
         false,
         {"PickTicket 1004", "PackSlp2 1004", "PickTicket 1005", "PackSlp2 1005"}},
        {"separate",
         true,
         {"PickTicket 1004", "PickTicket 1005", "PackSlp2 1004", "PackSlp2 1005"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same two orders, so each starts by clearing the batch number and the
        // print stamps. Otherwise the second case would meet orders that already belong to a
        // batch.
        auto orders = data().open(*m_registry.find("orders"), "orders_reset");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            orders->replace({{"psbatchnum", Value(int64_t{0})},
                             {"psprtdate", Value(platform::Date())},
                             {"packslpid", Value("")},
                             {"packslpdt", Value(platform::DateTime())}});
        }
        // Closes this table before the session begins and the run works on the same rows.
        orders.reset();
        core::Session& s = session();
        Table& settings = *s.area("settings_batch_printing");
        settings.goTop();
        // replace() needs a row to write to, so an empty settings table gets a blank one first.
        if (settings.eof()) {
            (void)settings.appendBlank();
        }
        // `simul_prnt` asks for both documents in one run, and `sep_batch` chooses between order
        // by order and kind by kind. The run itself is started as a picking run in both cases.
        settings.replace({{"simul_prnt", Value(true)}, {"sep_batch", Value(c.separate)}});
        selection(s, {1004, 1005}, {1004, 1005});
        ui().expectYesNo(kListQuestion, false);
        ui().expectYesNo(kPickedQuestion, true);
        int64_t batchno = 0;
        ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), 0);
        std::vector<std::string> documents;
        for (const platform::RecordedReport& run : m_rig->reports.requests()) {
            // Layout and order number in one string let a single comparison check both which
            // document came and when.
            documents.push_back(run.layout + " " + run.values.at("ordernum").display());
        }
        EXPECT_EQ(documents, c.documents);
        for (int64_t n : {1004, 1005}) {
            EXPECT_FALSE(stored(n, "psprtdate").isEmpty());
            // The text is trimmed before it is compared because the field may come back padded
            // with blanks.
            EXPECT_EQ(platform::rtrim(stored(n, "packslpid").text()), "ABC");
        }
        // Two orders and four documents: the header counts orders, so the slip does not add to it.
        EXPECT_EQ(platform::decimalOf(header(batchno, "totalprted")), platform::Decimal(2));
        EXPECT_EQ(header(batchno, "simul_prnt"), Value(true));
        finish();
    }
}

// An order whose set cannot be exploded gets its history line and stays unprinted; an
// order gone from `orders` gets its message; the run goes on with the others.
TEST_P(PrintBatchRunTest, OrdersThatCannotPrintAreSkipped) {
    // KIT is flagged as a set but has no component rows, so there is nothing the run could explode
    // it into.
    appendRow(data(), "skus", {{"item", Value("KIT")}, {"sku", Value("KIT")}});
    appendRow(data(), "skumast", {{"sku", Value("KIT")}, {"setsku", Value(true)}});
    order(1004, 1);
    // Written out by hand because order() would give 1005 a line of item X, which prints without
    // trouble.
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{1005})},
               {"custnum", Value(int64_t{7})},
               {"shipvia", Value(1)}});
    appendRow(data(), "items",
              {{"ordernum", Value(int64_t{1005})},
               {"itemnum", Value(int64_t{10050})},
               {"item", Value("KIT")},
               {"quanto", Value(int64_t{1})}});
    core::Session& s = session();
    // Order 1006 was never added, so its selection row has no order number. It is the last row,
    // which the next lines turn into order 9999, one that is chosen but not in `orders`.
    selection(s, {1004, 1005, 1006}, {1004, 1005, 1006});
    Table& chosen = *s.area("srchtemp");
    chosen.goBottom();
    chosen.replace("ordernum", Value(int64_t{9999}));
    ui().expectYesNo(kListQuestion, false);
    ui().expectYesNo(kPickedQuestion, true);
    int64_t batchno = 0;
    ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "ERROR 1401: Unable to locate order no. 9999 in the ORDERS table."});
    EXPECT_FALSE(stored(1004, "psprtdate").isEmpty());
    EXPECT_TRUE(stored(1005, "psprtdate").isEmpty());
    // The order that could not be exploded stays a member of the batch, without a print date.
    EXPECT_EQ(stored(1005, "psbatchnum"), Value(batchno));
    EXPECT_EQ(stored(1005, "odrstatus").text(), "03/05/2024 - Unable to ship undefined set");
    // 1004 and 1005 were taken into the batch and count as attempted; 9999 has no order row and
    // does not. Of the two only 1004 printed.
    EXPECT_EQ(platform::decimalOf(header(batchno, "totalatt")), platform::Decimal(2));
    EXPECT_EQ(platform::decimalOf(header(batchno, "totalprted")), platform::Decimal(1));
    finish();
}

// A drop-ship order prints on the drop-ship form with the sums of its tracking rows.
TEST_P(PrintBatchRunTest, ADropShipOrderPrintsOnItsForm) {
    // The advert carries the drop-ship flag, and the order gets it through its `advert` field.
    // 1005 has no such advert and serves as the contrast.
    appendRow(data(), "adverts", {{"advert", Value("DS1")}, {"dropship", Value(true)}});
    order(1004, 1,
          {{"advert", Value("DS1")},
           {"shipcost", Value(platform::Decimal(4))},
           {"weight", Value(platform::Decimal(2))},
           {"user1", Value("3")}});
    order(1005, 1);
    appendRow(data(), "fdxtknos",
              {{"fd_orderno", Value(int64_t{1004})},
               {"fd_shpcost", Value(platform::Decimal(6))},
               {"fd_weight", Value(platform::Decimal(1))}});
    core::Session& s = session();
    selection(s, {1004, 1005}, {1004, 1005});
    ui().expectYesNo(kListQuestion, false);
    ui().expectYesNo("Did all the packing lists print properly?", true);
    int64_t batchno = 0;
    ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPack, batchno), 0);
    // A reference into the recording, so it has to be read before finish() is called.
    const auto& runs = m_rig->reports.requests();
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].layout, "VJ_drop_ship_form");
    // The order's own amounts count along with the tracking row: cost 4 + 6 = 10 and weight 2 + 1
    // = 3.
    EXPECT_EQ(platform::decimalOf(runs[0].values.at("totalshipcost")), platform::Decimal(10));
    EXPECT_EQ(platform::decimalOf(runs[0].values.at("totalshipweight")), platform::Decimal(3));
    // The carton count is the text of the order's `user1` field.
    EXPECT_EQ(runs[0].values.at("no_of_cartons").text(), "3");
    EXPECT_EQ(runs[1].layout, "PackSlp2");
    EXPECT_EQ(platform::rtrim(stored(1005, "packslpid").text()), "ABC");
    finish();
}

/// The text with each run of blanks made one blank, as the PDF's layout leaves it.
std::string squeezed(const std::string& text) {
    std::string result;
    for (char ch : text) {
        // Drops a blank only when the last character kept is a blank too, so "Overnight   Next
        // Day" becomes "Overnight Next Day". Line breaks pass through unchanged.
        if (ch != ' ' || result.empty() || result.back() != ' ') {
            result += ch;
        }
    }
    return result;
}

// The documents read back from their PDF: order number, banners, both addresses and the
// lines under their section headings, in order.
TEST_P(PrintBatchRunTest, TheDocumentsReadBackFromThePdf) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    testing::ensureGuiApplication();
    // Customer 8 is billed and customer 9 receives the goods. With different names and addresses,
    // a document that mixed up the two would not match the expected texts.
    appendRow(data(), "cust",
              {{"custnum", Value(int64_t{8})},
               {"firstname", Value("Pat")},
               {"lastname", Value("Plain")},
               {"addr", Value("1 Main St")},
               {"city", Value("Springfield")},
               {"state", Value("IL")},
               {"zipcode", Value("62701")}});
    appendRow(data(), "cust",
              {{"custnum", Value(int64_t{9})},
               {"firstname", Value("Lee")},
               {"lastname", Value("North")},
               {"addr", Value("2 Bay Rd")},
               {"city", Value("Dayton")},
               {"state", Value("OH")},
               {"zipcode", Value("45402")}});
    appendRow(data(), "adverts", {{"advert", Value("DS1")}, {"dropship", Value(true)}});
    for (const char* item : {"ALPHA", "BETA"}) {
        appendRow(data(), "skus", {{"item", Value(item)}, {"sku", Value(item)}});
        appendRow(data(), "skumast",
                  {{"sku", Value(item)}, {"defaultdsc", Value(std::string(item) + " thing")}});
    }
    // `fields` go on the order, `slip` names the default packing slip where a case needs one, and
    // `expected` lists texts in the order they must appear on the page.
    struct Case {
        const char* name;
        const char* kind;
        const char* slip;
        Fields fields;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"picking ticket",
         "PICK",
         "",
         {{"shipvia", Value(2)}},
         {"Picking Ticket", "Order #: 1004", "Overnight   Next Day", "Bill To:", "Pat Plain",
          "1 Main St", "Springfield, IL  62701", "Ship To:", "Lee North", "2 Bay Rd",
          "Dayton, OH  45402", "Items included in this shipment:", "ALPHA", "BETA"}},
        {"packing slip",
         "PACK",
         "packslp1",
         {{"shphold", Value(true)}, {"shpholddt", Value(platform::Date(2024, 3, 20))}},
         {"Packing Slip", "Order #: 1004", "Ground   HOLD UNTIL 03/20/2024", "Pat Plain",
          "Lee North", "Items included in this shipment:", "ALPHA", "BETA"}},
        {"drop-ship form",
         "PACK",
         "",
         {{"advert", Value("DS1")}, {"user1", Value("2")}},
         {"Drop Ship Packing Slip", "Order #: 1004", "Ship From:", "Acme Goods",
          "Ship To:", "Lee North", "2 Bay Rd", "Cartons: 2", "ALPHA", "BETA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share order number 1004, so the rows of the case before have to go first.
        emptyTable("orders");
        emptyTable("items");
        Fields fields = c.fields;
        // Added after the case's fields and, inside order(), after the default customer 7, so that
        // 8 is the customer that counts.
        fields.emplace_back("custnum", Value(int64_t{8}));
        fields.emplace_back("shiptocust", Value(int64_t{9}));
        order(1004, 0, fields);
        // BETA is entered first and has the lower item number, yet the documents must list ALPHA
        // first. Neither entry order nor line number would give that result, only sorting by item.
        for (const char* item : {"BETA", "ALPHA"}) {
            appendRow(data(), "items",
                      {{"ordernum", Value(int64_t{1004})},
                       {"itemnum", Value(item[0] == 'A' ? int64_t{2} : int64_t{1})},
                       {"item", Value(item)},
                       {"quanto", Value(int64_t{1})}});
        }
        core::Session& s = session();
        Table& datacfg = *s.area("datacfg");
        datacfg.goTop();
        if (datacfg.eof()) {
            (void)datacfg.appendBlank();
        }
        // The drop-ship form prints this name under "Ship From:".
        datacfg.replace("co_name", Value("Acme Goods"));
        if (*c.slip != '\0') {
            s.setMemvar("dftpackingslip", Value(c.slip));
        }
        testing::TempDir dir;
        const std::filesystem::path pdf = dir.path() / "document.pdf";
        // Writes the documents to a PDF file instead of a printer. It lives for one pass of the
        // loop, so the recording service is put back right after the run.
        testing::PdfInstead service(m_rig->context->reportLayouts(), m_rig->ui, pdf.string());
        m_rig->context->setReports(&service);
        selection(s, {1004}, {1004});
        ui().expectYesNo(kListQuestion, false);
        ui().expectYesNo(std::string(c.kind) == "PICK"
                             ? kPickedQuestion
                             : "Did all the packing lists print properly?",
                         true);
        int64_t batchno = 0;
        ASSERT_EQ(bchprtps(s, kRunNew, false, c.kind, batchno), 0);
        m_rig->context->setReports(&m_rig->reports);
        // If no file was made, the last message shown is added to the failure, as it may tell why.
        ASSERT_TRUE(std::filesystem::exists(pdf)) << m_rig->ui.lastMessage();
        int status = 0;
        const std::string text = squeezed(testing::pdfText(pdf, status));
        ASSERT_EQ(status, 0);
        size_t at = 0;
        for (const std::string& expected : c.expected) {
            // Both sides are squeezed, so column gaps do not matter. The search starts at the last
            // hit, which makes the order of the expected texts part of the check; after a miss it
            // stays where it was and the remaining texts are still tried.
            const size_t found = text.find(squeezed(expected), at);
            EXPECT_NE(found, std::string::npos) << expected << "\n" << text;
            if (found != std::string::npos) {
                at = found;
            }
        }
        finish();
    }
}

// Two workstations run a new batch of the same chosen orders at once: each order goes into
// one batch and prints once; a run that finds the other printing gets the PRBATCH message.
TEST_P(PrintBatchRunTest, TwoWorkstationsNeverPrintAnOrderTwice) {
    std::vector<int64_t> orders;
    for (int64_t n = 2001; n <= 2040; ++n) {
        order(n, 1);
        orders.push_back(n);
    }
    // Created before the workstations start, because both write their result files here and the
    // parent reads them afterwards.
    testing::TempDir dir;
    // The body runs once per workstation, with `c` as its index. It reports through its return
    // value, where 0 means success, and through its own file.
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int c) {
        core::Session& s = workstation.session;
        // These sessions do not come from session(), so the table is opened here.
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        selection(s, orders, orders);
        workstation.ui.expectYesNo(kListQuestion, false);
        workstation.ui.expectYesNo(kPickedQuestion, true);
        platform::RecordingReportService printer;
        workstation.context.setReports(&printer);
        BatchRunSteps steps;
        // Small jobs split a run of all 40 orders into 8, so the run passes through many job
        // boundaries while the other workstation is active.
        steps.ordersPerJob = 5;
        int64_t batchno = 0;
        const int result = bchprtps(s, kRunNew, false, kKindPick, batchno, {}, steps);
        // What the jobs that were accepted printed, for the parent to count.
        std::FILE* file = std::fopen((dir.path() / ("printed-" + std::to_string(c))).c_str(), "w");
        for (const platform::RecordedReport& document : printer.requests()) {
            // Job numbers start at 1 and the list of jobs at 0, hence the subtraction. Documents
            // of a job that did not finish, or did not end as Done, are not counted as printed.
            const platform::RecordedJob& job =
                printer.jobs().at(static_cast<size_t>(document.job) - 1);
            if (job.finished && job.outcome == platform::ReportOutcome::Done) {
                std::fprintf(file, "%s\n", document.values.at("ordernum").display().c_str());
            }
        }
        std::fclose(file);
        const std::vector<std::string> shown =
            workstation.ui.messages(platform::MessageKind::Message);
        // Being locked out is a valid outcome, but only with the lock message and nothing else;
        // otherwise 5 comes back. Any other non-zero result gives 6.
        if (result == -1) {
            return shown == std::vector<std::string>{std::string(kPrbatchLocked)} ? 0 : 5;
        }
        return result == 0 ? 0 : 6;
    });
    // Adds up the prints of both workstations per order, whichever of them did the printing.
    std::map<int64_t, int> prints;
    for (int c = 0; c < 2; ++c) {
        std::FILE* file = std::fopen((dir.path() / ("printed-" + std::to_string(c))).c_str(), "r");
        char line[32];
        while (file != nullptr && std::fgets(line, sizeof line, file) != nullptr) {
            ++prints[std::atoll(line)];
        }
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    for (int64_t n : orders) {
        // 0 would mean that neither run printed the order and 2 that both did. An order missing
        // from both files reads as 0, since the map makes the entry on access.
        EXPECT_EQ(prints[n], 1) << n;
        EXPECT_GT(stored(n, "psbatchnum").integer(), 0) << n;
        EXPECT_FALSE(stored(n, "psprtdate").isEmpty()) << n;
    }
}

// The batch list before the documents (in sequence order) and the gift cards after them,
// each through the print dialog when answered Yes.
TEST_P(PrintBatchRunTest, TheBatchListAndTheGiftCards) {
    const std::vector<int64_t> orders = sevenOrders();
    core::Session& s = session();
    selection(s, orders, orders);
    ui().expectYesNo(kListQuestion, true);
    ui().expectYesNo(kPickedQuestion, true);
    ui().expectYesNo("Number of gift cards found in this batch:   1\r\rPrint them?", true);
    int64_t batchno = 0;
    ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), 0);
    const auto& runs = m_rig->reports.requests();
    // One batch list, seven picking tickets and one gift card report.
    ASSERT_EQ(runs.size(), 9U);
    EXPECT_EQ(runs.front().layout, "batchps");
    EXPECT_EQ(runs.front().output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(runs.front().values.at("bdate"), Value(s.clock().today()));
    std::vector<int64_t> listed;
    for (const Record& row : runs.front().records) {
        listed.push_back(row.get("ordernum").integer());
    }
    // The list has to follow the same sequence as the tickets, so that it can be held against the
    // printed stack.
    EXPECT_EQ(listed, orders);
    EXPECT_EQ(runs.back().layout, "giftcard");
    ASSERT_EQ(runs.back().records.size(), 1U);
    EXPECT_EQ(runs.back().records[0].get("ordernum").integer(), 1003);
    finish();
}

// Client 64's installations may keep the batch list's answer in the settings row: when the
// field is there it decides without the question; without it the question is asked.
TEST_P(PrintBatchRunTest, ClientSixtyFourTakesTheBatchListAnswerFromItsSettings) {
    const std::vector<int64_t> orders = sevenOrders();
    // Scripts every answer except the one for the batch list, which the caller adds where the
    // question is expected. The first recorded layout tells whether the list was printed, and it
    // is read before finish().
    const auto batchListPrinted = [&](core::Session& s) {
        selection(s, orders, orders);
        ui().expectYesNo(kPickedQuestion, true);
        ui().expectYesNo("Print them?", false);
        int64_t batchno = 0;
        EXPECT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), 0);
        const auto& runs = m_rig->reports.requests();
        const bool printed = !runs.empty() && runs.front().layout == "batchps";
        finish();
        return printed;
    };
    {
        // This case comes before the column is added, because it needs a settings table without
        // the field.
        core::Session& s = session(64);
        ui().expectYesNo(kListQuestion, true);
        EXPECT_TRUE(batchListPrinted(s));
    }
    platform::Database& db = data();
    // Raw SQL needs the name the database itself uses, so the logical table is resolved to its
    // physical name, given the suffix and then qualified.
    const std::string table =
        db.qualified(db.physicalName(*m_registry.find("settings_batch_printing")) + "__all");
    // Postgres has a boolean type with true and false; the other branch stores the flag as an
    // integer, 1 or 0.
    const bool pg = db.connection().engine() == platform::Engine::Postgres;
    db.connection().exec("ALTER TABLE " + table + " ADD COLUMN prt_ps_bt " +
                         (pg ? "boolean NOT NULL DEFAULT false" : "INTEGER NOT NULL DEFAULT 0"));
    // Both values are tried without scripting the list question, so the setting alone has to
    // decide. Within the loop `stored` is that value and hides the helper function of the same
    // name.
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        db.connection().exec("UPDATE " + table + " SET prt_ps_bt = " +
                             (stored ? (pg ? "true" : "1") : (pg ? "false" : "0")));
        // The run before this one put the orders in a batch and stamped them, so they are made new
        // again.
        auto reset = data().open(*m_registry.find("orders"), "orders_reset");
        for (reset->goTop(); !reset->eof(); reset->skip()) {
            reset->replace({{"psbatchnum", Value(int64_t{0})},
                            {"psprtdate", Value(platform::Date())},
                            {"packslpid", Value("")},
                            {"packslpdt", Value(platform::DateTime())}});
        }
        reset.reset();
        core::Session& s = session(64);
        EXPECT_EQ(batchListPrinted(s), stored);
    }
}

// Clients 85 and 86 put every order of a new batch in group P; the totals box shows them
// together.
TEST_P(PrintBatchRunTest, ClientEightySixPrintsEveryOrderInGroupP) {
    const std::vector<int64_t> orders = sevenOrders();
    core::Session& s = session(86);
    selection(s, orders, orders);
    ui().expectYesNo(kListQuestion, false);
    ui().expectYesNo(kPickedQuestion, true);
    // Order 1003 still has its gift message, so the gift card question comes up although the order
    // is not in group G.
    ui().expectYesNo("Print them?", false);
    int64_t batchno = 0;
    ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), 0);
    // Also holds for 1001 and 1003, which the same selection puts in groups O and G for the
    // default client.
    for (int64_t n : orders) {
        EXPECT_EQ(stored(n, "psgroup"), Value("P")) << n;
    }
    EXPECT_EQ(
        ui().messages(platform::MessageKind::MessBgBl),
        std::vector<std::string>{batchTotalsText(BatchTotals{
            .first = 1001, .last = 1007, .printed = 7, .grouped = true, .groups = {{'P', 7}}})});
    finish();
}

// The support login in debug mode gets previews instead of the printer.
TEST_P(PrintBatchRunTest, TheSupportLoginInDebugModePreviews) {
    order(1004, 1);
    core::Session& s = session();
    // Login and debug mode are both set before the run, since the preview depends on the two
    // together.
    s.login.lastid = "QX";
    s.login.debugmode = true;
    selection(s, {1004}, {1004});
    // The support aid of the next numbers asks before it makes the batch counter.
    ui().expectYesNo("Record not found in RECNOS table for psinfo / psbatchnum.", true);
    ui().expectYesNo(kListQuestion, false);
    ui().expectYesNo(kPickedQuestion, true);
    int64_t batchno = 0;
    ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno), 0);
    ASSERT_EQ(m_rig->reports.jobs().size(), 1U);
    EXPECT_EQ(m_rig->reports.jobs()[0].output, platform::ReportRequest::Output::Preview);
    // A previewed order is stamped just like one sent to the printer.
    EXPECT_FALSE(stored(1004, "psprtdate").isEmpty());
    finish();
}

// Answered No, the print confirmation opens with the document kind and the batch's lowest
// order number as the last printed order.
TEST_P(PrintBatchRunTest, NotAllPrintedOpensThePrintConfirmation) {
    order(1004, 1);
    order(1005, 1);
    core::Session& s = session();
    selection(s, {1004, 1005}, {1004, 1005});
    ui().expectYesNo(kListQuestion, false);
    ui().expectYesNo(kPickedQuestion, false);
    std::vector<std::string> opened;
    BatchRunSteps steps;
    // Stands in for the confirmation screen and records its arguments, so the test can check them
    // without a dialog.
    steps.printConfirmation = [&](core::Session&, std::string_view kind, int64_t lastPrinted,
                                  int64_t batchno) {
        opened.push_back(std::string(kind) + " " + std::to_string(lastPrinted) + " " +
                         std::to_string(batchno));
    };
    int64_t batchno = 0;
    ASSERT_EQ(bchprtps(s, kRunNew, false, kKindPick, batchno, {}, steps), 0);
    // One entry proves a single call. 1004 is the lower of the two orders, though both went to the
    // printer, and the number is the one the run assigned to the batch.
    EXPECT_EQ(opened, std::vector<std::string>{"PICK 1004 " + std::to_string(batchno)});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(PrintBatchRunTest);

}  // namespace
}  // namespace quorvane::printing
