/*
 * Checks the review of a card batch at two levels: first the status worked out from a header
 * alone, then the browse rows, the shipping export and the review screen over rows in a store. The
 * status cases need no store and run from a value table, while the other tests share the five
 * orders and five batch rows written in SetUp and add the headers they need themselves. A
 * BatchReview reads its batch when it is built, so headers, client and run settings come before
 * it. Replies to dialogs are queued on ui() ahead of the call that asks.
 */
#include "card_batches/batch_review.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_send.h"
#include "card_batches/review_fixture.h"
#include "platform/store/table.h"
#include "support/file_support.h"
#include "support/outside_tools.h"

namespace quorvane::testing {
namespace {

using card_batches::BatchHeader;
using card_batches::BatchReview;

// --- the status table ------------------------------------------------------------------------

struct StatusCase {
    // Used as the gtest parameter name, which may hold just letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    BatchHeader header;
    const char* bstatus;
    // Whether an answer from the processor is still awaited; a batch on hold expects true here
    // even when its counts add up.
    bool needtoreadanswer;
    const char* btype;
};

class ReviewStatusTest : public ::testing::TestWithParam<StatusCase> {};

// The header is the sole input, so a case where several conditions hold at once shows which of
// them takes precedence.
TEST_P(ReviewStatusTest, FirstMatchingRowWins) {
    const card_batches::ReviewStatus status = card_batches::reviewStatus(GetParam().header);
    EXPECT_EQ(status.bstatus, GetParam().bstatus);
    EXPECT_EQ(status.needtoreadanswer, GetParam().needtoreadanswer);
    EXPECT_EQ(status.btype, GetParam().btype);
}

// Builds a header that exists, unlike the plain BatchHeader{} of the NoHeader case. Inside the
// BatchReviewTest bodies header(5) is a different function, the fixture's lookup of a stored
// header row.
BatchHeader header(bool createdreq, bool procans, bool onhold, bool canceled, int64_t sent = 0,
                   int64_t success = 0, int64_t failed = 0, bool settle = false) {
    BatchHeader h;
    h.exists = true;
    h.createdreq = createdreq;
    h.procans = procans;
    h.onhold = onhold;
    h.canceled = canceled;
    h.sentcnt = sent;
    h.successcnt = success;
    h.failedcnt = failed;
    h.settlebtch = settle;
    return h;
}

// Order of precedence shown by overlapping cases: canceled beats onhold, and onhold beats a
// finished answer (3 sent, 3 succeeded). Without those two, an answered request is complete when
// successes and failures account for the sent rows: 3 + 1 = 4 is Completed, but 2 + 1 = 3 of 4
// leaves one row lost and stays Incomplete. The settle flag changes btype alone.
INSTANTIATE_TEST_SUITE_P(
    Headers, ReviewStatusTest,
    ::testing::Values(StatusCase{"NoHeader", BatchHeader{}, "Inactive", false, "Authorization"},
                      StatusCase{"Cancelled", header(true, false, true, true), "Cancelled", false,
                                 "Authorization"},
                      StatusCase{"OnHold", header(true, true, true, false, 3, 3, 0, true),
                                 "On Hold", true, "Settlement"},
                      StatusCase{"Completed", header(true, true, false, false, 4, 3, 1),
                                 "Completed", false, "Authorization"},
                      StatusCase{"AnsweredWithLostRows", header(true, true, false, false, 4, 2, 1),
                                 "Incomplete", true, "Authorization"},
                      StatusCase{"Waiting", header(true, false, false, false, 4), "Incomplete",
                                 true, "Authorization"},
                      StatusCase{"New", header(false, false, false, false, 0, 0, 0, true), "New",
                                 false, "Settlement"}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

// --- rows of the store -------------------------------------------------------------------------

/// Batch 5: order 410 approved, order 420 declined, order 430 never sent (non-card), order 440
/// sent and unanswered whose row holds a clear card number; order 410 ships to customer 45.
class BatchReviewTest : public ReviewTest {
protected:
    // The base SetUp must run first, since the helpers below write into the store it prepares.
    void SetUp() override {
        ReviewTest::SetUp();
        for (int64_t custnum : {41, 42, 43, 44, 45}) {
            // Each phone ends in the customer number, for instance 555-0245 for customer 45, so
            // the export shows whose address was taken.
            addCustomer(custnum, {{"phone", text("555-02" + std::to_string(custnum))}});
        }
        // The one order with a separate ship-to customer; the others have to fall back on the
        // ordering customer.
        addOrder(410, 41, "25.00", {{"shiptocust", whole(45)}});
        addOrder(420, 42, "25.00");
        addOrder(430, 43, "25.00");
        addOrder(440, 44, "25.00");
        addBatchRow(5, 11, 410, 1410, {{"processed", flag(true)}, {"approval", text("OK410")}});
        addBatchRow(
            5, 12, 420, 1420,
            {{"failed", flag(true)}, {"failedtype", text("R")}, {"failreas", text("DECL")}});
        // Failed and non-card at once, so it shows which count such a row falls into. Its date is
        // earlier than the one on the other rows, which lets the screen's choice of date be seen.
        addBatchRow(5, 13, 430, 1430,
                    {{"senttoicv", flag(false)},
                     {"failed", flag(true)},
                     {"failedtype", text("N")},
                     {"mop", text("C")},
                     {"batchdate", platform::Value(platform::Date(2024, 3, 2))}});
        addBatchRow(5, 14, 440, 1440, {{"cardnum", text(kMaster)}});
        // The same order in another batch: it must stay out of batch 5's results, and it gives
        // next() a batch 6 to move to.
        addBatchRow(6, 15, 410, 1411);
    }
};

// Four of the five stored rows belong to batch 5, so a count of 5 would mean the batch filter was
// lost.
TEST_P(BatchReviewTest, BrowseRowsAreTheBatchsMasked) {
    EXPECT_EQ(card_batches::buildBrowseRows(session(), 5), 4);
    // The build leaves its result open as a named work area of the session; the test and the
    // BatchBrowse below both depend on it.
    platform::Table& rows = *session().area(card_batches::kBrowseRows);
    std::vector<std::string> seen;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        seen.push_back(std::to_string(rows.get("ordernum").integer()) + " " +
                       platform::rtrim(platform::textOf(rows.get("cardnum"))));
    }
    // Fixes the sequence as well as the masking: twelve asterisks and the last four digits, also
    // for order 440, whose stored number is in clear.
    EXPECT_EQ(seen, (std::vector<std::string>{"410 ************1111", "420 ************1111",
                                              "430 ************1111", "440 ************0004"}));
    card_batches::BatchBrowse browse(session());
    EXPECT_TRUE(browse.readOnly());
    EXPECT_EQ(browse.fields(),
              (std::vector<std::string>{"ordernum", "paynum", "ccbatchnum", "firstname", "lastname",
                                        "approval", "failed", "cardtype", "cardnum", "sales_id",
                                        "clerk", "ccbatchid"}));
    // A refused edit is reported through the return value; the browse never becomes writable.
    EXPECT_FALSE(browse.edit(0, 5, "X"));
    finish();
}

// Lets an independent CSV reader parse the file, so quoting is judged by what a consumer gets back
// and not by comparing the writer with itself.
TEST_P(BatchReviewTest, TheShippingExportReadByPythonCsv) {
    QUORVANE_REQUIRE_PYTHON();
    const std::filesystem::path file = m_config.home / "Echo_Batch_5_Shipping_Info.TXT";
    // Order 430's order row is gone: its row drops out.
    update("orders", "ordernum", whole(430), {{"odr_status", text("D")}});
    {
        auto orders = data().open(*m_registry.find("orders"), "orders_del");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            // The order number identifies one row, so the scan can stop at the first match.
            if (orders->get("ordernum").integer() == 430) {
                orders->deleteRecord();
                break;
            }
        }
    }
    // A quote and a comma in one name: unless the quote is doubled and the field enclosed, the
    // reader would split the row in the wrong place.
    update("cust", "custnum", whole(42), {{"lastname", text("O\"Neil, Jr")}});
    // The result counts data rows without the heading: four batch rows less order 430 gives 3.
    EXPECT_EQ(card_batches::writeShippingExport(session(), 5, file.string()), 3);
    // The fields are joined with a bar, which none of the test data contains, so a wrongly split
    // field shows up in the output. newline='' leaves the line ends to the csv module.
    const std::string script =
        "import csv, sys\n"
        "with open(sys.argv[1], newline='') as f:\n"
        "    for row in csv.reader(f):\n"
        "        print('|'.join(row))\n";
    // The script holds quotes and line breaks, so it needs shell quoting just as the path does.
    const std::optional<std::string> out = commandOutput(
        std::string(kPython) + " -c " + shellQuoted(script) + " " + shellQuoted(file.string()));
    ASSERT_TRUE(out);
    // Order 410 keeps customer 41 in custnum but carries the name and phone of ship-to customer
    // 45. Orders 420 and 440 have shiptocust 0 and use their own customer.
    EXPECT_EQ(*out,
              "ccbatchnum|batchdate|ordernum|cardnum|custnum|shiptocust|firstname|lastname|addr|"
              "addr2|city|state|zipcode|phone\n"
              "5|03/04/2024|410|************1111|41|45|Ann|Smith45|12 Main Street||Springfield|NY|"
              "12345|555-0245\n"
              "5|03/04/2024|420|************1111|42|0|Ann|O\"Neil, Jr|12 Main Street||Springfield|"
              "NY|12345|555-0242\n"
              "5|03/04/2024|440|************0004|44|0|Ann|Smith44|12 Main Street||Springfield|NY|"
              "12345|555-0244\n");
    // The reader strips the quotes, so the raw bytes are needed to see that headings and text
    // values are enclosed and that the clear card number appears nowhere. The 13 characters are
    // the ten letters of the heading, two quotes and a comma.
    const std::string bytes = readFile(file);
    EXPECT_EQ(bytes.find(kMaster), std::string::npos);
    EXPECT_EQ(bytes.substr(0, 13), "\"ccbatchnum\",");
    EXPECT_NE(bytes.find(",\"Smith45\","), std::string::npos) << bytes;
    // A batch without rows writes nothing.
    const std::filesystem::path none = m_config.home / "none.TXT";
    EXPECT_EQ(card_batches::writeShippingExport(session(), 99, none.string()), 0);
    EXPECT_FALSE(std::filesystem::exists(none));
    finish();
}

// The screen itself runs on the batch actions shared with the batch screen.

TEST_P(BatchReviewTest, CountsUseProcessedAndTheLatestDate) {
    // With a request created and no answer processed, the status is Incomplete.
    addHeader(5, {{"createdreq", flag(true)}, {"sentcnt", whole(3)}});
    BatchReview screen(session(), 5);
    EXPECT_EQ(screen.bstatus(), "Incomplete");
    const card_batches::ReviewCounts& c = screen.counts();
    EXPECT_EQ(c.invalid, 0);
    EXPECT_EQ(c.ready, 0);
    // Row 13 is both failed and non-card but counts here alone; the failed count of 1 is row 12.
    EXPECT_EQ(c.nonCard, 1);
    EXPECT_EQ(c.failed, 1);
    EXPECT_EQ(c.processed, 1);
    EXPECT_EQ(c.sent, 3);
    // Row 13 is dated 03/02/2024, so the later date of the other rows is the one shown.
    EXPECT_EQ(screen.batchDateText(), "03/04/2024");
    EXPECT_EQ(screen.batchNumberText(), "    5");
    // Counts are right-aligned in seven places with a thousands separator: two blanks and the five
    // characters of 1,234. The batch number above takes five places.
    EXPECT_EQ(BatchReview::countText(1234), "  1,234");
    EXPECT_EQ(screen.processorHeading(), "ICVerify processing:");
    EXPECT_TRUE(screen.holdEnabled());
    EXPECT_TRUE(screen.evalAnswerEnabled());
    EXPECT_TRUE(screen.releaseEnabled());
    EXPECT_FALSE(screen.shippingExportVisible());
    screen.exit();
    finish();
}

TEST_P(BatchReviewTest, F7EnablesTheAnswerUntilAnotherBatchIsShown) {
    addHeader(5);  // "New": no request
    // Nothing was sent, so nothing is left unanswered and the processed request reads as
    // Completed.
    addHeader(6, {{"createdreq", flag(true)}, {"procans", flag(true)}, {"sentcnt", whole(0)}});
    BatchReview screen(session(), 5);
    EXPECT_EQ(screen.bstatus(), "New");
    EXPECT_FALSE(screen.evalAnswerEnabled());
    EXPECT_FALSE(screen.holdEnabled());
    EXPECT_FALSE(screen.cancelEnabled());
    // Replying No leaves the button off, yet pressKey() still returns true because the key was
    // handled.
    ui().expectYesNo("Enabling the answer button", false);
    EXPECT_TRUE(screen.pressKey("F7"));
    EXPECT_FALSE(screen.evalAnswerEnabled());
    ui().expectYesNo("Enabling the answer button", true);
    EXPECT_TRUE(screen.pressKey("F7"));
    EXPECT_TRUE(screen.evalAnswerEnabled());
    // A refresh of the same batch keeps what F7 enabled, and the hold button stays off since F7
    // affects the answer button alone.
    screen.refresh();
    EXPECT_TRUE(screen.evalAnswerEnabled());
    EXPECT_FALSE(screen.holdEnabled());
    // Moving to another batch drops the F7 setting, so it can't carry over to a batch it was not
    // confirmed for.
    screen.next();
    EXPECT_EQ(screen.batchno(), 6);
    EXPECT_EQ(screen.bstatus(), "Completed");
    EXPECT_FALSE(screen.evalAnswerEnabled());
    // At the last batch next() gives a message and stays where it is.
    screen.next();
    EXPECT_EQ(screen.batchno(), 6);
    EXPECT_EQ(messages_of(platform::MessageKind::Message).back(), " This is the Last batch...");
    // The key is bound on the session, which outlives the screen, so exit() has to release it.
    screen.exit();
    EXPECT_FALSE(session().keys.isBound("F7"));
    finish();
}

// With no batch to find, the request for the latest one (-1) settles on batch 0, and moving either
// way gives a message without changing the number.
TEST_P(BatchReviewTest, NoRowsAtAllShowsBatchZeroInactive) {
    emptyBatches();
    runOn(-1);
    BatchReview screen(session(), -1);
    EXPECT_EQ(screen.batchno(), 0);
    EXPECT_EQ(screen.maxbatch(), 0);
    EXPECT_EQ(screen.bstatus(), "Inactive");
    EXPECT_EQ(screen.counts().sent, 0);
    EXPECT_EQ(screen.batchDateText(), "");
    screen.back();
    screen.next();
    EXPECT_EQ(screen.batchno(), 0);
    EXPECT_EQ(
        messages_of(platform::MessageKind::Message),
        (std::vector<std::string>{" This is the first batch...", " This is the Last batch..."}));
    screen.exit();
    finish();
}

TEST_P(BatchReviewTest, ThePanelsBatchNumberWinsOverTheRunsAndMinusOneIsTheLatest) {
    addHeader(5);
    addHeader(6);
    runOn(5);
    EXPECT_EQ(card_batches::reviewBatchNumber(session()), 5);
    {
        // A batchno variable set in this scope hides the run's number 5. The value -1 is passed on
        // unchanged by reviewBatchNumber(); the screen is what turns it into the highest batch, 6.
        core::PrivateMemvars values(session());
        values.set("batchno", platform::Value(-1));
        EXPECT_EQ(card_batches::reviewBatchNumber(session()), -1);
        BatchReview screen(session(), card_batches::reviewBatchNumber(session()));
        EXPECT_EQ(screen.batchno(), 6);
        screen.exit();
    }
    // The variable went with its scope, so the run's own number counts again.
    EXPECT_EQ(card_batches::reviewBatchNumber(session()), 5);
    finish();
}

// Order 450 is pending under another hold code beforehand: release has to fail its batch row
// without overwriting the reason already on the order.
TEST_P(BatchReviewTest, ReleaseOnThisScreenSetsTheHoldReasonAndTheFailedCount) {
    addHeader(5, {{"createdreq", flag(true)}, {"sentcnt", whole(3)}});
    addBatchRow(5, 16, 450, 1450);
    addOrder(450, 45, "25.00", {{"pending", flag(true)}, {"holdcode", text("OTHER")}});
    BatchReview screen(session(), 5);
    ASSERT_TRUE(screen.releaseEnabled());
    ui().expectYesNo("Release these orders from this batch and PEND them?", true);
    screen.releaseUnresolved();
    // Order 440 pended with the duplicate-charge reason; order 450 already pending is left.
    EXPECT_TRUE(platform::logicalOf(orderRow(440).get("pending")));
    EXPECT_EQ(textIn(orderRow(440), "holdcode"), "CCB#5");
    EXPECT_EQ(textIn(orderRow(440), "holdreason"), "Inc. CC Batch - may be duplicate charge");
    EXPECT_EQ(textIn(orderRow(450), "holdcode"), "OTHER");
    // Both rows failed; the header counts every failed row, the non-card one included.
    EXPECT_TRUE(platform::logicalOf(batchRow(5, 440).get("failed")));
    EXPECT_TRUE(platform::logicalOf(batchRow(5, 450).get("failed")));
    // Rows 12 and 13 had failed before; the release adds 14 and 16, which makes 4.
    EXPECT_EQ(header(5)->get("failedcnt").integer(), 4);
    screen.exit();
    finish();
}

// The review screen leaves hold and cancel available on a held batch, unlike CardBatchScreen,
// where a hold turns them off.
TEST_P(BatchReviewTest, HoldRefreshesAndLeavesOnlyTheAnswerActions) {
    addHeader(5, {{"createdreq", flag(true)}, {"sentcnt", whole(3)}});
    BatchReview screen(session(), 5);
    ui().expectYesNo("Still put it On Hold?", true);
    screen.putOnHold();
    EXPECT_EQ(screen.bstatus(), "On Hold");
    EXPECT_TRUE(screen.evalAnswerEnabled());
    EXPECT_TRUE(screen.holdEnabled());
    EXPECT_TRUE(screen.cancelEnabled());
    EXPECT_FALSE(screen.othersEnabled());
    EXPECT_FALSE(screen.releaseEnabled());
    EXPECT_TRUE(platform::logicalOf(header(5)->get("onhold")));
    screen.exit();
    finish();
}

// No exit() follows, because cancel() closes the screen itself. The unanswered row of order 440 is
// marked with failed type C.
TEST_P(BatchReviewTest, CancelClosesTheScreen) {
    addHeader(5, {{"createdreq", flag(true)}, {"sentcnt", whole(3)}});
    BatchReview screen(session(), 5);
    ui().expectYesNo("Still cancel?", true);
    screen.cancel();
    EXPECT_TRUE(screen.closed());
    EXPECT_TRUE(platform::logicalOf(header(5)->get("canceled")));
    EXPECT_EQ(textIn(batchRow(5, 440), "failedtype"), "C");
    finish();
}

TEST_P(BatchReviewTest, ClientSixtyFourExportsShipping) {
    // The client is set before the screen is built; the export button was hidden for the client
    // used in the counts test.
    useClient(64);
    addHeader(5, {{"createdreq", flag(true)}, {"procans", flag(true)}, {"sentcnt", whole(3)}});
    BatchReview screen(session(), 5);
    EXPECT_TRUE(screen.shippingExportVisible());
    // A cancelled file dialog writes nothing.
    ui().expectYesNo("Export shipping address information for this batch?", true);
    // An empty optional stands for a dialog closed without a file name; the export then ends
    // without a message of either kind.
    ui().expectSaveFile(std::nullopt, "Save As:");
    screen.shippingExport();
    EXPECT_EQ(shown(platform::ShownKind::MessBlue).size() +
                  messages_of(platform::MessageKind::Message).size(),
              0U);
    const std::filesystem::path file = m_config.home / "ship.TXT";
    ui().expectYesNo("Export shipping address information for this batch?", true);
    ui().expectSaveFile(file.string(), "Save As:");
    screen.shippingExport();
    EXPECT_TRUE(std::filesystem::exists(file));
    // The list holds both attempts, so a single entry also confirms that the first one stayed
    // silent.
    EXPECT_EQ(messages_of(platform::MessageKind::Message),
              std::vector<std::string>{"The export file has been created."});
    screen.exit();
    finish();
}

// A TEST_P suite runs no tests until it is instantiated; this supplies the parameter values.
QUORVANE_INSTANTIATE_ENGINES(BatchReviewTest);

}  // namespace
}  // namespace quorvane::testing
