#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_processors/pc_charge_batch.h"
#include "card_processors/pc_charge_batch_fixture.h"

namespace quorvane::testing {
namespace {

namespace cp = card_processors;
namespace fs = std::filesystem;

constexpr int64_t kBatch = 41;
const std::string kFiled = "backup_pcch_results_03052024140709.txt";

class PcChargeEvaluateTest : public PcChargeBatchTest {
protected:
    /// Rows of orders 101 to 103, all sent and waiting for their answers.
    void sentBatch(bool settles = false) {
        batchOf(kBatch, {101, 102, 103}, settles);
        for (int64_t ordernum : {101, 102, 103}) {
            update("ccbatch", "ordernum", whole(ordernum), {{"senttoicv", flag(true)}});
        }
    }
    int evaluate() { return cp::cc_pc_charge_evaluate_ans(session(), kBatch, "processed"); }
    std::vector<std::string> folderFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    void finish() {
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    }
};

TEST_P(PcChargeEvaluateTest, ALeftoverAnswerIsAppliedByBatchAndPaymentAndFiledMasked) {
    sentBatch();
    const std::string answer = answerRecord("APPROVED", "AU101", "Y", "101") + "\r\n" +
                               answerRecord("NOT CAPTURED", "DECL02", "N", "102") + "\r\n" +
                               answerRecord("APPROVED", cardNumbered(5).number, "Y", "999") +
                               "\r\n" + answerRecord("APPROVED", "NOPAY", "Y", "") + "\r\n";
    writeFile(answerPath(), answer);
    ui().expectYesNo(" There were 1 orders that were not processed.  Print report of these?",
                     false);
    ui().expectYesNo("Print a report of these 'lost' orders?", false);
    EXPECT_EQ(evaluate(), 0);

    const platform::Record approved = batchRow(kBatch, 101);
    EXPECT_TRUE(approved.get("processed").logical());
    EXPECT_EQ(textIn(approved, "approval"), "AU101");
    EXPECT_TRUE(orderRow(101).get("processed").logical());
    EXPECT_EQ(textIn(paymentRow(101), "payapprov"), "AU101");
    EXPECT_EQ(textIn(paymentRow(101), "ccprocess"), "PC Charge");
    EXPECT_NE(textIn(paymentRow(101), "icvstatus").find("PC Charge authorized on 03/05/2024"),
              std::string::npos);
    const platform::Record declined = batchRow(kBatch, 102);
    EXPECT_TRUE(declined.get("failed").logical());
    EXPECT_EQ(textIn(declined, "failedtype"), "R");
    EXPECT_EQ(textIn(declined, "failreas"), "DECL02");
    EXPECT_EQ(textIn(orderRow(102), "holdcode"), "DEC CC");
    EXPECT_FALSE(batchRow(kBatch, 103).get("processed").logical());
    EXPECT_EQ(textIn(batchRow(kBatch, 101), "cvv2_enc"), "");
    EXPECT_EQ(textIn(paymentRow(101), "paycvv2_enc"), "");

    const std::optional<platform::Record> head = header(kBatch);
    EXPECT_EQ(head->get("successcnt").integer(), 1);
    EXPECT_EQ(head->get("failedcnt").integer(), 1);
    EXPECT_TRUE(head->get("procans").logical());
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  " Looking for Payment Number:        999",
                  "No payment number was returned for this order.",
                  "PC Charge batch file processing complete.\rTotal number of records "
                  "successfully processed: 2",
                  "ERROR 450: There were 1 orders that were sent to PC Charge but were not "
                  "returned in the answer file.",
                  "This batch will be marked as 'Incomplete'."}));
    EXPECT_EQ(folderFiles(), std::vector<std::string>{kFiled});
    EXPECT_EQ(filesWithClearCards(), std::vector<std::string>{});
    EXPECT_EQ(fileText(m_folder / kFiled).size(), answer.size());

    // Nothing is there to evaluate again: row 103 still waits for its answer.
    ui().clear();
    EXPECT_EQ(evaluate(), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Answer file: " + answerPath().string() +
                              " was not found. PC Charge may not be done processing it yet."});
    // Once every row sent has its answer, there is nothing left to wait for.
    update("ccbatch", "ordernum", whole(103), {{"processed", flag(true)}});
    ui().clear();
    EXPECT_EQ(evaluate(), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Every order of this batch sent to PC Charge has its answer; the "
                              "batch is marked as answered."});
    finish();
}

TEST_P(PcChargeEvaluateTest, AnAnswerAppliedAlreadyIsFiledWithoutApplyingAnything) {
    sentBatch();
    writeFile(answerPath(), answerRecord("APPROVED", "AU101", "Y", "101") + "\r\n");
    ui().expectYesNo("Print a report of these 'lost' orders?", false);
    EXPECT_EQ(evaluate(), 0);
    const std::string history = textIn(paymentRow(101), "icvstatus");
    fs::rename(m_folder / kFiled, m_folder / "kept.txt");

    // The same answer again (the session ended before it was filed), and one that differs.
    writeFile(answerPath(), answerRecord("APPROVED", "AU101", "Y", "101") + "\r\n");
    ui().clear();
    ui().expectYesNo("Print a report of these 'lost' orders?", false);
    EXPECT_EQ(evaluate(), 0);
    EXPECT_EQ(textIn(paymentRow(101), "icvstatus"), history);
    EXPECT_FALSE(fs::exists(answerPath()));

    writeFile(answerPath(), answerRecord("NOT APPROVED", "LATE", "Y", "101") + "\r\n");
    ui().clear();
    ui().expectYesNo("Print a report of these 'lost' orders?", false);
    EXPECT_EQ(evaluate(), 0);
    EXPECT_TRUE(batchRow(kBatch, 101).get("processed").logical());
    EXPECT_FALSE(batchRow(kBatch, 101).get("failed").logical());
    EXPECT_EQ(textIn(paymentRow(101), "icvstatus"), history);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front(),
              "The answer for payment 101 brings a decline, but its row already carries an "
              "approval; the recorded answer stands.");
    EXPECT_EQ(header(kBatch)->get("successcnt").integer(), 1);
    finish();
}

TEST_P(PcChargeEvaluateTest, AShortOrMissingAnswerChangesNothing) {
    sentBatch();
    const std::string shortAnswer = answerRecord("APPROVED", "AU101", "Y", "101").substr(0, 100);
    writeFile(answerPath(), shortAnswer);
    EXPECT_EQ(evaluate(), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Answer file exists, but it is not at least 128 bytes in size."});
    EXPECT_EQ(fileText(answerPath()), shortAnswer);
    EXPECT_FALSE(batchRow(kBatch, 101).get("processed").logical());
    EXPECT_FALSE(header(kBatch)->get("procans").logical());

    // PC Charge's error sign and a missing user name refuse before the file is read.
    writeFile(m_folder / "SYS.PCC", "x");
    ui().clear();
    EXPECT_EQ(evaluate(), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "An error state exists (found SYS.PCC file).  Unable to proceed."});
    fs::remove(m_folder / "SYS.PCC");
    session().area("local_cfg")->replace("pcch_uname", text(""));
    ui().clear();
    EXPECT_EQ(evaluate(), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{"Unable to proceed.  You must enter a PC "
                                                   "Charge user name into the LOCAL_CFG table."});
    finish();
}

TEST_P(PcChargeEvaluateTest, AddressChecksEmptyApprovalsAndUnknownResults) {
    setDataSetRow("datacfg", {{"verify_adr", flag(true)}, {"pendavsamt", amount("10.00")}});
    sentBatch();
    writeFile(answerPath(), answerRecord("APPROVED", "AU101", "N", "101") + "\r\n" +
                                answerRecord("APPROVED", "AU102", "Y", "102") + "\r\n" +
                                answerRecord("DECLINED", "WHY", "Y", "103") + "\r\n");
    ui().expectYesNo("Print a report of these 'lost' orders?", false);
    EXPECT_EQ(evaluate(), 0);
    // Approvals store no code while addresses are verified.
    EXPECT_TRUE(batchRow(kBatch, 101).get("processed").logical());
    EXPECT_EQ(textIn(batchRow(kBatch, 101), "approval"), "");
    EXPECT_EQ(textIn(batchRow(kBatch, 102), "approval"), "");
    const platform::Record held = orderRow(101);
    EXPECT_TRUE(held.get("pending").logical());
    // Hold codes are cut at the field's width.
    EXPECT_EQ(textIn(held, "holdcode"), "AVS: No m");
    EXPECT_EQ(textIn(held, "holdreason"), "Address does not match credit card account information");
    EXPECT_NE(textIn(held, "odrstatus")
                  .find("PC Charge verification code: AU101 - No match on address or ZIP code. - "
                        "Date:  03/05/2024 Time:  14:07:09"),
              std::string::npos);
    EXPECT_FALSE(orderRow(102).get("pending").logical());
    // The unknown result leaves its row open, pends its order and is lost.
    EXPECT_FALSE(batchRow(kBatch, 103).get("failed").logical());
    EXPECT_FALSE(batchRow(kBatch, 103).get("processed").logical());
    EXPECT_TRUE(orderRow(103).get("pending").logical());
    EXPECT_EQ(textIn(orderRow(103), "holdcode"), "Unknown r");
    EXPECT_NE(textIn(orderRow(103), "odrstatus")
                  .find("   Error! Unknown PC Charge result code received: DECLINED\r\r The "
                        "entire approval line was: WHY"),
              std::string::npos);
    EXPECT_EQ(header(kBatch)->get("successcnt").integer(), 2);
    EXPECT_EQ(header(kBatch)->get("failedcnt").integer(), 0);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front().rfind("Error! Unknown PC Charge result code: DECLINED\r\r Your "
                                       "processor returned an unknown code.  Please call Corvelle "
                                       "support at ",
                                       0),
              0U);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(PcChargeEvaluateTest);

}  // namespace
}  // namespace quorvane::testing
