/*
 * Drives AdvtrepScreen directly, without widgets: a test sets the range, sales id or keys, then
 * previews, prints or graphs. The outcome is read back from the recorded report requests, charts
 * and messages, or from a file the run wrote. Rows are compared as text with their fields joined
 * by bars, so field order and row order both count. Answers to forms and questions are queued
 * before the call that needs them, and requests pile up within a test, so later runs are read by a
 * higher index.
 */
#include "reports/sales/advtrep.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/report/chart_data.h"
#include "reports/frame/report_graph.h"
#include "reports/frame/source_key_picker.h"
#include "reports/sales/source_reports_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using reports::sales::AdvtrepScreen;

// The order here fixes the text of every expected row: order 1012, which has no key, reads
// "1012||9.00|16", with nothing between the first two bars.
const std::vector<std::string> kFields = {"ordernum", "advert", "odr_cost", "odr_profit"};

// One selection and its outcome. An empty salesId leaves the sales id unrestricted, and empty rows
// mean that the "No matching data found." message is expected in place of a request.
struct AdvtrepCase {
    const char* name;
    core::ReportRange range;
    const char* salesId;
    std::vector<std::string> rows;  // by source key, equal keys in stored order
};

// Cost: every line's it_uncost x quanto, whatever its status (1011's removed line too);
// profit: subtotal - cost in whole units. Cancelled 1009 and empty 1010 never appear.
const std::vector<AdvtrepCase> kCases = {
    {"MonthToDate",
     core::ReportRange::MonthToDate,
     "",
     {"1012||9.00|16", "1003|FALL23|4.00|6", "1008|FALL23|4.00|-4", "1001|SPR24|4.00|6",
      "1002|SPR24|6.00|4", "1004|SPR24|14.00|36", "1005|SPR24|-8.00|-12",
      "1010001004|SPR24|6.00|9", "1007|SPR24B|1.00|4"}},
    // Two letters take ABE and ABC, not XYZ (1007, 1008).
    {"SalesIdPrefix",
     core::ReportRange::MonthToDate,
     "AB",
     {"1012||9.00|16", "1003|FALL23|4.00|6", "1001|SPR24|4.00|6", "1002|SPR24|6.00|4",
      "1004|SPR24|14.00|36", "1005|SPR24|-8.00|-12", "1010001004|SPR24|6.00|9"}},
    {"SalesIdWildcard", core::ReportRange::MonthToDate, "A%", {}},
    // Last year: the live 1013 and the archived year costed from its own lines (903: 8.50
    // less 1.00 is 7.50, stored as 8).
    {"LastYear",
     core::ReportRange::LastYear,
     "",
     {"1013|FALL23|6.00|24", "901|FALL23|20.00|30", "1010000901|FALL23|6.00|6",
      "903|FALL23|1.00|8"}},
    // "All" runs from 1980: live first within a key, then the archived year.
    {"All",
     core::ReportRange::All,
     "",
     {"1012||9.00|16", "1003|FALL23|4.00|6", "1008|FALL23|4.00|-4", "1013|FALL23|6.00|24",
      "901|FALL23|20.00|30", "1010000901|FALL23|6.00|6", "903|FALL23|1.00|8",
      "1011|PRO1|28.00|12", "1001|SPR24|4.00|6", "1002|SPR24|6.00|4", "1004|SPR24|14.00|36",
      "1005|SPR24|-8.00|-12", "1010001004|SPR24|6.00|9", "1007|SPR24B|1.00|4"}},
};

class AdvtrepTest : public SourceReportTest {};

TEST_P(AdvtrepTest, TheOrdersCostsAndProfitsByCase) {
    core::Session& s = open();
    // Counts only the cases that produced a request, and so doubles as the index of the next one.
    // The wildcard case adds none, so LastYear, the fourth case, is read at index 2.
    size_t runs = 0;
    for (const AdvtrepCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case keeps the range and sales id of the one before from carrying
        // over.
        AdvtrepScreen screen(s);
        screen.chooseRange(c.range);
        // The setter accepts "A%" too, yet that case finds nothing: the percent sign does not act
        // as a wildcard, or the ABE and ABC orders would appear.
        ASSERT_TRUE(screen.setSalesId(c.salesId));
        // Drops what earlier cases left behind, so that the check on messages sees this preview
        // alone.
        ui().clear();
        screen.preview();
        if (c.rows.empty()) {
            EXPECT_EQ(messages(), std::vector<std::string>{"No matching data found."});
            continue;
        }
        // Stops the test if the preview recorded nothing, because the lines below index the
        // request at runs.
        ASSERT_EQ(m_rig->reports.requests().size(), runs + 1);
        EXPECT_EQ(reported(runs, kFields), c.rows);
        EXPECT_EQ(request(runs).layout, "sales_by_source_key");
        EXPECT_EQ(request(runs).output, platform::ReportRequest::Output::PreviewPrintDialog);
        EXPECT_EQ(platform::textOf(request(runs).values.at("advert")), "ALL");
        ++runs;
    }
    finish();
}

TEST_P(AdvtrepTest, ProfitsRoundHalfAwayFromZero) {
    // 20.50 - 8.00 = 12.50 -> 13, -20.50 + 8.00 = -12.50 -> -13, 20.49 - 8.00 = 12.49 -> 12.
    addOrder(2001, "HALF", "20.50", "A100", 2, "4.00");
    // The negative quantity makes the cost negative as well, -2 x 4.00 = -8.00, which puts the
    // profit on an exact half below zero. Rounding half up would give -12 there, and rounding half
    // to even would give 12 for order 2001.
    addOrder(2002, "HALF", "-20.50", "A100", -2, "4.00");
    addOrder(2003, "HALF", "20.49", "A100", 2, "4.00");
    core::Session& s = open();
    AdvtrepScreen screen(s);
    // Printing differs from previewing in the requested output: PrintDialog here,
    // PreviewPrintDialog in the cases above.
    screen.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(request(0).output, platform::ReportRequest::Output::PrintDialog);
    std::vector<std::string> half;
    for (const std::string& row : reported(0, kFields)) {
        // The fixture's own orders are in the same report, so only the added ones are kept; the
        // bars on both sides make the key match as a whole field.
        if (row.find("|HALF|") != std::string::npos) {
            half.push_back(row);
        }
    }
    EXPECT_EQ(half, (std::vector<std::string>{"2001|HALF|8.00|13", "2002|HALF|-8.00|-13",
                                              "2003|HALF|8.00|12"}));
    finish();
}

TEST_P(AdvtrepTest, ChosenKeysGiveTheAssortedBanner) {
    core::Session& s = open();
    AdvtrepScreen screen(s);
    // The picker's script is queued before the screen is taken out of all-keys mode. It moves the
    // match for SPR24B only, so the orders of the shorter key SPR24 must stay out.
    screens().expectForm<reports::frame::Selskeys>([](reports::frame::Selskeys& picker) {
        picker.setMatch("SPR24B");
        picker.moveMatching();
        picker.exit();
    });
    screen.setAllskeys(false);
    screen.preview();
    EXPECT_EQ(reported(0, kFields), std::vector<std::string>{"1007|SPR24B|1.00|4"});
    EXPECT_EQ(platform::textOf(request(0).values.at("advert")), "ASSORTED");
    // Every key again: the whole range, banner "ALL".
    screen.setAllskeys(true);
    screen.preview();
    // Nine is the row count of the MonthToDate case, so the earlier choice of keys no longer
    // narrows the report.
    EXPECT_EQ(reported(1, kFields).size(), 9U);
    EXPECT_EQ(platform::textOf(request(1).values.at("advert")), "ALL");
    finish();
}

TEST_P(AdvtrepTest, TheSpreadsheetCopyAfterTheGraphInStoredOrder) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    // Switched on before the screen is built, so that the graph run goes on to offer the
    // spreadsheet copy.
    setRpttoxls(true);
    TempDir dir;
    const std::filesystem::path file = dir.path() / "source.xlsx";
    screens().expectForm<reports::frame::Chartype>(
        [](reports::frame::Chartype& chooser) { chooser.pieGraph(); });
    ui().expectYesNo("Export report contents to Excel?", true);
    // The path given here is the one sheetRows opens later, so the question above has to be
    // answered yes for a file to exist.
    ui().expectSaveFile(file.string(), "Export to:");
    AdvtrepScreen screen(s);
    screen.graph();
    ASSERT_EQ(charts.charts().size(), 1U);
    const platform::ChartSpec& chart = charts.charts()[0];
    EXPECT_EQ(chart.kind, platform::ChartKind::Pie);
    EXPECT_EQ(chart.bottomAxisTitle, "Source Key");
    // Sales per key, the keys as their first orders were stored: 75.00 SPR24, 10.00 FALL23,
    // 5.00 SPR24B, 26.50 without a key.
    EXPECT_EQ(chart.categories, (std::vector<std::string>{"SPR24", "FALL23", "SPR24B", ""}));
    ASSERT_EQ(chart.series.size(), 1U);
    std::vector<std::string> totals;
    for (const platform::Decimal& value : chart.series[0].values) {
        totals.push_back(value.toString(2));
    }
    // These totals are not sums of the sheet's subtotal column: SPR24 has 10 + 10 + 50 - 20 + 15 =
    // 65 there against 75.00 here, and the orders without a key 25 against 26.50.
    EXPECT_EQ(totals, (std::vector<std::string>{"75.00", "10.00", "5.00", "26.50"}));
    // The copy: advert, advcount and subtotal in the order the orders were stored.
    EXPECT_EQ(sheetRows(file),
              (std::vector<std::string>{"advert|advcount|subtotal", "SPR24|1|10", "SPR24|1|10",
                                        "FALL23|1|10", "SPR24|1|50", "SPR24|1|-20",
                                        "SPR24|1|15", "SPR24B|1|5", "FALL23|1|0", "-|1|25"}));
    finish();
}

TEST_P(AdvtrepTest, TheDebugCopyIsWrittenAlsoWithoutRows) {
    core::Session& s = open();
    s.login.debugmode = true;
    AdvtrepScreen screen(s);
    // No order matches "QQ", which leaves the report empty while the debug text must still be
    // written.
    ASSERT_TRUE(screen.setSalesId("QQ"));
    screen.preview();
    EXPECT_EQ(messages(), std::vector<std::string>{"No matching data found."});
    // Binary mode keeps the carriage return in the text on Windows, where text mode would turn the
    // pair into a single newline.
    std::ifstream in(std::filesystem::path(s.dataSet.tempdir) / "lastsql.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // rfind from position 0 can match only at the very start, so this checks the heading and
    // leaves the rest of the file open.
    EXPECT_EQ(text.str().rfind("\r\n Last SQL run from ADVREP on: 03/05/2024  ", 0), 0U)
        << text.str();
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(AdvtrepTest);

}  // namespace
}  // namespace quorvane::testing
