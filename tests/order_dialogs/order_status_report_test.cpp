/*
 * Checks the order status report from its stored settings through to its output: the rows built
 * for the ticked buckets, the layout runs, the spreadsheet copies and the export flag kept on the
 * login. Where a test needs configuration or login fields, it writes them before the session
 * starts and creates the report after that. Answers to questions and file prompts are queued
 * before the call that raises them. Finished spreadsheets are read back by a separate Python
 * process, so the expected cells are what another reader finds in the file.
 */
#include "order_dialogs/order_status_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "order_dialogs/order_dialogs_modules.h"
#include "platform/store/table.h"
#include "status_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::order_dialogs {
namespace {

using platform::Date;
using platform::Value;

/// Every row of the first sheet of an .xlsx file as openpyxl reads it, cells "|"-joined.
constexpr const char* kSheetReader = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
def show(v):
    if v is None:
        return "-"
    if isinstance(v, bool):
        return str(v)
    if isinstance(v, float) and v == int(v):
        return str(int(v))
    if hasattr(v, "strftime"):
        return v.strftime("%Y-%m-%d")
    return str(v)
for r in book.worksheets[0].iter_rows(values_only=True):
    print("|".join(show(c) for c in r))
)";

// Passes the script itself on the command line with -c, so script and path both go through
// shellQuoted: the script holds quotes and line breaks that the shell would otherwise split. The
// script prints one line per sheet row, which means a cell containing a line break would come back
// as two entries.
std::vector<std::string> sheetRows(const std::filesystem::path& file) {
    int status = 0;
    const std::string output = testing::runCommand(std::string(testing::kPython) + " -c " +
                                                       testing::shellQuoted(kSheetReader) + " " +
                                                       testing::shellQuoted(file.string()),
                                                   status);
    // Not fatal: a failed run is recorded, and whatever was printed is still returned, so the
    // caller's comparison shows how far the reader got.
    EXPECT_EQ(status, 0);
    std::vector<std::string> rows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line);
    }
    return rows;
}

class OrderStatus : public testing::StatusFixtureTest {
protected:
    // Sets the flags directly in the choices, for calls that build rows without a report object
    // and therefore without touching the settings row.
    static BucketChoices everyBucket() {
        BucketChoices choices;
        choices.on.fill(true);
        return choices;
    }

    /// The report's screen with every bucket ticked.
    static void tickAll(OrderStatusReport& report) {
        // Goes through setBucket one bucket at a time, so the ticks take the same way as a user's
        // would.
        for (Bucket bucket : kBuckets) {
            report.setBucket(bucket, true);
        }
    }
};

TEST_P(OrderStatus, TheSettingsRowStartsFromTheReportsDefaultsAndKeepsTheChoices) {
    core::Session& s = startSession();
    // One flag per bucket, in the order of kBuckets; the loop below collects the ticks in that
    // same order, so inserting or moving a bucket shifts the positions here.
    const std::vector<bool> defaults = {false, false, false, true,  true, true,
                                        true,  true,  false, false, true, true};
    {
        OrderStatusReport report(s);
        std::vector<bool> ticked;
        for (Bucket bucket : kBuckets) {
            ticked.push_back(report.takes(bucket));
        }
        EXPECT_EQ(ticked, defaults);
        EXPECT_EQ(report.daysold(), 0);
        EXPECT_EQ(report.daysqueue(), 0);
        EXPECT_FALSE(report.summonly());
        EXPECT_FALSE(report.setsonly());
        report.setBucket(Bucket::OnHold, true);
        // A negative number of days does not stick: after -2 the value reads 0, the same as the
        // default.
        report.setDaysold(-2);
        EXPECT_EQ(report.daysold(), 0);
        report.setDaysqueue(3);
    }
    (void)s.closeArea(kOrderStatusSettings);
    {
        // The first report is gone and the settings table closed by now, so the choices seen here
        // must come from the stored row and not from memory left in the session.
        OrderStatusReport report(s);
        EXPECT_TRUE(report.takes(Bucket::OnHold));
        EXPECT_EQ(report.daysqueue(), 3);
        EXPECT_EQ(reportChoices(orderStatusSettings(s)).daysInQueue, 3);
    }
    // Without its row (a removed file) the table starts again from the defaults.
    platform::Table& settings = orderStatusSettings(s);
    // deleteRecord acts on the current record, so the table is first put on its one settings row.
    settings.goTop();
    settings.deleteRecord();
    (void)s.closeArea(kOrderStatusSettings);
    OrderStatusReport report(s);
    std::vector<bool> ticked;
    for (Bucket bucket : kBuckets) {
        ticked.push_back(report.takes(bucket));
    }
    EXPECT_EQ(ticked, defaults);
    // Opening the report on the emptied table adds exactly one row back.
    EXPECT_EQ(orderStatusSettings(s).count(), 1);
}

struct ReportCase {
    const char* name;
    // Goes into the pckslptype setting before the session starts. The rows are written sort code,
    // order number, days in the queue. The sort code compares as text, so 10, 11 and 91 do not
    // fall where their numbers would, and within one code the longer wait comes first: 6|118|4
    // stands before 6|106|3.
    const char* slips;
    bool setsOnly;
    std::vector<std::string> rows;
};

// clang-format off
const std::vector<ReportCase> kReportCases = {
    {"EveryBucket", "PICK", false,
     {"1|101|4", "10|111|24", "11|120|3", "11|109|1", "2|102|14", "3|103|9", "4|104|2",
      "4|105|1", "4|117|-3", "5|102|14", "6|118|4", "6|106|3", "7|107|6", "8|108|4", "9|109|1",
      "9|120|0", "91|110|4"}},
    {"PackedSlipsCountFromThePrintDate", "PACK", false,
     {"1|101|4", "10|111|24", "11|120|3", "11|109|1", "2|102|14", "3|103|9", "4|104|2",
      "4|105|1", "4|117|-3", "5|102|14", "6|118|4", "6|106|3", "7|107|2", "8|108|4", "9|109|1",
      "9|120|0", "91|110|4"}},
    {"SetSkusOnly", "PICK", true, {"6|106|3"}},
};
// clang-format on

TEST_P(OrderStatus, TheReportTakesTheBucketsWithItsOwnDifferences) {
    // Each case writes its setting and then starts a session of its own. The PICK and PACK lists
    // differ in one row: order 107 has waited 6 days under the first and 2 under the second.
    for (const ReportCase& c : kReportCases) {
        SCOPED_TRACE(c.name);
        setDatacfg({{"pckslptype", text(c.slips)}});
        core::Session& s = startSession();
        // The return value is the number of rows built, not of orders: 102 stands under sorts 2
        // and 5, and 120 under 11 and 9, so each of them counts twice.
        EXPECT_EQ(buildOrderStatusRows(s, everyBucket(), c.setsOnly),
                  static_cast<int64_t>(c.rows.size()));
        platform::Table& rows = *s.area("tmpodrs");
        EXPECT_EQ(bucketRows(rows), c.rows);
        // bucketRows compares three columns; this pass looks at the rest of each row, above all
        // that the card columns are empty in whatever bucket the row landed.
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            const std::string sort = platform::textOf(rows.get("sort"));
            const int64_t ordernum = platform::integerOf(rows.get("ordernum"));
            EXPECT_EQ(platform::textOf(rows.get("cardnum")), "");
            EXPECT_EQ(platform::textOf(rows.get("cvv2")), "");
            EXPECT_EQ(platform::textOf(rows.get("cardnum_last4")), "");
            EXPECT_EQ(platform::textOf(rows.get("lastname")), "Plain");
            const Value processed = rows.get("payprocdt");
            // Sort codes whose rows may show a payment processing date. Rows under the others have
            // to come without one, even where the same order also stands in a carrying bucket.
            const bool carries =
                sort == "6" || sort == "7" || sort == "8" || sort == "9" || sort == "91";
            // The date agrees with the queue count of this row: from 2 March to the test's day, 5
            // March, is 3 days.
            if (ordernum == 106 && sort == "6") {
                EXPECT_EQ(processed, Value(Date(2024, 3, 2)));
            } else if (!carries) {
                // A blank date may be held either as a value that is no date or as an empty date,
                // and both pass.
                EXPECT_TRUE(!processed.isDate() || processed.date().isEmpty()) << sort;
            }
            // The wording of this bucket follows the packing slip setting, so the same order 107
            // is described differently in the two runs.
            if (sort == "7") {
                EXPECT_EQ(platform::textOf(rows.get("category")),
                          std::string(c.slips) == "PACK"
                              ? "Batch printed -(in DC) waiting for shipping info"
                              : "Waiting for packing slip to be printed (been picked)");
            }
        }
    }
}

TEST_P(OrderStatus, PreviewRunsTheLayoutAndCopiesTheSummaryAndTheDetail) {
    QUORVANE_REQUIRE_PYTHON();
    setLoginFields({{"rpttoxls", yes()}});
    core::Session& s = startSession();
    testing::TempDir folder;
    const std::filesystem::path summary = folder.path() / "summary.xlsx";
    const std::filesystem::path detail = folder.path() / "detail.xlsx";
    {
        // Three runs on one report object: a summary, a detail, and one whose export is declined.
        // The choices are changed between runs, so each run has to read them anew.
        OrderStatusReport report(s);
        EXPECT_TRUE(report.exporttoexcel());
        tickAll(report);
        // With all buckets the report has 17 rows; leaving out the single canceled one gives the
        // 16 records expected of the first run.
        report.setBucket(Bucket::Canceled, false);
        report.setSummonly(true);
        // The question and the file prompt come up inside runreport, so their answers must be
        // waiting before it is called, in the order they are asked.
        ui().expectYesNo("Export report contents to Excel?", true);
        ui().expectSaveFile(summary.string(), "Export to:");
        EXPECT_EQ(report.runreport(OrderStatusReport::Output::Preview), 0);
        report.setSummonly(false);
        report.setBucket(Bucket::Canceled, true);
        // Narrows the report to two buckets, which keeps the detail sheet to four rows: 104, 105
        // and 117 waiting for payment and 110 completed.
        for (Bucket bucket : kBuckets) {
            report.setBucket(bucket,
                             bucket == Bucket::WaitingPayment || bucket == Bucket::Completed);
        }
        ui().expectYesNo("Export report contents to Excel?", true);
        ui().expectSaveFile(detail.string(), "Export to:");
        EXPECT_EQ(report.runreport(OrderStatusReport::Output::Print), 0);
        // No: no spreadsheet.
        ui().expectYesNo("Export report contents to Excel?", false);
        // Declining the export does not call off the report: the layout still runs, which makes
        // this the third request counted below.
        EXPECT_EQ(report.runreport(OrderStatusReport::Output::Preview), 0);
    }
    const auto& runs = m_rig->reports.requests();
    // Fatal, because the checks that follow index into the list.
    ASSERT_EQ(runs.size(), 3U);
    EXPECT_EQ(runs[0].layout, "odrstat");
    EXPECT_TRUE(runs[0].summaryOnly);
    EXPECT_EQ(runs[0].output, platform::ReportRequest::Output::PreviewPrintDialog);
    EXPECT_EQ(runs[0].records.size(), 16U);
    EXPECT_FALSE(runs[1].summaryOnly);
    EXPECT_EQ(runs[1].output, platform::ReportRequest::Output::PrintDialog);
    // The summary has one line per category with its row count and money total. The counts add up
    // to the 16 records of the run, and at 10 an order a count of 3 gives 30.
    EXPECT_EQ(sheetRows(summary),
              (std::vector<std::string>{
                  "category|count|total", "On Hold|1|10", "Pending or Problem Order|1|10",
                  "Shipped - Waiting for Settlement|2|20", "Backordered|1|10",
                  "Waiting for Payment Processing|3|30", "Credit Card Declined|1|10",
                  "Waiting for picking tickets to be printed (processed)|2|20",
                  "Waiting for packing slip to be printed (been picked)|1|10",
                  "Waiting for shipment (PS Printed)|1|10",
                  "Waiting to be sent to the POS (shipped)|2|20", "Completed|1|10"}));
    // The two day columns count from different dates. Order 110, dated 20 February, is 14 days old
    // on 5 March, but has been in its queue for 4, the days since it was sent to the POS on 1
    // March.
    EXPECT_EQ(sheetRows(detail),
              (std::vector<std::string>{
                  "ordernum|lastname|firstname|odr_type|odr_date|odr_total|holduntil|overnight|"
                  "processed|payprocdt|psprtdate|psbatchnum|fxshipdate|senttopos|days_old|in_que",
                  "104|Plain|Pat|S|2024-03-03|10|-|False|False|-|-|0|-|-|2|2",
                  "105|Plain|Pat|S|2024-03-04|10|2024-03-05|False|False|-|-|0|-|-|1|1",
                  "117|Plain|Pat|S|2024-03-08|10|-|False|False|-|-|0|-|-|-3|-3",
                  "110|Plain|Pat|S|2024-02-20|10|-|False|True|2024-02-21|-|0|2024-02-28|"
                  "2024-03-01|14|4"}));
    finish();
}

TEST_P(OrderStatus, NothingToReportSaysSoAndOffersNoSpreadsheet) {
    setLoginFields({{"rpttoxls", yes()}});
    core::Session& s = startSession();
    OrderStatusReport report(s);
    // A new report starts with some buckets ticked, so each has to be cleared before the selection
    // is really empty.
    for (Bucket bucket : kBuckets) {
        report.setBucket(bucket, false);
    }
    // An empty selection is no error: the return value is 0 as for a run with rows, and just the
    // message tells the two apart. No question is queued, since none may come up although the
    // login has export switched on.
    EXPECT_EQ(report.runreport(OrderStatusReport::Output::Preview), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"No matching data found."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(OrderStatus, TheExportBoxIsStoredForTheUser) {
    core::Session& s = startSession();
    // The report is opened by its module name below, so the modules have to be registered with the
    // session first.
    registerOrderDialogModules(s.modules);
    // The script runs while the module has the form open. It leaves through exit without running a
    // report, so the flag has to be stored by the change or by the closing, not by a run.
    screens().expectForm<OrderStatusReport>([](OrderStatusReport& report) {
        EXPECT_FALSE(report.exporttoexcel());
        report.setExporttoexcel(true);
        report.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "odrstat"));
    // The module closes its settings table when it is done and leaves no open area behind.
    EXPECT_EQ(s.area(kOrderStatusSettings), nullptr);
    platform::Table& logins = *s.area("logins");
    EXPECT_TRUE(platform::logicalOf(logins.get("rpttoxls")));
    EXPECT_EQ(platform::textOf(logins.get("sales_id")), "JOE");
    finish();
}

// The tests above are parameterized; gtest runs their bodies just for a suite instantiated like
// this, named after the fixture class.
QUORVANE_INSTANTIATE_ENGINES(OrderStatus);

}  // namespace
}  // namespace quorvane::order_dialogs
