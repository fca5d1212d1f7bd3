/*
 * Drives the staged orders report screen against a recording report service and checks which rows,
 * title and output kind it hands over. Orders are staged first, begin() then supplies the session
 * the screen works in, and preview() or print() adds a request to m_rig->reports for the test to
 * read back. The tests close with exit() on the screen and finish() on the fixture, in that order.
 * The suite is parameterised, so the same expectations are checked for each configured engine.
 */
#include "import/import_orders_report.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/date_pickers.h"
#include "core/session.h"
#include "import/import_fixture.h"
#include "platform/report/report_service.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::import {
namespace {

using platform::Date;
using platform::Value;
using testing::StagedOrder;

class ImportOrdersReportTest : public testing::ImportTest {
protected:
    /// Order 30 (three lines, marked for import, today), 10 (pending, a week ago), 20 (both
    /// marks, in 1979), 40 (no lines) and 25 (no mark, yesterday).
    void stageOrders() {
        // The lines are staged as C, A, B on purpose: the expected rows come back as A, B, C,
        // which shows that the report sorts by SKU within an order.
        addStaged({.ordernum = 30,
                   .date = Date(2024, 3, 5),
                   .import = true,
                   .lines = {{"SKU-C", 1}, {"SKU-A", 2}, {"SKU-B", 3}}});
        addStaged(
            {.ordernum = 10, .date = Date(2024, 2, 27), .pending = true, .lines = {{"SKU-Z", 1}}});
        // This date is one day before the default start of 1 January 1980, so the order stays out
        // of the report until a test moves the start date back.
        addStaged({.ordernum = 20,
                   .date = Date(1979, 12, 31),
                   .import = true,
                   .pending = true,
                   .lines = {{"SKU-Y", 1}}});
        // With no lines this order yields no row, although its date and import mark both match;
        // the report lists order lines, not orders.
        addStaged({.ordernum = 40, .date = Date(2024, 3, 5), .import = true});
        addStaged({.ordernum = 25, .date = Date(2024, 3, 4), .lines = {{"SKU-X", 4}}});
    }

    /// (order number, SKU) of each row the last run handed to the report.
    std::vector<std::string> reportedRows() {
        std::vector<std::string> rows;
        // back() on an empty vector is undefined, so a run that produced no report has to be
        // answered here with an empty list.
        if (m_rig->reports.requests().empty()) {
            return rows;
        }
        for (const platform::Record& row : m_rig->reports.requests().back().records) {
            rows.push_back(std::to_string(row.get("ordernum").integer()) + " " +
                           row.get("sku").text());
        }
        return rows;
    }
};

// The end date equals the fixture's today, 5 March 2024. Changing a date by hand moves the range
// from All to Custom, so the range choice and the dates cannot drift apart.
TEST_P(ImportOrdersReportTest, OpensOnAllFrom1980ToTodayWithAllOrders) {
    core::Session& s = begin();
    ImportOrdersReport screen(s);
    EXPECT_EQ(screen.range(), core::ReportRange::All);
    EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    EXPECT_EQ(screen.option(), StagedOrdersOption::All);
    screen.setBegdate(Date(2024, 1, 1));
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    screen.exit();
    finish();
}

// Order 20 carries both marks but is missing from the expected rows of both mark options, because
// the All range starts in 1980. Under Today, orders 30 and 40 match by date, yet only the three
// lines of 30 appear.
TEST_P(ImportOrdersReportTest, RowsPerLineByOptionAndRange) {
    struct Case {
        const char* name;
        core::ReportRange range;
        StagedOrdersOption option;
        std::vector<std::string> rows;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"all orders from 1980",
         core::ReportRange::All,
         StagedOrdersOption::All,
         {"10 SKU-Z", "25 SKU-X", "30 SKU-A", "30 SKU-B", "30 SKU-C"},
         "All Orders"},
        {"marked for import",
         core::ReportRange::All,
         StagedOrdersOption::MarkedForImport,
         {"30 SKU-A", "30 SKU-B", "30 SKU-C"},
         "Orders Marked for Import Only"},
        {"marked as pending",
         core::ReportRange::All,
         StagedOrdersOption::MarkedAsPending,
         {"10 SKU-Z"},
         "Orders Marked as Pending Only"},
        {"today only",
         core::ReportRange::Today,
         StagedOrdersOption::All,
         {"30 SKU-A", "30 SKU-B", "30 SKU-C"},
         "All Orders"},
    };
    stageOrders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old rig goes before begin() sets up the next one, so the recorded requests start
        // empty and the check for exactly one request holds in each pass. The staged orders are
        // not added again; they outlive the rig.
        m_rig = nullptr;
        core::Session& s = begin();
        ImportOrdersReport screen(s);
        screen.chooseRange(c.range);
        screen.chooseOption(c.option);
        screen.preview();
        EXPECT_EQ(reportedRows(), c.rows);
        ASSERT_EQ(m_rig->reports.requests().size(), 1u);
        const platform::RecordedReport& report = m_rig->reports.requests()[0];
        EXPECT_EQ(report.layout, "import_orders");
        EXPECT_EQ(report.output, platform::ReportRequest::Output::PreviewPrintDialog);
        EXPECT_EQ(report.values.at("title").text(), c.title);
        EXPECT_EQ(screen.lastRowCount(), static_cast<int64_t>(c.rows.size()));
        screen.exit();
        // The screen's working rows must be gone from the session once it has closed.
        EXPECT_EQ(s.area(kStagedReportRows), nullptr);
        finish();
    }
}

TEST_P(ImportOrdersReportTest, AnOrderMarkedBothWaysIsListedUnderEitherOption) {
    stageOrders();
    core::Session& s = begin();
    ImportOrdersReport screen(s);
    // Starting in 1979 brings order 20 into range, which the default start would leave out.
    screen.setBegdate(Date(1979, 1, 1));
    for (StagedOrdersOption option :
         {StagedOrdersOption::MarkedForImport, StagedOrdersOption::MarkedAsPending}) {
        screen.chooseOption(option);
        // Both passes share one rig, so requests pile up and only the last one belongs to the
        // current option; reportedRows() reads that one too.
        screen.print();
        const std::vector<std::string> rows = reportedRows();
        EXPECT_NE(std::find(rows.begin(), rows.end(), "20 SKU-Y"), rows.end());
        EXPECT_EQ(m_rig->reports.requests().back().output,
                  platform::ReportRequest::Output::PrintDialog);
    }
    screen.exit();
    finish();
}

TEST_P(ImportOrdersReportTest, RowsRepeatTheOrdersColumnsAndJoinTheName) {
    stageOrders();
    core::Session& s = begin();
    ImportOrdersReport screen(s);
    screen.chooseOption(StagedOrdersOption::MarkedForImport);
    screen.preview();
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    const std::vector<platform::Record>& rows = m_rig->reports.requests()[0].records;
    // A fatal check, because rows[1] is read further down and would be out of bounds with fewer
    // rows.
    ASSERT_EQ(rows.size(), 3u);
    for (const platform::Record& row : rows) {
        EXPECT_EQ(row.get("name").text(), "Ann Adams");
        EXPECT_EQ(row.get("refno").text(), "REF30");
        EXPECT_EQ(row.get("total").decimal(), platform::Decimal::parseOrThrow("17.00"));
        EXPECT_TRUE(row.get("import").logical());
    }
    // Index 1 is SKU-B because of the sort by SKU, although it was staged third; its quantity of 3
    // confirms that the line's own values moved with it.
    EXPECT_EQ(rows[1].get("desc").text(), "Item SKU-B");
    EXPECT_EQ(rows[1].get("qty").integer(), 3);
    screen.exit();
    finish();
}

// Order 40 matches the default range and option but has no lines. An empty result must produce the
// message instead of an empty report, and must leave the screen open for another choice.
TEST_P(ImportOrdersReportTest, NoMatchingLineShowsTheMessageAndTheWindowStays) {
    addStaged({.ordernum = 40, .date = Date(2024, 3, 5), .import = true});
    core::Session& s = begin();
    ImportOrdersReport screen(s);
    screen.preview();
    EXPECT_EQ(messages(), std::vector<std::string>{"No matching orders found!"});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    EXPECT_FALSE(screen.closed());
    screen.exit();
    finish();
}

// TEST_P only defines the test bodies; they run for the parameters that an instantiation supplies.
QUORVANE_INSTANTIATE_ENGINES(ImportOrdersReportTest);

}  // namespace
}  // namespace quorvane::import
