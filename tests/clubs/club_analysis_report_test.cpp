/*
 * Checks the club analysis report at three depths over one seeded data set: the work table rows,
 * the report object with its preview, print and spreadsheet export, and the text of a printed PDF.
 * open() seeds customers, memberships and orders and returns the session, so every test calls it
 * before a report is built, and setPreference() then edits the login row reachable through the
 * area open() left open. Questions, file dialogs and forms are answered by expectations set before
 * the call that raises them. The expected rows all derive from the same twelve orders, so changing
 * one order means working the lists out again.
 */
#include "clubs/club_analysis_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_fixture.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "support/data_set_screen_fixture.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

/// Three customers: Ann with an open and an ended membership, Bob with one cancelled but
/// without an end date, Cy with none; their orders of March 2024 and one of February.
class ClubAnalysisTest : public DataSetScreenTest {
protected:
    // Setting lastid ties the session to the JOE row, whose rpttoxls the report reads and writes
    // back. The logins table is opened here because setPreference() looks its area up by name.
    core::Session& open() {
        addLogin("JOE", "pw");
        core::Session& s = begin();
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
        for (auto [num, first] : {std::pair{1, "Ann"}, {2, "Bob"}, {3, "Cy"}}) {
            appendRow(data(), "cust",
                      {{"custnum", Value(int64_t{num})},
                       {"firstname", Value(first)},
                       {"lastname", Value("Lee")},
                       {"zipcode", Value("0200" + std::to_string(num))}});
        }
        appendRow(data(), "clubs",
                  {{"ocnum", Value(int64_t{1})},
                   {"custnum", Value(int64_t{1})},
                   {"ocodr_st", Value("A")},
                   {"nextduedat", day(4, 1)}});
        // Ann's two memberships each join with each of her orders. The rows of this one read
        // Cancelled because oc_end is filled, whether or not the order has shipped.
        appendRow(data(), "clubs",
                  {{"ocnum", Value(int64_t{2})},
                   {"custnum", Value(int64_t{1})},
                   {"ocodr_st", Value("D")},
                   {"oc_end", day(2, 1)}});
        // Status D and a cancel date without oc_end do not make a row Cancelled: Bob's shipped
        // order 103 comes out as Active and his unshipped 104 as Not Shipped.
        appendRow(data(), "clubs",
                  {{"ocnum", Value(int64_t{3})},
                   {"custnum", Value(int64_t{2})},
                   {"ocodr_st", Value("D")},
                   {"occanceldt", day(2, 15)},
                   {"occancelby", Value("JOE")}});
        struct Order {
            int64_t num, cust;
            // An empty Date in shipped marks an order that has not gone out; its row reads Not
            // Shipped unless the membership has an end date.
            Value date, shipped;
            const char* status;
            const char* type;
            // Stored in rpordernum. The orders with 7 are the candidates when a test asks for club
            // run 7.
            int64_t run;
        };
        // Orders 106 to 109 carry run 7, a date inside the tested range and a customer with a
        // membership, so only their status or type can keep them out. 110 has run 7 but a February
        // date, which tells the two ways of selecting apart. 111 and 112 lie on March 10 and 11,
        // either side of the end date used below.
        const Order orders[] = {
            {101, 1, day(3, 1), day(3, 2), "", "", 7},
            {102, 1, day(3, 5), Value(Date()), "", "", 0},
            {103, 2, day(3, 3), day(3, 4), "", "", 0},
            {104, 2, day(3, 4), Value(Date()), "", "", 7},
            {105, 3, day(3, 2), Value(Date()), "", "", 7},  // no membership
            {106, 2, day(3, 2), Value(Date()), "D", "", 7},
            {107, 2, day(3, 2), Value(Date()), "", "R", 7},
            {108, 2, day(3, 2), Value(Date()), "E", "", 7},
            {109, 2, day(3, 2), Value(Date()), "", "E", 7},
            {110, 1, day(2, 10), day(2, 11), "", "", 7},
            {111, 2, day(3, 10), day(3, 12), "", "", 0},
            {112, 2, day(3, 11), day(3, 12), "", "", 0},
        };
        for (const Order& o : orders) {
            appendRow(data(), "orders",
                      {{"ordernum", Value(o.num)},
                       {"custnum", Value(o.cust)},
                       {"odr_date", o.date},
                       {"fxshipdate", o.shipped},
                       {"odr_status", Value(o.status)},
                       {"odr_type", Value(o.type)},
                       {"odr_total", Value(platform::Decimal::parseOrThrow("12.50"))},
                       {"rpordernum", Value(o.run)}});
        }
        return s;
    }

    // Call this after open(), which opens the logins area, and before a report is constructed,
    // because the report already shows the stored value when it is built.
    void setPreference(bool on) {
        platform::Table& logins = *m_rig->session->area("logins");
        for (logins.goTop(); !logins.eof(); logins.skip()) {
            // Stored text may carry padding up to the field width, so it is trimmed before the
            // comparison.
            if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
                logins.replace("rpttoxls", Value(on));
            }
        }
    }
};

// One call of buildClubAnalysisRows and the rows it must give. A club of 0 selects by order date
// between begin and end; another number selects by club run and leaves the dates out of account.
struct SelectionCase {
    const char* name;
    int64_t club;
    Value begin, end;
    // A dash stands for an empty oc_end. An order gives one row for each membership of its
    // customer, so 101 appears once as Active and once as Cancelled.
    std::vector<std::string> rows;  // ordernum|status word|oc_end
};

// clang-format off
const std::vector<SelectionCase> kSelectionCases = {
    {"DateRangeEndInclusiveOncePerMembership", 0, day(3, 1), day(3, 10),
     {"101|Active|-", "101|Cancelled|2024-02-01", "102|Not Shipped|-",
      "102|Cancelled|2024-02-01", "103|Active|-", "104|Not Shipped|-", "111|Active|-"}},
    {"ClubRunIgnoresTheDates", 7, day(3, 20), day(3, 21),
     {"101|Active|-", "101|Cancelled|2024-02-01", "104|Not Shipped|-", "110|Active|-",
      "110|Cancelled|2024-02-01"}},
    {"BeginAfterEndSelectsNothing", 0, day(3, 10), day(3, 1), {}},
    {"UnknownClubRunSelectsNothing", 99, day(3, 1), day(3, 31), {}},
};
// clang-format on

TEST_P(ClubAnalysisTest, TheWorkTableRows) {
    core::Session& s = open();
    for (const SelectionCase& c : kSelectionCases) {
        SCOPED_TRACE(c.name);
        // The area stays open between cases, so each build has to replace the rows of the one
        // before: the five rows of run 7 must be gone when the reversed dates select nothing.
        const int64_t count = clubs::buildClubAnalysisRows(s, c.club, c.begin.date(), c.end.date());
        EXPECT_EQ(count, static_cast<int64_t>(c.rows.size()));
        platform::Table& rows = *s.area(clubs::kClubAnalysisRows);
        // "Not Shipped", the longest status word, fills all 11 characters; a narrower field would
        // cut it.
        EXPECT_EQ(rows.schema().field("clubst")->width, 11);
        std::vector<std::string> words;
        std::vector<std::string> got;
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            const std::string word = platform::textOf(rows.get("clubst"));
            // Collected in table order for the sort check below, because got is sorted afterwards
            // and loses that order.
            words.push_back(word);
            const Value end = rows.get("oc_end");
            got.push_back(std::to_string(platform::integerOf(rows.get("ordernum"))) + "|" +
                          platform::rtrim(word) + "|" +
                          (end.isDate() && !end.date().isEmpty() ? end.date().toIso() : "-"));
        }
        // In status-word order.
        EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
        // The order of rows within one status word is left open, so both lists are sorted before
        // they are compared.
        std::vector<std::string> expected = c.rows;
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
    (void)s.closeArea(clubs::kClubAnalysisRows);
    finish();
}

// Three runs share one report: a preview whose export is saved, a print whose save dialog is
// cancelled, and a print with the preference off. All three reach the report service, but only the
// first writes a file.
TEST_P(ClubAnalysisTest, PreviewThenTheSpreadsheetOfEveryRowAndColumn) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setPreference(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "REP_CLUB_ANALYSIS.XLS";
    {
        // The block bounds the life of the report, and the work table area must be gone once it
        // ends.
        clubs::ClubAnalysisReport report(s);
        EXPECT_TRUE(report.exporttoexcel());
        report.setClubNumber(7);
        EXPECT_FALSE(report.datesEnabled());
        ui().expectYesNo("Export report contents to Excel?", true);
        ui().expectSaveFile(file.string(), "Export to:");
        EXPECT_EQ(report.runreport(clubs::ClubAnalysisReport::Output::Preview), 0);
        // Cancelling the save-file dialog copies nothing.
        ui().expectYesNo("Export report contents to Excel?", true);
        ui().expectSaveFile(std::nullopt, "Export to:");
        report.print();
        // The preference off: no question.
        report.setExporttoexcel(false);
        report.print();
    }
    EXPECT_EQ(s.area(clubs::kClubAnalysisRows), nullptr);
    const auto& runs = m_rig->reports.requests();
    ASSERT_EQ(runs.size(), 3U);
    EXPECT_EQ(runs[0].layout, "REP_CLUB_ANALYSIS");
    EXPECT_EQ(runs[0].output, platform::ReportRequest::Output::PreviewPrintDialog);
    // Run 7 gives five rows: 101 and 110 once for each of Ann's two memberships, and 104 once for
    // Bob.
    EXPECT_EQ(runs[0].records.size(), 5U);
    EXPECT_EQ(runs[1].output, platform::ReportRequest::Output::PrintDialog);
    const std::vector<std::string> sheet = sheetRows(file);
    ASSERT_EQ(sheet.size(), 6U);
    EXPECT_EQ(sheet[0],
              "ordernum|odr_date|odr_total|shiptrack|fxshipdate|advert|settled|psprtdate|"
              "rpordernum|pending|holdreason|odr_type|oc_end|nextduedat|occanceldt|ocodr_st|"
              "occancelby|custnum|firstname|lastname|zipcode|phone|clubst");
    std::vector<std::string> data(sheet.begin() + 1, sheet.end());
    std::sort(data.begin(), data.end());
    // Empty cells read back as a dash and 12.50 as 12.5. Row 104 carries status D and a cancel
    // date and still reads Not Shipped, because its oc_end is empty.
    EXPECT_EQ(data, (std::vector<std::string>{
                        "101|2024-03-01|12.5|-|2024-03-02|-|False|-|7|False|-|-|-|2024-04-01|-|"
                        "A|-|1|Ann|Lee|02001|-|Active",
                        "101|2024-03-01|12.5|-|2024-03-02|-|False|-|7|False|-|-|2024-02-01|-|-|"
                        "D|-|1|Ann|Lee|02001|-|Cancelled",
                        "104|2024-03-04|12.5|-|-|-|False|-|7|False|-|-|-|-|2024-02-15|D|JOE|2|"
                        "Bob|Lee|02002|-|Not Shipped",
                        "110|2024-02-10|12.5|-|2024-02-11|-|False|-|7|False|-|-|-|2024-04-01|-|"
                        "A|-|1|Ann|Lee|02001|-|Active",
                        "110|2024-02-10|12.5|-|2024-02-11|-|False|-|7|False|-|-|2024-02-01|-|-|"
                        "D|-|1|Ann|Lee|02001|-|Cancelled"}));
    // Turning the option off on the report also reached the login row, which setPreference() had
    // set to true.
    EXPECT_TRUE(platform::logicalOf(loginField("JOE", "rpttoxls")) == false);
    finish();
}

// Here a layout is really rendered, so the GUI application and the report layouts are set up
// first; the other tests only inspect the requests handed to the report service.
TEST_P(ClubAnalysisTest, TheReportReadsBackFromThePdfGroupedByStatusWord) {
    ensureGuiApplication();
    core::Session& s = open();
    clubs::registerClubReportLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "analysis.pdf";
    printToPdf(*m_rig, pdf, [&] {
        clubs::ClubAnalysisReport report(s);
        report.setClubNumber(7);
        report.print();
    });
    ASSERT_TRUE(std::filesystem::exists(pdf)) << ui().lastMessage();

    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // 62.50 is the grand total: five rows of 12.50, with an order counted again for each
    // membership it joins.
    for (const char* expected : {"Replenishment Club Analysis Report", "Lee, Ann", "Lee, Bob",
                                 "Total Active", "Total Cancelled", "Total Not Shipped", "62.50"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // These comparisons lean on the presence checks above. find returns npos, the largest value,
    // for a missing text, so a lost "Total Not Shipped" would pass the second comparison by
    // itself.
    EXPECT_LT(text.find("Total Active"), text.find("Total Cancelled"));
    EXPECT_LT(text.find("Total Cancelled"), text.find("Total Not Shipped"));
    finish();
}

// No order falls in January 2020. The preference is on and yet no export question is expected, so
// the run has to stop at the message, before the report service and the export.
TEST_P(ClubAnalysisTest, NothingFoundSaysSoAndPrintsNothing) {
    core::Session& s = open();
    setPreference(true);
    clubs::ClubAnalysisReport report(s);
    report.setBegdate(Date(2020, 1, 1));
    report.setEnddate(Date(2020, 1, 31));
    // Setting a date directly turns the range to Custom.
    EXPECT_EQ(report.range(), core::ReportRange::Custom);
    report.preview();
    EXPECT_EQ(messages(), std::vector<std::string>{"No matching data found."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

// The daterange variable must be set before the module runs, since the screen takes its starting
// range from it. The checks sit in the form handler, which gets the screen the module opened.
TEST_P(ClubAnalysisTest, ThePanelsModuleOpensTheScreenOnToday) {
    core::Session& s = open();
    clubs::registerClubReportModules(s.modules);
    s.setMemvar("daterange", Value("Today"));
    const Date today = s.clock().today();
    screens().expectForm<clubs::ClubAnalysisReport>([today](clubs::ClubAnalysisReport& report) {
        EXPECT_EQ(report.range(), core::ReportRange::Today);
        EXPECT_EQ(report.begdate(), today);
        EXPECT_EQ(report.enddate(), today);
        EXPECT_EQ(report.clubNumber(), 0);
        EXPECT_TRUE(report.datesEnabled());
        report.setClubNumber(3);
        EXPECT_FALSE(report.datesEnabled());
        report.setClubNumber(0);
        EXPECT_TRUE(report.datesEnabled());
        // All is a concrete range from 1980-01-01 to today, not a pair of empty dates.
        report.chooseRange(core::ReportRange::All);
        EXPECT_EQ(report.begdate(), Date(1980, 1, 1));
        EXPECT_EQ(report.enddate(), today);
        report.setExporttoexcel(true);
        report.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "Rep_Club_Analysis_Rep"));
    EXPECT_TRUE(platform::logicalOf(loginField("JOE", "rpttoxls")));
    finish();
}

// A TEST_P body runs only through an instantiation of its suite, so this line is what makes the
// tests above run.
QUORVANE_INSTANTIATE_ENGINES(ClubAnalysisTest);

}  // namespace
}  // namespace quorvane::testing
