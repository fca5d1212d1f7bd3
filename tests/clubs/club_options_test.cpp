/*
 * Tests the model behind the club run options and the on-hold report by calling it directly, with
 * questions, date selectors and file dialogs answered from expectations queued beforehand. open()
 * seeds runs, customers and six memberships that differ in status, due date and pending flag. Two
 * selections matter: the options screen counts active pending memberships due within its dates,
 * while the on-hold report takes the pending ones whatever their status or date. A continued run
 * leaves its rows in a work area of the session, where the tests look to see whether a selection
 * was made.
 */
#include "clubs/club_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "clubs/club_analysis_report.h"
#include "clubs/club_fixture.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/context.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using Output = platform::ReportRequest::Output;

// More than 100 characters, to show that the export does not cut it. It must not contain a '|',
// because the sheet rows are split at that character.
const std::string kLongReason =
    "Card declined 03/01/2024 02:10:00 PM: Do not honor. Pended by the club run until the "
    "customer calls with a new card number.";

/// On 03/05/2024: two runs on file, memberships due from 01/20 on, two pended in March and
/// one pended long ago, and the run defaults of today less 28 days to today.
class ClubOptionsTest : public DataSetScreenTest {
protected:
    // Pass false to leave out the runs or the memberships for the empty cases. The logins area is
    // opened here because setPreference() dereferences it, so that method can be called only after
    // this one.
    core::Session& open(bool withRuns = true, bool withMembers = true) {
        addLogin("JOE", "pw");
        core::Session& s = begin();
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
        if (withRuns) {
            // The newest run is the highest number, whatever the order on file.
            appendRow(data(), "clubinfo",
                      {{"clubatchno", Value(int64_t{12})},
                       {"batchdate", day(2, 28)},
                       {"batchtime", Value("09:15:02")},
                       {"begdate", day(1, 31)},
                       {"enddate", day(2, 28)}});
            appendRow(data(), "clubinfo",
                      {{"clubatchno", Value(int64_t{3})},
                       {"batchdate", day(1, 3)},
                       {"batchtime", Value("10:00:00")},
                       {"begdate", day(1, 1)},
                       {"enddate", day(1, 3)}});
        }
        // No row is added for customer 99, which membership 6 refers to, so the report has to cope
        // with a missing customer.
        for (auto [num, first, last] :
             {std::tuple{1, "Ann", "Lee"}, {2, "bob", "Adams"}, {3, "Cy", "Zane"}}) {
            appendRow(data(), "cust",
                      {{"custnum", Value(int64_t{num})},
                       {"firstname", Value(first)},
                       {"lastname", Value(last)},
                       {"phone", Value("555-010" + std::to_string(num))}});
        }
        if (withMembers) {
            struct Member {
                int64_t ocnum, cust;
                Value due;
                const char* status;
                bool pending;
                const char* code;
            };
            // Memberships 1 and 4 are active and not pending, so a run can take them. 2 and 3 are
            // active and pending and make up the pended count of 2. 5 and 6 are pending with
            // status D and H: they reach the on-hold report, but 6 is not counted as pended
            // although its 03/02 due date lies in the range.
            for (const Member& m : {Member{1, 1, day(1, 20), "A", false, ""},
                                    Member{2, 2, day(3, 1), "A", true, "DECLINE"},
                                    Member{3, 3, day(3, 4), "A", true, "ADDRESS"},
                                    Member{4, 1, day(3, 3), "A", false, ""},
                                    Member{5, 3, day(1, 2), "D", true, "CANCEL"},
                                    Member{6, 99, day(3, 2), "H", true, "NOCUST"}}) {
                appendRow(data(), "clubs",
                          {{"ocnum", Value(m.ocnum)},
                           {"custnum", Value(m.cust)},
                           {"ocodr_st", Value(m.status)},
                           {"nextduedat", m.due},
                           {"pending", Value(m.pending)},
                           {"hold_code", Value(m.code)},
                           {"hold_reasn", Value(m.ocnum == 2 ? kLongReason : "")},
                           {"freq_weeks", Value(int64_t{4})}});
            }
        }
        return s;
    }

    void setPreference(bool on) {
        platform::Table& logins = *m_rig->session->area("logins");
        for (logins.goTop(); !logins.eof(); logins.skip()) {
            // Character fields can come back padded with blanks, so the id is trimmed before the
            // comparison.
            if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
                logins.replace("rpttoxls", Value(on));
            }
        }
    }

    // 03/05/2024 less 28 days is 02/06, as February 2024 has 29 days.
    static clubs::ClubRunRange defaults() { return {Date(2024, 2, 6), Date(2024, 3, 5)}; }
};

TEST_P(ClubOptionsTest, OpeningShowsTheLastRunAndStartsAtTheEarliestDueDate) {
    core::Session& s = open();
    // The run list's `clubinfo` keeps its order and row.
    platform::Table& headers = core::storedTable(s, "clubinfo");
    (void)headers.setOrder("");
    // In file order the second row is run 3, not the newest. The screen has to find run 12 for its
    // last-run fields and still leave the area on this row, with no order set.
    headers.goTop();
    headers.skip();
    const int64_t row = headers.recno();
    clubs::ClubOptions screen(s, defaults());
    EXPECT_EQ(headers.order(), "");
    EXPECT_EQ(headers.recno(), row);
    EXPECT_EQ(platform::integerOf(headers.get("clubatchno")), 3);
    EXPECT_EQ(screen.lastRunDate(), Date(2024, 2, 28));
    EXPECT_EQ(screen.lastRunTime(), "09:15:02");
    EXPECT_EQ(screen.lastRunBegin(), Date(2024, 1, 31));
    EXPECT_EQ(screen.lastRunEnd(), Date(2024, 2, 28));
    // The earliest active, not pending membership is due 01/20; the count covers that range.
    EXPECT_EQ(screen.begdate(), Date(2024, 1, 20));
    // The begin date has moved back from 02/06 to the due date of membership 1. Membership 5 is
    // due earlier, on 01/02, but is pending with status D and so does not count.
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    EXPECT_EQ(screen.pendedCount(), 2);
    EXPECT_FALSE(screen.closed());
    finish();
}

TEST_P(ClubOptionsTest, WithNoEligibleMembershipTheDefaultsStay) {
    // With no runs on file the last-run fields are blank, and with no memberships the begin date
    // keeps its default.
    core::Session& s = open(false, false);
    clubs::ClubOptions screen(s, defaults());
    EXPECT_EQ(screen.begdate(), Date(2024, 2, 6));
    EXPECT_EQ(screen.lastRunDate(), Date());
    EXPECT_EQ(screen.lastRunTime(), "");
    EXPECT_EQ(screen.pendedCount(), 0);
    // Nothing is pended: no question, no report.
    screen.pendedClubsReport();
    EXPECT_EQ(messages(),
              std::vector<std::string>{"There are no pended clubs for the selected date range."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(ClubOptionsTest, LeavingTheDatesRecountsAndWarnsOfAFutureEnd) {
    core::Session& s = open();
    clubs::ClubOptions screen(s, defaults());
    // DECLINE, due 03/01, drops out of the range.
    screen.setBegdate(Date(2024, 3, 2));
    EXPECT_EQ(screen.pendedCount(), 1);  // ADDRESS, due 03/04
    // The range now ends a day before ADDRESS is due. The end is not later than the session's
    // 03/05, so no warning appears.
    screen.setEnddate(Date(2024, 3, 3));
    EXPECT_EQ(screen.pendedCount(), 0);
    EXPECT_TRUE(messages().empty());
    screen.setBegdate(Date(2024, 2, 1));
    // One day after the session's date: the screen warns, but keeps the date and counts with it.
    screen.setEnddate(Date(2024, 3, 6));
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 6));
    EXPECT_EQ(screen.pendedCount(), 2);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(clubs::kFutureEndDateText)});
    // F4: the date selector, then as leaving the box; cancelled, nothing changes.
    ui().expectChooseDate(Date(2024, 3, 4), "Select Date");
    screen.pickEnddate();
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 4));
    ui().expectChooseDate(std::nullopt);
    screen.pickBegdate();
    EXPECT_EQ(screen.begdate(), Date(2024, 2, 1));
    ui().expectChooseDate(Date(2024, 3, 2));
    screen.pickBegdate();
    // The range is 03/02 to 03/04, and ADDRESS, due on the last day, still counts: the end date is
    // inclusive.
    EXPECT_EQ(screen.pendedCount(), 1);
    finish();
}

TEST_P(ClubOptionsTest, ContinueNeedsBothDatesAndARowToClose) {
    core::Session& s = open();
    clubs::ClubOptions screen(s, defaults());
    // An empty date stops continueRun() with a message and leaves the screen open, so the same
    // instance can be corrected and continued.
    screen.setBegdate(Date());
    screen.continueRun();
    EXPECT_FALSE(screen.closed());
    screen.setBegdate(Date(2024, 3, 1));
    screen.setEnddate(Date());
    screen.continueRun();
    EXPECT_FALSE(screen.closed());
    // Only the pended and held memberships are due 03/01 - 03/02.
    screen.setEnddate(Date(2024, 3, 2));
    screen.continueRun();
    EXPECT_FALSE(screen.closed());
    EXPECT_FALSE(screen.processorders());
    // A run that finds nothing leaves no work area behind.
    EXPECT_EQ(s.area(clubs::kClubSelectionArea), nullptr);
    EXPECT_EQ(messages(), (std::vector<std::string>{"You must enter a Beginning Date.",
                                                    "You must enter an Ending Date.",
                                                    "No matching records found to process!"}));
    // The longer range brings in membership 4. Membership 3, due 03/04, stays out because it is
    // pending, and membership 1 is due before 03/01.
    screen.setEnddate(Date(2024, 3, 5));
    screen.continueRun();
    EXPECT_TRUE(screen.closed());
    EXPECT_TRUE(screen.processorders());
    ASSERT_NE(s.area(clubs::kClubSelectionArea), nullptr);
    EXPECT_EQ(s.area(clubs::kClubSelectionArea)->count(), 1);  // ocnum 4, due 03/03
    finish();
}

TEST_P(ClubOptionsTest, TheModalScreenHandsBackTheRangeAndTheChoice) {
    core::Session& s = open();
    // The handler acts as the user of the modal screen, so it must be queued before clubopts() is
    // called.
    screens().expectForm<clubs::ClubOptions>([](clubs::ClubOptions& screen) {
        screen.setBegdate(Date(2024, 3, 3));
        screen.continueRun();
    });
    clubs::ClubRunRange range = defaults();
    // The range is passed by reference and comes back with the begin date set in the handler and
    // the end date left at its default.
    EXPECT_TRUE(clubs::clubopts(s, range));
    EXPECT_EQ(range.begdate, Date(2024, 3, 3));
    EXPECT_EQ(range.enddate, Date(2024, 3, 5));
    EXPECT_NE(s.area(clubs::kClubSelectionArea), nullptr);

    (void)s.closeArea(clubs::kClubSelectionArea);
    // The earlier selection was closed just above, so finding no area afterwards shows that
    // cancel() makes none.
    screens().expectForm<clubs::ClubOptions>([](clubs::ClubOptions& screen) { screen.cancel(); });
    range = defaults();
    EXPECT_FALSE(clubs::clubopts(s, range));
    EXPECT_EQ(s.area(clubs::kClubSelectionArea), nullptr);
    // Closed by its close box: no selection either.
    screens().expectForm<clubs::ClubOptions>([](clubs::ClubOptions&) {});
    EXPECT_FALSE(clubs::clubopts(s, range));
    finish();
}

TEST_P(ClubOptionsTest, ThePendedReportPreviewsOrPrintsWithoutReasons) {
    core::Session& s = open();
    clubs::ClubOptions screen(s, defaults());
    // A yes gives the preview with a print dialog, a no goes straight to the print dialog.
    ui().expectYesNo("Preview report?", true);
    screen.pendedClubsReport();
    ui().expectYesNo("Preview report?", false);
    screen.pendedClubsReport();
    const auto& runs = m_rig->reports.requests();
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].layout, "rep_club_on_hold_rep");
    EXPECT_EQ(runs[0].output, Output::PreviewPrintDialog);
    EXPECT_EQ(runs[1].output, Output::PrintDialog);
    EXPECT_FALSE(platform::logicalOf(runs[0].values.at("vl_print_reason")));
    std::vector<std::string> rows;
    for (const platform::Record& row : runs[0].records) {
        rows.push_back(platform::textOf(row.get("hold_code")) + "|" +
                       platform::textOf(row.get("lastname")));
    }
    // Limited to active memberships in the screen's range, this gives two rows where the full
    // on-hold report has four. They come in order of hold code, not of membership number.
    EXPECT_EQ(rows, (std::vector<std::string>{"ADDRESS|Zane", "DECLINE|Adams"}));
    finish();
}

TEST_P(ClubOptionsTest, OnHoldRowsAreEveryPendingMembership) {
    core::Session& s = open();
    // Counts memberships 2, 3, 5 and 6 and leaves their rows in a work area, which this test
    // closes itself.
    EXPECT_EQ(clubs::buildOnHoldClubs(s), 4);
    platform::Table& rows = *s.area(clubs::kOnHoldArea);
    std::vector<std::string> got;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        got.push_back(std::to_string(platform::integerOf(rows.get("ocnum"))) + "|" +
                      platform::textOf(rows.get("hold_code")) + "|" +
                      platform::textOf(rows.get("lastname")) + "|" +
                      platform::textOf(rows.get("phone")));
    }
    // Whatever the status or due date; a membership without its customer is kept.
    EXPECT_EQ(got, (std::vector<std::string>{"3|ADDRESS|Zane|555-0103", "5|CANCEL|Zane|555-0103",
                                             "2|DECLINE|Adams|555-0102", "6|NOCUST||"}));
    (void)s.closeArea(clubs::kOnHoldArea);
    finish();
}

TEST_P(ClubOptionsTest, TheReportThenTheSpreadsheetOfEveryRow) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    // Must come before the report is created, which is expected to start with the export switched
    // on.
    setPreference(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "REP_CLUB_ON_HOLD_REP.XLS";
    {
        // The inner scope ends the report's life before the check that its work area is gone.
        clubs::ClubOnHoldReport report(s);
        EXPECT_TRUE(report.exporttoexcel());
        EXPECT_FALSE(report.printReason());
        report.setPrintReason(true);
        // Both dialogs come up during runreport(), so their answers are queued first.
        ui().expectYesNo("Export report contents to Excel?", true);
        ui().expectSaveFile(file.string(), "Export to:");
        EXPECT_EQ(report.runreport(clubs::ClubOnHoldReport::Output::Preview), 0);
        EXPECT_EQ(report.lastRowCount(), 4);
        // Declining the copy writes nothing more; the preference off asks nothing.
        report.setPrintReason(false);
        ui().expectYesNo("Export report contents to Excel?", false);
        report.print();
        // No question is queued for the third run. The change also has to reach JOE's login row,
        // which is checked after the scope.
        report.setExporttoexcel(false);
        report.print();
    }
    EXPECT_EQ(s.area(clubs::kOnHoldArea), nullptr);
    EXPECT_FALSE(platform::logicalOf(loginField("JOE", "rpttoxls")));
    const auto& runs = m_rig->reports.requests();
    ASSERT_EQ(runs.size(), 3U);
    EXPECT_EQ(runs[0].layout, "rep_club_on_hold_rep");
    EXPECT_EQ(runs[0].output, Output::PreviewPrintDialog);
    EXPECT_TRUE(platform::logicalOf(runs[0].values.at("vl_print_reason")));
    EXPECT_EQ(runs[1].output, Output::PrintDialog);
    EXPECT_FALSE(platform::logicalOf(runs[1].values.at("vl_print_reason")));
    EXPECT_EQ(runs[0].records.size(), 4U);

    const std::vector<std::string> sheet = sheetRows(file);
    // One header row and the four pending memberships.
    ASSERT_EQ(sheet.size(), 5U);
    EXPECT_EQ(sheet[0],
              "ocnum|custnum|ocshiptoct|oc_su|oc_start|oc_end|ocodr_st|occanceldt|occancelby|"
              "ocmop|forcecc|giftmember|giftmsg|ocshipvia|ocshipchrg|ocadvert|ocsales_id|"
              "ocsalesid2|ocsalesid3|freq_weeks|freq_unit|freq_secnd|use_sec_fr|use_prtdt|"
              "use_shipdt|nextduedat|prevnxtdat|lastodrdt|lastprtdt|lastshipdt|past_first|"
              "pending|hold_code|hold_reasn|club_cmts|impbatch|comments|firstname|lastname|"
              "phone");
    // In hold-code order; the long hold reason whole.
    const auto cells = [](const std::string& row) {
        // getline yields nothing after a final separator, so a row ending in an empty cell comes
        // back one short. The full count of 40 is therefore checked on a row that has a phone
        // number.
        std::vector<std::string> out;
        std::istringstream in(row);
        for (std::string cell; std::getline(in, cell, '|');) {
            out.push_back(cell);
        }
        return out;
    };
    // Row 0 is the header, and DECLINE is third by hold code after ADDRESS and CANCEL. The indexes
    // follow the header: 25 is nextduedat, 31 to 33 are pending, hold_code and hold_reasn, and 37
    // to 39 are the customer's names and phone.
    const std::vector<std::string> declined = cells(sheet[3]);
    ASSERT_EQ(declined.size(), 40U);
    EXPECT_EQ(declined[0], "2");
    EXPECT_EQ(declined[25], "2024-03-01");
    EXPECT_EQ(declined[31], "True");
    EXPECT_EQ(declined[32], "DECLINE");
    EXPECT_EQ(declined[33], kLongReason);
    EXPECT_EQ(declined[37] + " " + declined[38] + " " + declined[39], "bob Adams 555-0102");
    EXPECT_EQ(cells(sheet[1])[32], "ADDRESS");
    EXPECT_EQ(cells(sheet[2])[32], "CANCEL");
    EXPECT_EQ(cells(sheet[4])[32], "NOCUST");
    finish();
}

TEST_P(ClubOptionsTest, NothingOnHoldSaysSo) {
    core::Session& s = open(true, false);
    // Even with the export switched on, an empty report ends with its message: no request is made
    // and no work area stays open.
    setPreference(true);
    clubs::ClubOnHoldReport report(s);
    report.preview();
    EXPECT_EQ(messages(),
              std::vector<std::string>{"No Replenishment Clubs are pending / on hold."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    EXPECT_EQ(s.area(clubs::kOnHoldArea), nullptr);
    finish();
}

TEST_P(ClubOptionsTest, TheHoldReasonsPrintOnlyWhenAskedFor) {
    ensureGuiApplication();
    QUORVANE_REQUIRE_PDFTOTEXT();
    core::Session& s = open();
    // This test renders pages, so the layouts have to be registered before the first print.
    clubs::registerClubReportLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "onhold.pdf";
    std::vector<std::string> texts;
    printToPdf(*m_rig, pdf, [&] {
        // Both passes print to the same path, so the text is read before the next pass. texts[0]
        // is without reasons, texts[1] with them.
        for (bool reasons : {false, true}) {
            clubs::ClubOnHoldReport report(s);
            report.setPrintReason(reasons);
            report.print();
            int status = 0;
            texts.push_back(pdfText(pdf, status));
            EXPECT_EQ(status, 0);
        }
    });
    for (const std::string& text : texts) {
        // These appear in both versions, so switching the reasons off must not drop rows or
        // headings.
        for (const char* expected : {"Replenishment Clubs On Hold Report", "Hold Code: ADDRESS",
                                     "Zane, Cy", "Adams, bob", "Hold Code: NOCUST", "03/04/2024"}) {
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        }
    }
    EXPECT_EQ(texts[0].find("Card declined"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("Card declined"), std::string::npos) << texts[1];
    finish();
}

TEST_P(ClubOptionsTest, TheReportsPanelsModuleOpensTheScreen) {
    core::Session& s = open();
    clubs::registerClubOptionsModules(s.modules);
    screens().expectForm<clubs::ClubOnHoldReport>([](clubs::ClubOnHoldReport& report) {
        EXPECT_FALSE(report.exporttoexcel());
        EXPECT_FALSE(report.printReason());
        // Ticking the box is enough to store the preference in the login row: no report is run
        // before exit().
        report.setExporttoexcel(true);
        report.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "Rep_Club_On_Hold_Rep"));
    EXPECT_TRUE(platform::logicalOf(loginField("JOE", "rpttoxls")));
    finish();
}

// Runs the tests above for the parameters the macro supplies; TEST_P alone only defines them.
QUORVANE_INSTANTIATE_ENGINES(ClubOptionsTest);

}  // namespace
}  // namespace quorvane::testing
