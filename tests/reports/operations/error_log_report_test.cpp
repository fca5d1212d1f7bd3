// The Error Log report over a log of its own: the date range up to midnight after the end
// date, "All" without a date test, the zero and fatal boxes, error numbers sorted as text,
// the counted header rows and the refusals.
#include "reports/operations/error_log_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/report/report_service.h"
#include "reports/operations/operations_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Value;
using reports::operations::ErrorLogScreen;
using Rows = std::vector<std::string>;

// Drives the screen over rows that each test logs itself and reads the outcome from the requests
// recorded in m_rig->reports, so the checks concern the rows handed to a layout, not a rendered
// page. Requests pile up in run order, which lets a run be addressed by its index.
class ErrorLogTest : public OperationsReportTest {
protected:
    // The error number goes in as text, which is what puts 1001 before 12 in the expected rows.
    // proc_prog is the same in each row, so it cannot tell two rows apart.
    void log(const char* number, DateTime when, const char* prog, const char* line, bool fatal,
             const char* version) {
        appendRow(data(), "errorlog",
                  {{"date_time", Value(when)}, {"er_number", Value(number)},
                   {"er_message", Value(std::string("Error ") + number)},
                   {"er_prog", Value(prog)}, {"proc_prog", Value("MAIN")},
                   {"er_lineno", Value(line)}, {"er_fatal", Value(fatal)},
                   {"er_version", Value(version)}});
    }

    /// Today is 03/05/2024, so "Month To Date" runs from 03/01/2024.
    void fillLog() {
        // These three rows straddle the end of 03/05/2024: 23:59:00 and the midnight right after
        // it belong to the range, one second past midnight does not. Their versions differ, so a
        // row let in by mistake would show as last version 9.3.
        log("12", DateTime(Date(2024, 3, 5), 23, 59, 0), "ORDERS.PRG", "100", true, "9.1");
        log("12", DateTime(Date(2024, 3, 6), 0, 0, 0), "ORDERS.PRG", "100", true, "9.2");
        log("12", DateTime(Date(2024, 3, 6), 0, 0, 1), "ORDERS.PRG", "100", true, "9.3");
        // The last second of February falls just outside the range, while the row at 03/01
        // 00:00:00 below falls just inside; together they pin the lower limit.
        log("12", DateTime(Date(2024, 2, 29), 23, 59, 59), "ORDERS.PRG", "100", true, "8.0");
        log("1001", DateTime(Date(2024, 3, 2), 10, 0, 0), "BATCH.PRG", "20", true, "9.0");
        // The only row numbered 0, and not fatal, so either the zero box or the fatal box is
        // enough to remove it.
        log("0", DateTime(Date(2024, 3, 3), 10, 0, 0), "SHIP.PRG", "5", false, "9.0");
        log("12", DateTime(Date(2024, 3, 1), 0, 0, 0), "ORDERS.PRG", "100", true, "9.0");
        // Same program and number as the rows above but another line, so it forms a header group
        // of its own. Not being fatal, it also drops out of the fatal-only case.
        log("12", DateTime(Date(2024, 3, 4), 8, 0, 0), "ORDERS.PRG", "200", false, "9.1");
        // Without a date this row fits no range and turns up only under "All".
        log("77", DateTime(), "ORDERS.PRG", "300", true, "9.1");
    }

    /// er_number and the logged date of each row a run handed its layout.
    Rows reported(size_t run) {
        Rows out;
        for (const platform::Record& row : m_rig->reports.requests().at(run).records) {
            const Value when = row.get("date_time");
            // The type is tested before dateTime() is asked for, and an empty date becomes a dash,
            // so the undated row reads "77 -".
            out.push_back(platform::alltrim(platform::textOf(row.get("er_number"))) + " " +
                          (when.isDateTime() && !when.dateTime().date().isEmpty()
                               ? when.dateTime().date().toMdy()
                               : std::string("-")));
        }
        return out;
    }
};

// Text order puts 1001 before 12 because "0" sorts before "2" in the second place; rows with the
// same number follow by date, although they were logged out of date order.
TEST_P(ErrorLogTest, CriteriaSelectTheRowsSortedByNumberAsText) {
    fillLog();
    struct Case {
        const char* name;
        bool all;
        bool hideZero;
        bool fatalOnly;
        Rows rows;
    };
    // Nine rows are logged. Month to date drops three (02/29, one second past midnight, undated)
    // and leaves six; hiding zero errors leaves five, and fatal only leaves four, without 0 and
    // the 12 of 03/04. "All" with zero hidden keeps eight.
    const std::vector<Case> cases = {
        {"month to date, to midnight after the end", false, true, false,
         {"1001 03/02/2024", "12 03/01/2024", "12 03/04/2024", "12 03/05/2024", "12 03/06/2024"}},
        {"warnings listed", false, false, false,
         {"0 03/03/2024", "1001 03/02/2024", "12 03/01/2024", "12 03/04/2024", "12 03/05/2024",
          "12 03/06/2024"}},
        {"fatal only", false, false, true,
         {"1001 03/02/2024", "12 03/01/2024", "12 03/05/2024", "12 03/06/2024"}},
        {"all: no date test", true, true, false,
         {"1001 03/02/2024", "12 02/29/2024", "12 03/01/2024", "12 03/04/2024", "12 03/05/2024",
          "12 03/06/2024", "12 03/06/2024", "77 -"}},
    };
    core::Session& s = open();
    ErrorLogScreen screen(s);
    // The state a new screen opens in. The header row test below depends on it, since it prints
    // without setting anything.
    EXPECT_EQ(screen.range(), core::ReportRange::MonthToDate);
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 1));
    EXPECT_EQ(screen.n_sort_selection, ErrorLogScreen::ByProgramAndLine);
    EXPECT_EQ(screen.n_summary_or_detail, ErrorLogScreen::Summary);
    EXPECT_TRUE(screen.hideZeroErrors);
    EXPECT_FALSE(screen.hasExportBox());
    screen.n_sort_selection = ErrorLogScreen::ByErrorNumber;
    screen.n_summary_or_detail = ErrorLogScreen::Detail;
    for (size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        // One screen serves all the cases, so the range and both boxes are set again each time;
        // otherwise a choice would carry over into the next case.
        screen.chooseRange(c.all ? core::ReportRange::All : core::ReportRange::MonthToDate);
        screen.hideZeroErrors = c.hideZero;
        screen.l_show_only_fatal_errors = c.fatalOnly;
        screen.preview();
        // Stops the test here when a run added no request, because the next line indexes by n.
        ASSERT_EQ(m_rig->reports.requests().size(), n + 1) << c.name;
        const auto& request = m_rig->reports.requests()[n];
        EXPECT_EQ(request.layout, "error_log_report_by_error_num") << c.name;
        EXPECT_FALSE(request.summaryOnly) << c.name;
        EXPECT_EQ(request.output, platform::ReportRequest::Output::PreviewPrintDialog) << c.name;
        EXPECT_EQ(reported(n), c.rows) << c.name;
    }
    // The work area must be gone from the session once the runs are over.
    EXPECT_EQ(s.area("temp_errorlog"), nullptr);
    EXPECT_TRUE(messages().empty());
    finish();
}

TEST_P(ErrorLogTest, HeaderRowsCountEachProgramLineAndNumber) {
    fillLog();
    core::Session& s = open();
    ErrorLogScreen screen(s);
    screen.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const auto& request = m_rig->reports.requests()[0];
    EXPECT_EQ(request.layout, "error_log_report");
    EXPECT_TRUE(request.summaryOnly);
    EXPECT_EQ(request.output, platform::ReportRequest::Output::PrintDialog);
    Rows headers;
    for (const platform::Record& row : request.records) {
        headers.push_back(platform::alltrim(platform::textOf(row.get("er_prog"))) + " " +
                          platform::alltrim(platform::textOf(row.get("er_lineno"))) + " " +
                          platform::alltrim(platform::textOf(row.get("er_number"))) + " x" +
                          std::to_string(platform::integerOf(row.get("num_errors"))) + " " +
                          row.get("last_date").date().toMdy() + " " +
                          platform::alltrim(platform::textOf(row.get("last_ver"))));
    }
    // The most frequent first; the midnight row is the latest of its group.
    ASSERT_EQ(headers.size(), 3U);
    EXPECT_EQ(headers[0], "ORDERS.PRG 100 12 x3 03/06/2024 9.2");
    // Both remaining groups count one error and the test fixes no order between them, so they are
    // sorted before being compared. The size check above makes begin() + 1 valid.
    std::sort(headers.begin() + 1, headers.end());
    EXPECT_EQ(headers[1], "BATCH.PRG 20 1001 x1 03/02/2024 9.0");
    EXPECT_EQ(headers[2], "ORDERS.PRG 200 12 x1 03/04/2024 9.1");
    finish();
}

// Each of the four runs stops at a different check; the messages add up and are compared once at
// the end, which also proves their order.
TEST_P(ErrorLogTest, RefusalsComeInTheirOrder) {
    core::Session& s = open();
    ErrorLogScreen screen(s);
    // An empty log is told first, even without a begin date.
    screen.setBegdate(Date());
    screen.preview();
    // Ends the empty-log refusal, yet lies before the begin date set further down, so the last run
    // still finds no match.
    log("12", DateTime(Date(2024, 1, 2), 9, 0, 0), "ORDERS.PRG", "100", true, "9.0");
    screen.preview();
    EXPECT_EQ(screen.focus(), reports::frame::FrameFocus::BeginDate);
    screen.setBegdate(Date(2024, 3, 1));
    screen.setEnddate(Date());
    screen.print();
    EXPECT_EQ(screen.focus(), reports::frame::FrameFocus::EndDate);
    // A range without rows.
    screen.setEnddate(Date(2024, 3, 5));
    screen.preview();
    EXPECT_EQ(messages(),
              (Rows{"There are no error records for this report.",
                    "Please enter an BEGIN date before previewing/printing.",
                    "Please enter an END date before previewing/printing.",
                    "No matching records found."}));
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ErrorLogTest);

}  // namespace
}  // namespace quorvane::testing
