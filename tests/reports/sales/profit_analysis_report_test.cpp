/*
 * Checks the Profit Analysis report without its form: the rows it lays out, its graph and its
 * spreadsheet copy. A test sets the date basis and range on the report object, calls preview() or
 * graph() and compares the last recorded request, or the recorded chart, as plain text. The
 * expected figures rest on the shared sales fixture, to which one test adds an order of its own.
 * The date basis matters throughout, because the same order can be selected by its payment or by
 * its order date.
 */
#include "reports/sales/profit_analysis_report.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clubs/club_fixture.h"
#include "core/date_pickers.h"
#include "core/session.h"
#include "platform/report/chart_data.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "reports/frame/report_graph.h"
#include "reports/sales/mop_layouts.h"
#include "reports/sales/sales_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::sales::MopBasis;
using reports::sales::ProfitAnalysisReport;
using Texts = std::vector<std::string>;

// Turns a field into text by the kind of its value: text without trailing blanks, integers as they
// are, and what remains as a decimal with two places. The kinds are tested first because decimal()
// is the fallback.
std::string cell(const platform::Record& row, const std::string& field) {
    const Value& value = row.get(field);
    if (value.isText()) {
        return platform::rtrim(value.text());
    }
    if (value.isInteger()) {
        return std::to_string(value.integer());
    }
    return value.decimal().toString(2);
}

class ProfitAnalysisTest : public SalesReportTest {
protected:
    void readySession(core::Session& session) override {
        SalesReportTest::readySession(session);
        reports::sales::registerMopLayouts(session.context().reportLayouts());
    }
    // Needs at least one recorded request, since back() on an empty list is undefined. It is
    // therefore called only after a preview that finds rows.
    const platform::RecordedReport& lastRun() { return m_rig->reports.requests().back(); }
    // Gives one string per record of the last run, its fields joined by "|" in the order asked
    // for, so that a whole report compares in one step.
    Texts reported(const std::vector<std::string>& fields) {
        Texts out;
        for (const platform::Record& row : lastRun().records) {
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i) {
                line += (i == 0 ? "" : "|") + cell(row, fields[i]);
            }
            out.push_back(line);
        }
        return out;
    }
};

// Settled lines of every year: one row per active line with a `skus` row (1011's removed
// line is left out), the profit and its percentage, the Profit Analysis names ("M" is
// "Money Order"), every line with its order's whole share and no correction (401's 2023
// payment has no live order: 0), in customer and order order.
TEST_P(ProfitAnalysisTest, SettledLinesOfEveryYear) {
    core::Session& s = open();
    ProfitAnalysisReport report(s);
    EXPECT_EQ(report.usedates(), MopBasis::Settled);
    report.chooseRange(core::ReportRange::All);
    report.preview();
    // Of the 13 rows expected below, those of 1010000901, 1007 and 1010001004 belong to back
    // orders, which leaves the 10 compared at the end.
    EXPECT_EQ(lastRun().layout, "profit_analysis_report");
    // Profit is gross less cost, and the percentage is profit over gross: 903 has 7.50 on 8.50, so
    // 88.24. The return 1005 has -12.00 on -20.00, and the two signs cancel to 60.00. Both lines
    // of 1004 show the order's whole 60.00 in prorat_col.
    EXPECT_EQ(reported({"custnum", "ordernum", "item", "item_desc", "profit", "profit_prc",
                        "mopname", "prorat_col"}),
              (Texts{"1|901|A100|Alpine Jacket|30.00|60.00|Credit Card|0.00",
                     "1|1001|A100|Alpine Jacket|6.00|60.00|Credit Card|3.33",
                     "1|1005|A100|Alpine Jacket|-12.00|60.00|Credit Card|-20.00",
                     "1|1010000901|B200|Birding Book|6.00|50.00|Credit Card|0.00",
                     "2|903|C300|Camp Cup|7.50|88.24|Check|0.00",
                     "2|1002|B200|Birding Book|4.00|40.00|Credit Card|3.33",
                     "2|1007|C300|Camp Cup|4.00|80.00|Money Order|5.00",
                     "2|1011|B200|Birding Book|16.00|40.00|Money Order|40.00",
                     "3|1003|A100|Alpine Jacket|6.00|60.00|Credit Card|3.33",
                     "3|1013|C300|Camp Cup|24.00|80.00|Check|30.00",
                     "4|1004|A100|Alpine Jacket|32.00|80.00|Check|60.00",
                     "4|1004|B200|Birding Book|4.00|40.00|Check|60.00",
                     "4|1010001004|B200|Birding Book|9.00|60.00|Check|15.00"}));
    // Lines that are not of back orders.
    EXPECT_EQ(lastRun().values.at("numstdorders"), Value(int64_t{10}));
    finish();
}

// Zero values are always listed; an unknown key is "Unknown: " and the key; a gross of 0
// gives no percentage; the order form under "Date Ordered" leaves the payment's columns out.
TEST_P(ProfitAnalysisTest, ZeroValuesUnknownKeysAndTheOrderForm) {
    core::Session& s = open();
    ProfitAnalysisReport report(s);
    report.setUsedates(MopBasis::Ordered);
    report.setBegdate(Date(2024, 3, 4));
    report.setEnddate(Date(2024, 3, 4));
    report.preview();
    // 1012 sells for 25.00 at a cost of 9.00, so 16.00 and 64.00 percent. 1008 has a gross of 0
    // and a cost of 4.00: the loss is shown, and the percentage stays 0.00 instead of dividing by
    // zero. 1012 comes first because the rows go by customer before order.
    EXPECT_EQ(reported({"ordernum", "item", "profit", "profit_prc", "mopname", "payapprov",
                        "collected", "prorat_col"}),
              (Texts{"1012|KIT1|16.00|64.00|Credit Card||26.50|26.50",
                     "1008|A100|-4.00|0.00|Unknown: X||0.00|0.00"}));
    finish();
}

// A line sold for much less than its cost: the widened column keeps the whole percentage.
TEST_P(ProfitAnalysisTest, APercentageBeyondTheOldWidth) {
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{1020})},
               {"custnum", Value(int64_t{1})},
               {"odr_date", Value(Date(2024, 3, 5))},
               {"odr_type", Value("S")},
               {"odr_status", Value("A")},
               {"mop", Value("O")},
               {"odr_total", salesMoney("0.10")}});
    // Three pieces at 0.10 less a discount of 0.20 leave a gross of 0.10, against three times 6.00
    // in cost. The tiny gross is what drives the percentage so far down.
    appendRow(data(), "items",
              {{"ordernum", Value(int64_t{1020})},
               {"item", Value("B200")},
               {"quanto", Value(int64_t{3})},
               {"it_unlist", salesMoney("0.10")},
               {"it_uncost", salesMoney("6.00")},
               {"discount", salesMoney("0.20")},
               {"it_status", Value("A")}});
    core::Session& s = open();
    ProfitAnalysisReport report(s);
    // Order 1020 gets no payment row here, so it is selected by its order date. No range is set
    // either: the report's initial one has to cover 03/05/2024.
    report.setUsedates(MopBasis::Ordered);
    report.preview();
    // Gross 0.30 - 0.20 = 0.10, cost 18.00: 100 - 18000% = -17900.00; "O" is unknown here.
    EXPECT_EQ(reported({"ordernum", "profit", "profit_prc", "mopname"}),
              (Texts{"1020|-17.90|-17900.00|Unknown: O"}));
    finish();
}

TEST_P(ProfitAnalysisTest, TheGraphCountsEachOrderOncePerLine) {
    core::Session& s = open();
    platform::RecordingChartViewer charts;
    // The context keeps a pointer to this local viewer, so it is set back to null at the end of
    // the test, before the viewer goes out of scope.
    s.context().setCharts(&charts);
    ProfitAnalysisReport report(s);
    report.chooseRange(core::ReportRange::All);
    // The answer to the graph type form is queued before graph(), which opens that form while it
    // runs.
    screens().expectForm<reports::frame::Chartype>(
        [](reports::frame::Chartype& chart) { chart.barGraph(); });
    report.graph();
    ASSERT_EQ(charts.charts().size(), 1U);
    const platform::ChartSpec& chart = charts.charts()[0];
    EXPECT_EQ(chart.titles.at(1), "Daily Sales (MOP) Report");
    // The categories stand in the order in which the rows first name them: Credit Card with 901,
    // Check with 903, Money Order with 1007.
    Texts points;
    for (size_t i = 0; i < chart.categories.size(); ++i) {
        points.push_back(chart.categories[i] + " " + chart.series.at(0).values.at(i).toString(2));
    }
    // 1004's 60.00 counts twice, once for each of its lines.
    EXPECT_EQ(points, (Texts{"Credit Card 72.00", "Check 173.50", "Money Order 45.00"}));
    s.context().setCharts(nullptr);
    finish();
}

TEST_P(ProfitAnalysisTest, TheDetailCopyHasNoCompany) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Sales MOP.xlsx";
    ProfitAnalysisReport report(s);
    // The basis is still Settled, so the day is that of the payment: 1001 and 1002 were ordered on
    // 03/01/2024 and are found under 03/02/2024 all the same.
    report.setBegdate(Date(2024, 3, 2));
    report.setEnddate(Date(2024, 3, 2));
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    // The sheet holds plain numbers, so 10.00 reads back as 10. Collected is the 3.33 share of the
    // payment and not the order's total.
    EXPECT_EQ(sheetRows(file),
              (Texts{"mopname|ordernum|odr_type|lastname|firstname|subtotal|shipping|tax|"
                     "odr_total|collected",
                     "Credit Card|1001|S|Adams|Ann|10|0|0|10|3.33",
                     "Credit Card|1002|S|Baker|Bob|10|0|0|10|3.33",
                     "Credit Card|1003|S|Cole|Cid|10|0|0|10|3.33"}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ProfitAnalysisTest);

}  // namespace
}  // namespace quorvane::testing
