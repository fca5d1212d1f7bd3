// The general-ledger posting on a data set: a new run's stamps, batch row, totals and
// workbook (read back by openpyxl); an order paid by a card of an unknown brand left out;
// the report selection by ship date with refunds by settlement date, its detail table and
// progress; the inventory adjustments and their workbook; a repeated batch.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/export_orders_screens.h"
#include "exports/accounting/gl_export.h"
#include "exports/accounting/gl_report.h"
#include "exports/gl_fixture.h"

namespace quorvane::testing {
namespace {

// The run is followed from selection to every trace it leaves. All four orders are selected, and
// 1003 drops out only inside the posting, because its payment carries brand Q. The posted amounts
// are 27.00, 27.00 and -27.00, so the batch counts 3 orders but totals 27.00.
TEST_P(GlExportTest, NewRunStampsPostedOrdersAndLeavesOutAnUnknownBrand) {
    core::Session& s = begin();
    EXPECT_EQ(numbers(s, m_run), (std::vector<int64_t>{1001, 1002, 1003, 2100001001}));
    // The batch number 7 is given by the caller and must come back in exp_batch, posexpnum, the
    // batch row and the workbook's file name. A refused order does not stop the run: it adds a
    // line to refusals and the others are still posted.
    const exports::GlResult r =
        exports::postGreatPlainsGl(s, m_run, exports::selectGlOrders(s, m_run), 7);
    EXPECT_EQ(r.posted, 3);
    EXPECT_EQ(r.refusals, std::vector<std::string>{
                              "Error = Unknown cardtype!  Order(s) not included.  Cardtype: Q"});
    // 1003 keeps a blank exportedto, zero batch numbers and completed F, so it stays open for a
    // later run, as the second selection below shows.
    EXPECT_EQ(
        boxRows("orders",
                {"ordernum", "exportedto", "exp_batch", "posexpnum", "senttopos", "completed"}),
        (std::vector<std::string>{"1001|GPLAINS|7|7|03/05/2024|T", "1002|GPLAINS|7|7|03/05/2024|T",
                                  "1003||0|0||F", "2100001001|GPLAINS|7|7|03/05/2024|T"}));
    // The refund counts as an exported order although it lowers the amount, and its high number
    // makes it last_odr. Nothing is left in pendfiles once the run has returned with its workbook
    // in place.
    EXPECT_EQ(boxRows("export_orders_batches", {"batchnum", "prgcode", "exported", "amount",
                                                "first_odr", "last_odr", "pendfiles"}),
              std::vector<std::string>{"7|GPLAINS|3|27.0000|1001|2100001001|"});
    EXPECT_EQ(boxRows("export_orders_programs", {"orders", "amount"}),
              std::vector<std::string>{"3|27.0000"});
    // The chart gained its gift-certificate row.
    EXPECT_EQ(boxRows("chart_of_accounts", {"tagline", "account_id"}).back(),
              "GIFT CERTIFICATE SALES|8");
    // A second run takes only the order left out.
    EXPECT_EQ(numbers(s, m_run), std::vector<int64_t>{1003});
    EXPECT_EQ(files(), std::vector<std::string>{"GreatPlains_GL_7__03-05-2024.xlsx"});
    // Sales and refunds share a row but not a side. SALES TAX has 2.00 + 2.00 credited by the two
    // sales and 2.00 debited by the refund, hence 2|4; CIB DEBIT takes the check on one side and
    // the refund on the other. CUSTOMER A/P and the new gift-certificate line have no total and
    // get no row.
    EXPECT_EQ(workbookRows(m_folder.path() / "GreatPlains_GL_7__03-05-2024.xlsx"),
              (std::vector<std::string>{
                  "tagline|deb_acctno|crd_acctno|account|dept|include|account_id|accountno|deb_"
                  "total|crd_total",
                  "SALES TAX|D1|C1|101||True|1|D1|2|4",
                  "CC VISA RECEIVABLES|D2|C2|102||True|2|D2|27|0",
                  "CIB DEBIT|D3|C3|103||True|3|D3|27|27",
                  "MERCHANDISE SALES|D4|C4|104||True|4|D4|25|50",
                  "INVENTORY|D5|C5|105||True|5|D5|10|20",
                  "COGS - MERCHANDISE|D6|C6|106||True|6|D6|20|10",
              }));
}

// The selection and the posting are two steps, and another workstation can stamp an order between
// them. The posting therefore has to look at the stored orders again rather than rely on the list
// it was handed, and one conflict is enough to drop everything.
TEST_P(GlExportTest, AnOrderPostedMeanwhileCancelsTheWholeRun) {
    core::Session& s = begin();
    const auto chosen = exports::selectGlOrders(s, m_run);
    {
        // A second handle on the table, under its own alias, plays the other workstation. The
        // inner scope drops it before the posting starts. Only 1002 is stamped, with batch 6,
        // after the selection had already taken it.
        auto orders = data().open(*m_registry.find("orders"), "meanwhile");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (platform::integerOf(orders->get("ordernum")) == 1002) {
                orders->replace(
                    {{"exportedto", Value("GPLAINS")}, {"exp_batch", Value(int64_t{6})}});
            }
        }
    }
    // A cancelled run gives -1, which keeps it apart from a run that simply had nothing to post
    // and gives 0.
    EXPECT_EQ(exports::postGreatPlainsGl(s, m_run, chosen, 7).posted, -1);
    EXPECT_EQ(messages().back(),
              "Order 1002 was posted meanwhile by another workstation. Posting cancelled.");
    // 1001 comes before the conflicting order and must still have no stamp: the run is all or
    // nothing. 1002 keeps the other workstation's batch 6 and is not overwritten with 7.
    EXPECT_EQ(boxRows("orders", {"ordernum", "exp_batch"}),
              (std::vector<std::string>{"1001|0", "1002|6", "1003|0", "2100001001|0"}));
    EXPECT_EQ(boxRows("export_orders_batches", {"batchnum"}), std::vector<std::string>{});
    EXPECT_EQ(files(), std::vector<std::string>{});
}

// Under "Date shipped" a refund has no ship date to go by, so its payment's settlement date
// decides. The first range ends on the 4th, the very day payment 504 settles, which also shows
// that the end date is inclusive.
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
    // The sales shipped on the 1st and 2nd and the refund settled on the 4th, so a range from the
    // 5th finds nothing.
    run.begdate = Date(2024, 3, 5);
    run.enddate = Date(2024, 3, 9);
    EXPECT_EQ(numbers(s, run), std::vector<int64_t>{});
    // An empty selection is a valid report: it posts 0 orders rather than returning -1, and with
    // batch 0 it writes no batch row.
    const exports::GlResult r = exports::postGreatPlainsGl(s, run, {}, 0, false);
    EXPECT_EQ(r.posted, 0);
    EXPECT_EQ(boxRows("export_orders_batches", {"batchnum"}), std::vector<std::string>{});
}

// One chart line is made unfindable so that every posted order is out by its merchandise amount.
// That gives the difference report known figures. The same selection then feeds the workbook that
// compares settlement and ship dates.
TEST_P(GlExportTest, ReportDetailsDifferencesAndSettlementShipWorkbook) {
    core::Session& s = begin();
    // Without "MERCHANDISE SALES" the orders' rows no longer balance.
    {
        auto chart = data().open(*m_registry.find("chart_of_accounts"), "drop_line");
        for (chart->goTop(); !chart->eof(); chart->skip()) {
            // The row is renamed rather than deleted, so the chart keeps its length and only the
            // lookup by tagline misses. The stored text is trimmed first because the comparison is
            // exact.
            if (platform::alltrim(platform::textOf(chart->get("tagline"))) == "MERCHANDISE SALES")
                chart->replace("tagline", Value("ZZZ UNUSED"));
        }
        auto payments = data().open(*m_registry.find("payments"), "settle_refund");
        for (payments->goTop(); !payments->eof(); payments->skip()) {
            // Moving the refund's settlement from the 4th to the 2nd puts it inside the range used
            // below. The refund then appears in the workbook for its missing ship date and not for
            // its settlement.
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
    // Each of the three posted orders has one merchandise row, so three rows carry the error. The
    // text is cut to 20 characters, which leaves nine of the tagline: "MERCHANDI".
    for (const auto& row : r.details)
        errors += row.row.crdAcctno == "Error: TG: MERCHANDI" ? 1 : 0;
    EXPECT_EQ(errors, 3);
    std::vector<std::string> diffs;
    // The difference is credits less debits over one order. For 1001 the credits left are 2.00 +
    // 10.00 and the debits 27.00 + 10.00, so 12.00 - 37.00 = -25.00. The refund's amounts are
    // negative and swap sides, -37.00 against -12.00, which gives -25.00 as well.
    for (const auto& row : exports::gl_details_find_differences(s)) {
        diffs.push_back(std::to_string(row.ordernum) + " " + row.row.tagline + " " +
                        row.diff.toString(2));
    }
    // Four rows with an amount remain for each of three orders: tax, payment, inventory and cost
    // of goods. Zero rows and the error rows are not listed.
    EXPECT_EQ(diffs.size(), 12u);
    EXPECT_EQ(diffs.front(), "1001 SALES TAX -25.00");
    EXPECT_EQ(diffs.back(), "2100001001 INVENTORY -25.00");
    // The differences stand in the detail table; the report shows the rows with an amount.
    const auto withDiff = areaRows(s, "gl_details", {"ordernum", "diff"});
    // The table keeps all of its rows, 7 + 7 + 9, whether or not they have an amount; only the
    // report is filtered down to 12.
    ASSERT_EQ(withDiff.size(), 23u);
    EXPECT_EQ(withDiff.front(), "1001|-25.00");
    const auto& shown = m_rig->reports.requests().back();
    EXPECT_EQ(shown.layout, "gl_details_2");
    EXPECT_EQ(shown.output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(shown.records.size(), 12u);

    const fs::path book = m_folder.path() / "G-L Settlement-Sales Date Differences.xlsx";
    // The range is the 1st to the 2nd. The three sales shipped inside it but settled on the 3rd;
    // the refund settled inside it but has no ship date. 1003 is listed too, since this works from
    // the selection and not from what could be posted.
    EXPECT_EQ(exports::glSettlementShipDifferences(s, selection, run.begdate, run.enddate, book),
              4);
    std::vector<std::string> rows;
    // Cuts each line at its second bar, keeping reason and ordernum; the full set of columns is
    // checked once, on the header, below.
    for (const std::string& line : workbookRows(book))
        rows.push_back(line.substr(0, line.find('|', line.find('|') + 1)));
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "reason|ordernum", "Settlement Date Outside Range|1001",
                        "Settlement Date Outside Range|1002", "Settlement Date Outside Range|1003",
                        "Ship Date Outside Range|2100001001"}));
    EXPECT_EQ(workbookRows(book)[0],
              "reason|ordernum|custnum|firstname|lastname|odr_type|odr_date|fxshipdate|paysettldt|"
              "odr_total|orderlist");
}

// Drives the report through its screen instead of calling the posting directly. The screen is not
// given m_run, so the range and the basis have to be set on it, and the folder has to come from
// the stored program row.
TEST_P(GlExportTest, GlReportScreenPostsWithoutStampsAndRunsTheDifferences) {
    core::Session& s = begin();
    exports::GlReport screen(s);
    EXPECT_EQ(screen.usedates(), "Date shipped");
    EXPECT_FALSE(screen.summaryDetailEnabled());
    EXPECT_TRUE(screen.invAdjDetailsEnabled());
    // The detail workbook only makes sense with the adjustments themselves, so turning them off
    // disables its option.
    screen.includeInventoryAdjustments = false;
    EXPECT_FALSE(screen.invAdjDetailsEnabled());
    screen.setUsedates("Date Ordered");
    screen.setBegdate(Date(2024, 3, 1));
    screen.setEnddate(Date(2024, 3, 2));
    screen.runDifferences = true;
    // Both answers must be queued before preview() runs, because the questions come up while it is
    // working.
    ui().expectYesNo("Export to an Excel file?", true);
    ui().expectYesNo("Run 'differences' report?", true);
    screen.preview();
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    ASSERT_GE(m_rig->reports.requests().size(), 1u);
    // The summary is the first request sent to the report printer.
    const auto& summary = m_rig->reports.requests().front();
    EXPECT_EQ(summary.layout, "Great_Plains_GL");
    EXPECT_EQ(summary.output, platform::ReportRequest::Output::PreviewPrintDialog);
    // Included rows with a total, by account: the seven lines less CUSTOMER A/P.
    EXPECT_EQ(summary.records.size(), 6u);
    // The workbook of batch 0.
    const fs::path book = m_folder.path() / "GreatPlains_GL_0__03-05-2024.xlsx";
    EXPECT_EQ(files(), std::vector<std::string>{book.filename().string()});
    // One header line and the six rows of the summary.
    EXPECT_EQ(workbookRows(book).size(), 7u);
    EXPECT_EQ(messages().back(), "Selected orders exported to posted to file:\n\n" + book.string());
    // The full chart balances every order: no differences, nothing stamped.
    EXPECT_EQ(screen.differences().size(), 0u);
    EXPECT_EQ(boxRows("orders", {"exportedto"})[0], "");
    EXPECT_EQ(boxRows("export_orders_batches", {"batchnum"}), std::vector<std::string>{});
}

// Runs the same data under four date bases, one after the other in one session. Each run must
// replace the rows of gl_details: leftovers would show up as extra orders in the next comparison.
TEST_P(GlExportTest, ReportRunLeavesOneDetailRowPerPostingAndShowsItsProgress) {
    struct BasisCase {
        const char* basis;
        Date begin, end;
        std::vector<std::string> firstOrder;  // ordernum|rep_date of each order's first row
    };
    // rep_date follows the basis, not the date that let the order in. Under "Date shipped" the
    // refund is chosen by its settlement on the 4th but shows a blank, as it never shipped.
    // Nothing has been sent yet, so the last basis shows blanks throughout, and its empty start
    // date lets those orders in.
    const BasisCase cases[] = {
        {"Date Ordered",
         Date(2024, 3, 1),
         Date(2024, 3, 2),
         {"1001|03/01/2024", "1002|03/01/2024", "2100001001|03/01/2024"}},
        {"Date payment settled",
         Date(2024, 3, 3),
         Date(2024, 3, 3),
         {"1001|03/03/2024", "1002|03/03/2024"}},
        {"Date shipped", Date(2024, 3, 2), Date(2024, 3, 4), {"1002|03/02/2024", "2100001001|"}},
        {"Date sent to POS/Accounting",
         Date(),
         Date(2024, 3, 5),
         {"1001|", "1002|", "2100001001|"}},
    };
    core::Session& s = begin();
    for (const BasisCase& c : cases) {
        SCOPED_TRACE(c.basis);
        exports::GlRun run = m_run;
        run.mode = "REPORT";
        run.dateBasis = c.basis;
        run.begdate = c.begin;
        run.enddate = c.end;
        // Clears the recorded messages before each run, so that the progress texts read after the
        // loop belong to the last case alone.
        ui().clear();
        (void)exports::postGreatPlainsGl(s, run, exports::selectGlOrders(s, run), 0, false);
        std::vector<std::string> first;
        for (const std::string& row : areaRows(s, "gl_details", {"ordernum", "rep_date"})) {
            const std::string order = row.substr(0, row.find('|'));
            // Keeps the first row of each order, relying on an order's rows standing together. The
            // bar is part of the comparison so that one number cannot match the beginning of a
            // longer one.
            if (first.empty() || !first.back().starts_with(order + "|"))
                first.push_back(row);
        }
        EXPECT_EQ(first, c.firstOrder);
        // The progress window must be gone once the posting has returned.
        EXPECT_EQ(ui().currentWait(), std::nullopt);
    }
    // The last run's progress: every order evaluated, with its place among the rows.
    std::vector<std::string> waits;
    for (const auto& e : ui().shown()) {
        if (e.kind == platform::ShownKind::Wait)
            waits.push_back(e.text);
    }
    EXPECT_EQ(waits, (std::vector<std::string>{
                         "Evaluating Order Number: 1001       Rec #: 1 of 4",
                         "Evaluating Order Number: 1002       Rec #: 2 of 4",
                         "Evaluating Order Number: 1003       Rec #: 3 of 4",
                         "Evaluating Order Number: 2100001001       Rec #: 4 of 4"}));
    // The Visa order's rows, missing taglines included, by the order's date.
    exports::GlRun run = m_run;
    run.mode = "REPORT";
    run.begdate = Date(2024, 3, 1);
    run.enddate = Date(2024, 3, 1);
    (void)exports::postGreatPlainsGl(s, run, exports::selectGlOrders(s, run), 0, false);
    const auto rows =
        areaRows(s, "gl_details",
                 {"ordernum", "lastname", "odr_type", "tax", "odr_total", "tagline", "deb_acctno",
                  "crd_acctno", "rep_desc", "accountno", "deb_total", "crd_total", "rep_date"});
    const std::string head = "1001|Adams|S|2.00|27.00|";
    // The order number is right-aligned to ten places, the width of a refund number such as
    // 2100001001, followed by the date and the order type.
    const std::string desc = "      1001    03/01/2024  S";
    // A found line shows the account of the posted side in its own column, while accountno holds
    // the debit account either way: the tax credit has C1 but D1. A missing tagline puts its error
    // in crd_acctno even for a debit, leaves accountno blank and makes both totals zero.
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 7),
              (std::vector<std::string>{
                  head + "SALES TAX||C1|" + desc + "|D1|0.00|2.00|03/01/2024",
                  head + "SALES SHIPPING||Error: TG: SALES SHI|" + desc + "||0.00|0.00|03/01/2024",
                  head + "SALES/COUPON DISCOUNTS||Error: TG: SALES/COU|" + desc +
                      "||0.00|0.00|03/01/2024",
                  head + "CC VISA RECEIVABLES|D2||" + desc + "|D2|27.00|0.00|03/01/2024",
                  head + "MERCHANDISE SALES||C4|" + desc + "|D4|0.00|25.00|03/01/2024",
                  head + "INVENTORY||C5|" + desc + "|D5|0.00|10.00|03/01/2024",
                  head + "COGS - MERCHANDISE|D6||" + desc + "|D6|10.00|0.00|03/01/2024",
              }));
    EXPECT_EQ(rows.size(), 23u);  // 7 + 7 + 9: 1003 (unknown brand) makes none
}

TEST_P(GlExportTest, InventoryAdjustmentsOfTheRangeGoToTheInventoryLineAndTheirWorkbook) {
    struct Adjustment {
        int64_t type, qty, variance;
        const char* uncost;
        Date done;
    };
    // Types 2 and 4 are valued by quantity times cost whatever the sign of the quantity. Type 7
    // uses the variance, whose sign picks the side. The two rows at 100.000 would be plain to see
    // in the totals if they slipped in.
    const Adjustment adjustments[] = {
        {2, 3, 0, "1.500", Date(2024, 3, 2)},     // return to vendor: credit 4.50
        {4, -2, 0, "2.000", Date(2024, 3, 1)},    // transfer out: credit 4.00
        {7, 0, -1, "5.000", Date(2024, 3, 2)},    // physical count short: credit 5.00
        {7, 0, 4, "0.250", Date(2024, 3, 2)},     // physical count over: debit 1.00
        {1, 10, 0, "1.000", Date(2024, 3, 2)},    // receipt: not an adjustment here
        {2, 1, 0, "100.000", Date(2024, 2, 29)},  // before the range
        {2, 1, 0, "100.000", Date()},             // not done
    };
    int64_t number = 0;
    for (const Adjustment& a : adjustments) {
        appendRow(data(), "invadj",
                  {{"invadjnum", Value(++number)},
                   {"transtype", Value(a.type)},
                   {"qty", Value(a.qty)},
                   {"variance", Value(a.variance)},
                   {"uncost", Value(d(a.uncost))},
                   {"datedone", Value(a.done)},
                   {"item", Value("A100")}});
    }
    struct Case {
        const char* name;
        bool include, workbook;
        const char* inventory;  // deb_total|crd_total of the INVENTORY row
    };
    // The order matters: all cases share one folder, so the case that writes the workbook has to
    // be last, or the file would still be there when another case expects none. The first case
    // asks for the workbook without the adjustments and must get neither.
    const Case cases[] = {
        {"without adjustments", false, true, "10.00|20.00"},
        {"with adjustments", true, false, "11.00|33.50"},
        {"with their workbook", true, true, "11.00|33.50"},
    };
    core::Session& s = begin();
    const fs::path book = m_folder.path() / "Inventory_Adjustments_in_GL_0__03-05-2024.xlsx";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exports::GlRun run = m_run;
        run.mode = "REPORT";
        run.begdate = Date(2024, 3, 1);
        run.enddate = Date(2024, 3, 2);
        run.includeInventoryAdjustments = c.include;
        run.exportInvAdjDetails = c.workbook;
        ui().clear();
        const exports::GlResult r =
            exports::postGreatPlainsGl(s, run, exports::selectGlOrders(s, run), 0, false);
        std::string inventory;
        for (const auto& row : r.summary) {
            if (platform::alltrim(row.chart.tagline) == "INVENTORY") {
                inventory = row.debTotal.toString(2) + "|" + row.crdTotal.toString(2);
            }
        }
        EXPECT_EQ(inventory, c.inventory);
        EXPECT_EQ(fs::exists(book), c.include && c.workbook);
    }
    EXPECT_EQ(messages().back(),
              " Inventory Adjustements have been exported to: \n\n" + book.string());
    std::vector<std::string> rows;
    for (const std::string& line : workbookRows(book)) {
        std::vector<std::string> cells;
        size_t at = 0;
        // Reads the first nine cells and keeps the first and the last of them. The rows numbered 5
        // to 7, the receipt, the early one and the unfinished one, must be missing.
        for (int i = 0; i < 9; ++i) {
            const size_t bar = line.find('|', at);
            cells.push_back(line.substr(at, bar - at));
            at = bar + 1;
        }
        rows.push_back(cells[0] + "|" + cells[8]);  // invadjnum, transtype
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"invadjnum|transtype", "1|2", "2|4", "3|7", "4|7"}));
}

// Posts a batch through the screens, then repeats it a day later among orders that must not join
// it. The repeat has to write the same workbook under a new name and leave stamps, batch row and
// program totals as they were.
TEST_P(GlExportTest, ARepeatedBatchPostsItsOrdersAgainWithoutStampsOrTotals) {
    core::Session& s = begin();
    // The batch screen's new run: the pick list, the summary report, the workbook.
    auto viaBatchScreen = [&](const std::function<void(exports::ExportOrdersBatches&)>& step) {
        screens().expectForm<exports::ExportOrdersBatches>([&](exports::ExportOrdersBatches& b) {
            b.setByDate(false);
            screens().expectForm<exports::OrdersToBeExported>(
                [&](exports::OrdersToBeExported& pick) {
                    EXPECT_EQ(pick.operation(), "Post G/L ");
                    pick.perform();
                });
            ui().expectYesNo("Export to an Excel file?", true);
            step(b);
            b.exit();
        });
        exports::ExportOrdersPrograms list(s);
        list.choose(0);
    };
    viaBatchScreen([](exports::ExportOrdersBatches& b) { b.exportOrders(); });
    const fs::path first = m_folder.path() / "GreatPlains_GL_1__03-05-2024.xlsx";
    ASSERT_TRUE(fs::exists(first));
    EXPECT_EQ(messages().back(),
              "Selected orders exported to posted to file:\n\n" + first.string());
    // The bytes are kept now for comparison with the repeated file.
    const std::string bytes = fileBytes(first);
    const auto batches = boxRows("export_orders_batches",
                                 {"batchnum", "exported", "amount", "first_odr", "last_odr"});
    EXPECT_EQ(batches, std::vector<std::string>{"1|3|27.0000|1001|2100001001"});
    const auto stamps = boxRows("orders", {"ordernum", "exportedto", "exportedon", "exp_batch"});

    // A day later, with an order of its own, the batch is repeated from its history row.
    m_rig->clock.set(platform::DateTime(Date(2024, 3, 6), 9, 0, 0));
    // 1004 is open and dated before the new clock time, so a new run could take it; the repeat
    // must keep to the orders of its batch.
    order(1004, 'S', 505, Date(2024, 3, 5));
    payment(505, "C", "", "27.00", Date(2024, 3, 6));
    // The store export numbers its batches in the same field: its batch 1 is not this one.
    order(1005, 'S', 506, Date(2024, 3, 5));
    payment(506, "C", "", "27.00", Date(2024, 3, 6));
    {
        auto orders = data().open(*m_registry.find("orders"), "store_stamped");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            // Only exp_batch is set and exportedto stays blank. Matching on the batch number alone
            // would draw 1005 into the repeat.
            if (platform::integerOf(orders->get("ordernum")) == 1005)
                orders->replace({{"exp_batch", Value(int64_t{1})}});
        }
    }
    viaBatchScreen([](exports::ExportOrdersBatches& b) { b.chooseBatch(0); });
    const fs::path again = m_folder.path() / "GreatPlains_GL_1__03-06-2024.xlsx";
    ASSERT_TRUE(fs::exists(again));
    // Equality of bytes is stricter than equality of cells: an extra order, another row order or a
    // time of writing stored inside the file would break it. Only the name carries the new day.
    EXPECT_EQ(fileBytes(again), bytes);
    // Both record the batch's own day as their creation, not the time of writing.
    const auto created = commandOutput(
        std::string(kPython) + " -c " +
        shellQuoted("import sys,openpyxl\n"
                    "print(openpyxl.load_workbook(sys.argv[1]).properties.created)\n") +
        " " + shellQuoted(again.string()));
    EXPECT_EQ(created.value_or(""), "2024-03-05 00:00:00\n");
    EXPECT_EQ(boxRows("export_orders_batches",
                      {"batchnum", "exported", "amount", "first_odr", "last_odr"}),
              batches);
    EXPECT_EQ(boxRows("export_orders_programs", {"orders", "amount"}),
              std::vector<std::string>{"3|27.0000"});
    // The two added orders come last because rows are read in the order they were appended. Taking
    // them off leaves the four original orders, whose exportedon must still be the first day.
    auto now = boxRows("orders", {"ordernum", "exportedto", "exportedon", "exp_batch"});
    EXPECT_EQ(now.back(), "1005|||1");
    now.pop_back();
    EXPECT_EQ(now.back(), "1004|||0");
    now.pop_back();
    EXPECT_EQ(now, stamps);
    finish();
}

// TEST_P only describes the tests; this gives the suite the parameters it runs with.
QUORVANE_INSTANTIATE_ENGINES(GlExportTest);

}  // namespace
}  // namespace quorvane::testing
