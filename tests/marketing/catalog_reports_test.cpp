/*
 * Runs the catalog report modules against a seeded store and compares what reaches the recording
 * report service: layout, output kind and rows flattened to text. Each store test opens a session
 * with begin(), queues a handler for any form that will open, runs a module by name, then reads
 * reports() and messages() and ends with finish(). A handler has to be queued before the run,
 * because the form opens and closes inside it. Reports and messages pile up within a session, so
 * tests that run modules repeatedly clear the list or index into it. The page number parser is
 * checked alone, without a store.
 */
#include "marketing/catalog_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "marketing/catalogs.h"
#include "marketing/marketing_modules.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "marketing/catalog_reports_fixture.h"
#include "support/data_set_screen_fixture.h"
#include "support/store_fixture.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::RecordedReport;
using platform::ReportRequest;
using platform::Value;

using testing::CatalogReportsTest;
using testing::cell;
using testing::rows;

TEST_P(CatalogReportsTest, ComparisonCreditsLiveAndArchivedLinesToTheOrdersCatalog) {
    core::Session& s = begin();
    // One pass previews and one prints; the rows must not depend on which. Here print() has to
    // arrive as PrintDefault, while the other reports with a print button expect PrintDialog.
    for (const auto& [output, expected] : std::vector<std::pair<bool, ReportRequest::Output>>{
             {false, ReportRequest::Output::Preview},
             {true, ReportRequest::Output::PrintDefault}}) {
        // Emptied because each pass asserts exactly one report.
        m_rig->reports.clear();
        // A lambda cannot capture a structured binding before C++20, so the flag goes through a
        // plain local.
        const bool print = output;
        screens().expectForm<CatalogComparison>([print](CatalogComparison& screen) {
            // This is the total the progress line shows after "of". The archived line does not
            // raise it: the ESC test below expects "9 of 9" followed by "1 of 9".
            EXPECT_EQ(screen.lineCount(), 9);
            if (print) {
                screen.print();
            } else {
                screen.preview();
            }
            EXPECT_EQ(screen.progressLine(), "Done!");
            EXPECT_EQ(screen.maxcatnum(), 2);
            screen.exit();
        });
        ASSERT_TRUE(s.modules.run(s, "cscmprp"));
        // ASSERT rather than EXPECT, since front() on an empty vector is undefined.
        ASSERT_EQ(reports().size(), 1U);
        const RecordedReport& report = reports().front();
        EXPECT_EQ(report.layout, "CScmprp");
        EXPECT_EQ(report.output, expected);
        EXPECT_EQ(platform::integerOf(report.values.at("maxcatnum")), 2);
        // MUG in both catalogs, next to each other; the refund and the archived year counted;
        // PEN sold under catalog 2, which does not carry it, counts nowhere; GHOST (not on
        // file) and the unsold items are left off; SHIRT's child lines are not SHIRT.
        EXPECT_EQ(
            rows(report, {"item", "catnum", "cattitle", "desc", "catqty", "catsales", "catcost"}),
            (std::vector<std::string>{
                "BAG|1|Spring|BAG desc|3|3.00|1.50",
                "MUG|1|Spring|MUG desc|5|46.00|12.50",
                "MUG|2|Fall|MUG desc|1|10.00|2.50",
                "PEN|1|Spring|PEN desc|3|3.00|1.50",
            }));
        // Row 1, counted from 0, is MUG under catalog 1. These columns are read singly because
        // they are not part of the row text above.
        EXPECT_EQ(cell(report, 1, "mailed"), "5000");
        EXPECT_EQ(cell(report, 1, "depict_cde"), "D-MUG");
    }
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

// Both tables may hold several rows for one key, and the report must stay with the first. Cost
// shows which record was used: MUG's 5 units cost 12.50 at 2.50 each, but would cost 45.00 at
// MUG-B's 9.00 or 35.00 at the later MUG record's 7.00.
TEST_P(CatalogReportsTest, ComparisonTakesAnItemsFirstRowAndItsSkusFirstStockRecord) {
    // A later row of MUG's item (on a SKU of its own) and a later stock record of MUG's SKU,
    // each with other figures: neither is read.
    appendRow(data(), "skus",
              {{"item", Value("MUG")}, {"sku", Value("MUG-B")}, {"desc", Value("Other mug")}});
    appendRow(data(), "skumast",
              {{"sku", Value("MUG-B")}, {"uncost", testing::money("9.00")}});
    appendRow(data(), "skumast", {{"sku", Value("MUG")}, {"uncost", testing::money("7.00")}});
    core::Session& s = begin();
    screens().expectForm<CatalogComparison>([](CatalogComparison& screen) {
        screen.preview();
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "cscmprp"));
    ASSERT_EQ(reports().size(), 1U);
    EXPECT_EQ(rows(reports().front(), {"item", "catnum", "desc", "catqty", "catcost"}),
              (std::vector<std::string>{
                  "BAG|1|BAG desc|3|1.50",
                  "MUG|1|MUG desc|5|12.50",
                  "MUG|2|MUG desc|1|2.50",
                  "PEN|1|PEN desc|3|1.50",
              }));
    finish();
}

// Covers both ways out of runreport(): cancelled, it returns false, sets quitrep and records no
// report; left to finish, it returns true and records one.
TEST_P(CatalogReportsTest, ComparisonShowsTheLineNumbersAndStopsOnEsc) {
    core::Session& s = begin();
    // ESC at each of the steps of the live scan, and during the archived year.
    for (long long at : {1LL, 3LL, 10LL}) {
        m_rig->reports.clear();
        // Has to be armed before the run, since the report is started from inside the form
        // handler.
        ui().cancelProgressAfter(at);
        screens().expectForm<CatalogComparison>([](CatalogComparison& screen) {
            // With one line to a step, the numbers 1, 3 and 10 count lines. Nine lines belong to
            // the live scan, so the tenth step is the first one in the archived year.
            screen.setLinesPerStep(1);
            EXPECT_FALSE(screen.runreport(CatalogComparison::Output::Print));
            EXPECT_TRUE(screen.quitrep());
            screen.exit();
        });
        ASSERT_TRUE(s.modules.run(s, "cscmprp"));
        EXPECT_TRUE(reports().empty()) << at;
        ASSERT_FALSE(messages().empty());
        // Messages are not cleared between passes, so only the last one belongs to this run.
        EXPECT_EQ(messages().back(), "Report canceled.");
    }
    // Uncancelled, the progress line counts every live and archived line.
    std::vector<std::string> texts;
    screens().expectForm<CatalogComparison>([](CatalogComparison& screen) {
        // Steps of 4 over 9 lines give 4 and 8, and the last line is shown although its step is
        // incomplete. The archived year then counts from 1 again, against the same total.
        screen.setLinesPerStep(4);
        EXPECT_TRUE(screen.runreport(CatalogComparison::Output::Preview));
        screen.exit();
    });
    // The log of shown texts still holds the cancelled runs, so reading starts at its present end.
    const size_t before = ui().shown().size();
    ASSERT_TRUE(s.modules.run(s, "cscmprp"));
    for (size_t i = before; i < ui().shown().size(); ++i) {
        // Other kinds of output share the same log and would upset the exact comparison.
        if (ui().shown()[i].kind == platform::ShownKind::ProgressText) {
            texts.push_back(ui().shown()[i].text);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Evaluating Item record number: 4 of 9",
                         "Evaluating Item record number: 8 of 9",
                         "Evaluating Item record number: 9 of 9",
                         "Evaluating Item record number: 1 of 9",
                         "Done!",
                     }));
    // The last cancelled pass cleared the list and recorded nothing, so this one report comes from
    // the full run.
    EXPECT_EQ(reports().size(), 1U);
    finish();
}

// Empties the sources one after the other. With the live lines gone the archive alone still yields
// a report, and only when both are empty do preview() and print() record nothing. That case is
// silent here, whereas the contribution and area reports give a message.
TEST_P(CatalogReportsTest, ComparisonWithNothingSoldShowsNothing) {
    emptyTable("items");
    core::Session& s = begin();
    screens().expectForm<CatalogComparison>([](CatalogComparison& screen) {
        screen.preview();
        screen.print();
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "cscmprp"));
    // The archived year still sold MUG in catalog 1.
    ASSERT_EQ(reports().size(), 2U);
    EXPECT_EQ(rows(reports()[0], {"item", "catnum", "catqty"}),
              std::vector<std::string>{"MUG|1|4"});
    m_rig->reports.clear();
    // The rows are deleted from the table whose name ends in "__all". The ordrhist test below
    // shows the naming: the plain physical name is a view and the suffixed one a table.
    year(2022).connection().exec(
        "DELETE FROM " +
        year(2022).qualified(year(2022).physicalName(*m_registry.find("items")) + "__all"));
    screens().expectForm<CatalogComparison>([](CatalogComparison& screen) {
        screen.preview();
        screen.print();
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "cscmprp"));
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

TEST_P(CatalogReportsTest, ContributionRanksTheCatalogsItemsBySalesLessCostAndSpace) {
    core::Session& s = begin();
    // The module is run without an argument, so the catalog must be handed down before the run.
    handDown(s, 1, "Spring");
    screens().expectForm<ContributionReport>([](ContributionReport& screen) {
        EXPECT_TRUE(screen.suppressZero());
        screen.preview();
        // Changed between the two outputs of one open form, so the second report has to pick up
        // the new setting. The two differ only in CUP's row.
        screen.setSuppressZero(false);
        screen.print();
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "csrnkrep"));
    ASSERT_EQ(reports().size(), 2U);
    EXPECT_EQ(reports()[0].layout, "CatSrank");
    EXPECT_EQ(reports()[0].output, ReportRequest::Output::Preview);
    EXPECT_EQ(reports()[1].output, ReportRequest::Output::PrintDialog);
    const std::vector<const char*> fields = {"contrank",  "item",      "sc_rootsku", "desc",
                                             "unlist",    "uncost",    "totalqty",   "totalsales",
                                             "totalcost", "grossprft", "spaceexpns", "prftcontb"};
    // The child SHIRT-RM counts on its root's row; BAG and PEN tie and rank in item order;
    // CUP sold only as a refund: no rank, and left out while the box is ticked.
    const std::vector<std::string> sold = {
        "1|MUG||MUG desc|10.000|2.500|5.00|46.00|12.50|33.50|9.00|24.50",
        "2|SHIRT|SHIRT|Shirt group|20.000|8.000|1.00|20.00|8.00|12.00|1.50|10.50",
        "3|BAG||BAG desc|1.000|0.500|3.00|3.00|1.50|1.50|0.00|1.50",
        "4|PEN||PEN desc|1.000|0.500|3.00|3.00|1.50|1.50|0.00|1.50",
    };
    EXPECT_EQ(rows(reports()[0], fields), sold);
    std::vector<std::string> all = sold;
    // An unranked item carries 0 and still comes after the ranked ones, so the list is not simply
    // sorted by contrank. Its loss is -10.00 sales less -2.00 cost, or -8.00.
    all.push_back("0|CUP||CUP desc|5.000|1.000|-2.00|-10.00|-2.00|-8.00|0.00|-8.00");
    EXPECT_EQ(rows(reports()[1], fields), all);
    EXPECT_EQ(cell(reports()[1], 0, "spacecost"), "1.50");
    finish();
}

// A catalog without items stops the module before any form: no handler is queued for the first
// run, which gives the message and still returns true. The area report differs, as it does open
// its form for such a catalog.
TEST_P(CatalogReportsTest, ContributionOfACatalogWithoutItemsHasNothingToReport) {
    appendRow(data(), "catalogs", {{"catnum", Value(int64_t{3})}, {"cattitle", Value("Empty")}});
    core::Session& s = begin();
    handDown(s, 3, "Empty");
    ASSERT_TRUE(s.modules.run(s, "csrnkrep"));
    EXPECT_EQ(messages(), std::vector<std::string>{"There is nothing to report."});
    EXPECT_TRUE(reports().empty());
    // GHOST has no item on file; the sale of MUG under catalog 2 counts.
    handDown(s, 2, "Fall");
    screens().expectForm<ContributionReport>([](ContributionReport& screen) {
        // GHOST sold nothing, so its row appears only with the box cleared.
        screen.setSuppressZero(false);
        screen.preview();
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "csrnkrep"));
    ASSERT_EQ(reports().size(), 1U);
    // MUG keeps 5.50 of the 7.50 it earned (10.00 sales less 2.50 cost), the rest going to space.
    // GHOST has no sales to set against its space, which leaves -2.00 and rank 0.
    EXPECT_EQ(rows(reports()[0], {"contrank", "item", "desc", "totalqty", "prftcontb"}),
              (std::vector<std::string>{"1|MUG|MUG desc|1.00|5.50",
                                        "0|GHOST|Description Not Found|0.00|-2.00"}));
    finish();
}

// This module opens no form and sends its report straight out. Under the login QX a preview comes
// first and the print second; under another login there is only the print. The last report is
// therefore the printed one in both passes.
TEST_P(CatalogReportsTest, ProxyListsTheCatalogsItemsWithStock) {
    for (const char* login : {"ABC", "QX"}) {
        // A new session for each login starts with an empty report list: QX's first report is a
        // preview, while ABC's only one was a print.
        core::Session& s = begin();
        s.login.lastid = login;
        handDown(s, 1, "Spring");
        ASSERT_TRUE(s.modules.run(s, "proxysku"));
        const bool support = std::string(login) == "QX";
        ASSERT_EQ(reports().size(), support ? 2U : 1U);
        if (support) {
            EXPECT_EQ(reports()[0].output, ReportRequest::Output::Preview);
        }
        const RecordedReport& report = reports().back();
        EXPECT_EQ(report.layout, "proxysku");
        EXPECT_EQ(report.output, ReportRequest::Output::PrintDialog);
        EXPECT_EQ(rows(report,
                       {"item", "cattitle", "desc_", "unlist", "onhand", "reserved", "expectdate"}),
                  (std::vector<std::string>{
                      "BAG|Spring|BAG desc|1.000|0|0|-",
                      "CUP|Spring|CUP desc|5.000|0|0|-",
                      "MUG|Spring|MUG desc|10.000|7|2|04/01/2024",
                      "PEN|Spring|PEN desc|1.000|0|0|-",
                      "SHIRT|Spring|Shirt group|20.000|8|1|07/01/2024",
                  }));
    }
    // An item without a stock record keeps no stock and the date of the run.
    core::Session& s = begin();
    handDown(s, 2, "Fall");
    ASSERT_TRUE(s.modules.run(s, "proxysku"));
    // The expected date is fixed text, so this row also relies on the test's run date being
    // 03/05/2024. MUG shows the date of its own stock record instead.
    EXPECT_EQ(rows(reports().back(), {"item", "desc_", "onhand", "expectdate"}),
              (std::vector<std::string>{"GHOST|Description Not Found|0|03/05/2024",
                                        "MUG|MUG desc|7|04/01/2024"}));
    finish();
}

// The archive table is optional. Each of the three reports must name it in one message and then
// carry on, so the same fixture data now gives smaller figures for MUG.
TEST_P(CatalogReportsTest, WithoutOrdrhistTheReportsGoOnWithTheLiveLines) {
    platform::Database& db = data();
    const std::string physical = db.physicalName(*m_registry.find("ordrhist"));
    // The plain name is a view and the suffixed one a table, so each needs its own kind of DROP.
    // Both are gone before the session begins.
    db.connection().exec("DROP VIEW " + db.qualified(physical));
    db.connection().exec("DROP TABLE " + db.qualified(physical + "__all"));
    core::Session& s = begin();
    screens().expectForm<CatalogComparison>([](CatalogComparison& screen) {
        screen.preview();
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "cscmprp"));
    screens().expectForm<SquareInchReport>([](SquareInchReport& screen) {
        screen.print();
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "square_inch_report", {Value(int64_t{1})}));
    handDown(s, 1, "Spring");
    screens().expectForm<ContributionReport>([](ContributionReport& screen) {
        screen.preview();
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "csrnkrep"));
    // One message for each module run, three in all, and no further one from the reports
    // themselves.
    EXPECT_EQ(messages(),
              (std::vector<std::string>(3, "ERROR -111: Unable to open table ORDRHIST")));
    ASSERT_EQ(reports().size(), 3U);
    // MUG without the archived year's 4 units.
    EXPECT_EQ(rows(reports()[0], {"item", "catnum", "catqty", "catsales"})[1], "MUG|1|1|10.00");
    // MUG is at index 2 here and at 1 in the comparison, because this report also lists CUP, whose
    // refund the comparison leaves out.
    EXPECT_EQ(rows(reports()[1], {"item", "units_sold", "gross_sale"})[2], "MUG|1|10");
    // Losing the archived 4 units drops MUG from first to last: 10.00 - 2.50 - 9.00 = -1.50. A
    // negative contribution still gets a rank; CUP is absent because the box starts ticked.
    EXPECT_EQ(rows(reports()[2], {"contrank", "item", "totalqty", "totalsales", "prftcontb"}),
              (std::vector<std::string>{"1|SHIRT|1.00|20.00|10.50", "2|BAG|3.00|3.00|1.50",
                                        "3|PEN|3.00|3.00|1.50", "4|MUG|1.00|10.00|-1.50"}));
    finish();
}

// Leading blanks and a sign are accepted, and reading stops at the first character that cannot
// belong to a number, so "12abc" gives 12. Text that does not start with a number gives 0, as does
// empty text. Fractions are rounded, not cut off: "7.6" becomes 8.
TEST(CatalogPageNumbers, ReadAsXbaseVal) {
    const std::vector<std::pair<const char*, int64_t>> cases = {
        {"4", 4},  {" 12", 12}, {"12abc", 12}, {"x7", 0}, {"", 0},
        {"  ", 0}, {"7.6", 8},  {"-3", -3},    {"+5", 5}, {"0012", 12},
    };
    for (const auto& [text, expected] : cases) {
        // The text is added to the failure message, since the loop alone would not tell which case
        // failed.
        EXPECT_EQ(pageNumberOf(text), expected) << text;
    }
}

// Follows the page list through its selections. Each line is a Yes/No mark, a gap of ten blanks
// and the page number set right in four places. Page 0 is shown as N/A and covers both PEN, whose
// page text is "x7", and SHIRT, whose page is blank.
TEST_P(CatalogReportsTest, AreaListsItemsOnEachOfTheirPages) {
    core::Session& s = begin();
    handDown(s, 1, "Spring");
    screens().expectForm<AreaReport>([](AreaReport& screen) {
        EXPECT_EQ(screen.cattitle(), "Spring");
        const std::string gap(10, ' ');
        EXPECT_EQ(screen.lines(), (std::vector<std::string>{
                                      "Yes" + gap + "N/A",
                                      "Yes" + gap + "   4",
                                      "Yes" + gap + "   5",
                                      "Yes" + gap + "  12",
                                  }));
        screen.preview();
        screen.choose(2);
        EXPECT_EQ(screen.lines()[2], "No" + gap + "   5");
        screen.print();
        // With no page selected the preview still records a report, only without records; that is
        // the third one checked below.
        screen.allNo();
        screen.preview();
        screen.allYes();
        EXPECT_EQ(screen.lines()[2], "Yes" + gap + "   5");
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "arearep"));
    // Neither work area may remain open in the session once the form has closed.
    EXPECT_EQ(s.area("pagetbl"), nullptr);
    EXPECT_EQ(s.area("pgtbl"), nullptr);
    ASSERT_EQ(reports().size(), 3U);
    EXPECT_EQ(reports()[0].layout, "arearep");
    EXPECT_EQ(reports()[0].output, ReportRequest::Output::Preview);
    EXPECT_EQ(reports()[1].output, ReportRequest::Output::PrintDialog);
    // MUG on pages 4, 5 and 12: only the first row carries the other columns.
    const std::vector<const char*> fields = {"pgnum",      "item", "ad_area",
                                             "position",   "side", "cat_price",
                                             "depict_cde", "page", "spaceexpns"};
    // Pages sort as numbers, 12 after 5, and items by name within a page. On MUG's later rows
    // price, depict_cde and page text are blank or zero, while area, position, side and space
    // expense are repeated.
    EXPECT_EQ(rows(reports()[0], fields), (std::vector<std::string>{
                                              "0|PEN|0.00|Top|L|9.99|D-PEN|x7|0.00",
                                              "0|SHIRT|1.00|Top|L|9.99|D-SHIRT||0.00",
                                              "4|MUG|6.00|Top|L|9.99|D-MUG|4|9.00",
                                              "5|BAG|0.00|Top|L|9.99|D-BAG|5|0.00",
                                              "5|MUG|6.00|Top|L|0.00|||9.00",
                                              "12|CUP|0.00|Top|L|9.99|D-CUP| 12|0.00",
                                              "12|MUG|6.00|Top|L|0.00|||9.00",
                                          }));
    // Dropping page 5 removes BAG altogether but only one of MUG's three rows.
    EXPECT_EQ(rows(reports()[1], {"pgnum", "item"}),
              (std::vector<std::string>{"0|PEN", "0|SHIRT", "4|MUG", "12|CUP", "12|MUG"}));
    EXPECT_TRUE(reports()[2].records.empty());
    finish();
}

TEST_P(CatalogReportsTest, AreaOfACatalogWithoutItemsHasNothingToReport) {
    appendRow(data(), "catalogs", {{"catnum", Value(int64_t{3})}, {"cattitle", Value("Empty")}});
    core::Session& s = begin();
    handDown(s, 3, "Empty");
    screens().expectForm<AreaReport>([](AreaReport& screen) {
        EXPECT_TRUE(screen.lines().empty());
        screen.preview();
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "arearep"));
    EXPECT_EQ(messages(), std::vector<std::string>{"There is nothing to report."});
    EXPECT_TRUE(reports().empty());
    finish();
}

// MUG's ad area is 6.00, so 5 units give 0.83, 46.00 gives 7.67 and 33.50 gives 5.58 per square
// inch. Dividing the stored whole profit of 34 would give 5.67 instead. Items with no area get
// 0.00 rather than a division by zero.
TEST_P(CatalogReportsTest, SquareInchRatesSalesByTheAdsArea) {
    core::Session& s = begin();
    screens().expectForm<SquareInchReport>([](SquareInchReport& screen) {
        // The number comes from the module's argument; nothing is handed down in this test.
        EXPECT_EQ(screen.catnum(), 1);
        screen.preview();
        screen.print();
        screen.exit();
    });
    ASSERT_TRUE(s.modules.run(s, "square_inch_report", {Value(int64_t{1})}));
    ASSERT_EQ(reports().size(), 2U);
    EXPECT_EQ(reports()[0].layout, "square_inch_report");
    // Unlike the previews of the other reports, this one is expected as PreviewPrintDialog.
    EXPECT_EQ(reports()[0].output, ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(reports()[1].output, ReportRequest::Output::PrintDialog);
    // MUG: 5 units, 46.00 sales and 33.50 profit, stored whole; per square inch from the
    // unrounded sums. PEN has no ad area. SHIRT's lines name its children: nothing sold.
    EXPECT_EQ(rows(reports()[0], {"item", "cattitle", "catcode", "descrip", "uncost", "units_sold",
                                  "gross_sale", "gross_prft", "units_si", "sales_si", "profit_si"}),
              (std::vector<std::string>{
                  "BAG|Spring|SP|BAG desc|0.500|3|3|2|0.00|0.00|0.00",
                  "CUP|Spring|SP|CUP desc|1.000|-2|-10|-8|0.00|0.00|0.00",
                  "MUG|Spring|SP|MUG desc|2.500|5|46|34|0.83|7.67|5.58",
                  "PEN|Spring|SP|PEN desc|0.500|3|3|2|0.00|0.00|0.00",
                  "SHIRT|Spring|SP|Shirt group|8.000|0|0|0|0.00|0.00|0.00",
              }));
    finish();
}

// TEST_P bodies run only for the parameters an instantiation supplies, so the suite depends on
// this line; the plain TEST above does not.
QUORVANE_INSTANTIATE_ENGINES(CatalogReportsTest);

}  // namespace
}  // namespace quorvane::marketing
