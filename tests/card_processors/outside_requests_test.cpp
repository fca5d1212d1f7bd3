// The outside processors' shared pieces: the rows of a request, the credit split, the send
// of a request file with its marks and holds, the undo of a post's marks, the lookup of an
// answer's row, the answer reader, backups and amounts.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_processors/outside_fixture.h"
#include "card_processors/outside_requests.h"
#include "card_processors/request_staging.h"
#include "platform/crash_point.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using namespace card_processors;

// markRowsSent builds its texts from these three parts: the name goes into the order's status
// line, the code into `holdcode`, and the head is joined to the request kind and "Batch". With
// "processed" the head "CC External " gives "CC External processed Batch", which is why it ends in
// a space.
const OutsideProcessor kTestProcessor{
    .name = "External Processor", .holdCode = "CCExternal", .holdReasonHead = "CC External "};

// Gives each test a started batch of "External Processor". The expected values lean on the
// fixture's rows: order 3001 has row id 105, order 3005 has code C4 and order 3006 has no customer
// record. A change to those rows moves the numbers here.
class OutsideRequestsTest : public OutsideBatchTest {
protected:
    void SetUp() override {
        // The steps build on one another: the base set-up, then the batch, then the run on it. The
        // processor name has to be the same in both calls, and the same as in kTestProcessor.
        OutsideBatchTest::SetUp();
        fixtureBatch("External Processor");
        startBatch(kOutsideBatch, false, false, "External Processor");
    }

    // Keeps the sequence of the rows, so a comparison with a list checks their sorting as well as
    // which rows came back.
    std::vector<int64_t> orderNumbers(const std::vector<RequestRow>& rows) {
        std::vector<int64_t> numbers;
        for (const RequestRow& row : rows) {
            numbers.push_back(row.ordernum());
        }
        return numbers;
    }
    std::vector<int64_t> recnos(const std::vector<RequestRow>& rows) {
        std::vector<int64_t> numbers;
        for (const RequestRow& row : rows) {
            numbers.push_back(row.recno);
        }
        return numbers;
    }
};

// A settlement request comes first, because its last row shows the ship-to record that the first
// row lacks. Then two rows are changed and a filter is given, so that the rows fall into the
// different groups of the result.
TEST_P(OutsideRequestsTest, RequestRowsComeInOrderNumberOrderAndNameTheRowsLeftOpen) {
    const RequestRows shipTo = requestRows(session(), kOutsideBatch, "settled");
    ASSERT_EQ(shipTo.rows.back().ordernum(), 3007);
    ASSERT_TRUE(shipTo.rows.back().shipTo.has_value());
    EXPECT_EQ(textIn(*shipTo.rows.back().shipTo, "lastname"), "Adams");
    EXPECT_FALSE(shipTo.rows.front().shipTo.has_value());

    // These two updates take orders 3002 and 3007 out of the three lists. The row marked sent is
    // still counted in alreadySent, while the failed one is counted nowhere.
    update("ccbatch", "ccbatchid", whole(107), {{"senttoicv", flag(true)}});
    update("ccbatch", "ccbatchid", whole(101), {{"failed", flag(true)}});
    // The predicate says what the processor takes. It turns down code C4, so order 3005 moves from
    // the sendable rows to notSendable instead of vanishing silently.
    const RequestRows rows = requestRows(session(), kOutsideBatch, "processed",
                                         [](const RequestRow& row) { return row.code() != "C4"; });
    EXPECT_EQ(orderNumbers(rows.rows), (std::vector<int64_t>{3001, 3003, 3004}));
    EXPECT_EQ(orderNumbers(rows.noCustomer), (std::vector<int64_t>{3006}));
    EXPECT_EQ(orderNumbers(rows.notSendable), (std::vector<int64_t>{3005}));
    EXPECT_EQ(rows.alreadySent, 1);
    // Three sendable rows, one without a customer and one not taken make 3 + 1 + 1 = 5. The row
    // already sent is not open.
    EXPECT_EQ(rows.openCount(), 5);
    ASSERT_TRUE(rows.rows[0].customer.has_value());
    EXPECT_EQ(textIn(*rows.rows[0].customer, "zipcode"), "12345-6789");
    // Each reason gets its own sentence with its order numbers, and a carriage return parts the
    // two sentences.
    EXPECT_EQ(leftOpenNote(rows, "Federal Blue"),
              "Not sent, left open in the batch (no customer record): order # 3006.\r"
              "Not sent, left open in the batch (a transaction Federal Blue does not take): "
              "order # 3005.");
}

// Without a filter order 3005 is sendable too, so six rows come back. Two are marked sent, one is
// failed and the others must stay untouched. The same marks are then undone.
TEST_P(OutsideRequestsTest, MarksHoldOnlyTheRowsSentAndFailTooLargeAmountsInOneCommit) {
    const RequestRows rows = requestRows(session(), kOutsideBatch, "processed");
    ASSERT_EQ(rows.rows.size(), 6u);
    // Rows are handed over by record number, not by row id or order number. The rows are sorted by
    // order number, so index 0, 1 and 2 stand for orders 3001, 3002 and 3003.
    const std::vector<int64_t> sent = {rows.rows[0].recno, rows.rows[1].recno};
    const std::optional<SentMarks> marks =
        markRowsSent(session(), kTestProcessor, kOutsideBatch, "processed", sent,
                     {RowFailure{rows.rows[2].recno, amountTooLargeText("Federal Blue")}}, 2);
    ASSERT_TRUE(marks.has_value());
    EXPECT_TRUE(batchRow(kOutsideBatch, 3001).get("senttoicv").logical());
    EXPECT_TRUE(batchRow(kOutsideBatch, 3002).get("senttoicv").logical());
    // Order 3005 was among the rows read but is in neither list passed on, so it must not be
    // marked.
    EXPECT_FALSE(batchRow(kOutsideBatch, 3005).get("senttoicv").logical());
    // A row whose amount does not fit gets a failure reason but no sent mark, since nothing of it
    // goes to the processor. Its order is not put on hold either, as the check of order 3003 below
    // shows.
    const platform::Record failed = batchRow(kOutsideBatch, 3003);
    EXPECT_TRUE(failed.get("failed").logical());
    EXPECT_EQ(textIn(failed, "failreas"), "Amount too large for the Federal Blue file.");
    EXPECT_FALSE(failed.get("senttoicv").logical());

    const platform::Record held = orderRow(3001);
    EXPECT_TRUE(held.get("pending").logical());
    // `orders.holdcode` is C(9): the code is kept as far as the field holds it.
    EXPECT_EQ(textIn(held, "holdcode"), "CCExterna");
    EXPECT_EQ(textIn(held, "holdreason"), "CC External processed Batch");
    // The line is compared to the letter, odd grammar included. It carries the processor's name,
    // the request kind, the batch number, the time and the user.
    EXPECT_EQ(textIn(held, "odrstatus"),
              " This order has be sent to: External Processor for cc processed Waiting for "
              "response. Batch#: 57 Sent on 03/05/2024 02:07:09 PM by: ABC");
    EXPECT_FALSE(orderRow(3003).get("pending").logical());
    EXPECT_FALSE(orderRow(3005).get("pending").logical());
    EXPECT_EQ(orderRow(3001).get("ccbatchnum").integer(), kOutsideBatch);
    ASSERT_TRUE(header(kOutsideBatch).has_value());
    EXPECT_TRUE(header(kOutsideBatch)->get("createdreq").logical());
    EXPECT_EQ(header(kOutsideBatch)->get("sentcnt").integer(), 2);

    // The post a user gives up: everything as it was.
    ASSERT_TRUE(undoRowsSent(session(), *marks));
    // The undo works from the SentMarks that markRowsSent returned, so a caller must keep them for
    // as long as the post can be given up. It takes back the failure of order 3003 along with the
    // sent marks, and the hold and status texts return to empty.
    EXPECT_FALSE(batchRow(kOutsideBatch, 3001).get("senttoicv").logical());
    EXPECT_FALSE(batchRow(kOutsideBatch, 3003).get("failed").logical());
    EXPECT_FALSE(orderRow(3001).get("pending").logical());
    EXPECT_EQ(textIn(orderRow(3001), "holdcode"), "");
    EXPECT_EQ(textIn(orderRow(3001), "odrstatus"), "");
}

TEST_P(OutsideRequestsTest, AHistoryThatIsNotEmptyGetsABlankLineBeforeTheSentLine) {
    update("orders", "ordernum", whole(3001), {{"odrstatus", text("Keyed by phone")}});
    const RequestRows rows = requestRows(session(), kOutsideBatch, "processed");
    ASSERT_TRUE(markRowsSent(session(), kTestProcessor, kOutsideBatch, "processed",
                             {rows.rows[0].recno}, {}, 1));
    // The 44 characters are 14 of the old text, 2 carriage returns and 28 of the sent line's
    // beginning. On an empty history, as in the test above, the sent line comes first with no
    // blank line.
    EXPECT_EQ(textIn(orderRow(3001), "odrstatus").substr(0, 44),
              "Keyed by phone\r\r This order has be sent to: ");
}

// Order 3004 is the one credit of the batch. The split moves its row to a new batch number and
// leaves the sales where they are, so the two can go out as separate requests.
TEST_P(OutsideRequestsTest, CreditSplitMovesTheCreditsAndAddsTheirHeaderTogether) {
    const std::optional<CreditSplit> split = splitCredits(session(), kOutsideBatch);
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->saleCount, 5);
    EXPECT_EQ(split->creditCount, 1);
    EXPECT_TRUE(split->separate);
    EXPECT_NE(split->creditsBatchno, kOutsideBatch);
    // The result is also kept in the run's state, so both places must name the same credits batch.
    EXPECT_TRUE(batchRun(session()).ll_separate_credits_batch);
    EXPECT_EQ(batchRun(session()).ln_credits_batchno, split->creditsBatchno);
    const std::vector<platform::Record> credits = batchRows(split->creditsBatchno);
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(credits[0].get("ordernum").integer(), 3004);
    EXPECT_EQ(textIn(credits[0], "transtype"), "CREDIT");
    // The split also fills `transtype` on the rows that stay. Order 3005 has code C4, for which
    // upperCaseTransactionType gives an empty text, so its field stays blank.
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3001), "transtype"), "SALES");
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3005), "transtype"), "");
    const std::optional<platform::Record> creditsHeader = header(split->creditsBatchno);
    ASSERT_TRUE(creditsHeader.has_value());
    // The new batch needs a header of its own that names the same processor. It starts on hold.
    EXPECT_EQ(textIn(*creditsHeader, "ccprocess"), "External Processor");
    EXPECT_TRUE(creditsHeader->get("onhold").logical());

    // A second request of the batch has no credits left to split.
    const std::optional<CreditSplit> again = splitCredits(session(), kOutsideBatch);
    // With nothing to move, the call still succeeds: separate is false and the credits batch is
    // the batch itself. An empty optional would mean something else, so callers must look at the
    // flag.
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(again->separate);
    EXPECT_EQ(again->creditsBatchno, kOutsideBatch);
}

TEST_P(OutsideRequestsTest, ARequestFileWithUnansweredRowsIsNeverReplaced) {
    const RequestRows rows = requestRows(session(), kOutsideBatch, "processed");
    // Both requests below use this one path, so the second meets the file of the first.
    const fs::path target = outsideFolder() / "ACME_cc_batchno-57.req";
    FileRequest first{target, "first\r\n", {rows.rows[0].recno}, {}, 1};
    ASSERT_EQ(sendRequestFile(session(), kTestProcessor, kOutsideBatch, "processed", first),
              SendOutcome::Sent);
    EXPECT_EQ(fileBytes(target), "first\r\n");
    // The request holds card data, so the group must have no read permission on it.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::group_read, fs::perms::none);

    FileRequest second{target, "second\r\n", {rows.rows[1].recno}, {}, 1};
    EXPECT_EQ(sendRequestFile(session(), kTestProcessor, kOutsideBatch, "processed", second),
              SendOutcome::Refused);
    // A refusal has to leave both sides alone: the file keeps its old bytes and order 3002 gets no
    // sent mark. A mark without a file would leave a row waiting for an answer to a request that
    // never went out.
    EXPECT_EQ(fileBytes(target), "first\r\n");
    EXPECT_FALSE(batchRow(kOutsideBatch, 3002).get("senttoicv").logical());
    EXPECT_NE(ui().lastMessage().find("never replaced or extended"), std::string::npos);

    // Once its row carries an answer, the old file is only card data: it makes way.
    update("ccbatch", "ccbatchid", whole(105), {{"processed", flag(true)}});
    EXPECT_EQ(sendRequestFile(session(), kTestProcessor, kOutsideBatch, "processed", second),
              SendOutcome::Sent);
    EXPECT_EQ(fileBytes(target), "second\r\n");
}

// Recovery looks at a request that was staged but not published and decides by the sent mark of
// its row. The two halves of the test differ in that mark: one file is published, the other
// deleted.
TEST_P(OutsideRequestsTest, AStagedRequestMarkedSentIsPublishedByTheNextRequest) {
    const RequestRows rows = requestRows(session(), kOutsideBatch, "processed");
    const fs::path target = outsideFolder() / "ACME_cc_batchno-57.req";
    // A run that stopped between its marks and its publishing.
    const StagedRequest staged = stagedRequestFor(target, kOutsideBatch, rows.rows[0].ccbatchid());
    std::string error;
    ASSERT_TRUE(stageRequest(staged, "staged\r\n", error));
    ASSERT_TRUE(markRowsSent(session(), kTestProcessor, kOutsideBatch, "processed",
                             {rows.rows[0].recno}, {}, 1));
    // The result is the number of requests published: 1 here, and 0 below, where the staged file
    // is deleted.
    EXPECT_EQ(recoverRequestFile(session(), target, kOutsideBatch), 1);
    EXPECT_EQ(fileBytes(target), "staged\r\n");
    EXPECT_FALSE(fs::exists(staged.staged));
    // One never marked is deleted.
    const StagedRequest unmarked =
        stagedRequestFor(target, kOutsideBatch, rows.rows[1].ccbatchid());
    ASSERT_TRUE(stageRequest(unmarked, "unmarked\r\n", error));
    EXPECT_EQ(recoverRequestFile(session(), target, kOutsideBatch), 0);
    EXPECT_FALSE(fs::exists(unmarked.staged));
}

// Row 201 is the model that is found in another batch. Rows 202, 203 and 204 each differ from it
// in one respect, so each refusal is due to a single condition.
TEST_P(OutsideRequestsTest, AnAnswerReachesAnotherBatchOnlyWhenThatRowAwaitsTheSameProcessor) {
    addHeader(58, {{"ccprocess", text("External Processor")}});
    addHeader(59, {{"ccprocess", text("Federal Blue")}});
    cardOrder(4001, 11, "9.00");
    cardOrder(4002, 11, "9.00");
    cardOrder(4003, 11, "9.00");
    cardOrder(4004, 11, "9.00");
    addBatchRow(58, {.id = 201, .ordernum = 4001, .paynum = 4001, .custnum = 11},
                false, {{"senttoicv", flag(true)}});
    addBatchRow(58, {.id = 202, .ordernum = 4002, .paynum = 4002, .custnum = 11}, false,
                {{"senttoicv", flag(true)}, {"processed", flag(true)}});
    addBatchRow(59, {.id = 203, .ordernum = 4003, .paynum = 4003, .custnum = 11}, false,
                {{"senttoicv", flag(true)}});
    addBatchRow(58, {.id = 204, .ordernum = 4004, .paynum = 4004, .custnum = 11});
    struct Case {
        int64_t id;
        bool found;
    };
    // Row 105 is found although it was never marked sent: the conditions on mark and processor
    // concern rows of other batches. Id 999 belongs to no row.
    for (const Case& c : std::vector<Case>{{105, true},    // this batch's row
                                           {201, true},    // sent, unanswered, same processor
                                           {202, false},   // already answered
                                           {203, false},   // another processor's batch
                                           {204, false},   // never sent
                                           {999, false}}) {
        EXPECT_EQ(locateAnswerRow(session(), kOutsideBatch, c.id, "External Processor").has_value(),
                  c.found)
            << "row id " << c.id;
    }
}

TEST(OutsideAnswerColumns, ColumnsAreReadByNumberAndCutToTheirWidth) {
    // A column is given by its number, counted from 1, its name and its width. The flag after the
    // separator turns on quoted values, as the comma layout below uses them.
    const AnswerLayout tabs{'\t', false,
                            {{1, "paystatus", 1}, {2, "approval", 15}, {8, "ccbatchid", 7,
                                                                         ColumnKind::Number}}};
    const AnswerRecord full = readAnswerColumns(
        "1\tA123456789012345678\tx\ty\t03/05/2024\tz\tw\t105\tv\t49.50\textra", tabs);
    EXPECT_EQ(full.text("paystatus"), "1");
    // The approval is cut to 15 characters: the "A" and 14 digits.
    EXPECT_EQ(full.text("approval"), "A12345678901234");
    EXPECT_EQ(full.whole("ccbatchid"), 105);
    // The count covers the values on the line, here 11, and not just the three named in the
    // layout.
    EXPECT_EQ(full.valueCount(), 11u);
    const AnswerRecord shortLine = readAnswerColumns("2\tDECLINED", tabs);
    // A line that ends early is no error. The missing column reads as empty text and gives no
    // number, which callers must tell apart from zero.
    EXPECT_EQ(shortLine.text("ccbatchid"), "");
    EXPECT_EQ(shortLine.whole("ccbatchid"), std::nullopt);
    EXPECT_EQ(readAnswerColumns("1\tA\t\t\t\t\t\tabc", tabs).whole("ccbatchid"), std::nullopt);
    // The cut to the width comes before the number is read, so the eight digits 12345678 become
    // 1234567.
    EXPECT_EQ(readAnswerColumns("1\tA\t\t\t\t\t\t12345678", tabs).whole("ccbatchid"), 1234567);

    const AnswerLayout commas{',', true, {{1, "a", 10}, {2, "b", 10}, {3, "c", 3}}};
    const AnswerRecord quoted = readAnswerColumns("\"Smith, Jr\",\"x\",12345", commas);
    EXPECT_EQ(quoted.text("a"), "Smith, Jr");
    EXPECT_EQ(quoted.text("b"), "x");
    EXPECT_EQ(quoted.text("c"), "123");
    // A quote that is never closed does not swallow the rest of the line: the separator still ends
    // the value.
    const AnswerRecord open = readAnswerColumns("\"open,b,c", commas);
    EXPECT_EQ(open.text("a"), "open");
    EXPECT_EQ(open.text("b"), "b");
}

TEST(OutsideAnswerLines, LinesOfEveryEndingAreReadAndBadFilesRefused) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("outside_lines_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct Case {
        const char* name;
        std::string bytes;
        bool readable;
        std::vector<std::string> lines;
    };
    for (const Case& c : std::vector<Case>{
             {"crlf", "a\tb\r\nc\r\n", true, {"a\tb", "c"}},
             {"cr only", "a\rb\r", true, {"a", "b"}},
             {"blank lines", "\r\na\r\n\r\n  \r\nb", true, {"a", "b"}},
             {"empty", "", true, {}},
             {"binary", std::string("a\0b", 3), false, {}},
             {"control", "a\x01" "b\r\n", false, {}}}) {
        // The same file is written anew for each case, so no case depends on an earlier one.
        const fs::path file = folder / "answer.txt";
        OutsideBatchTest::writeBytes(file, c.bytes);
        std::string text;
        std::string error;
        const auto lines = readAnswerLines(file.string(), text, error);
        ASSERT_EQ(lines.has_value(), c.readable) << c.name;
        // A refused file must come with a reason, and there are no lines to read after it.
        if (!lines) {
            EXPECT_NE(error, "") << c.name;
            continue;
        }
        std::vector<std::string> read;
        for (const RawPair& pair : *lines) {
            read.push_back(pair.line1);
        }
        EXPECT_EQ(read, c.lines) << c.name;
    }
    std::string text;
    std::string error;
    EXPECT_FALSE(readAnswerLines((folder / "missing.txt").string(), text, error));
    EXPECT_EQ(error, "ERROR 1001: Cannot open answer file!");
    fs::remove_all(folder);
}

TEST(OutsideBackups, ABackupNeverReplacesAFileAndHoldsNoCardOrCode) {
    const fs::path folder = fs::temp_directory_path() / ("outside_backup_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path wanted = folder / "FedBlue_Batch_57_Processed_Request.BAK";
    EXPECT_EQ(freeBackupName(wanted), wanted);
    // With the wanted name and its "_2" both taken, the next free name is "_3". The number goes
    // before the extension.
    OutsideBatchTest::writeBytes(wanted, "earlier");
    OutsideBatchTest::writeBytes(folder / "FedBlue_Batch_57_Processed_Request_2.BAK", "earlier 2");
    EXPECT_EQ(freeBackupName(wanted), folder / "FedBlue_Batch_57_Processed_Request_3.BAK");

    const fs::path source = folder / "57_CORLETT_SALE.TXT";
    OutsideBatchTest::writeBytes(source, "105~57~4111111111111111~918~x~\r\n106~57~5500000000000004~627~y~\r\n");
    std::string error;
    // The mask names the separator and the columns to empty, counted from 1. Column 4 holds the
    // security code. The card number in column 3 is not listed and is masked all the same.
    const auto written = writeMaskedBackup(source, wanted, BackupMask{'~', {4}}, error);
    ASSERT_TRUE(written.has_value()) << error;
    EXPECT_EQ(*written, folder / "FedBlue_Batch_57_Processed_Request_3.BAK");
    // The source held the cards in the clear, so it must be gone once the masked copy exists.
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(OutsideBatchTest::fileBytes(wanted), "earlier");
    const std::string masked = OutsideBatchTest::fileBytes(*written);
    EXPECT_EQ(masked.find("4111111111111111"), std::string::npos);
    EXPECT_EQ(masked.find("918"), std::string::npos);
    EXPECT_EQ(masked.find("627"), std::string::npos);
    // The last four digits stay, the code is emptied and its separators remain, so the later
    // columns keep their places.
    EXPECT_NE(masked.find("1111~~x~"), std::string::npos) << masked;
    EXPECT_EQ(fs::status(*written).permissions() & fs::perms::others_read, fs::perms::none);
    fs::remove_all(folder);
}

TEST(OutsideAmounts, AnAmountFitsItsWidthOrIsRefused) {
    using platform::Decimal;
    // The width counts the decimal point: "9999.99" takes 7 characters and "10000.00" takes 8. A
    // minus sign is left out of the count unless the last argument is true, which makes "-9999.99"
    // too long for 7.
    EXPECT_TRUE(amountFits(Decimal::parseOrThrow("9999.99"), 7, 2));
    EXPECT_FALSE(amountFits(Decimal::parseOrThrow("10000.00"), 7, 2));
    EXPECT_TRUE(amountFits(Decimal::parseOrThrow("-9999.99"), 7, 2));
    EXPECT_FALSE(amountFits(Decimal::parseOrThrow("-9999.99"), 7, 2, true));
    EXPECT_TRUE(amountFits(Decimal::parseOrThrow("999999.99"), 9, 2));
    EXPECT_EQ(amountTooLargeText("Harrowgate"), "Amount too large for the Harrowgate file.");
    // Year and month change places: "29" and "12" become "1229".
    EXPECT_EQ(mmyyFromYymm("2912"), "1229");
    EXPECT_EQ(mixedCaseTransactionType("CO"), "Sales");
    EXPECT_EQ(mixedCaseTransactionType("C6"), "Authorize");
    EXPECT_EQ(upperCaseTransactionType("C4"), "");
}

// The TEST_P cases above run through this instantiation. The plain TEST cases use no session and
// run without it.
QUORVANE_INSTANTIATE_ENGINES(OutsideRequestsTest);

}  // namespace
}  // namespace quorvane::testing
