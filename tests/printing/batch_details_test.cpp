/*
 * Drives the batch details screen against stored orders and checks what it shows, prints and
 * changes. A test usually stores a batch, begins a session, opens the history row, builds the
 * screen, queues the answers and then calls one action. Results are read from recorded report
 * requests, from messages, from the session's work tables and from the stored orders. The data is
 * added before the screen acts, and answers are queued before the action that asks. The tests of
 * the screen run once per store engine, while the test of the status line needs no store.
 */
#include "printing/batch_details.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_grid.h"
#include "platform/report/report_service.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "printing/batch_details_fixture.h"
#include "printing/print_batch_run.h"
#include "printing/print_marks.h"
#include "printing/print_order.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::printing {
namespace {

using platform::Date;
using platform::Table;
using platform::Value;
using testing::BatchOrder;

class BatchDetailsScreenTest : public testing::BatchDetailsTest {
protected:
    /// Batch 123 of orders 1001..1003 (sequence 3, 1, 2) and an order of batch 124.
    void threeOrderBatch() {
        // Order numbers and batch sequence disagree on purpose: by number the batch reads 1001,
        // 1002, 1003, by sequence 1002, 1003, 1001. A list thus shows which of the two it was
        // sorted by. 1002 is the one not printed and comes first in sequence.
        addCustomer(501, "Adams", "Ann");
        addCustomer(502, "Brown", "Bob");
        addOrder({.ordernum = 1001,
                  .custnum = 501,
                  .psbatchnum = 123,
                  .psbatchseq = 3,
                  .printed = true,
                  .giftmsg = "Happy birthday"});
        addOrder({.ordernum = 1002,
                  .custnum = 502,
                  .psbatchnum = 123,
                  .psbatchseq = 1,
                  .giftmsg = "Congratulations"});
        addOrder({.ordernum = 1003,
                  .custnum = 501,
                  .psbatchnum = 123,
                  .psbatchseq = 2,
                  .printed = true});
        addOrder({.ordernum = 1004,
                  .custnum = 502,
                  .psbatchnum = 124,
                  .psbatchseq = 1,
                  .printed = true,
                  .giftmsg = "Other batch"});
        // Two gift wrap lines on one order, so a count of lines would give 2 where a count of
        // orders gives 1.
        addLine(1001, true);
        addLine(1001, true);
        addLine(1002, false);
        addLine(1003, true);
        addLine(1004, true);
    }

    std::vector<int64_t> column(Table& table, const char* field) {
        std::vector<int64_t> values;
        // Leaves the table past its last row, so a caller that wants to read fields afterwards
        // must go to the top again.
        for (table.goTop(); !table.eof(); table.skip()) {
            values.push_back(platform::integerOf(table.get(field)));
        }
        return values;
    }
};

TEST_P(BatchDetailsScreenTest, HeaderIsTakenFromTheHistoryRowAndKeptForTheVisit) {
    core::Session& s = begin();
    s.setMemvar("dispsliptype", Value(std::string("packing slip")));
    openHistory(s, 123);
    BatchDetails screen(s, {});
    // Changes the history row after the screen was built. The header must still say 2, which shows
    // that it was copied at construction and is not read again from the table.
    s.area("pstemp")->replace("totalprted", Value(platform::Decimal(3)));
    EXPECT_EQ(screen.caption(), "Packing Slip Reprint");
    EXPECT_EQ(screen.header().psbatchnum, 123);
    EXPECT_EQ(screen.header().prtdate, Date(2024, 3, 4));
    EXPECT_EQ(screen.header().prttime, "10:11:12");
    EXPECT_EQ(screen.header().totalatt, 3);
    EXPECT_EQ(screen.header().totalprted, 2);
    EXPECT_EQ(screen.header().sordernum, 1001);
    EXPECT_EQ(screen.header().eordernum, 1003);
    finish();
}

TEST_P(BatchDetailsScreenTest, ViewDetailsListsTheBatchsOrdersWithCustomersByOrderNumber) {
    threeOrderBatch();
    // Customer 999 does not exist, and the list is expected to have three rows. An order of the
    // batch without its customer is therefore left out, not shown with an empty name.
    addOrder({.ordernum = 1000, .custnum = 999, .psbatchnum = 123, .psbatchseq = 4});
    core::Session& s = begin();
    openHistory(s, 123);
    BatchDetails screen(s, {});
    // The step runs inside viewDetails(), the time when the TempOrd list is open, so its rows have
    // to be checked here. It captures the session by reference, which outlives the call.
    screens().expect("batch_print_details_browse", [&](platform::ScreenModel& model) {
        auto& grid = dynamic_cast<core::TableGrid&>(model);
        EXPECT_TRUE(grid.readOnly());
        // An ASSERT in this callback leaves the callback and not the whole test; the test goes on
        // after viewDetails().
        ASSERT_EQ(grid.rowCount(), 3U);
        Table* list = s.area("TempOrd");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(column(*list, "ordernum"), (std::vector<int64_t>{1001, 1002, 1003}));
        // Needed because column() has just run to the end of the table. The first row by order
        // number is 1001, whose customer is Adams.
        list->goTop();
        EXPECT_EQ(platform::textOf(list->get("lastname")), "Adams");
        EXPECT_EQ(platform::textOf(list->get("firstname")), "Ann");
        grid.exit();
    });
    screen.viewDetails();
    // The work table has been removed again once the grid is closed, so a later call can build it
    // anew.
    EXPECT_EQ(s.area("TempOrd"), nullptr);
    finish();
}

TEST_P(BatchDetailsScreenTest, PrintDetailsPrintsTheBatchListInSequenceWithPrintedFlags) {
    threeOrderBatch();
    core::Session& s = begin();
    openHistory(s, 123);
    BatchDetails screen(s, {});
    ui().expectYesNo(std::string(kPrintDetailsQuestion), true);
    screen.printDetails();
    const auto& requests = m_rig->reports.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].layout, kBatchListLayout);
    EXPECT_EQ(requests[0].output, platform::ReportRequest::Output::PrintDialog);
    // The count is handed over as 0 although three records go with the request, so the screen does
    // not fill it in.
    EXPECT_EQ(requests[0].values.at("ordercnt"), Value(int64_t{0}));
    std::vector<int64_t> order;
    std::vector<bool> printed;
    for (const platform::Record& row : requests[0].records) {
        order.push_back(row.get("ordernum").integer());
        printed.push_back(row.get("printed").logical());
    }
    // Sequence 1, 2, 3 belongs to 1002, 1003, 1001. In the same order the printed flags read
    // false, true, true, since 1002 carries no print date.
    EXPECT_EQ(order, (std::vector<int64_t>{1002, 1003, 1001}));
    EXPECT_EQ(printed, (std::vector<bool>{false, true, true}));
    // The batch date is the print date of the first row, which has none here.
    EXPECT_TRUE(requests[0].values.at("bdate").isEmpty());
    EXPECT_EQ(platform::textOf(requests[0].records[0].get("city")), "Albany");
    EXPECT_EQ(s.area("TempOrd"), nullptr);
    finish();
}

TEST_P(BatchDetailsScreenTest, TheBatchListReadsBackFromItsPdf) {
    threeOrderBatch();
    core::Session& s = begin();
    openHistory(s, 123);
    // The layouts are registered before the report service is used, since it looks up the batch
    // list among them to render it.
    registerBatchDetailsLayouts(m_rig->context->reportLayouts());
    quorvane::testing::ensureGuiApplication();
    quorvane::testing::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "batchps.pdf";
    quorvane::testing::PdfInstead service(m_rig->context->reportLayouts(), m_rig->ui, pdf.string());
    // Replaces the recording report service with one that writes a PDF file, so the layout is
    // really rendered in this test.
    m_rig->context->setReports(&service);
    BatchDetails screen(s, {});
    ui().expectYesNo(std::string(kPrintDetailsQuestion), true);
    screen.printDetails();
    // Puts the recording service back before any assertion can end the test. The PDF service is a
    // local object, and the context would otherwise keep a pointer to it after it is gone.
    m_rig->context->setReports(&m_rig->reports);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ui().lastMessage();
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = quorvane::testing::pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    size_t at = 0;
    for (const char* expected : {"Print Batch List", "1002", "Brown, Bob", "No", "1003",
                                 "Adams, Ann", "03/04/2024", "Yes", "1001", "Orders", "3"}) {
        // The search starts where the last text was found, so the texts must appear in this order:
        // 1002 with its customer and "No" first, then 1003 with date and "Yes", then 1001, then
        // the total. After a miss the position stays, so the remaining texts are still looked for
        // and reported.
        const size_t found = text.find(expected, at);
        EXPECT_NE(found, std::string::npos) << expected << "\n" << text;
        at = found == std::string::npos ? at : found;
    }
    finish();
}

TEST_P(BatchDetailsScreenTest, PrintDetailsDeclinedPrintsNothing) {
    threeOrderBatch();
    core::Session& s = begin();
    openHistory(s, 123);
    BatchDetails screen(s, {});
    ui().expectYesNo(std::string(kPrintDetailsQuestion), false);
    screen.printDetails();
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(BatchDetailsScreenTest, GiftCardsCountOnlyOrdersWithAMessageAndAGiftWrapLine) {
    threeOrderBatch();
    core::Session& s = begin();
    openHistory(s, 123);
    BatchDetails screen(s, {});
    // The count is 1: order 1002 has a message but no gift wrap line, 1003 has a line but no
    // message, and 1004 belongs to batch 124. Order 1001 counts once in spite of its two lines.
    ui().expectYesNo("Number of gift cards found in this batch:   1\r\rPrint them?", true);
    screen.reprintGiftCards();
    const auto& requests = m_rig->reports.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].layout, kGiftCardLayout);
    EXPECT_EQ(requests[0].output, platform::ReportRequest::Output::PrintDialog);
    ASSERT_EQ(requests[0].records.size(), 1U);
    EXPECT_EQ(requests[0].records[0].get("ordernum").integer(), 1001);
    EXPECT_TRUE(requests[0].records[0].get("gwcharge").logical());
    EXPECT_EQ(platform::textOf(requests[0].records[0].get("giftmsg")), "Happy birthday");
    // Emptied and left open.
    Table* cards = s.area("t_gftcrd");
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->recordCount(), 0);
    finish();
}

TEST_P(BatchDetailsScreenTest, ABatchWithoutGiftCardsSaysSoAndPrintsNothing) {
    addCustomer(501, "Adams", "Ann");
    addOrder({.ordernum = 1001, .custnum = 501, .psbatchnum = 123, .giftmsg = "Hello"});
    addOrder({.ordernum = 1002, .custnum = 501, .psbatchnum = 123});
    // Each order meets half of the condition: 1001 has a message without gift wrap, 1002 has gift
    // wrap without a message. Neither may count. No answer is queued, as no question is expected.
    addLine(1001, false);
    addLine(1002, true);
    core::Session& s = begin();
    openHistory(s, 123);
    BatchDetails screen(s, {});
    screen.reprintGiftCards();
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kNoGiftCards)}));
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

// An order's two input flags, printed and pending, with the status text and the choice the reprint
// list must give it.
struct ReprintStatusCase {
    const char* name;
    bool printed;
    bool pending;
    const char* status;
    const char* selected;
};

TEST_P(BatchDetailsScreenTest, ReprintListHoldsTheBatchInSequenceWithStatusAndChoice) {
    // The four combinations show that pending decides the status text whether or not the order is
    // printed, while the choice follows printed alone: "No" for an order already printed, "Yes"
    // for one that is not.
    const ReprintStatusCase cases[] = {
        {"printed", true, false, "Printed", "No"},
        {"not printed", false, false, "Not Printed", "Yes"},
        {"pending printed", true, true, "Pending Hold", "No"},
        {"pending not printed", false, true, "Pending Hold", "Yes"},
    };
    addCustomer(501, "Adams", "Ann");
    // The first case gets number 2001 and sequence 10 - 1 = 9, the fourth number 2004 and sequence
    // 10 - 4 = 6. By sequence the list therefore starts with 2004 and ends with 2001.
    int64_t ordernum = 2000;
    for (const ReprintStatusCase& c : cases) {
        ++ordernum;
        // Sequence runs against the order numbers, so the list's order shows which it kept.
        addOrder({.ordernum = ordernum,
                  .custnum = 501,
                  .psbatchnum = 77,
                  .psbatchseq = 10 - (ordernum - 2000),
                  .printed = c.printed,
                  .pending = c.pending,
                  .overnight = true});
    }
    // Sequence 1 would put this order at the top, but customer 404 does not exist, so the order
    // must be missing from the list altogether.
    addOrder({.ordernum = 2010, .custnum = 404, .psbatchnum = 77, .psbatchseq = 1});
    core::Session& s = begin();
    Table& list = buildReprintList(s, 77);
    std::vector<int64_t> order;
    std::vector<std::string> statuses;
    std::vector<std::string> chosen;
    for (list.goTop(); !list.eof(); list.skip()) {
        order.push_back(list.get("ordernum").integer());
        statuses.push_back(platform::textOf(list.get("prt_status")));
        chosen.push_back(platform::textOf(list.get("selected")));
        EXPECT_EQ(list.get("psbatchnum").integer(), 77);
        EXPECT_EQ(list.get("sortgrpnum").integer(), 0);
        EXPECT_EQ(list.get("itemcount").integer(), 0);
    }
    EXPECT_EQ(order, (std::vector<int64_t>{2004, 2003, 2002, 2001}));
    std::vector<std::string> wantStatuses;
    std::vector<std::string> wantChosen;
    // Walks the cases backwards because the list comes in falling order number; the first row is
    // the fourth case.
    for (int i = 3; i >= 0; --i) {
        wantStatuses.emplace_back(cases[i].status);
        wantChosen.emplace_back(cases[i].selected);
    }
    EXPECT_EQ(statuses, wantStatuses);
    EXPECT_EQ(chosen, wantChosen);
    list.goTop();
    // The row is order 2004. Its total of 1234.56 appears as $1,235, rounded to whole dollars, and
    // the customer is shown with the last name first.
    EXPECT_EQ(list.get("listbox").text(),
              "      501   Adams, Ann              2004  03/01/2024  Yes   $1,235  (518) 555-0100");
    finish();
}

TEST_P(BatchDetailsScreenTest, FinishReprintBuildsTheListAndOpensTheReprint) {
    threeOrderBatch();
    core::Session& s = begin();
    openHistory(s, 123);
    int64_t reprinted = 0;
    int64_t rows = 0;
    // The rows are counted inside the callback, which proves that the list was already built and
    // open as srchtemp when the reprint was called. If the callback never ran, both variables
    // would stay 0 and the checks would fail.
    BatchDetails screen(s, {.reprint = [&](core::Session& session, int64_t batchno) {
                            reprinted = batchno;
                            rows = session.area("srchtemp")->recordCount();
                        }});
    screen.finishReprint();
    EXPECT_EQ(reprinted, 123);
    EXPECT_EQ(rows, 3);
    finish();
}

TEST_P(BatchDetailsScreenTest, ClearBatchTakesTheBatchOffItsOrdersOnly) {
    threeOrderBatch();
    // The stored header of the batch, separate from the history work table. It is added here so
    // the test can see that clearing leaves its counts and number alone.
    appendRow(data(), "psinfo",
              {{"psbatchnum", Value(int64_t{123})},
               {"totalatt", Value(platform::Decimal(3))},
               {"totalprted", Value(platform::Decimal(2))}});
    core::Session& s = begin();
    openHistory(s, 123);
    BatchDetails screen(s, {});
    ui().expectYesNo(std::string(kClearBatchQuestion), true);
    screen.clearBatch();
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kOrdersUnprinted)}));
    // Order 1002 is included although it was not printed: it also loses its batch number and gets
    // the status line.
    for (int64_t ordernum : {1001, 1002, 1003}) {
        SCOPED_TRACE(ordernum);
        EXPECT_EQ(orderField(ordernum, "psbatchnum").integer(), 0);
        EXPECT_TRUE(orderField(ordernum, "psprtdate").isEmpty());
        EXPECT_EQ(platform::textOf(orderField(ordernum, "psprttime")), "");
        EXPECT_EQ(platform::textOf(orderField(ordernum, "packslpid")), "");
        EXPECT_TRUE(orderField(ordernum, "packslpdt").isEmpty());
        // The new line is appended after a carriage return, so the earlier status text is kept.
        // The number stands right-aligned in ten characters.
        EXPECT_EQ(orderField(ordernum, "odrstatus").text(),
                  "03/01/2024 order taken\rPrint batch info cleared. Batch#:       123");
        EXPECT_EQ(platform::textOf(orderField(ordernum, "psgroup")), "M");
    }
    // Group and sequence number survive the clearing; the batch number and the four print stamp
    // fields are what is emptied.
    EXPECT_EQ(orderField(1001, "psbatchseq").integer(), 3);
    // The order of batch 124 keeps its number and its print date, so the clearing is bound to the
    // batch of the header.
    EXPECT_EQ(orderField(1004, "psbatchnum").integer(), 124);
    EXPECT_FALSE(orderField(1004, "psprtdate").isEmpty());
    EXPECT_EQ(screen.header().totalprted, 2);
    // The header keeps its counts, so the history still lists the batch as it was.
    EXPECT_EQ(platform::integerOf(firstRowValue(data(), "psinfo", "totalprted")), 2);
    EXPECT_EQ(platform::integerOf(firstRowValue(data(), "psinfo", "psbatchnum")), 123);
    // The lists now find no order of the batch.
    EXPECT_EQ(buildReprintList(s, 123).recordCount(), 0);
    finish();
}

TEST_P(BatchDetailsScreenTest, ClearBatchDeclinedChangesNothing) {
    threeOrderBatch();
    core::Session& s = begin();
    openHistory(s, 123);
    BatchDetails screen(s, {});
    ui().expectYesNo(std::string(kClearBatchQuestion), false);
    screen.clearBatch();
    // Order 1001 is printed and in the batch, so both its number and its print date would show a
    // clearing that ran despite the "No".
    EXPECT_EQ(orderField(1001, "psbatchnum").integer(), 123);
    EXPECT_FALSE(orderField(1001, "psprtdate").isEmpty());
    EXPECT_TRUE(messages().empty());
    finish();
}

TEST_P(BatchDetailsScreenTest, ClearBatchIsRefusedWhileARunHoldsTheRunLock) {
    threeOrderBatch();
    // Two sessions on the same data: this one takes the run lock and holds it, the second one owns
    // the screen. The lock has to work across sessions for the refusal to come about.
    core::Session& running = begin();
    PrintRunLock lock(running);
    // Creating the lock object does not take it; take() does and reports whether it succeeded.
    ASSERT_TRUE(lock.take());
    core::Session& s = begin();
    openHistory(s, 123);
    BatchDetails screen(s, {});
    // A refused attempt and a successful one follow, and both ask the question, so a "Yes" is
    // queued before each.
    ui().expectYesNo(std::string(kClearBatchQuestion), true);
    screen.clearBatch();
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kPrbatchLocked)}));
    // The refusal must come before the first write: the order is still in its batch, and no status
    // line has been added to 1002.
    EXPECT_EQ(orderField(1001, "psbatchnum").integer(), 123);
    EXPECT_EQ(orderField(1002, "odrstatus").text(), "03/01/2024 order taken");
    finish();
    lock.release();
    // Once the run has ended the clearing goes through.
    ui().expectYesNo(std::string(kClearBatchQuestion), true);
    // The same screen is used again without being rebuilt, so a refusal leaves it able to clear
    // later.
    screen.clearBatch();
    EXPECT_EQ(orderField(1001, "psbatchnum").integer(), 0);
}

TEST(ClearedBatchLine, NumberIsRightAlignedInTenCharacters) {
    // Three digits are preceded by seven blanks. The ten digits of the second number fill the
    // field exactly, so no blank stands after the colon.
    EXPECT_EQ(clearedBatchLine(123), "Print batch info cleared. Batch#:       123");
    EXPECT_EQ(clearedBatchLine(1234567890), "Print batch info cleared. Batch#:1234567890");
}

// Runs the parameterized tests above for the store engines. A new TEST_P on this fixture is
// covered by this line and needs no entry of its own.
QUORVANE_INSTANTIATE_ENGINES(BatchDetailsScreenTest);

}  // namespace
}  // namespace quorvane::printing
