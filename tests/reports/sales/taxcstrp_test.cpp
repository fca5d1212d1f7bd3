/*
 * Checks which orders the report takes, how it sorts them, what it totals and what it exports, by
 * calling Taxcstrp directly with no form. Before each test the fixture adds orders that differ in
 * state, catalog, status and POS date, one of them in the archived year. A report starts with no
 * catalog chosen, so a test has to choose some before a run can yield rows. Results are then read
 * from the recorded requests, the messages or the exported workbook.
 */
#include "reports/sales/taxcstrp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clubs/club_fixture.h"
#include "core/session.h"
#include "platform/report/report_page.h"
#include "platform/store/date.h"
#include "reports/sales/tax_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using reports::sales::Taxcstrp;
using Numbers = std::vector<int64_t>;

class TaxcstrpTest : public TaxReportTest {
protected:
    // The base SetUp must come first, since addTaxRows writes into the store it prepares.
    void SetUp() override {
        TaxReportTest::SetUp();
        addTaxRows();
    }
};

TEST_P(TaxcstrpTest, OpensOnMonthToDateWithTheActiveCatalogsAllNo) {
    core::Session& s = open();
    Taxcstrp report(s);
    EXPECT_EQ(report.begdate(), Date(2024, 3, 1));
    EXPECT_EQ(report.enddate(), Date(2024, 3, 5));
    std::vector<std::string> lines;
    for (const auto& row : report.catalogs()) {
        lines.push_back(row.line());
    }
    // Catalog 3 is inactive and so is not offered. The trailing blank after No belongs to the
    // line: it keeps No as wide as Yes.
    EXPECT_EQ(lines, (std::vector<std::string>{"Spring Catalog  No ", "Fall Catalog  No "}));
    report.preview();
    // With no catalog chosen the run stops before any request is recorded, leaving -1 as its
    // result and a message for the user.
    EXPECT_EQ(report.lastResult(), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{"You must select at least one catalog."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    report.toggleCatalog(1);
    EXPECT_EQ(report.catalogs().at(1).line(), "Fall Catalog  Yes");
    report.allNo();
    EXPECT_FALSE(report.catalogs().at(1).include);
    finish();
}

// The flags in catalogs go by position in the report's own list, 0 for Spring and 1 for Fall. The
// rows are in printed order, and an empty list means the run must end with the no-data message.
struct StateCase {
    const char* name;
    const char* state;
    std::vector<bool> catalogs;
    Numbers rows;
};

// Rows sort by state, then customer, and capitals come before small letters: 1018 (wa, customer 2)
// follows 1004 (WA, customer 4). Only the word ALL is matched in either case; a state must match
// exactly, and % is an ordinary character. Order 1022 stays out because it has no POS date.
TEST_P(TaxcstrpTest, StatesAndCatalogsChooseTheOrdersByStateAndCustomer) {
    core::Session& s = open();
    const std::vector<StateCase> cases = {
        // Every catalog: no catalog test (catalog 0 and the inactive 3 come too); 1012 never
        // went to POS, 1017 is not processed, 1021 cancelled, 1016 has tax but no POS date.
        {"every state", "ALL", {true, true}, {1019, 1020, 1004, 1018}},
        {"all in lower case", "all", {true, true}, {1019, 1020, 1004, 1018}},
        {"empty state", "", {true, true}, {1019, 1020, 1004, 1018}},
        {"state as typed", "WA", {true, true}, {1004}},
        {"lower-case state", "wa", {true, true}, {1018}},
        {"wildcard state", "W%", {true, true}, {}},
        {"spring only", "ALL", {true, false}, {1004}},
        {"fall only", "ALL", {false, true}, {1018}},
    };
    // Counts recorded requests, not cases. The W% case records none and leaves run at 5, so the
    // spring case after it is read from request 5 although it is the seventh case.
    size_t run = 0;
    for (const StateCase& c : cases) {
        // A new report for each case starts with every catalog on No, which is what lets
        // toggleCatalog stand for choosing one.
        Taxcstrp report(s);
        report.setStateparm(c.state);
        for (size_t i = 0; i < c.catalogs.size(); ++i) {
            if (c.catalogs[i]) {
                report.toggleCatalog(i);
            }
        }
        report.print();
        if (c.rows.empty()) {
            EXPECT_EQ(messages().back(), "No matching data found.") << c.name;
            continue;
        }
        EXPECT_EQ(printedOrders(run), c.rows) << c.name;
        EXPECT_EQ(m_rig->reports.requests().at(run).output,
                  platform::ReportRequest::Output::PrintDefault);
        ++run;
    }
    finish();
}

TEST_P(TaxcstrpTest, TheArchivedYearTitlesAndTotals) {
    core::Session& s = open();
    Taxcstrp report(s);
    report.setBegdate(Date(2023, 12, 1));
    report.allYes();
    report.preview();
    // The archived 904 (WA, customer 2) lands between 1020 and 1004, so live and archived orders
    // are sorted together, not one year after the other.
    EXPECT_EQ(printedOrders(0), (Numbers{1019, 1020, 904, 1004, 1018}));
    std::vector<std::string> titles;
    for (const platform::Record& row : m_rig->reports.requests().at(0).records) {
        titles.push_back(platform::textOf(row.get("cattitle")));
    }
    // Order 1019 has catalog 0 and still keeps its row, and 1020 gets the title of catalog 3
    // although that catalog is inactive and cannot be chosen.
    EXPECT_EQ(titles, (std::vector<std::string>{"", "Old Catalog", "Fall Catalog",
                                                "Spring Catalog", "Fall Catalog"}));
    // 1.10 - 0.50 + 2.00 + 5.00 + 0.80.
    EXPECT_EQ(bandTexts(0, platform::BandKind::Summary, "tax"), std::vector<std::string>{"8.40"});
    finish();
}

TEST_P(TaxcstrpTest, TheSummaryCopyHasOneRowPerStateAndCustomer) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setRpttoxls(true);
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Tax By Customer.xlsx";
    Taxcstrp report(s);
    report.setBegdate(Date(2023, 12, 1));
    report.allYes();
    report.setSummary(true);
    // Both answers are queued before the preview that asks for them, and queued again for the
    // second preview below.
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    EXPECT_TRUE(m_rig->reports.requests().at(0).summaryOnly);
    // Customer 2 gets two rows, 904 under WA (20.00) and 1018 under wa (8.00), because states
    // differing only in case are separate groups and are not added up to 28.00.
    EXPECT_EQ(sheetRows(file),
              (std::vector<std::string>{"taxstate|custnum|subtotal|tax", "OR|1|11|1.1",
                                        "OR|3|-5|-0.5", "WA|2|20|2", "WA|4|50|5", "wa|2|8|0.8"}));
    // Without this, a second export that wrote nothing would leave the summary workbook to be read
    // in its place.
    std::filesystem::remove(file);
    report.setSummary(false);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    report.preview();
    const std::vector<std::string> rows = sheetRows(file);
    // The heading and one row for each of the five orders.
    ASSERT_EQ(rows.size(), 6U);
    EXPECT_EQ(rows.front(),
              "taxstate|custnum|lastname|firstname|addr|addr2|city|ordernum|odr_date|subtotal|tax");
    EXPECT_EQ(rows.at(1), "OR|1|Adams|Ann|1 Main St|-|Salem|1019|2024-03-04|11|1.1");
    finish();
}

// The TEST_P bodies above run only for the parameters given to the suite here.
QUORVANE_INSTANTIATE_ENGINES(TaxcstrpTest);

}  // namespace
}  // namespace quorvane::testing
