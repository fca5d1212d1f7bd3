/*
 * Drives the screen of chosen orders over the session's srchtemp table and checks what it leaves
 * behind in marks, messages, locks and reports. A test first fills srchtemp, through chooseFour or
 * select, and sets any batch switches it needs; only then does it build SelectedOrders on those
 * rows. Answers to yes/no questions are queued before the action that asks them. The tests of
 * locking and of the missing right call LockCustRecs and ProcessPymt directly, without a screen.
 */
#include "card_batches/selected_orders.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_reports.h"
#include "card_batches/batch_state.h"
#include "card_batches/screens_fixture.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/value.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"

namespace quorvane::testing {
namespace {

namespace cb = card_batches;
using platform::MessageKind;
using platform::Value;

// The helpers share the session's one srchtemp area. setSelectionField and selectedNow both leave
// its cursor past the last row, and selectedNow also leaves it ordered by ordernum.
class SelectedOrdersTest : public BatchScreensTest {
protected:
    /// Orders 101..104 (104 a refund of 101) selected, 103 not.
    void chooseFour() {
        // Orders 101, 102 and 103 belong to customers 1, 2 and 3. The refund goes to customer 1
        // again, so two selected rows share a customer, which the lock test counts on.
        cardOrders(3);
        (void)refundOrder(2010000101, 101, 1, "-10.00");
        // The second list names the orders left at No. The refund's number is the highest, so it
        // comes last by ordernum and is row 3 of the screen.
        select({101, 102, 103, 2010000101}, {103});
        for (int64_t ordernum : {101, 102, 103, 2010000101}) {
            setSelectionField(ordernum, "descline", text("Order " + std::to_string(ordernum)));
        }
    }
    // Scans the whole table instead of seeking, so it needs no active index. An order number that
    // is not there changes nothing and raises no error.
    void setSelectionField(int64_t ordernum, const std::string& field, const Value& value) {
        platform::Table& srchtemp = *session().area("srchtemp");
        for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
            if (srchtemp.get("ordernum").integer() == ordernum) {
                srchtemp.replace(field, value);
            }
        }
    }
    // The flags come back by order number: 101, 102, 103 and then the refund.
    std::vector<std::string> selectedNow() {
        std::vector<std::string> flags;
        platform::Table& srchtemp = *session().area("srchtemp");
        (void)srchtemp.setOrder("ordernum");
        for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
            flags.push_back(textIn(srchtemp.record(), "selected"));
        }
        return flags;
    }
    /// The card-processing right of the user.
    void allowProcessing(bool allowed) {
        // The right is a field of the logins row, so the login is added before its flag is set,
        // and the table is opened and placed on its first row last.
        addLogin("ABC", "secret");
        setInstallationRow("logins", {{"ccprocsok", flag(allowed)}});
        core::OPENTABLE(session(), "logins", session().dataSet.originaldir);
        session().area("logins")->goTop();
    }
};

// One batch kind: the two switches that decide it and the wording expected for them. With
// dfsettlecc on, payments are processed although settlebatch is off; with both off they are only
// authorized.
struct TitleCase {
    const char* name;
    bool dfsettlecc;
    bool settlebatch;
    const char* title;
    const char* caption;
    const char* question;
};

TEST_P(SelectedOrdersTest, TitleAndMainButtonFollowTheBatchKind) {
    const std::vector<TitleCase> cases = {
        {"default settle", true, false, "Process Credit Card Batch", "Process Payments",
         "Process payments for the selected orders?"},
        {"settlement", false, true, "Settle Credit Card Batch", "Settle Payments",
         "Settle payments for the selected orders?"},
        {"authorisation", false, false, "Authorize Credit Card Batch", "Auth. Payments",
         "Authorize payments for the selected orders?"},
    };
    chooseFour();
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are written in each round, because the cfg row and the batch state outlive
        // the screen of the round before.
        setInstallationRow("cfg", {{"dfsettlecc", flag(c.dfsettlecc)}});
        cb::cardBatchState(session()).settlebatch = c.settlebatch;
        cb::SelectedOrders screen(session());
        EXPECT_EQ(screen.title(), c.title);
        EXPECT_EQ(screen.mainCaption(), c.caption);
        // The answer is No, so mainAction must close the screen without starting the work. An
        // expectation still queued afterwards would mean that the question was not asked in these
        // words.
        ui().expectYesNo(c.question, false);
        screen.mainAction();
        EXPECT_TRUE(screen.closed());
        EXPECT_TRUE(ui().remainingExpectations().empty());
    }
    EXPECT_TRUE(m_rig->screens.shown.empty());
    EXPECT_EQ(session().locks().recordLockCount(), 0);
}

TEST_P(SelectedOrdersTest, LinesCountsAndTheSelectionButtons) {
    chooseFour();
    setSelectionField(101, "ccprocess", text("ICVerify"));
    cb::SelectedOrders screen(session());
    ASSERT_EQ(screen.lines().size(), 4U);
    // The description fills 75 characters (9 of text and 66 blanks), a blank follows, the
    // processor takes 20 from position 76, and after another blank the mark starts at 97. That is
    // why the next check cuts at 97 and finds No padded to three characters.
    EXPECT_EQ(screen.lines()[0],
              "Order 101" + std::string(66, ' ') + " ICVerify" + std::string(12, ' ') + " Yes");
    EXPECT_EQ(screen.lines()[2].substr(97), "No ");
    EXPECT_EQ(screen.numselected(), 3);
    EXPECT_EQ(screen.totalrecs(), 4);
    EXPECT_TRUE(screen.includeRefunds());

    // Row 2 is order 103, which goes to Yes and lifts the count from 3 to 4. Row 0 is order 101,
    // which goes to No.
    screen.toggle(2);
    EXPECT_EQ(screen.numselected(), 4);
    screen.toggle(0);
    EXPECT_EQ(selectedNow(), (std::vector<std::string>{"No", "Yes", "Yes", "Yes"}));
    // Switching refunds off clears the refund's mark alone; 102 and 103 stay marked, hence the
    // count of 2.
    screen.setIncludeRefunds(false);
    EXPECT_EQ(selectedNow(), (std::vector<std::string>{"No", "Yes", "Yes", "No"}));
    EXPECT_EQ(screen.numselected(), 2);
    // allYes marks the refund too but does not turn the refund switch back on.
    screen.allYes();
    EXPECT_EQ(selectedNow(), std::vector<std::string>(4, "Yes"));
    EXPECT_FALSE(screen.includeRefunds());
    screen.allNo();
    EXPECT_EQ(screen.numselected(), 0);
    // Switching refunds on marks the refund even though allNo has just cleared the rows, and
    // leaves the other orders at No.
    screen.setIncludeRefunds(true);
    EXPECT_EQ(selectedNow(), (std::vector<std::string>{"No", "No", "No", "Yes"}));
}

TEST_P(SelectedOrdersTest, ReportLabelsAndViewOrder) {
    chooseFour();
    cb::SelectedOrders screen(session());
    ui().expectYesNo("Print report of the selected orders?", false);
    screen.printReport();
    EXPECT_EQ(ui().lastMessage(), "Report printing canceled.");
    ui().expectYesNo("Print report of the selected orders?", true);
    screen.printReport();
    // Only the confirmed call reaches the report recorder. Its request holds the three marked
    // orders without 103, while srchtemp itself keeps its four rows.
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& report = m_rig->reports.requests().front();
    EXPECT_EQ(report.layout, "stemp");
    ASSERT_EQ(report.records.size(), 3U);
    EXPECT_EQ(report.records[0].get("ordernum").integer(), 101);
    EXPECT_EQ(report.records[2].get("ordernum").integer(), 2010000101);
    EXPECT_EQ(session().area("srchtemp")->count(), 4);

    ui().clear();
    screen.printLabels();
    EXPECT_EQ(ui().messages(MessageKind::Unavail),
              std::vector<std::string>{platform::kUnavailableText});

    std::vector<std::pair<int64_t, bool>> opened;
    // The module is replaced by a recorder that notes its second argument, the order number, and
    // glvieworder as it stands during the call. The variable must be true then and false again
    // once viewOrder returns.
    session().modules.add("order1", [&opened](core::Session& s, const std::vector<Value>& args) {
        opened.emplace_back(platform::integerOf(args.at(1)),
                            platform::logicalOf(*s.memvar("glvieworder")));
    });
    // Row 3 is the refund, and viewing it opens its parent order 101.
    screen.setCurrent(3);
    screen.viewOrder();
    screen.setCurrent(1);
    screen.viewOrder();
    EXPECT_EQ(opened, (std::vector<std::pair<int64_t, bool>>{{101, true}, {102, true}}));
    EXPECT_FALSE(platform::logicalOf(*session().memvar("glvieworder")));
    EXPECT_EQ(platform::textOf(*session().memvar("lastname")), "Smith2");

    // The current row is still order 102, now with a customer that cannot be found, so the message
    // appears and order1 is not called a third time.
    setSelectionField(102, "custnum", whole(999));
    ui().clear();
    screen.viewOrder();
    EXPECT_EQ(ui().lastMessage(), "Unable to locate customer no.");
    EXPECT_EQ(opened.size(), 2U);
}

// The chosen orders' report keeps the card batch's title (the print batches hand their own).
TEST_P(SelectedOrdersTest, TheReportPrintsTheCardBatchTitle) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    ensureGuiApplication();
    chooseFour();
    cb::SelectedOrders screen(session());
    const std::filesystem::path pdf = m_config.home / "stemp.pdf";
    platform::ReportCatalog catalog;
    card_batches::registerCardBatchLayouts(catalog);
    PdfInstead writer(catalog, ui(), pdf.string());
    m_rig->context->setReports(&writer);
    ui().expectYesNo("Print report of the selected orders?", true);
    screen.printReport();
    // The writer is local to this test, so the rig's own recorder is put back before the context
    // is left with a pointer to a destroyed object.
    m_rig->context->setReports(&m_rig->reports);
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(text.find(std::string(cb::kSelectedOrdersTitle)), std::string::npos) << text;
    EXPECT_EQ(text.find("Print Batch"), std::string::npos) << text;
    EXPECT_NE(text.find("101"), std::string::npos) << text;
}

TEST_P(SelectedOrdersTest, LockingDropsTheRowsOfCustomersLockedElsewhere) {
    chooseFour();
    SessionRig& other = newDataSetSession("maindata");
    platform::Table& cust = core::storedTable(*other.session, "cust");
    (void)cust.setOrder("custnum");
    // Customer 2 owns order 102. The lock is taken in another session, so the first session meets
    // a record it cannot lock itself.
    ASSERT_TRUE(cust.seek(whole(2), platform::SeekMode::Exact));
    ASSERT_TRUE(cust.lock());
    EXPECT_EQ(cb::LockCustRecs(session()), 0);
    std::vector<int64_t> left;
    platform::Table& srchtemp = *session().area("srchtemp");
    for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
        left.push_back(srchtemp.get("ordernum").integer());
    }
    std::sort(left.begin(), left.end());
    // Order 102 goes with its customer. Order 103 stays in the table unmarked, and its customer 3
    // is not locked, so the count below is 1 and not 2.
    EXPECT_EQ(left, (std::vector<int64_t>{101, 103, 2010000101}));
    EXPECT_EQ(session().locks().recordLockCount(), 1);  // customer 1 (orders 101 and refund)
}

TEST_P(SelectedOrdersTest, ZeroValueProcessingCountsTheOrdersProcessed) {
    // The four orders take different paths: 301 has its payment, 302 has none yet, 303 names one
    // that does not exist and 304 is already processed.
    allowProcessing(true);
    (void)zeroTotalOrder(301, 1);
    addOrder(302, 2, "0");  // no payment yet
    (void)zeroTotalOrder(303, 3);
    (void)zeroTotalOrder(304, 4);
    update("orders", "ordernum", whole(303), {{"paynum", whole(9999)}});  // payment missing
    update("orders", "ordernum", whole(304), {{"processed", flag(true)}});
    select({301, 302, 303, 304});
    cb::cardBatchState(session()).pickodrbtn = cb::SelectedOrders::kZeroValueKind;
    cb::SelectedOrders screen(session());
    ui().expectYesNo("Process Zero Value Orders?", true);
    screen.mainAction();
    EXPECT_TRUE(screen.closed());
    screen.rethrowPending();
    EXPECT_TRUE(orderRow(301).get("processed").logical());
    EXPECT_TRUE(paymentRow(301).get("process_1").logical());
    EXPECT_EQ(paymentRow(301).get("payprocdt"), Value(platform::Date(2024, 3, 5)));
    // Order 302 started without a payment, so processing has to create one and write its number
    // back into the order.
    const platform::Record made = orderRow(302);
    EXPECT_TRUE(made.get("processed").logical());
    ASSERT_GT(made.get("paynum").integer(), 0);
    EXPECT_TRUE(paymentRow(made.get("paynum").integer()).get("process_1").logical());
    EXPECT_FALSE(orderRow(303).get("processed").logical());
    EXPECT_FALSE(orderRow(301).get("settled").logical());
    const std::vector<std::string> shown = ui().messages(MessageKind::Message);
    EXPECT_NE(
        std::find(shown.begin(), shown.end(), "Unable to locate paynum.  Record not processed."),
        shown.end());
    // Orders 301 and 302 make up the two. Order 304 is neither counted nor listed as failed, while
    // 303 is reported by its number.
    EXPECT_EQ(shown.back(), "2 orders processed.");
    EXPECT_EQ(ui().messages(MessageKind::MessBig),
              std::vector<std::string>{"These orders were not processed: 303"});
}

TEST_P(SelectedOrdersTest, ZeroValueProcessingNeedsTheRight) {
    allowProcessing(false);
    (void)zeroTotalOrder(301, 1);
    select({301});
    // The refusal is not told by the return value of 0, so the message and the untouched order are
    // checked as well.
    EXPECT_EQ(cb::ProcessPymt(session()), 0);
    EXPECT_EQ(ui().lastMessage(),
              "Sorry, but you do not have rights to process orders.  See your supervisor for "
              "details.");
    EXPECT_FALSE(orderRow(301).get("processed").logical());
}

QUORVANE_INSTANTIATE_ENGINES(SelectedOrdersTest);

}  // namespace
}  // namespace quorvane::testing
