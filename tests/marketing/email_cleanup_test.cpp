/*
 * Checks the rules that call an email address faulty, then the pass that lists and blanks faulty
 * addresses, and finally the screen that offers the pass and a printed report as two actions. The
 * fixture fills `cust` with seven customers that cover good, blank and faulty addresses. The
 * screen tests press the actions in different orders and compare the messages told, because the
 * report works from the outcome of an earlier clearing pass.
 */
#include "marketing/email_cleanup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notice_fixture.h"
#include "platform/report/report_service.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::marketing {
namespace {

using platform::Value;

// A field that is empty or all spaces has neither fault. Otherwise the period and the at sign are
// looked for separately and anywhere in the text, so ".@" passes, while "  @" lacks its period
// because leading spaces do not make it blank.
TEST(EmailFaults, EachTestLooksAtTheWholeField) {
    struct Case {
        const char* email;
        bool badperiod;
        bool badatsign;
    };
    for (const Case& c :
         {Case{"", false, false}, Case{"    ", false, false}, Case{"ann@example", true, false},
          Case{"ann.example", false, true}, Case{"annexample", true, true},
          Case{"ann@example.com", false, false}, Case{"x.y@z", false, false},
          Case{".@", false, false}, Case{"  @", true, false}}) {
        SCOPED_TRACE(c.email);
        const EmailFaults faults = emailFaults(c.email);
        EXPECT_EQ(faults.badperiod, c.badperiod);
        EXPECT_EQ(faults.badatsign, c.badatsign);
    }
}

class EmailCleanupTest : public testing::NoticeTest {
protected:
    // Ewing (5) is added ahead of 1 to 4, so record order differs from customer order. Adams holds
    // only spaces, which counts as no address rather than a bad one, and "@." is the shortest text
    // with both marks.
    void SetUp() override {
        NoticeTest::SetUp();
        addCustomer(5, "Ewing", "E", "ann@example.com");
        addCustomer(1, "Adams", "A", "    ");
        addCustomer(2, "Baker", "B", "bob@nodot");
        addCustomer(3, "Cole", "C", "neither");
        addCustomer(4, "Dunn", "D", "averylongaddress@nodot");
        addCustomer(6, "Frost", "F", "@.");
        addCustomer(7, "Gray", "G", "locked@elsewhere");
    }
    /// Each `emailtmp` row as "custnum|lastname|badperiod|badatsign|emailerror".
    static std::vector<std::string> listed(platform::Table& list) {
        std::vector<std::string> out;
        for (list.goTop(); !list.eof(); list.skip()) {
            out.push_back(std::to_string(platform::integerOf(list.get("custnum"))) + "|" +
                          platform::textOf(list.get("lastname")) + "|" +
                          (platform::logicalOf(list.get("badperiod")) ? "T" : "F") + "|" +
                          (platform::logicalOf(list.get("badatsign")) ? "T" : "F") + "|" +
                          platform::textOf(list.get("emailerror")));
        }
        return out;
    }
};

TEST_P(EmailCleanupTest, OnePassInCustomerOrderListsAndBlanksTheBadAddresses) {
    // Another workstation holds Gray's record for the whole pass.
    auto other = data().open(*m_registry.find("cust"), "cust_elsewhere");
    // The walk stops on customer 7 or at the end of the table. The lock after it is asserted, so
    // the pass never runs with Gray's record free.
    for (other->goTop(); !other->eof() && platform::integerOf(other->get("custnum")) != 7;
         other->skip()) {
    }
    ASSERT_TRUE(other->lock());
    core::Session& s = begin();
    std::unique_ptr<platform::WorkTable> list = clearBadEmails(s);
    // `emailerror` shows the first eight characters, so "averylongaddress@nodot" becomes
    // "averylon". Gray is listed even though the record is locked.
    EXPECT_EQ(listed(*list),
              (std::vector<std::string>{"2|Baker|T|F|bob@nodo", "3|Cole|T|T|neither",
                                        "4|Dunn|T|F|averylon", "7|Gray|T|F|locked@e"}));
    other->unlock();
    // These rows come back in the order they were added. Of the four listed addresses only Gray's
    // is still there: a locked record is reported but not blanked.
    EXPECT_EQ(boxRows("cust", {"custnum", "email"}),
              (std::vector<std::string>{"5|ann@example.com", "1|", "2|", "3|", "4|", "6|@.",
                                        "7|locked@elsewhere"}));
    finish();
}

// The first report request comes before any pass and is answered with kClearFirst. No record is
// locked here, so the first pass blanks all four bad addresses and the second finds none, which
// leaves the last report with nothing to print.
TEST_P(EmailCleanupTest, TheScreenClearsThenPrintsTheListAndASecondPassFindsNothing) {
    core::Session& s = begin();
    EmailMaintenance screen(s);
    screen.runCorrectionReport();
    screen.clearBadEmailFields();
    screen.clearBadEmailFields();
    EXPECT_TRUE(screen.nothingFound());
    screen.runCorrectionReport();
    EXPECT_FALSE(screen.closed());
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              std::string(kClearFirst), std::string(kEmailsCleared),
                              std::string(kNoEmailsToClear), std::string(kNoEmailErrors)}));
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(EmailCleanupTest, TheCorrectionReportGoesStraightToThePrinterAndClosesTheScreen) {
    core::Session& s = begin();
    EmailMaintenance screen(s);
    screen.clearBadEmailFields();
    screen.runCorrectionReport();
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, kEmailErrorsLayout);
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDefault);
    // Customers 2, 3, 4 and 7.
    EXPECT_EQ(report.records.size(), 4u);
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kEmailsCleared),
                                                    std::string(kEmailReportPrinted)}));
    finish();
}

TEST_P(EmailCleanupTest, WithNoCustomersThePassFindsNothingAndTheReportSaysSo) {
    emptyTable("cust");
    core::Session& s = begin();
    EmailMaintenance screen(s);
    screen.clearBadEmailFields();
    screen.runCorrectionReport();
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(kNoEmailsToClear),
                                                    std::string(kNoEmailErrors)}));
    finish();
}

TEST_P(EmailCleanupTest, TheButtonRunsTheScreen) {
    core::Session& s = begin();
    // The handler is registered before the module runs, since running it is what opens the screen;
    // the handler then exits at once.
    screens().expectForm<EmailMaintenance>([](EmailMaintenance& screen) { screen.exit(); });
    EXPECT_TRUE(s.modules.run(s, "email"));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(EmailCleanupTest);

}  // namespace
}  // namespace quorvane::marketing
