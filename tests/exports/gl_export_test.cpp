// The general-ledger posting on a data set: a new run's stamps, batch row, totals and
// workbook (read back by openpyxl); an order paid by a card of an unknown brand left out;
// the report selection by ship date with refunds by settlement date.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/gl_export.h"
#include "exports/accounting/gl_report.h"
#include "exports/gl_fixture.h"

namespace quorvane::testing {
namespace {

TEST_P(GlExportTest, NewRunStampsPostedOrdersAndLeavesOutAnUnknownBrand) {
    core::Session& s = begin();
    EXPECT_EQ(numbers(s, m_run), (std::vector<int64_t>{1001, 1002, 1003, 2100001001}));
    const exports::GlResult r = exports::postGreatPlainsGl(s, m_run, exports::selectGlOrders(s, m_run), 7);
    EXPECT_EQ(r.posted, 3);
    EXPECT_EQ(r.refusals, std::vector<std::string>{"Error = Unknown cardtype!  Order(s) not included.  Cardtype: Q"});
    EXPECT_EQ(boxRows("orders", {"ordernum", "exportedto", "exp_batch", "posexpnum", "senttopos", "completed"}),
              (std::vector<std::string>{"1001|GPLAINS|7|7|03/05/2024|T", "1002|GPLAINS|7|7|03/05/2024|T",
                                        "1003||0|0||F", "2100001001|GPLAINS|7|7|03/05/2024|T"}));
    EXPECT_EQ(boxRows("export_orders_batches", {"batchnum", "prgcode", "exported", "amount", "first_odr", "last_odr", "pendfiles"}),
              std::vector<std::string>{"7|GPLAINS|3|27.0000|1001|2100001001|"});
    EXPECT_EQ(boxRows("export_orders_programs", {"orders", "amount"}), std::vector<std::string>{"3|27.0000"});
    // The chart gained its gift-certificate row.
    EXPECT_EQ(boxRows("chart_of_accounts", {"tagline", "account_id"}).back(), "GIFT CERTIFICATE SALES|8");
    // A second run takes only the order left out.
    EXPECT_EQ(numbers(s, m_run), std::vector<int64_t>{1003});
    EXPECT_EQ(files(), std::vector<std::string>{"GreatPlains_GL_7__03-05-2024.xlsx"});
    EXPECT_EQ(workbookRows(m_folder.path() / "GreatPlains_GL_7__03-05-2024.xlsx"),
              (std::vector<std::string>{
                  "tagline|deb_acctno|crd_acctno|account|dept|include|account_id|accountno|deb_total|crd_total",
                  "SALES TAX|D1|C1|101||True|1|D1|2|4",
                  "CC VISA RECEIVABLES|D2|C2|102||True|2|D2|27|0",
                  "CIB DEBIT|D3|C3|103||True|3|D3|27|27",
                  "MERCHANDISE SALES|D4|C4|104||True|4|D4|25|50",
                  "INVENTORY|D5|C5|105||True|5|D5|10|20",
                  "COGS - MERCHANDISE|D6|C6|106||True|6|D6|20|10",
              }));
}

TEST_P(GlExportTest, ReportByShipDateAppendsRefundsBySettlement) {
    core::Session& s = begin();
    exports::GlRun run = m_run;
    run.mode = "REPORT";
    run.dateBasis = "Date shipped";
    run.begdate = Date(2024, 3, 1);
    run.enddate = Date(2024, 3, 4);
    EXPECT_EQ(numbers(s, run), (std::vector<int64_t>{1001, 1002, 1003, 2100001001}));
    run.begdate = {};  // "All": unshipped orders are in, the refund by its settlement
    EXPECT_EQ(numbers(s, run), (std::vector<int64_t>{1001, 1002, 1003, 2100001001}));
    run.begdate = Date(2024, 3, 5);
    run.enddate = Date(2024, 3, 9);
    EXPECT_EQ(numbers(s, run), std::vector<int64_t>{});
    const exports::GlResult r = exports::postGreatPlainsGl(s, run, {}, 0, false);
    EXPECT_EQ(r.posted, 0);
    EXPECT_EQ(boxRows("export_orders_batches", {"batchnum"}), std::vector<std::string>{});
}

TEST_P(GlExportTest, ReportDetailsDifferencesAndSettlementShipWorkbook) {
    core::Session& s = begin();
    // Without "MERCHANDISE SALES" the orders' rows no longer balance.
    {
        auto chart = data().open(*m_registry.find("chart_of_accounts"), "drop_line");
        for (chart->goTop(); !chart->eof(); chart->skip()) {
            if (platform::alltrim(platform::textOf(chart->get("tagline"))) == "MERCHANDISE SALES") chart->replace("tagline", Value("ZZZ UNUSED"));
        }
        auto payments = data().open(*m_registry.find("payments"), "settle_refund");
        for (payments->goTop(); !payments->eof(); payments->skip()) {
            if (platform::integerOf(payments->get("paynum")) == 504) {
                payments->replace("paysettldt", Value(Date(2024, 3, 2)));
            }
        }
    }
    exports::GlRun run = m_run;
    run.mode = "REPORT";
    run.dateBasis = "Date Ordered";
    run.begdate = Date(2024, 3, 1);
    run.enddate = Date(2024, 3, 2);
    const auto selection = exports::selectGlOrders(s, run);
    exports::GlResult r = exports::postGreatPlainsGl(s, run, selection, 0, false);
    EXPECT_EQ(r.posted, 3);
    EXPECT_EQ(boxRows("orders", {"exportedto"})[0], "");
    int errors = 0;
    for (const auto& row : r.details) errors += row.row.crdAcctno == "Error: TG: MERCHANDI" ? 1 : 0;
    EXPECT_EQ(errors, 3);
    std::vector<std::string> diffs;
    for (const auto& row : exports::glFindDifferences(r.details)) {
        diffs.push_back(std::to_string(row.ordernum) + " " + row.row.tagline + " " + row.diff.toString(2));
    }
    EXPECT_EQ(diffs.size(), 12u);
    EXPECT_EQ(diffs.front(), "1001 SALES TAX -25.00");
    EXPECT_EQ(diffs.back(), "2100001001 INVENTORY -25.00");

    const fs::path book = m_folder.path() / "G-L Settlement-Sales Date Differences.xlsx";
    EXPECT_EQ(exports::glSettlementShipDifferences(s, selection, run.begdate, run.enddate, book), 4);
    std::vector<std::string> rows;
    for (const std::string& line : workbookRows(book)) rows.push_back(line.substr(0, line.find('|', line.find('|') + 1)));
    EXPECT_EQ(rows, (std::vector<std::string>{"reason|ordernum", "Settlement Date Outside Range|1001",
                                             "Settlement Date Outside Range|1002",
                                             "Settlement Date Outside Range|1003",
                                             "Ship Date Outside Range|2100001001"}));
    EXPECT_EQ(workbookRows(book)[0],
              "reason|ordernum|custnum|firstname|lastname|odr_type|odr_date|fxshipdate|paysettldt|odr_total|orderlist");
}

TEST_P(GlExportTest, GlReportScreenPostsWithoutStampsAndRunsTheDifferences) {
    core::Session& s = begin();
    exports::GlReport screen(s);
    EXPECT_EQ(screen.usedates(), "Date shipped");
    EXPECT_FALSE(screen.summaryDetailEnabled());
    EXPECT_TRUE(screen.invAdjDetailsEnabled());
    screen.includeInventoryAdjustments = false;
    EXPECT_FALSE(screen.invAdjDetailsEnabled());
    screen.setUsedates("Date Ordered");
    screen.setBegdate(Date(2024, 3, 1));
    screen.setEnddate(Date(2024, 3, 2));
    screen.runDifferences = true;
    ui().expectYesNo("Run 'differences' report?", true);
    screen.preview();
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    // The full chart balances every order: no differences, nothing stamped.
    EXPECT_EQ(screen.differences().size(), 0u);
    EXPECT_EQ(boxRows("orders", {"exportedto"})[0], "");
    EXPECT_EQ(boxRows("export_orders_batches", {"batchnum"}), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(GlExportTest);

}  // namespace
}  // namespace quorvane::testing
