// The Federal Blue exchange: the sale and credit files against their hand-written golden
// files, the credit split, amounts too wide for the file, a waiting file never extended, the
// answer's table of outcomes, masked backups under free names, and a whole batch against the
// fake card peer leaving no card number or security code behind.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_send.h"
#include "card_processors/batch_contract.h"
#include "card_processors/federal_blue.h"
#include "card_processors/outside_fixture.h"
#include "support/fake_card_peer/peer_process.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using card_processors::batchRun;
using card_processors::cc_federal_blue_evaluate_ans;
using card_processors::cc_requestfile_federal_blue;

// Runs the Federal Blue request writer and answer reader on a prepared batch 57 and compares
// files, rows and messages with fixed expectations. The writer moves credits to a batch of their
// own, so a single send() can leave two files and two headers; the new batch number is read from
// the session's batchRun state. fixture() must run first, and another batch needs startBatch()
// before it is sent or evaluated. evaluate() queues the dialogs the reader will raise and then
// applies the answer to the stored rows.
const fs::path kData = QUORVANE_FEDERAL_BLUE_DATA;
// The reader drops the first line whatever it holds, so an answer has to start with this header or
// lose its first row.
const std::string kHeader =
    "BatchNum,BatchID,FedBlueID,BankID,AuthCode,Date,Status,Amount,CCNum,TransactionType\r\n";

std::string answerLine(const std::string& id, const std::string& status, const std::string& code,
                       const std::string& fedblueId = "12345") {
    // The id is the second value, the code the fifth and the status the seventh. The batch number
    // stays 57 even for a row moved to the credits batch, because the row is found by its id.
    return "57," + id + "," + fedblueId + ",9876543210," + code + ",03/05/2024," + status +
           ",1.00,XXXXXXXXXXXX1111,SALES\r\n";
}

// Keeps the batch number as a parameter of its helpers, unlike a one-batch exchange, because
// credits are sent and answered under a number that is known only after send().
class FederalBlueTest : public OutsideBatchTest {
protected:
    void fixture(bool settles = false) { startFixtureBatch("Federal Blue", settles); }
    fs::path file(int64_t batchno) const {
        // Sale and credit files share this pattern and differ just in their number, so a credit
        // file also has SALE in its name.
        return outsideFolder() / (std::to_string(batchno) + "_CORLETT_SALE.TXT");
    }
    int64_t send(int64_t batchno = kOutsideBatch) {
        ui().expectYesNo(" Create Credit Card request file? ", true);
        // The function reads the field to set from the current run, so the batch passed here
        // should be the one last started.
        return cc_requestfile_federal_blue(session(), batchno, batchRun(session()).procsetlfield);
    }
    int evaluate(const std::string& answer, bool failedAsked, bool lostAsked,
                 int64_t batchno = kOutsideBatch) {
        // A fixed name for all answers: the reader turns the file into a backup, which frees the
        // name for the next call.
        const fs::path picked = outsideFolder() / "fedblue_answer.txt";
        pickAnswer(picked, answer, failedAsked, lostAsked);
        return cc_federal_blue_evaluate_ans(session(), batchno, "processed");
    }
};

// Follows the seven fixture rows to their places: four sales stay in batch 57, one credit moves to
// a new batch, and two rows are left open.
TEST_P(FederalBlueTest, SalesAndCreditsAreSplitAndWrittenByteForByte) {
    fixture();
    // The result counts the sales 3001, 3002, 3003 and 3007. The credit 3004 is counted apart, in
    // ln_credits_sentcnt.
    EXPECT_EQ(send(), 4);
    const card_processors::BatchRun& run = batchRun(session());
    // Must hold before the credits number is used; without a split there would be no second batch
    // to look at.
    ASSERT_TRUE(run.ll_separate_credits_batch);
    const int64_t credits = run.ln_credits_batchno;
    EXPECT_NE(credits, kOutsideBatch);
    EXPECT_EQ(run.ln_credits_sentcnt, 1);
    expectGolden(file(kOutsideBatch), kData / "fixture_sale.txt");
    expectGolden(file(credits), kData / "fixture_credit.txt");
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue).back(),
              " Federal Blue sale and credit export files have been created. \rSales transactions "
              "were sent in batch #57\rCredit transactions were sent in batch #" +
                  std::to_string(credits) +
                  "\r\rNot sent, left open in the batch (no customer record): order # 3006.\rNot "
                  "sent, left open in the batch (a transaction Federal Blue does not take): order "
                  "# 3005.");
    for (const int64_t ordernum : {3001, 3002, 3003, 3007}) {
        EXPECT_TRUE(batchRow(kOutsideBatch, ordernum).get("senttoicv").logical()) << ordernum;
        EXPECT_EQ(textIn(orderRow(ordernum), "holdcode"), "CCFedBlue") << ordernum;
    }
    // 3005 has a transaction type that this processor does not take and 3006 has no customer. Both
    // must stay unsent and their orders free of the pending mark, so that they can still be
    // handled.
    for (const int64_t ordernum : {3005, 3006}) {
        EXPECT_FALSE(batchRow(kOutsideBatch, ordernum).get("senttoicv").logical()) << ordernum;
        EXPECT_FALSE(orderRow(ordernum).get("pending").logical()) << ordernum;
    }
    // The row is looked up under the new number, which shows that it was moved there and marked as
    // sent in its new batch.
    const platform::Record credit = batchRow(credits, 3004);
    EXPECT_TRUE(credit.get("senttoicv").logical());
    EXPECT_EQ(textIn(credit, "transtype"), "CREDIT");
    // The history has to name the credits batch and not 57, or the order could not be traced to
    // the file it went out in.
    EXPECT_NE(textIn(orderRow(3004), "odrstatus")
                  .find("This order has be sent to: Federal Blue for cc processed Waiting for "
                        "response. Batch#: " +
                        std::to_string(credits) + " Sent on 03/05/2024 02:07:09 PM by: ABC"),
              std::string::npos);
    EXPECT_EQ(textIn(orderRow(3004), "holdreason"), "CC Federal Blue processed Batch");
    ASSERT_TRUE(header(credits).has_value());
    EXPECT_EQ(textIn(*header(credits), "ccprocess"), "Federal Blue");
    EXPECT_EQ(header(credits)->get("sentcnt").integer(), 1);
}

// Goes through the batch screen's createRequestFile() instead of the writer alone, to check that
// the two together keep one correct header for each of the two batches.
TEST_P(FederalBlueTest, TheBatchScreenRecordsBothHeadersOnceAndPutsThemOnHold) {
    fixture();
    card_batches::BatchRequestInputs inputs;
    inputs.processor = "Federal Blue";
    inputs.cardTypes = "All CC Types";
    bool built = true;
    ui().expectYesNo(" Create Credit Card request file? ", true);
    EXPECT_EQ(card_batches::createRequestFile(session(), kOutsideBatch, inputs, built),
              card_batches::RequestOutcome::OnHold);
    const int64_t credits = batchRun(session()).ln_credits_batchno;
    // Asserted, not just expected: if no split took place, the credit checks below would read the
    // sale batch.
    ASSERT_NE(credits, kOutsideBatch);
    const std::optional<platform::Record> sale = header(kOutsideBatch);
    ASSERT_TRUE(sale.has_value());
    EXPECT_TRUE(sale->get("onhold").logical());
    EXPECT_TRUE(sale->get("createdreq").logical());
    EXPECT_EQ(sale->get("sentcnt").integer(), 4);
    // Counts the header rows for the credits number, since the screen must not add a second one to
    // the header made for the split.
    EXPECT_EQ(rowsWhere("ccbhinfo", "ccbatchno", whole(credits)).size(), 1u);
    const std::optional<platform::Record> credit = header(credits);
    ASSERT_TRUE(credit.has_value());
    EXPECT_TRUE(credit->get("onhold").logical());
    EXPECT_TRUE(credit->get("createdreq").logical());
    EXPECT_EQ(credit->get("sentcnt").integer(), 1);
    EXPECT_EQ(textIn(*credit, "ccprocess"), "Federal Blue");
    // The order has to point to the batch its credit was moved to, not to the one the screen was
    // opened with.
    EXPECT_EQ(orderRow(3004).get("ccbatchnum").integer(), credits);
}

// An amount that does not fit must fail its row, since a shortened number would charge a wrong
// sum.
TEST_P(FederalBlueTest, AnAmountTooWideFailsItsRowAndIsNeverWrittenCut) {
    fixture();
    // Row 107 belongs to order 3007, a normal sale, so the amount is the one reason for its
    // failure and the sales sent drop from 4 to 3.
    update("ccbatch", "ccbatchid", whole(107), {{"odr_total", amount("10000000.00")}});
    EXPECT_EQ(send(), 3);
    const std::string sale = fileBytes(file(kOutsideBatch));
    EXPECT_EQ(sale.find("107~"), std::string::npos);
    // This is the tail of 10000000.00; finding it would mean that the amount had been cut from the
    // left and written after all.
    EXPECT_EQ(sale.find("000000.00"), std::string::npos);
    const platform::Record failed = batchRow(kOutsideBatch, 3007);
    EXPECT_TRUE(failed.get("failed").logical());
    EXPECT_EQ(textIn(failed, "failreas"), "Amount too large for the Federal Blue file.");
    EXPECT_FALSE(failed.get("senttoicv").logical());
    // The failure is set before the order is held, so the order must not be left waiting for an
    // answer that cannot come.
    EXPECT_FALSE(orderRow(3007).get("pending").logical());
    EXPECT_NE(ui().lastMessage().find(
                  "1 order(s) failed with \"Amount too large for the Federal Blue file.\""),
              std::string::npos);
}

// Row 102 is the batch's one credit. Marked as failed it may not be written, but it still has to
// leave the sales batch.
TEST_P(FederalBlueTest, OnlyFailedCreditsStillMoveToTheCreditsBatchWithNothingWritten) {
    fixture();
    update("ccbatch", "ccbatchid", whole(102), {{"failed", flag(true)}});
    EXPECT_EQ(send(), 4);
    const card_processors::BatchRun& run = batchRun(session());
    ASSERT_TRUE(run.ll_separate_credits_batch);
    EXPECT_EQ(run.ln_credits_sentcnt, 0);
    // The new batch holds the moved row although its sent count is 0, so a count of zero does not
    // mean an empty batch.
    EXPECT_EQ(batchRows(run.ln_credits_batchno).size(), 1u);
    EXPECT_FALSE(fs::exists(file(run.ln_credits_batchno)));
    // The first 63 characters end with the carriage return after "created. "; the lines with batch
    // numbers after it are not compared.
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue).back().substr(0, 63),
              " Federal Blue sale and credit export files have been created. \r");
}

// With no sales beside them, credits need no second batch: the file is written under number 60
// itself.
TEST_P(FederalBlueTest, ACreditsOnlyBatchWritesItsFileUnderItsOwnNumber) {
    fixture();
    addHeader(60, {{"ccprocess", text("Federal Blue")}});
    addBatchRow(60, {.id = 301,
                     .ordernum = 3004,
                     .paynum = 3004,
                     .custnum = 11,
                     .code = "C3",
                     .amount = "-5.00",
                     .card = kAmex,
                     .cvv = "7354"});
    // Makes batch 60 the current run after fixture() has started 57; send(60) takes its settings
    // from that run.
    startBatch(60, false, false, "Federal Blue");
    EXPECT_EQ(send(60), 1);
    EXPECT_FALSE(batchRun(session()).ll_separate_credits_batch);
    EXPECT_EQ(ui().lastMessage(), " Federal Blue credit export file has been created. ");
    // The stored amount -5.00 is written as 5.00, with the direction carried by "R" and "CREDIT".
    // The 24 characters compared end with the first three digits of the card number.
    EXPECT_EQ(fileBytes(file(60)).substr(0, 24), "301~60~5.00~R~CREDIT~340");
}

// The waiting file blocks a new request even when a row could be sent, because the other side may
// already have read the file.
TEST_P(FederalBlueTest, AWaitingFileIsNeverExtendedAndNoRowIsSentTwice) {
    fixture();
    ASSERT_EQ(send(), 4);
    const std::string first = fileBytes(file(kOutsideBatch));
    // 3006's customer is keyed meanwhile: its row may go, but not into the waiting file.
    addCustomer(99);
    ui().expectYesNo(" Create Credit Card request file? ", true);
    EXPECT_EQ(cc_requestfile_federal_blue(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(fileBytes(file(kOutsideBatch)), first);
    // The refused row must stay unmarked, or it would be skipped by the next request without
    // having been written.
    EXPECT_FALSE(batchRow(kOutsideBatch, 3006).get("senttoicv").logical());
    EXPECT_NE(ui().lastMessage().find("never replaced or extended"), std::string::npos);
}

// Applies one answer file with approvals, a decline, a credit, unknown ids and a quoted value,
// then checks which files remain and that a second answer changes no settled row.
TEST_P(FederalBlueTest, AnswersApplyByTheirTableAndTheFilesBecomeMaskedBackups) {
    fixture();
    ASSERT_EQ(send(), 4);
    const int64_t credits = batchRun(session()).ln_credits_batchno;
    // In the last line the quotes keep the comma inside the fifth value, so the status "A" is
    // still the seventh; a plain split would push it to the eighth. The two extra values at the
    // end are ignored.
    const std::string answer = kHeader + answerLine("105", "A", "AUTH1", "11111") +
                               answerLine("101", "", "AUTH2") +  // blank status approves
                               answerLine("104", "D", "DECLINED") +
                               answerLine("102", "A", "CRED1") +  // the credits batch's row
                               answerLine("999", "A", "X") + "57,abc,1,2,X,,A,1.00,,SALES\r\n" +
                               "57,107,1,2,\"OK,12345678901\",,A,1.00,,SALES,extra,values\r\n";
    // All four sales have an answer, so no question about lost rows is expected; the decline of
    // 104 brings the one about failed rows.
    ASSERT_EQ(evaluate(answer, true, false), 0);

    const platform::Record approved = batchRow(kOutsideBatch, 3001);
    EXPECT_TRUE(approved.get("processed").logical());
    EXPECT_EQ(textIn(approved, "approval"), "AUTH1");
    const platform::Record payment = paymentRow(3001);
    EXPECT_EQ(payment.get("fedblue_id").integer(), 11111);
    // 9876543210 is above the 32-bit limit of 4294967295, so this also shows that the bank id is
    // kept in a wider number from file to table.
    EXPECT_EQ(payment.get("bank_id").integer(), 9876543210);
    EXPECT_EQ(textIn(payment, "ccprocess"), "Federal Blue");
    EXPECT_EQ(textIn(payment, "icvstatus"),
              "Federal Blue authorized on 03/05/2024 At 14:07:09 by User: ABC");
    EXPECT_FALSE(orderRow(3001).get("pending").logical());
    EXPECT_EQ(textIn(orderRow(3001), "holdcode"), "CCFedBlue");
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3002), "approval"), "AUTH2");
    const platform::Record declined = batchRow(kOutsideBatch, 3003);
    EXPECT_TRUE(declined.get("failed").logical());
    EXPECT_EQ(textIn(declined, "failreas"), "DECLINED");
    // A decline stores the processor's ids as well, here the default 12345, so that a refused
    // payment can be looked up too.
    EXPECT_EQ(paymentRow(3003).get("fedblue_id").integer(), 12345);
    EXPECT_EQ(textIn(paymentRow(3003), "icvstatus"),
              "Federal Blue declined on 03/05/2024 At 14:07:09 by User: ABC");
    EXPECT_EQ(textIn(orderRow(3003), "holdcode"), "DEC CC");
    // The credit's answer came in batch 57's file, yet its row is found and processed in the
    // credits batch.
    EXPECT_TRUE(batchRow(credits, 3004).get("processed").logical());
    // A quoted comma stays in its value, which is cut to its width of ten.
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3007), "approval"), "OK,1234567");
    EXPECT_TRUE(
        shown("ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch ID: "
              "       999"));
    EXPECT_TRUE(
        shown("ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch ID: "
              "       abc"));
    // The total covers the ids that found a row: 101, 102, 104, 105 and 107, with the decline
    // among them. 999 and abc do not count.
    EXPECT_TRUE(
        shown("Federal Blue batch file processing complete.\rTotal number of records "
              "successfully processed: 5"));

    // The request and the answer are kept only as masked backups.
    const fs::path requestBackup = outsideFolder() / "FedBlue_Batch_57_Processed_Request.BAK";
    const fs::path answerBackup = outsideFolder() / "FedBlue_Batch_57_Processed_Answser.BAK";
    // The originals hold or may hold card data, so they must be gone once their masked copies
    // exist.
    EXPECT_FALSE(fs::exists(file(kOutsideBatch)));
    EXPECT_FALSE(fs::exists(outsideFolder() / "fedblue_answer.txt"));
    ASSERT_TRUE(fs::exists(requestBackup));
    ASSERT_TRUE(fs::exists(answerBackup));
    const std::string backup = fileBytes(requestBackup);
    EXPECT_EQ(backup.find("340000000000009"), std::string::npos);
    // Masking may touch the card data alone: the mail address and order text have to survive, with
    // the empty value between them still in place.
    EXPECT_NE(backup.find("~ann@example.com~~Order #3001~"), std::string::npos) << backup;
    // A second evaluation keeps the first backups.
    ui().clear();
    // 107 already has its result, so "AUTH7" must not replace it. The failed question comes again
    // because 104's decline from the first run is still on record.
    ASSERT_EQ(evaluate(kHeader + answerLine("107", "A", "AUTH7"), true, false), 0);
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3007), "approval"), "OK,1234567");
    // The answer backup's name is taken, so the second one gets "_2"; the request backup is
    // compared byte for byte with its first state.
    EXPECT_TRUE(fs::exists(outsideFolder() / "FedBlue_Batch_57_Processed_Answser_2.BAK"));
    EXPECT_EQ(fileBytes(requestBackup), backup);
    // The credits batch's file waits for that batch's own evaluation.
    EXPECT_EQ(leaks({outsideFolder()}, {}, {file(credits)}), std::vector<std::string>{});
}

// Sets three near-empty inputs apart: a file with one line, an empty file and no file at all. The
// first two return 0, the last one -1.
TEST_P(FederalBlueTest, TheFirstLineIsAlwaysDroppedAndAHeaderOnlyFileStillCloses) {
    fixture();
    ASSERT_EQ(send(), 4);
    // A first line that is an answer is dropped all the same.
    ASSERT_EQ(evaluate(answerLine("105", "A", "AUTH1"), false, true), 0);
    EXPECT_FALSE(batchRow(kOutsideBatch, 3001).get("processed").logical());
    EXPECT_TRUE(
        shown("Federal Blue batch file processing complete.\rTotal number of records "
              "successfully processed: 6"));
    ui().clear();
    ASSERT_EQ(evaluate("", false, true), 0);
    EXPECT_FALSE(
        shown("Federal Blue batch file processing complete.\rTotal number of records "
              "successfully processed: 6"));
    ui().expectOpenFile(std::nullopt);
    EXPECT_EQ(cc_federal_blue_evaluate_ans(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage(), " Answer file was not selected. Process aborted. ");
}

// Takes sale and credit files through a separate peer, with one answer file and one evaluation for
// each batch.
TEST_P(FederalBlueTest, AWholeBatchAgainstTheFakePeerChargesEachRowOnceAndLeaksNothing) {
    fixture();
    const fs::path scratch = m_config.home / "peer";
    FakeCardPeer peer("fedblue", outsideFolder(),
                      std::string(kVisa) + " answer A OK1\n" + kMaster + " answer D NO\n" + kAmex +
                          " answer - OK3\n",
                      scratch);
    ASSERT_TRUE(peer.running());
    ASSERT_EQ(send(), 4);
    const int64_t credits = batchRun(session()).ln_credits_batchno;
    const fs::path saleAnswer = outsideFolder() / "57_FEDBLUE_ANSWER.TXT";
    const fs::path creditAnswer =
        outsideFolder() / (std::to_string(credits) + "_FEDBLUE_ANSWER.TXT");
    // The peer answers the two files separately, so the test has to wait for both before it reads
    // either.
    ASSERT_TRUE(eventually([&] { return fs::exists(saleAnswer) && fs::exists(creditAnswer); }));
    ASSERT_EQ(evaluate(fileBytes(saleAnswer), true, false), 0);
    ui().clear();
    // The credits batch must become the current run before its answer is evaluated; until here the
    // run belongs to batch 57.
    startBatch(credits, false, false, "Federal Blue");
    ASSERT_EQ(evaluate(fileBytes(creditAnswer), false, false, credits), 0);
    peer.stop();
    // evaluate() gave the reader a copy under another name, so the peer's own answer files are
    // still there and the test removes them itself.
    fs::remove(saleAnswer);
    fs::remove(creditAnswer);
    // 103 lacks a customer and 106 has a type that is not taken, so neither may appear in the
    // ledger; 102 must, through the credits file.
    expectEachChargedOnce(peer.ledger(), {101, 102, 104, 105, 107});
    EXPECT_TRUE(batchRow(kOutsideBatch, 3001).get("processed").logical());
    EXPECT_TRUE(batchRow(kOutsideBatch, 3003).get("failed").logical());
    EXPECT_TRUE(batchRow(credits, 3004).get("processed").logical());
    EXPECT_EQ(leaks({outsideFolder(), scratch}, {}, {scratch / "fedblue_peer_script.txt"}),
              std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(FederalBlueTest);

}  // namespace
}  // namespace quorvane::testing
