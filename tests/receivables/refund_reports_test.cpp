/*
 * Checks the three refund reports through their models: which orders they select, what they hand
 * to the report service, what they export, and how their modules open them. A test opens a session
 * on the shared fixture data, sets the report's boxes and range, and calls preview or print. It
 * then reads the last recorded run, the messages or the exported sheet. Login and configuration
 * rows are set before a report is constructed, and prompt answers are queued before the call that
 * asks for them.
 */
#include "receivables/refund_reports.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "clubs/club_fixture.h"
#include "receivables/receivables_modules.h"
#include "receivables/refund_reports_fixture.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using receivables::OverPaymentsReport;
using receivables::RefundReasonsReport;
using receivables::RefundReport;

// --- the reason list ---------------------------------------------------------------------

struct ReasonCase {
    int64_t number;
    const char* reason;
};

// Covers numbers with a text and numbers that fall back to the default: 29 still has its own text,
// while 30, 0 and -1 do not. No tables are needed, so this is a plain TEST that runs once.
TEST(RefundReasonText, TheFixedListAndNoReasonGiven) {
    for (const ReasonCase& c :
         std::vector<ReasonCase>{{1, "Damage"},
                                 {3, "Defective"},
                                 {22, "Return for House Credit"},
                                 {25, "Requires clean up before returning to inventory"},
                                 {29, "Fraud Prevention"},
                                 {0, "No Reason Given"},
                                 {30, "No Reason Given"},
                                 {35, "No Reason Given"},
                                 {-1, "No Reason Given"}}) {
        EXPECT_EQ(receivables::refundReasonText(c.number), c.reason) << c.number;
    }
}

// --- the Refund Report -------------------------------------------------------------------

struct RefundCase {
    // Shown by SCOPED_TRACE, so a failure inside the loop names its case.
    const char* name;
    std::string salesId;
    std::string sourceKey;
    bool unprocessed;
    core::ReportRange range;
    Numbers orders;
    Date begin = {};  // typed after the range when given
};

TEST_P(RefundReportsTest, TheRefundReportByCase) {
    // From 1 to 5 March the refunds are 3001, 3002 and 3006: 3003 is cancelled, 3004 is a standard
    // order and 3005 is of February. The other cases narrow or widen that set. A source key
    // matches as a prefix, so SPR takes SPRING24 and SPR while SPRING takes the first alone. An
    // empty key works like ALL and lets in 3006, which has no advert. The percent sign is an
    // ordinary character and finds nothing. Unprocessed drops 3002.
    const std::vector<RefundCase> cases = {
        {"MonthToDate", "", "ALL", false, core::ReportRange::MonthToDate, {3001, 3002, 3006}},
        // Two letters also take every three-letter sales ID that begins with them.
        {"SalesIdPrefix", "AB", "ALL", false, core::ReportRange::MonthToDate, {3001, 3002}},
        {"SalesIdWhole", "ABC", "ALL", false, core::ReportRange::MonthToDate, {3002}},
        {"SalesIdLower", "ab", "ALL", false, core::ReportRange::MonthToDate, {3001, 3002}},
        {"KeyPrefix", "", "SPR", false, core::ReportRange::MonthToDate, {3001, 3002}},
        {"KeyLonger", "", "SPRING", false, core::ReportRange::MonthToDate, {3001}},
        {"KeyEmpty", "", "", false, core::ReportRange::MonthToDate, {3001, 3002, 3006}},
        {"KeyWildcard", "", "SPR%", false, core::ReportRange::MonthToDate, {}},
        {"Unprocessed", "", "ALL", true, core::ReportRange::MonthToDate, {3001, 3006}},
        // Live and archived in one list by date, newest year first before the sort.
        {"All", "", "ALL", false, core::ReportRange::All, {2201, 2301, 3005, 3001, 3002, 3006}},
        {"AllSalesId", "AB", "ALL", false, core::ReportRange::All, {2301, 3001, 3002}},
        {"LastYear", "", "ALL", false, core::ReportRange::LastYear, {2301}},
        // A range that starts in an archived year: that year's refunds and the live ones.
        {"From2023",
         "",
         "ALL",
         false,
         core::ReportRange::MonthToDate,
         {2301, 3005, 3001, 3002, 3006},
         Date(2023, 1, 1)},
    };
    core::Session& s = open();
    for (const RefundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new report per case starts from the defaults, which the next two checks confirm, so no
        // setting leaks from one case into the next.
        RefundReport report(s);
        EXPECT_EQ(report.range(), core::ReportRange::MonthToDate);
        EXPECT_EQ(report.sourceKey(), "ALL");
        EXPECT_TRUE(report.setSalesId(c.salesId));
        EXPECT_TRUE(report.setSourceKey(c.sourceKey));
        report.setUnprocessedOnly(c.unprocessed);
        report.chooseRange(c.range);
        // An empty date means the case keeps the dates of its range. A given one has to follow
        // chooseRange, which sets the dates itself.
        if (!c.begin.isEmpty()) {
            report.setBegdate(c.begin);
        }
        // The count is taken before the preview because a search without matches must leave it
        // unchanged; lastRun alone would show the run of an earlier case.
        const size_t before = runs();
        report.preview();
        if (c.orders.empty()) {
            EXPECT_EQ(runs(), before);
            EXPECT_EQ(messages().back(), "No matching records found.");
            continue;
        }
        // Stops here if no run was added, as the checks below would otherwise read an older run.
        ASSERT_EQ(runs(), before + 1);
        EXPECT_EQ(lastRun().layout, "refrep");
        EXPECT_EQ(reported(), c.orders);
        // The work table must be closed after the preview, because the next case uses the same
        // session.
        EXPECT_EQ(s.area("tmpords"), nullptr);
    }
    finish();
}

TEST_P(RefundReportsTest, TheRefundReportsBoxesAndDates) {
    core::Session& s = open();
    RefundReport report(s);
    // A sales ID of four letters is refused; a shorter one is accepted and turned to upper case.
    EXPECT_FALSE(report.setSalesId("ABCD"));
    EXPECT_TRUE(report.setSalesId("xy"));
    EXPECT_EQ(report.salesId(), "XY");
    EXPECT_FALSE(report.setSourceKey("ABCDEFGHIJ"));
    // The lookup's choice replaces the key; a cancel keeps it.
    std::string answer = "fall ";
    // Takes the place of the lookup screen and returns its choice in the variable itemvalue. The
    // answer is captured by reference, so changing the string below changes what the next lookup
    // returns.
    s.modules.add("advtlkup", [&answer](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value(answer));
    });
    report.pickSourceKey();
    // The choice "fall " is trimmed and put in upper case before it becomes the key.
    EXPECT_EQ(report.sourceKey(), "FALL");
    answer.clear();
    report.pickSourceKey();
    EXPECT_EQ(report.sourceKey(), "FALL");
    // Empty dates are read as 1 January 1980 and today, and the screen keeps them.
    EXPECT_TRUE(report.typeBegdate(""));
    EXPECT_TRUE(report.typeEnddate(""));
    // print differs from preview in the output it requests, checked below. With sales ID XY and
    // key FALL, 3005 is the one refund that fits, although the dates reach back over the archived
    // years.
    report.print();
    EXPECT_EQ(report.begdate(), Date(1980, 1, 1));
    EXPECT_EQ(report.enddate(), Date(2024, 3, 5));
    EXPECT_EQ(reported(), Numbers{3005});
    EXPECT_EQ(lastRun().output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(lastRun().values.at("begdate"), Value(Date(1980, 1, 1)));
    finish();
}

TEST_P(RefundReportsTest, TheRefundReportWithoutTheYearListGoesOnLive) {
    // Builds a data set that lacks ordrhist, the table that lists the archived years.
    platform::Database& bare = fullDataSet("noyears", {"ordrhist"});
    appendRow(bare, "orders", orderFields(kLive[0]));
    // The fixture's pointer is moved to the new session so that lastRun and reported read its
    // runs. open() would begin the usual session, so the login is set up by hand here.
    m_rig = &newDataSetSession("noyears");
    core::Session& s = *m_rig->session;
    s.login.lastid = "JOE";
    core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    RefundReport report(s);
    // Asking for all dates makes the report look for the year list; it reports the failure once
    // and still prints the live order.
    report.chooseRange(core::ReportRange::All);
    report.preview();
    EXPECT_EQ(messages(), Texts{"ERROR -111: Unable to open table ORDRHIST"});
    EXPECT_EQ(reported(), Numbers{3001});
    finish();
}

// --- the Over Payments report -----------------------------------------------------------

TEST_P(RefundReportsTest, OverPaymentsListsEveryOrderOfADuePaymentAndCountsItOnce) {
    core::Session& s = open();
    OverPaymentsReport report(s);
    EXPECT_EQ(report.range(), core::ReportRange::MonthToDate);
    // Selection goes by payment: an order of this month is listed when its payment has a refund
    // due, whatever its type or status. 3006 is of March too, but its payment 503 is not due.
    report.preview();
    EXPECT_EQ(lastRun().layout, "refbydt");
    // Cancelled 3007 and standard 3004 are listed; 3005 of February is not.
    EXPECT_EQ(reportedText({"paynum", "ordernum", "custnum", "paymop", "payprocdt", "collected",
                            "odr_total", "lastname", "company", "addr", "zipcode", "phone"}),
              (Texts{"501|3001|1|R|03/01/2024|150|1.8|Adams|Co 1|1 Main St|97301|555-0101",
                     "501|3002|2|R|03/01/2024|150|2.8|Baker|Co 2|2 Main St|97301|555-0102",
                     "501|3007|1|R|03/01/2024|150|7.8|Adams|Co 1|1 Main St|97301|555-0101",
                     "502|3004|3|C|  /  /    |20|4.8|Cole|Co 3|3 Main St|97301|555-0103"}));
    // 150.00 for payment 501 and 20.00 for 502. Adding the amount in each row would give 470.00.
    EXPECT_EQ(platform::decimalOf(lastRun().values.at("totalcol")).toString(2), "170.00");
    EXPECT_EQ(s.area("tmprefs"), nullptr);

    // February holds just 3005, whose payment has no refund due, so nothing is left to list.
    report.chooseRange(core::ReportRange::LastMonth);
    report.preview();
    EXPECT_EQ(messages(), Texts{"No matching records found."});
    finish();
}

TEST_P(RefundReportsTest, OverPaymentsExportReadBack) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    // The export box takes its first state from the login row, so the flag is set before the
    // report is constructed.
    setLogin(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Refunds Due.xlsx";
    OverPaymentsReport report(s);
    EXPECT_TRUE(report.exporttoexcel());
    // Answers are queued in the order the preview asks: first whether to export, then where to
    // save.
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    const Texts rows = sheetRows(file);
    // One heading row and four orders. The size is asserted because the checks below index up to
    // row 4.
    ASSERT_EQ(rows.size(), 5U);
    EXPECT_EQ(rows[0],
              "custnum|paynum|ordernum|paymop|firstname|lastname|company|addr|addr2|city|state|"
              "zipcode|phone|odr_total|collected");
    // No second address line was stored for the customers, and the empty cell reads back as a
    // dash.
    EXPECT_EQ(rows[1], "1|501|3001|R|Ann|Adams|Co 1|1 Main St|-|Salem|OR|97301|555-0101|1.8|150");
    EXPECT_EQ(rows[4], "3|502|3004|C|Ann|Cole|Co 3|3 Main St|-|Salem|OR|97301|555-0103|4.8|20");
    finish();
}

// --- the Refund Reasons report -------------------------------------------------------------

TEST_P(RefundReportsTest, RefundReasonsByOrder) {
    core::Session& s = open();
    // With the setting off, the reason comes from the order itself and the lines of 3001 play no
    // part.
    setByLine(false);
    RefundReasonsReport report(s);
    EXPECT_EQ(report.detail(), RefundReasonsReport::Detail::SummaryOnly);
    // The run has one row per comment, so 3002 appears twice. Its reason number 35 stays in the
    // row, while the text falls back to No Reason Given.
    report.preview();
    EXPECT_EQ(lastRun().layout, "rreasrep");
    EXPECT_TRUE(lastRun().summaryOnly);
    EXPECT_EQ(lastRun().values.at("vc_refund_type"), Value("[ Refund Reasons by Order ]"));
    // 3001 has one comment, 3002 two; 3006 none; cancelled 3003 is left out.
    EXPECT_EQ(reportedText({"reason", "ordernum", "reas_type", "custcmtnum", "count"}),
              (Texts{"Defective|3001|3|1|1", "No Reason Given|3002|35|2|1",
                     "No Reason Given|3002|35|3|1"}));
    // The same report object prints again; the changed detail setting has to reach the new run as
    // summaryOnly false.
    report.setDetail(RefundReasonsReport::Detail::ShowDetails);
    report.print();
    EXPECT_FALSE(lastRun().summaryOnly);
    EXPECT_EQ(s.area("tmporder"), nullptr);
    finish();
}

TEST_P(RefundReportsTest, RefundReasonsByLineFromLiveLinesOnly) {
    core::Session& s = open();
    setByLine(true);
    RefundReasonsReport report(s);
    // The range takes in the archived years, so the run shows both sources of a reason. 3001
    // repeats its comment for each usable line. 3002 has no lines and falls back on the order's
    // own reason, and so does 2301. Rows are sorted by the reason text, which puts 2301 next to
    // the line of 3001 that has reason 22.
    report.chooseRange(core::ReportRange::All);
    report.preview();
    EXPECT_EQ(lastRun().values.at("vc_refund_type"),
              Value("[ Refund Reasons by Line Item of Order ]"));
    // 3001's lines 3, 3 and 22 give three rows; archived 2301 keeps its own 22 though a
    // live line carries its number; 2201 has no comment.
    EXPECT_EQ(reportedText({"reason", "ordernum", "reas_type", "custcmtnum", "comments"}),
              (Texts{"Defective|3001|3|1|Box crushed", "Defective|3001|3|1|Box crushed",
                     "No Reason Given|3002|35|2|Wrong size",
                     "No Reason Given|3002|35|3|" + std::string(300, 'x'),
                     "Return for House Credit|2301|22|5|Too late",
                     "Return for House Credit|3001|22|1|Box crushed"}));
    finish();
}

TEST_P(RefundReportsTest, RefundReasonsExportsTheSummaryOrTheDetails) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setByLine(true);
    setLogin(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Refund Reasons.xlsx";
    RefundReasonsReport report(s);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    // The figures count report rows, not distinct orders: the two lines of 3001 with reason 3 make
    // Defective 2, and the two comments of 3002 make No Reason Given 2. The archived 2301 is
    // outside the month.
    EXPECT_EQ(sheetRows(file), (Texts{"reason|orders", "Defective|2", "No Reason Given|2",
                                      "Return for House Credit|1"}));

    report.setDetail(RefundReasonsReport::Detail::ShowDetails);
    // Both answers are queued again because the second preview asks again; it writes to the same
    // path, so the sheet read next must hold the details.
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    // The sheet keeps 254 of the 300 characters, though the report run itself carries the full
    // text. Rows stay in reason order, which is why 3001 comes back at the end with its line of
    // reason 22.
    EXPECT_EQ(
        sheetRows(file),
        (Texts{"ordernum|odr_date|custnum|sales_id|comments", "3001|2024-03-01|1|AB|Box crushed",
               "3001|2024-03-01|1|AB|Box crushed", "3002|2024-03-02|2|ABC|Wrong size",
               "3002|2024-03-02|2|ABC|" + std::string(254, 'x'),
               "3001|2024-03-01|1|AB|Box crushed"}));
    EXPECT_EQ(s.area("temporary_summary"), nullptr);
    finish();
}

TEST_P(RefundReportsTest, TheRefundReportExportReadBack) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setLogin(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Refunds.xlsx";
    RefundReport report(s);
    // Last year has two refunds in its archive, and the cancelled 2302 is left out. The total 1.8
    // follows from 2301 % 100.
    report.chooseRange(core::ReportRange::LastYear);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    EXPECT_EQ(sheetRows(file), (Texts{"ordernum|odr_date|custnum|advert|subtotal|tax|odr_total",
                                      "2301|2023-06-01|1|SPRING23|10|0.8|1.8"}));
    finish();
}

TEST_P(RefundReportsTest, ThePanelsModulesOpenTheScreens) {
    core::Session& s = open();
    receivables::registerReceivablesModules(s.modules);
    // review_refunds_due is checked for being registered but is not run below.
    for (const char* name : {"refrep", "refund2", "rreasrep", "review_refunds_due"}) {
        EXPECT_TRUE(s.modules.has(name)) << name;
    }
    // The forms are expected before the modules run, in the order they will open. Each callback
    // works on its report while run is waiting for the screen.
    screens().expectForm<RefundReport>([](RefundReport& report) { report.exit(); });
    screens().expectForm<OverPaymentsReport>([](OverPaymentsReport& report) { report.preview(); });
    screens().expectForm<RefundReasonsReport>([](RefundReasonsReport& report) {
        EXPECT_EQ(report.range(), core::ReportRange::MonthToDate);
        report.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "refrep"));
    EXPECT_TRUE(s.modules.run(s, "refund2"));
    EXPECT_TRUE(s.modules.run(s, "rreasrep"));
    // The refund and reasons screens exit without a report, so the last recorded run is the one of
    // the over payments screen even though it was not the last to open.
    EXPECT_EQ(lastRun().layout, "refbydt");
    finish();
}

// Supplies the engines for the TEST_P cases above; each of them runs once per engine.
QUORVANE_INSTANTIATE_ENGINES(RefundReportsTest);

}  // namespace
}  // namespace quorvane::testing
