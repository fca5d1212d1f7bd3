/*
 * Checks the Sales By Salesperson screen in its forms: detail, summary, averages, graph,
 * spreadsheet copy and laid-out pages. A test opens a session, sets the criteria on the screen
 * object, queues the answers to the questions it will ask and then calls preview(), print() or
 * graph(). Results are read from the recorded requests, the chart viewer, the sheet or the pages.
 * A new screen starts with every year and card sales only, and many of the expected figures depend
 * on that. Two tests add proxy orders to the fixture, which changes the totals they expect.
 */
#include "reports/sales/salbyprs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/report/chart_data.h"
#include "platform/store/date.h"
#include "reports/frame/report_graph.h"
#include "reports/sales/salesperson_layouts.h"
#include "reports/sales/salesperson_support.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::sales::SalbyprsScreen;
using Output = reports::frame::ReportOutput;

// The field order behind the expected rows. odr_total repeats on every line of an order while
// itemtotal is the line's own, so adding up odr_total over the rows would count an order with
// several lines more than once.
const std::vector<std::string> kLineFields = {"sales_id", "ordernum", "odr_total", "item",
                                              "itemtotal"};

class SalbyprsTest : public SalespersonReportTest {
protected:
    /// Two proxy orders (an alternate order number) on top of the fixture: ABE's standard
    /// order 1020 of 40.00 (one line A100 4 x 10.00) and XYZ's back order 1021 of 7.00 (C300),
    /// both 03/04/24.
    void addProxyOrders() {
        platform::Database& db = data();
        for (const auto& [num, cust, id, type, mop, amount, item] :
             std::vector<std::tuple<int64_t, int64_t, const char*, const char*, const char*,
                                    const char*, const char*>>{
                 {1020, 2, "ABE", "S", "R", "40.00", "A100"},
                 {1021, 3, "XYZ", "B", "M", "7.00", "C300"}}) {
            // oth_odrnum is what makes these proxy orders: under averages they come back marked
            // PRXY. Subtotal and total are set alike, so the amount is the same whichever of the
            // two a figure is taken from.
            appendRow(db, "orders",
                      {{"ordernum", Value(num)},
                       {"custnum", Value(cust)},
                       {"odr_date", Value(Date(2024, 3, 4))},
                       {"odr_type", Value(type)},
                       {"odr_status", Value("A")},
                       {"sales_id", Value(id)},
                       {"advert", Value("SPR24")},
                       {"mop", Value(mop)},
                       {"subtotal", salesMoney(amount)},
                       {"odr_total", salesMoney(amount)},
                       {"timeofsale", Value("09:15:00")},
                       {"oth_odrnum", Value("W-" + std::to_string(num))}});
            // One line of quantity 1 carries the whole amount, so the line total equals the order
            // total.
            appendRow(db, "items",
                      {{"ordernum", Value(num)},
                       {"item", Value(item)},
                       {"quanto", Value(int64_t{1})},
                       {"it_unlist", salesMoney(amount)},
                       {"it_total", salesMoney(amount)},
                       {"it_status", Value("A")}});
        }
    }

    // Only builds the path in the session's temporary folder. The file appears when the copy is
    // written there.
    std::filesystem::path sheetFile(core::Session& s, const char* name) {
        return std::filesystem::path(s.dataSet.tempdir) / name;
    }
};

// One set of criteria and the rows it should give. An empty rows list means that no report is run
// and the "No matching data found." message is shown instead.
struct CriteriaCase {
    const char* name;
    core::ReportRange range;
    Date begin, end;  // for Custom
    const char* advert;
    bool cardsOnly;
    std::vector<std::string> rows;  // sales_id|ordernum|odr_total|item|itemtotal, mainidx order
};

// The live lines and the archived year's by the order's salesperson: the subtotal on every
// line of the order, the line's own total beside it; cancelled and empty parents left out.
TEST_P(SalbyprsTest, CriteriaSelectTheLinesOfTheirOrders) {
    // The first case leaves out 1004, which was paid by check. In the second, "SP" takes SPR24 and
    // SPR24B but not 1003 with FALL23, and both lines of 1004 show 50.00 beside their own 40.00
    // and 10.00. The emptied key also lets in 1012, which has no key at all. In the last, "%" is
    // an ordinary character, so nothing matches.
    const std::vector<CriteriaCase> cases = {
        {"AllCardSalesOnly",
         core::ReportRange::All,
         {},
         {},
         "ALL",
         true,
         {"ABC|1003|10.00|A100|10.00", "ABE|901|50.00|A100|50.00", "ABE|1001|10.00|A100|10.00",
          "ABE|1002|10.00|B200|10.00", "ABE|1005|-20.00|A100|-20.00", "ABE|1012|25.00|KIT1|25.00",
          "ABE|1010000901|12.00|B200|12.00"}},
        {"KeyPrefixEveryMethod",
         core::ReportRange::Custom,
         Date(2024, 3, 1),
         Date(2024, 3, 4),
         "SP",
         false,
         {"ABC|1004|50.00|A100|40.00", "ABC|1004|50.00|B200|10.00",
          "ABC|1010001004|15.00|B200|15.00", "ABE|1001|10.00|A100|10.00",
          "ABE|1002|10.00|B200|10.00", "ABE|1005|-20.00|A100|-20.00", "XYZ|1007|5.00|C300|5.00"}},
        {"EmptiedKeyFieldIsEveryKey",
         core::ReportRange::Custom,
         Date(2024, 3, 4),
         Date(2024, 3, 4),
         "",
         false,
         {"ABE|1012|25.00|KIT1|25.00", "XYZ|1008|0.00|A100|0.00"}},
        {"WildcardInTheKeyMatchesItself", core::ReportRange::All, {}, {}, "SP%", false, {}},
    };
    for (const CriteriaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own session and closes it with finish(). The checks below rely on
        // that: they expect exactly one request, or none, and not a growing list.
        core::Session& s = open();
        SalbyprsScreen screen(s);
        screen.chooseRange(c.range);
        if (c.range == core::ReportRange::Custom) {
            screen.setBegdate(c.begin);
            screen.setEnddate(c.end);
        }
        ASSERT_TRUE(screen.setAdvert(c.advert));
        screen.setCcsalesonly(c.cardsOnly);
        // The question about printing comes only after a preview with rows, so it is queued only
        // for those cases.
        if (!c.rows.empty()) {
            ui().expectYesNo(std::string(reports::sales::kSalbyprsAskPrint), false);
        }
        screen.preview();
        if (c.rows.empty()) {
            EXPECT_TRUE(m_rig->reports.requests().empty());
            EXPECT_EQ(ui().lastMessage(), "No matching data found.");
        } else {
            ASSERT_EQ(m_rig->reports.requests().size(), 1U);
            const platform::RecordedReport& run = m_rig->reports.requests()[0];
            EXPECT_EQ(run.layout, "salbyprs");
            EXPECT_EQ(run.output, platform::ReportRequest::Output::PreviewPrintDialog);
            EXPECT_EQ(lines(run, kLineFields), c.rows);
        }
        if (c.range == core::ReportRange::All) {
            // The archive pass wrote its begin back.
            EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
        }
        finish();
    }
}

// Yes to the question prints the same rows after the printer dialog; Print asks nothing.
TEST_P(SalbyprsTest, PreviewAsksToPrintAndPrintGoesToThePrinterDialog) {
    core::Session& s = open();
    SalbyprsScreen screen(s);
    ui().expectYesNo(std::string(reports::sales::kSalbyprsAskPrint), true);
    screen.preview();
    screen.print();
    const auto& runs = m_rig->reports.requests();
    // Three requests from two calls: the preview, the printing that follows the answer yes, and
    // the direct print().
    ASSERT_EQ(runs.size(), 3U);
    EXPECT_EQ(runs[0].output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(runs[1].output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(runs[2].output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(lines(runs[1], kLineFields), lines(runs[0], kLineFields));
    EXPECT_EQ(runs[0].values.at("advert").text(), "ALL");
    finish();
}

// The summary copy: one row per salesperson, each order counted once, with the run's dates.
TEST_P(SalbyprsTest, SummaryMarksTheRowsAndCopiesOneRowPerSalesperson) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(true);
    SalbyprsScreen screen(s);
    // 2 selects the summary, which the request then shows as summaryOnly and each of its rows as
    // "SUMMARY".
    screen.setDetsumm(2);
    const std::filesystem::path file = sheetFile(s, "summary.xlsx");
    ui().expectYesNo(std::string(reports::sales::kSalbyprsAskPrint), false);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.preview();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& run = m_rig->reports.requests()[0];
    EXPECT_TRUE(run.summaryOnly);
    for (const std::string& mark : lines(run, {"summdet"})) {
        EXPECT_EQ(mark, "SUMMARY");
    }
    // No range was chosen, so the dates are those of the initial range over every year. ABE's six
    // orders are 10, 10, -20, 25, 50 and 12, together 87. ABC has only 1003, because card sales
    // alone are counted and 1004 was paid by check.
    EXPECT_EQ(sheetRows(file), (std::vector<std::string>{"sales_id|odr_count|odr_total|begin|end",
                                                         "ABC|1|10|01/01/1980|03/05/2024",
                                                         "ABE|6|87|01/01/1980|03/05/2024"}));
    finish();
}

// The detailed copy: every line in stored order (live first, then the archived year).
TEST_P(SalbyprsTest, DetailCopyHoldsTheLinesInStoredOrder) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(true);
    SalbyprsScreen screen(s);
    const std::filesystem::path file = sheetFile(s, "detail.xlsx");
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    // Print does not ask whether to print, so only the offer of the copy and its file name are
    // queued above.
    screen.print();
    // The live orders run by number whoever sold them, with ABC's 1003 between ABE's, and the
    // archived 901 and 1010000901 follow. The return 1005 has a quantity of -2 and so a line total
    // of -20; an order without a ship date leaves that column empty.
    EXPECT_EQ(
        sheetRows(file),
        (std::vector<std::string>{
            "sales_id|odr_date|ordernum|lastname|firstname|phone|odr_total|processed|"
            "fxshipdate|item|desc|quanto|it_unlist|itemtotal",
            "ABE|03/01/2024|1001|Adams|Ann|555-0101|10|T|03/02/2024|A100|Alpine Jacket|1|10|10",
            "ABE|03/01/2024|1002|Baker|Bob|555-0102|10|T|03/02/2024|B200|Birding Book|1|10|10",
            "ABC|03/02/2024|1003|Cole|Cid|555-0103|10|T|03/02/2024|A100|Alpine Jacket|1|10|10",
            "ABE|03/03/2024|1005|Adams|Ann|555-0101|-20|T||A100|Alpine Jacket|-2|10|-20",
            "ABE|03/04/2024|1012|Adams|Ann|555-0101|25|T||KIT1|Trail Kit|1|25|25",
            "ABE|06/15/2023|901|Adams|Ann|555-0101|50|T|06/16/2023|A100|Alpine Jacket|5|10|50",
            "ABE|11/10/2023|1010000901|Adams|Ann|555-0101|12|T|11/11/2023|B200|Birding "
            "Book|1|12|12"}));
    finish();
}

// In-house and proxy averages: standard orders are counted, back orders only add value.
TEST_P(SalbyprsTest, AveragesSplitInHouseAndProxyOrders) {
    addProxyOrders();
    core::Session& s = open();
    SalbyprsScreen screen(s);
    // Takes in the check and other orders as well, so that XYZ, who has no card sales in the
    // fixture, gets figures too.
    screen.setCcsalesonly(false);
    screen.setUseavgrep(true);
    ui().expectYesNo(std::string(reports::sales::kSalbyprsAskPrint), false);
    screen.preview();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& run = m_rig->reports.requests()[0];
    EXPECT_EQ(run.layout, "salprsnd");
    // tmorders in repidx order: in-house first, by sales ID.
    EXPECT_EQ(lines(run, {"proxyodr", "sales_id", "ordernum"}),
              (std::vector<std::string>{"|ABC|1003", "|ABC|1004", "|ABC|1010001004", "|ABC|1013",
                                        "|ABE|1001", "|ABE|1002", "|ABE|1012", "|ABE|901",
                                        "|ABE|1010000901", "|XYZ|1007", "|XYZ|1011", "|XYZ|903",
                                        "PRXY|ABE|1020", "PRXY|XYZ|1021"}));
    const auto& averages = screen.averages();
    // In-house orders add up to 265.50: 105.00 for ABC, 107.00 for ABE and 53.50 for XYZ. Divided
    // by the 9 standard orders that is 29.50. The return 1005 is not among the rows and lowers
    // nothing.
    EXPECT_EQ(averages.inhousecnt, 9);
    EXPECT_EQ(averages.inhouseavg.toString(2), "29.50");
    // Only 1020 counts as a proxy order, but the 7.00 of the back order 1021 joins its 40.00,
    // hence 47.00 for one order.
    EXPECT_EQ(averages.proxycnt, 1);
    EXPECT_EQ(averages.proxyavg.toString(2), "47.00");
    // The four back orders are 1010001004 with 15.00, 1010000901 with 12.00, 1007 with 5.00 and
    // the proxy order 1021 with 7.00, together 39.00.
    EXPECT_EQ(averages.bocnt, 4);
    EXPECT_EQ(averages.bototal.toString(2), "39.00");
    EXPECT_EQ(run.values.at("inhouseavg").decimal().toString(2), "29.50");
    // The linked salidttl rows: ABC's back order counts in its total, not as an order.
    const auto figure = [&](const char* field, const char* kind, const char* id) {
        return platform::integerOf(
            run.values.at(reports::sales::salespersonTotalName(field, kind, id)));
    };
    // 10.00 for 1003, 50.00 for 1004, 15.00 for its back order and 30.00 for 1013. Three of these
    // are standard orders, which the next two checks confirm.
    EXPECT_EQ(platform::decimalOf(
                  run.values.at(reports::sales::salespersonTotalName("odrtotal", "", "ABC")))
                  .toString(2),
              "105.00");
    EXPECT_EQ(figure("numofodrs", "", "ABC"), 3);
    EXPECT_EQ(figure("numofboodr", "", "ABC"), 1);
    // XYZ's only proxy order is a back order, so there is value but no order to divide by, and the
    // average is 0.00.
    EXPECT_EQ(platform::decimalOf(
                  run.values.at(reports::sales::salespersonTotalName("odravg", "PRXY", "XYZ")))
                  .toString(2),
              "0.00");
    finish();
}

// What one graph should show. Categories and values run in parallel, and under averages a sales ID
// appears again for its proxy orders.
struct GraphCase {
    const char* name;
    bool averages;
    std::vector<std::string> titles;  // the third TopTitle: the graph title
    std::string leftAxis;
    std::vector<std::string> categories;
    std::vector<std::string> values;
};

// One bar per salesperson (each order once), or per salesperson and kind under averages.
TEST_P(SalbyprsTest, GraphsOneBarPerSalesperson) {
    // Added once for both cases: the rows stay in the data while the loop opens a new session for
    // each case.
    addProxyOrders();
    // ABE's total is 87.00 from the fixture, with the return of -20.00 in it, plus 40.00 by proxy.
    // The averages leave the return out: 107.00 over 4 orders is 26.75, and by chance XYZ's 53.50
    // over 2 gives the same. The in-house bars come first, then the proxy ones.
    const std::vector<GraphCase> cases = {
        {"Totals",
         false,
         {"Sales By Salesperson Report"},
         "Sales (in $)",
         {"ABC", "ABE", "XYZ"},
         {"105.00", "127.00", "60.50"}},
        {"Averages",
         true,
         {"Sales By Salesperson Averages Report"},
         "Average Sales (in $)",
         {"ABC", "ABE", "XYZ", "ABE", "XYZ"},
         {"35.00", "26.75", "26.75", "40.00", "0.00"}},
    };
    for (const GraphCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = open();
        // The viewer lives for one turn of the loop only, so the context's pointer to it is set
        // back to null before the turn ends.
        platform::RecordingChartViewer charts;
        m_rig->context->setCharts(&charts);
        SalbyprsScreen screen(s);
        screen.setCcsalesonly(false);
        screen.setUseavgrep(c.averages);
        screens().expectForm<reports::frame::Chartype>(
            [](reports::frame::Chartype& chooser) { chooser.barGraph(); });
        screen.graph();
        ASSERT_EQ(charts.charts().size(), 1U);
        const platform::ChartSpec& chart = charts.charts()[0];
        EXPECT_EQ(chart.titles.at(1), c.titles.at(0));
        EXPECT_EQ(chart.leftAxisTitle, c.leftAxis);
        EXPECT_EQ(chart.bottomAxisTitle, "Sales ID");
        EXPECT_EQ(chart.categories, c.categories);
        std::vector<std::string> values;
        for (const platform::Decimal& value : chart.series.at(0).values) {
            values.push_back(value.toString(2));
        }
        EXPECT_EQ(values, c.values);
        m_rig->context->setCharts(nullptr);
        finish();
    }
}

// The layout's group and grand totals of the line totals, as laid out on the page.
TEST_P(SalbyprsTest, LayoutTotalsTheLineTotalsBySalesperson) {
    core::Session& s = open();
    platform::ReportCatalog catalog;
    reports::sales::registerSalespersonLayouts(catalog);
    // Lays the report out into pages instead of only recording the request. It is built on the
    // catalog, which is therefore declared before it and filled with the salesperson layouts
    // before the preview.
    LayingOutReports pages(catalog);
    m_rig->context->setReports(&pages);
    SalbyprsScreen screen(s);
    ui().expectYesNo(std::string(reports::sales::kSalbyprsAskPrint), false);
    screen.preview();
    ASSERT_EQ(pages.documents.size(), 1U);
    // One footer per salesperson, ABC and then ABE; XYZ has none because only card sales are
    // taken. The summary below adds 10.00 and 87.00 to 97.00, over one line of ABC and six of ABE.
    EXPECT_EQ(pages.texts(0, platform::BandKind::GroupFooter, "itemtotal"),
              (std::vector<std::string>{"10.00", "87.00"}));
    EXPECT_EQ(pages.texts(0, platform::BandKind::Summary, "itemtotal"),
              std::vector<std::string>{"97.00"});
    EXPECT_EQ(pages.texts(0, platform::BandKind::Detail, "ordernum").size(), 7U);
    // pages is local to this test, so the context gets the rig's own recorder back before it is
    // destroyed.
    m_rig->context->setReports(&m_rig->reports);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(SalbyprsTest);

}  // namespace
}  // namespace quorvane::testing
