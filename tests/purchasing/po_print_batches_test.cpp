/*
 * Runs purchase order batch printing from the batch list through the selection screen to recorded
 * print jobs, then compares the stored rows. A test calls open() first, since it begins the
 * session and adds the vendors, catalog item and ship method that the orders refer to; addPo()
 * then supplies the orders. Screen steps run inside the call that shows the screen, so forms and
 * answers are queued beforehand. Afterwards the orders, batch headers and batch details are read
 * back as strings joined with "|", and finish() closes the test.
 */
#include "purchasing/po_print_batches.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/report/print_job.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Decimal;
using platform::Value;
using purchasing::PoBatchMode;
using purchasing::PurchaseOrderBatches;
using purchasing::PurchaseOrderBatchesDetails;
using purchasing::PurchaseOrderPrintSelection;

Value money(const char* text) {
    return Value(Decimal::parseOrThrow(text));
}

/// Vendors 1 to 3, each with a stock record and its catalog item; purchase orders are added
/// by each test. The purchase order document is printed by a fake that hands the job the
/// order's lines, so the tests see which orders each job carried.
class PoBatchTest : public DataSetScreenTest {
protected:
    core::Session& open() {
        addLogin("JOE", "pw");
        core::Session& s = begin();
        s.login.lastid = "JOE";
        // The fake is set on this session's batch steps, so selection, locking, stamping and
        // logging stay the real code and the document alone is replaced. A test that wants the
        // real document sets this back to nullptr after open().
        purchasing::poBatchSteps(s).printDocument =
            [](core::Session& session, platform::PrintJob& job,
               const purchasing::PoDocumentRequest& request) {
                platform::ReportRequest document;
                document.layout = "purchase_order";
                // The order's lines are expected in the work area "po_itemtemp" by the time the
                // document is asked for; the recorded records come from there.
                document.rows = session.area("po_itemtemp");
                document.values["po_number"] = Value(request.po_number);
                document.values["lc_shipvia_description"] = Value(request.lc_shipvia_description);
                return job.add(document);
            };
        for (const auto& [num, company] : std::vector<std::pair<int64_t, std::string>>{
                 {1, "Acme Supply"},
                 {2, "Birch & Sons"},
                 {3, "Cobalt Wholesale Distribution Co"}}) {
            // The phone is longer than its column on the selection screen: vendor 1 has "(555)
            // 123-4561 x89", and the line shows it without the extension.
            appendRow(data(), "vendor",
                      {{"vendornum", Value(num)},
                       {"company", Value(company)},
                       {"phone", Value("(555) 123-456" + std::to_string(num) + " x89")}});
        }
        appendRow(data(), "skumast", {{"sku", Value("SKU1")}, {"defaultdsc", Value("Stock one")}});
        // The catalog text "Blue mug" differs on purpose from the stock text "Stock one", so a
        // check on descrip tells which of the two tables the description came from.
        appendRow(
            data(), "skus",
            {{"item", Value("SKU1")}, {"sku", Value("SKU1")}, {"descrip", Value("Blue mug")}});
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(int64_t{4})}, {"smname", Value("UPS Ground")}});
        return s;
    }

    // The defaults describe an order that has not been printed: an empty printed date and batch 0.
    // Passing a real date keeps the order out of a new batch. The total is independent of the
    // single line below, which is worth 3 x 2.00 = 6.00.
    void addPo(int64_t po, int64_t vendor, const char* total = "10.00",
               Value printed = Value(Date()), int64_t batch = 0) {
        appendRow(data(), "porders",
                  {{"po_number", Value(po)},
                   {"vendornum", Value(vendor)},
                   {"po_date", Value(Date(2024, 3, 1))},
                   {"status", Value("ACTIVE")},
                   {"shipvia", Value(int64_t{4})},
                   {"total", money(total)},
                   {"printed", std::move(printed)},
                   {"pobatchnum", Value(batch)}});
        // With one line for each order, po * 10 gives distinct line numbers as long as the order
        // numbers differ.
        appendRow(data(), "poitems",
                  {{"po_itemnum", Value(po * 10)},
                   {"po_number", Value(po)},
                   {"item", Value("SKU1")},
                   {"qtyord", Value(int64_t{3})},
                   {"cost", money("2.00")},
                   {"total", money("6.00")}});
    }

    /// Deletes the rows of a data-set table whose field holds `value`, as another user would.
    void deleteOutside(const std::string& table, const char* field, int64_t value) {
        // The table is opened under a name of its own, so this loop has its own handle and does
        // not go through the one the session under test uses.
        auto rows = data().open(*m_registry.find(table), table + "_outside");
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            if (platform::integerOf(rows->get(field)) == value) {
                rows->deleteRecord();
            }
        }
    }

    void setBatchSize(int64_t size) { setInstallationRow("cfg", {{"psbatchsiz", Value(size)}}); }

    /// The purchase orders as "po|status|printed|batch".
    std::vector<std::string> orders() {
        return boxRows("porders", {"po_number", "status", "printed", "pobatchnum"});
    }
    std::vector<std::string> headers() {
        // For example "1|2|1|11|12|START PRINTING" is batch 1 with two orders attempted, one
        // printed, running from order 11 to order 12.
        return boxRows("purchase_order_batches_info", {"pobatchnum", "num_attmpt", "num_print",
                                                       "start_po", "end_po", "prt_status"});
    }
    std::vector<std::string> details() {
        // A row is kept for a failed attempt too, with "F" in the last place, so the number of
        // rows follows the attempts and not the successes.
        return boxRows("purchase_order_batches",
                       {"pobatchnum", "po_number", "vendornum", "odr_total", "successful"});
    }
    std::vector<std::string> logs() {
        std::vector<std::string> out;
        for (std::string row : boxRows("purchase_order_batches", {"print_log"})) {
            for (char& c : row) {
                // Entries in one print log are separated by carriage returns. Showing them as "/"
                // lets a log with a print and a reprint be compared as a single line.
                c = c == '\r' ? '/' : c;
            }
            out.push_back(row);
        }
        return out;
    }

    /// The order numbers of the documents printed, job by job.
    std::vector<int64_t> printedDocuments() {
        std::vector<int64_t> out;
        for (const platform::RecordedReport& request : m_rig->reports.requests()) {
            // Reports such as the selection list are recorded among the same requests, so the
            // layout is tested before the order number is read. The key "po_number" is the one the
            // fake document sets.
            if (request.layout == "purchase_order") {
                out.push_back(request.values.at("po_number").integer());
            }
        }
        return out;
    }

    /// Runs "New Print Batch" from the list; `step` acts on the selection screen.
    void newBatch(core::Session& s, std::function<void(PurchaseOrderPrintSelection&)> step) {
        PurchaseOrderBatches list(s);
        // The form is announced before newPrintBatch(), which shows it and runs the step before
        // returning. A failed ASSERT in a step leaves the step alone, and the test goes on with
        // its own checks.
        screens().expectForm<PurchaseOrderPrintSelection>(std::move(step));
        list.newPrintBatch();
    }
};

// The time the test clock stands at until a test moves it, written as the print log writes it.
const std::string kStamp = "03/05/2024 02:07:09 PM";

TEST_P(PoBatchTest, TwoHundredFiftyOrdersWithBatchSizeZero) {
    core::Session& s = open();
    // A stored size of 0 is not taken literally: the run falls back to 200 and writes that value
    // to the setting, which is read back further down.
    setBatchSize(0);
    for (int64_t po = 1; po <= 250; ++po) {
        // 1 + po % 3 spreads the orders over the three vendors, starting with vendor 2 for order
        // 1001, 3 for 1002 and 1 for 1003.
        addPo(1000 + po, 1 + po % 3);
    }
    addPo(999, 1, "5.00", Value(Date(2024, 3, 1)));  // printed before: not offered
    newBatch(s, [this](PurchaseOrderPrintSelection& selection) {
        EXPECT_EQ(selection.totalCount(), 250);
        // The batch size limits how many orders start out selected, not how many are listed: all
        // 250 appear, and the first 200 are marked.
        EXPECT_EQ(selection.selectedCount(), 200);
        EXPECT_EQ(selection.listedCount(), 250);
        ASSERT_EQ(selection.lines().size(), 250U);
        EXPECT_EQ(selection.lines()[0].substr(0, 10), "      1001");
        // Index 199 is order 1200, the last one inside the batch size; index 200 is order 1201,
        // the first one outside it. The last three characters of a line are the selected column.
        EXPECT_EQ(selection.lines()[199].substr(selection.lines()[199].size() - 3), "Yes");
        EXPECT_EQ(selection.lines()[200].substr(0, 10), "      1201");
        EXPECT_EQ(selection.lines()[200].substr(selection.lines()[200].size() - 3), "No ");
        // The filter changes what is listed but leaves the total and the marks alone, so turning
        // it off again has no effect on what gets printed.
        selection.setSelectedOnly(true);
        EXPECT_EQ(selection.listedCount(), 200);
        EXPECT_EQ(selection.totalCount(), 250);
        selection.setSelectedOnly(false);
        ui().expectYesNo("Print selected purchase orders?", true);
        selection.printPurchaseOrders();
        EXPECT_TRUE(selection.closed());
        ASSERT_TRUE(selection.lastRun().has_value());
        EXPECT_EQ(selection.lastRun()->printed, 200);
        EXPECT_FALSE(selection.lastRun()->stopped);
    });
    // The setting became 200 and was stored.
    platform::Table* cfg = core::openedTable(s, "cfg", s.dataSet.originaldir);
    ASSERT_NE(cfg, nullptr);
    cfg->refresh();
    EXPECT_EQ(platform::integerOf(cfg->get("psbatchsiz")), 200);

    EXPECT_EQ(headers(), std::vector<std::string>{"1|200|200|1001|1200|COMPLETED"});
    const std::vector<std::string> rows = orders();
    // The 250 new orders plus order 999, which was added last and therefore does not shift the
    // indexes checked below.
    ASSERT_EQ(rows.size(), 251U);
    EXPECT_EQ(rows[0], "1001|PRINTED|03/05/2024|1");
    EXPECT_EQ(rows[199], "1200|PRINTED|03/05/2024|1");
    // An order beyond the batch size stays as it was, with status ACTIVE, no printed date and
    // batch 0, so a later batch can offer it.
    EXPECT_EQ(rows[200], "1201|ACTIVE||0");
    EXPECT_EQ(rows[249], "1250|ACTIVE||0");
    const std::vector<int64_t> printed = printedDocuments();
    ASSERT_EQ(printed.size(), 200U);
    EXPECT_EQ(printed.front(), 1001);
    EXPECT_EQ(printed.back(), 1200);
    // One job for each purchase order.
    EXPECT_EQ(m_rig->reports.jobs().size(), 200U);
    EXPECT_EQ(logs()[0], "JOE printed this purchase order on " + kStamp);
    // No vendor lock outlives the selection.
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    // The selection's work area has to be closed along with the screen.
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    finish();
}

TEST_P(PoBatchTest, TheDocumentGetsTheLinesWithCatalogDescriptionsAndTheShipMethod) {
    core::Session& s = open();
    addPo(7, 1, "1234.56");
    newBatch(s, [this](PurchaseOrderPrintSelection& selection) {
        ASSERT_EQ(selection.lines().size(), 1U);
        // The total is rounded to whole dollars, so 1234.56 becomes $1,235. The "No" is the
        // printed column and the final "Yes" the selected one.
        EXPECT_EQ(selection.lines()[0],
                  "         7   Acme Supply                       $1,235   (555) 123-4561     No   "
                  "     Yes");
        ui().expectYesNo("Print selected purchase orders?", true);
        selection.printPurchaseOrders();
    });
    const auto& requests = m_rig->reports.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(platform::textOf(requests[0].values.at("lc_shipvia_description")), "UPS Ground");
    ASSERT_EQ(requests[0].records.size(), 1U);
    EXPECT_EQ(platform::rtrim(platform::textOf(requests[0].records[0].get("descrip"))), "Blue mug");
    EXPECT_EQ(platform::integerOf(requests[0].records[0].get("qtyord")), 3);
    finish();
}

TEST_P(PoBatchTest, TheRealDocumentPrintsTheBatchLinesWithoutADialog) {
    core::Session& s = open();
    // Without a replacement the real document is printed. Its values carry table names, as in
    // "porders.po_number", unlike those of the fake.
    purchasing::poBatchSteps(s).printDocument = nullptr;
    addPo(8, 2, "20.00");
    newBatch(s, [this](PurchaseOrderPrintSelection& selection) {
        ui().expectYesNo("Print selected purchase orders?", true);
        selection.printPurchaseOrders();
    });
    ASSERT_EQ(m_rig->reports.jobs().size(), 1U);
    EXPECT_EQ(m_rig->reports.jobs()[0].output, platform::ReportRequest::Output::PrintDefault);
    const auto& requests = m_rig->reports.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].layout, "purchase_order");
    EXPECT_EQ(platform::integerOf(requests[0].values.at("porders.po_number")), 8);
    EXPECT_EQ(platform::rtrim(platform::textOf(requests[0].values.at("vendor.company"))),
              "Birch & Sons");
    EXPECT_EQ(platform::textOf(requests[0].values.at("lc_shipvia_description")), "UPS Ground");
    ASSERT_EQ(requests[0].records.size(), 1U);
    EXPECT_EQ(platform::rtrim(platform::textOf(requests[0].records[0].get("descrip"))), "Blue mug");
    EXPECT_EQ(orders(), std::vector<std::string>{"8|PRINTED|03/05/2024|1"});
    finish();
}

TEST_P(PoBatchTest, ARefusedPrintJobStampsNothingAndEndsTheRun) {
    core::Session& s = open();
    addPo(11, 1);
    addPo(12, 2);
    addPo(13, 3);
    // Outcomes are handed to the jobs in order: the first is accepted, the second fails. The run
    // stops there, so order 13 never reaches a job.
    m_rig->reports.setJobOutcomes({platform::ReportOutcome::Done, platform::ReportOutcome::Failed});
    newBatch(s, [this](PurchaseOrderPrintSelection& selection) {
        ui().expectYesNo("Print selected purchase orders?", true);
        selection.printPurchaseOrders();
        ASSERT_TRUE(selection.lastRun().has_value());
        EXPECT_EQ(selection.lastRun()->printed, 1);
        EXPECT_TRUE(selection.lastRun()->stopped);
    });
    // The list is in parentheses because the preprocessor does not treat braces as grouping, and
    // the commas would otherwise split it into further macro arguments.
    EXPECT_EQ(orders(), (std::vector<std::string>{"11|PRINTED|03/05/2024|1", "12|ACTIVE||0",
                                                  "13|ACTIVE||0"}));
    EXPECT_EQ(details(), (std::vector<std::string>{"1|11|1|10.00|T", "1|12|2|10.00|F"}));
    EXPECT_EQ(logs(),
              (std::vector<std::string>{
                  "JOE printed this purchase order on " + kStamp,
                  "Printing of P.O. attempted by JOE on " + kStamp +
                      ".  Print was unsuccessful because the print job was not accepted."}));
    // The end order is 12, not 13, since the header covers the orders attempted. With one of two
    // printed the status does not move on to COMPLETED.
    EXPECT_EQ(headers(), std::vector<std::string>{"1|2|1|11|12|START PRINTING"});
    // The order that failed is offered again by the next new batch.
    newBatch(s, [this](PurchaseOrderPrintSelection& selection) {
        // Orders 12 and 13 are both still unprinted: one failed and the other was never tried.
        EXPECT_EQ(selection.totalCount(), 2);
        selection.exit();
    });
    finish();
}

TEST_P(PoBatchTest, ThreeWithOneDeletedGiveTwoOfThreeAndThePordersLine) {
    core::Session& s = open();
    addPo(21, 1);
    addPo(22, 2);
    addPo(23, 3);
    addPo(24, 9);  // its vendor was never there
    newBatch(s, [this](PurchaseOrderPrintSelection& selection) {
        // The order number takes 10 characters, 40 blanks follow, and "$10" ends at position 53,
        // where the total also ends for an order that has a vendor.
        EXPECT_EQ(selection.totalCount(), 4);
        // No vendor: the vendor's part of the line is blank.
        EXPECT_EQ(selection.lines()[3].substr(0, 53), "        24" + std::string(40, ' ') + "$10")
            << selection.lines()[3];
        // The order is deleted after the selection was built and before printing starts, so it is
        // still listed and marked but its row is gone when its turn comes.
        deleteOutside("porders", "po_number", 22);
        ui().expectYesNo("Print selected purchase orders?", true);
        selection.printPurchaseOrders();
    });
    // Unlike a refused print job, a missing order or vendor does not end the run: order 23 is
    // printed after 22 fails. Two of four printed still leaves the batch short of COMPLETED.
    EXPECT_EQ(headers(), std::vector<std::string>{"1|4|2|21|24|START PRINTING"});
    EXPECT_EQ(details(), (std::vector<std::string>{"1|21|1|10.00|T", "1|22|2|10.00|F",
                                                   "1|23|3|10.00|T", "1|24|9|10.00|F"}));
    const std::vector<std::string> lines = logs();
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[1], "Printing of P.O. attempted by JOE on " + kStamp +
                            ".  Print was unsuccessful because the P.O. no. was not found in the "
                            "PORDERS table.");
    EXPECT_EQ(lines[3], "Printing of P.O. attempted by JOE on " + kStamp +
                            ".  Print was unsuccessful because the vendor no. was not found in the "
                            "VENDOR table.");
    EXPECT_EQ(orders(), (std::vector<std::string>{"21|PRINTED|03/05/2024|1",
                                                  "23|PRINTED|03/05/2024|1", "24|ACTIVE||0"}));
    EXPECT_EQ(printedDocuments(), (std::vector<int64_t>{21, 23}));
    finish();
}

TEST_P(PoBatchTest, NoToThePrintQuestionCreatesNoBatch) {
    core::Session& s = open();
    addPo(31, 1);
    newBatch(s, [this](PurchaseOrderPrintSelection& selection) {
        // Declining closes the screen and leaves lastRun() empty. No batch number is used up
        // either, as the header table stays empty.
        ui().expectYesNo("Print selected purchase orders?", false);
        selection.printPurchaseOrders();
        EXPECT_TRUE(selection.closed());
        EXPECT_FALSE(selection.lastRun().has_value());
    });
    EXPECT_TRUE(headers().empty());
    EXPECT_TRUE(details().empty());
    EXPECT_EQ(orders(), std::vector<std::string>{"31|ACTIVE||0"});
    finish();
}

TEST_P(PoBatchTest, NothingToPrintSaysSoAndOpensNothing) {
    core::Session& s = open();
    // The only order already has a printed date, so there is nothing to offer, and the message
    // takes the place of the selection screen.
    addPo(41, 1, "5.00", Value(Date(2024, 3, 2)));
    PurchaseOrderBatches list(s);
    list.newPrintBatch();
    EXPECT_EQ(messages(), std::vector<std::string>{" No purchase orders found to print. "});
    EXPECT_TRUE(screens().shown.empty());
    finish();
}

TEST_P(PoBatchTest, AVendorLockedElsewhereDropsItsOrdersFromTheSelection) {
    core::Session& s = open();
    addPo(51, 1);
    addPo(52, 2);
    addPo(53, 2);
    addPo(54, 3);
    SessionRig& other = newDataSetSession();
    // The lock is taken through a second session's own handle, because it has to belong to
    // somebody other than the session being tested.
    platform::Table& vendor = core::storedTable(*other.session, "vendor");
    for (vendor.goTop(); !vendor.eof(); vendor.skip()) {
        if (platform::integerOf(vendor.get("vendornum")) == 2) {
            ASSERT_TRUE(vendor.lock());
        }
    }
    newBatch(s, [this, &s](PurchaseOrderPrintSelection& selection) {
        EXPECT_EQ(selection.totalCount(), 2);
        EXPECT_EQ(selection.selectedCount(), 2);
        EXPECT_EQ(selection.lines()[0].substr(0, 10), "        51");
        EXPECT_EQ(selection.lines()[1].substr(0, 10), "        54");
        // The two vendors of the selection are held while it is on screen.
        EXPECT_EQ(s.locks().recordLockCount(), 2);
        selection.exit();
    });
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    vendor.unlockAll();
    finish();
}

TEST_P(PoBatchTest, FinishReprintOfACompletedBatchLogsReprintsAndStaysCompleted) {
    core::Session& s = open();
    addPo(61, 1);
    addPo(62, 2);
    newBatch(s, [this](PurchaseOrderPrintSelection& selection) {
        ui().expectYesNo("Print selected purchase orders?", true);
        selection.printPurchaseOrders();
    });
    ASSERT_EQ(headers(), std::vector<std::string>{"1|2|2|61|62|COMPLETED"});
    // Moving the clock gives the reprint a time of its own, so its log entry can be told from the
    // first printing.
    m_rig->clock.set(DateTime(Date(2024, 3, 5), 16, 30, 0));

    PurchaseOrderBatches list(s);
    ASSERT_EQ(list.rows().size(), 1U);
    EXPECT_EQ(list.rows()[0].prt_status, "COMPLETED");
    // Both forms are announced before openRow(), because finishReprint() leads from the details
    // screen to the selection screen within that one call.
    screens().expectForm<PurchaseOrderBatchesDetails>([this](PurchaseOrderBatchesDetails& details) {
        EXPECT_EQ(details.batch().pobatchnum, 1);
        EXPECT_EQ(details.batch().num_attmpt, 2);
        EXPECT_EQ(details.batch().start_po, 61);
        EXPECT_EQ(details.batch().end_po, 62);
        details.finishReprint();
    });
    screens().expectForm<PurchaseOrderPrintSelection>(
        [this](PurchaseOrderPrintSelection& selection) {
            EXPECT_EQ(selection.mode(), PoBatchMode::Old);
            EXPECT_EQ(selection.pobatchnum(), 1);
            ASSERT_EQ(selection.lines().size(), 2U);
            // Printed before: "Yes" under "Printed?".
            EXPECT_EQ(selection.lines()[0].substr(75), "Yes       Yes");
            // Toggling index 1 takes the mark off order 62, so the reprint covers order 61 alone.
            selection.toggle(1);
            EXPECT_EQ(selection.selectedCount(), 1);
            ui().expectYesNo("Print selected purchase orders?", true);
            selection.printPurchaseOrders();
        });
    list.openRow(0);
    // The counts stay at two attempted and two printed: a reprint adds to the log of the existing
    // detail row and creates neither a header nor a detail.
    EXPECT_EQ(headers(), std::vector<std::string>{"1|2|2|61|62|COMPLETED"});
    EXPECT_EQ(details().size(), 2U);
    const std::vector<std::string> lines = logs();
    EXPECT_EQ(lines[0], "JOE printed this purchase order on " + kStamp +
                            "/JOE reprinted this purchase order on 03/05/2024 04:30:00 PM");
    EXPECT_EQ(lines[1], "JOE printed this purchase order on " + kStamp);
    EXPECT_EQ(printedDocuments(), (std::vector<int64_t>{61, 62, 61}));
    finish();
}

TEST_P(PoBatchTest, AReprintOfABatchWithoutItsHeaderIsRefused) {
    core::Session& s = open();
    // The order claims batch 5, but no header row for that number is ever added.
    addPo(71, 1, "10.00", Value(Date(2024, 3, 1)), 5);
    (void)purchasing::selectPoBatchReprint(s, 5);
    // Called directly, without the screens. A batch number of -1 in the result marks a run that
    // was refused before printing, and the order keeps its earlier date and its status.
    const purchasing::PoBatchRun run = purchasing::printPoBatch(s, PoBatchMode::Old, 5);
    EXPECT_EQ(run.pobatchnum, -1);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Unable to get a Purchase Order Batch number.  Process will be "
                              "aborted."});
    EXPECT_EQ(orders(), std::vector<std::string>{"71|ACTIVE|03/01/2024|5"});
    EXPECT_TRUE(m_rig->reports.requests().empty());
    // No screen is there to close the work area of the selection, so the test does it.
    s.closeArea("srchtemp");
    finish();
}

// One date range case. Batches are numbered from 1 in the order given, and listed names the
// numbers expected on the list. The clock stands at 03/05/2024, so the opening range starts ten
// days earlier, on 02/24/2024. In the first case batch 1 misses that start by one second, while
// batch 2 falls exactly on it and is listed.
struct ListCase {
    const char* name;
    std::vector<DateTime> batches;                // print_dttm of batches 1, 2, ...
    std::optional<std::pair<Date, Date>> custom;  // none: the opening range
    std::vector<int64_t> listed;                  // newest first
};

// clang-format off
const std::vector<ListCase> kListCases = {
    {"OpensOnTheLastTenDays",
     {DateTime(Date(2024, 2, 23), 23, 59, 59), DateTime(Date(2024, 2, 24), 0, 0, 0),
      DateTime(Date(2024, 3, 5), 9, 0, 0)},
     std::nullopt, {3, 2}},
    {"TheEndDateRunsToMidnightAfterIt",
     {DateTime(Date(2024, 3, 1), 23, 59, 0), DateTime(Date(2024, 3, 2), 8, 0, 0)},
     std::pair{Date(2024, 3, 1), Date(2024, 3, 1)}, {1}},
    {"AnEmptyStartSetsNoLowerBound",
     {DateTime(Date(2001, 1, 1), 8, 0, 0), DateTime(Date(2024, 3, 2), 8, 0, 0)},
     std::pair{Date(), Date(2024, 3, 5)}, {2, 1}},
};
// clang-format on

TEST_P(PoBatchTest, TheBatchListFollowsTheDateRange) {
    core::Session& s = open();
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table and counts from 1 again, so rows of the previous
        // case cannot slip into the list.
        emptyTable("purchase_order_batches_info");
        int64_t number = 0;
        for (const DateTime& when : c.batches) {
            appendRow(data(), "purchase_order_batches_info",
                      {{"pobatchnum", Value(++number)},
                       {"print_dttm", Value(when)},
                       {"prt_status", Value("START PRINTING")}});
        }
        // The list is built after the rows are in place, since the opening range is checked
        // without any further call to load it.
        PurchaseOrderBatches list(s);
        if (c.custom) {
            list.setBegdate(c.custom->first);
            list.setEnddate(c.custom->second);
            EXPECT_EQ(list.range(), core::ReportRange::Custom);
        } else {
            // The opening range counts as no named range; setting the dates by hand turns it into
            // Custom.
            EXPECT_FALSE(list.range().has_value());
            EXPECT_EQ(list.begdate(), Date(2024, 2, 24));
            EXPECT_EQ(list.enddate(), Date(2024, 3, 5));
        }
        std::vector<int64_t> shown;
        for (const purchasing::PoBatchRow& row : list.rows()) {
            shown.push_back(row.pobatchnum);
        }
        EXPECT_EQ(shown, c.listed);
    }
    // "All" runs from an empty start date to today.
    PurchaseOrderBatches list(s);
    list.chooseRange(core::ReportRange::All);
    EXPECT_TRUE(list.begdate().isEmpty());
    // The rows of the last case are still stored, one of them from 2001, so finding both shows
    // that no lower bound applies.
    EXPECT_EQ(list.rows().size(), 2U);
    finish();
}

TEST_P(PoBatchTest, TheDetailsScreenPrintsAndShowsTheBatch) {
    core::Session& s = open();
    addPo(81, 1);
    addPo(82, 2);
    newBatch(s, [this](PurchaseOrderPrintSelection& selection) {
        ui().expectYesNo("Print report of the selected purchase orders?", true);
        // Order 82 loses its mark before the report is printed. The report and the batch that
        // follows therefore both hold order 81 alone.
        selection.toggle(1);
        selection.printReport();
        ui().expectYesNo("Print selected purchase orders?", true);
        selection.printPurchaseOrders();
    });
    // The report was printed before the order documents, so it is the first request. The reference
    // points into the recorded requests and must not be used after the clear() below.
    const auto& report = m_rig->reports.requests().front();
    EXPECT_EQ(report.layout, "purchase_order_print_selection");
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDialog);
    ASSERT_EQ(report.records.size(), 1U);
    EXPECT_EQ(platform::integerOf(report.records[0].get("po_number")), 81);
    m_rig->reports.clear();

    PurchaseOrderBatches list(s);
    screens().expectForm<PurchaseOrderBatchesDetails>([this](PurchaseOrderBatchesDetails& details) {
        ui().expectYesNo("Print a list of all the purchase orders in this batch?", true);
        details.printDetails();
        details.viewDetails();
        details.exit();
    });
    // viewDetails() opens this form from inside the details step, so it too is announced before
    // openRow() starts the chain.
    screens().expectForm<purchasing::PoBatchDetailsBrowse>(
        [](purchasing::PoBatchDetailsBrowse& browse) {
            EXPECT_EQ(browse.rowCount(), 1U);
            browse.close();
        });
    list.openRow(0);
    const auto& printed = m_rig->reports.requests();
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0].layout, "purchase_order_batches_details");
    EXPECT_EQ(platform::integerOf(printed[0].values.at("pobatchnum")), 1);
    ASSERT_EQ(printed[0].records.size(), 1U);
    EXPECT_EQ(platform::rtrim(platform::textOf(printed[0].records[0].get("company"))),
              "Acme Supply");
    // The work area behind the details screen must be gone once that screen has been left.
    EXPECT_EQ(s.area("temp_po"), nullptr);
    finish();
}

// A TEST_P suite runs nothing until it is instantiated, so this line is what makes the tests above
// run.
QUORVANE_INSTANTIATE_ENGINES(PoBatchTest);

}  // namespace
}  // namespace quorvane::testing
