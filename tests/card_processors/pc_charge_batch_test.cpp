/*
 * Runs whole PC Charge batches against a fake card peer and checks what each kind of answer leaves
 * on rows, payments, orders, header and disk. A test makes a batch, scripts the peer by card,
 * queues the questions and waits it expects, and then calls run, which returns when the batch
 * ends; the queue must be ready before that. Request and answer pass through two fixed file names,
 * so a file left behind meets the next run. A row marked sent may have been charged, so several
 * tests run a batch twice and check that nothing goes out again.
 */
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
using platform::Value;

constexpr int64_t kBatch = 40;
// The spaces at both ends belong to the message, which is compared whole.
const std::string kDone = " Credit card batch processing is done. ";

// The peer picks its behaviour by card number. batchOf gives the order at index n the card
// cardNumbered(n), so n here is the order's place in that list.
std::string scriptLine(int n, const std::string& behaviour) {
    return cardNumbered(n).number + " " + behaviour + "\n";
}

// Adds the call under test and two closing checks to the batch fixture. The peer's ledger is the
// measure of what was really charged, apart from what the tables say.
class PcChargeBatchWriterTest : public PcChargeBatchTest {
protected:
    // Gives the number of rows dealt with, or -1 when the batch stops early. The flag picks an
    // authorization run ("processed") or a settlement run ("settled").
    int64_t run(const std::string& flag = "processed") {
        return cp::cc_requestfile_pc_charge(session(), kBatch, flag);
    }
    /// Nothing of a card in the clear in the folder, and no security code left on a row,
    /// payment or order that was answered.
    void expectCardsSafe(const std::vector<int64_t>& answered) {
        // The scan covers the whole folder, backups included, and looks for the six full card
        // numbers of cardNumbered.
        EXPECT_EQ(filesWithClearCards(), std::vector<std::string>{});
        for (int64_t ordernum : answered) {
            SCOPED_TRACE(ordernum);
            EXPECT_EQ(textIn(batchRow(kBatch, ordernum), "cvv2_enc"), "");
            EXPECT_EQ(textIn(batchRow(kBatch, ordernum), "cvv2"), "");
            EXPECT_EQ(textIn(paymentRow(ordernum), "paycvv2_enc"), "");
            EXPECT_EQ(textIn(orderRow(ordernum), "cvv2_enc"), "");
        }
    }
    // Catches what a run left out: a question or wait that was queued but never came up fails the
    // test here. It belongs at the end, when nothing should be pending.
    void finish() {
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(screens().done()) << ::testing::PrintToString(screens().pending());
    }
};

// A decline does not stop the batch: the third row is still sent, and the result counts all three.
TEST_P(PcChargeBatchWriterTest, ADeclineAmongThreeRowsLeavesCountsTwoAndOne) {
    batchOf(kBatch, {101, 102, 103});
    // Underscores in the script stand for spaces, as the status must be one word there: the ledger
    // shows "NOT APPROVED".
    peer(scriptLine(0, "answer APPROVED AU101 Y") + scriptLine(1, "answer NOT_APPROVED DECL02 N") +
         scriptLine(2, "answer APPROVED AU103 Y"));
    ui().expectYesNo(" Process Batch? ", true);
    // The rows are sent one at a time, so there is one wait for each of them.
    expectAnswer();
    expectAnswer();
    expectAnswer();
    ui().expectYesNo(" There were 1 orders that were not processed.  Print report of these?",
                     false);

    EXPECT_EQ(run(), 3);

    // After the leading number a ledger line has the payment number, the card's last four digits,
    // the amount and the status. The payment number equals the order number here.
    EXPECT_EQ(ledger(), (std::vector<std::string>{"pccharge 4 101 1111 25.00 APPROVED",
                                                  "pccharge 4 102 0004 25.00 NOT APPROVED",
                                                  "pccharge 4 103 0009 25.00 APPROVED"}));
    for (int64_t ordernum : {101, 103}) {
        const platform::Record row = batchRow(kBatch, ordernum);
        EXPECT_TRUE(row.get("senttoicv").logical());
        EXPECT_TRUE(row.get("processed").logical());
        EXPECT_FALSE(row.get("failed").logical());
        EXPECT_EQ(textIn(row, "approval"), "AU" + std::to_string(ordernum));
        EXPECT_TRUE(orderRow(ordernum).get("processed").logical());
        EXPECT_EQ(orderRow(ordernum).get("ccbatchnum").integer(), kBatch);
    }
    // The peer's text for a decline is kept twice, as the failure reason and in `approval`. A
    // reader must therefore look at `failed` or `processed` before taking `approval` for an
    // approval code.
    const platform::Record declined = batchRow(kBatch, 102);
    EXPECT_TRUE(declined.get("failed").logical());
    EXPECT_EQ(textIn(declined, "failedtype"), "R");
    EXPECT_EQ(textIn(declined, "failreas"), "DECL02");
    EXPECT_EQ(textIn(declined, "approval"), "DECL02");
    EXPECT_FALSE(declined.get("processed").logical());
    EXPECT_EQ(textIn(orderRow(102), "holdcode"), "DEC CC");
    EXPECT_EQ(textIn(orderRow(102), "holdreason"), " Failed credit card attempt # 1");
    EXPECT_EQ(header(kBatch)->get("successcnt").integer(), 2);
    EXPECT_EQ(header(kBatch)->get("failedcnt").integer(), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{kDone});
    // One backup is filed for each answer, the declined one included. The answer file itself must
    // be gone, or the next request would find it.
    EXPECT_EQ(backups().size(), 3U);
    EXPECT_FALSE(fs::exists(answerPath()));
    EXPECT_FALSE(fs::exists(requestPath()));
    // The declined order is in the list too: its security code is wiped like those of the approved
    // ones.
    expectCardsSafe({101, 102, 103});
    finish();
}

TEST_P(PcChargeBatchWriterTest, AnAbandonedWaitLeavesItsRowSentAndTheRerunNeverSendsItAgain) {
    batchOf(kBatch, {101, 102, 103});
    peer(scriptLine(0, "answer APPROVED AU101 Y") + scriptLine(1, "never") +
         scriptLine(2, "answer APPROVED AU103 Y"));
    ui().expectYesNo(" Process Batch? ", true);
    expectAnswer();
    // The give-up waits until the ledger has more than one line, so the peer has certainly taken
    // the request of order 102. From then on the charge may have happened.
    expectGiveUp(1);
    EXPECT_EQ(run(), -1);
    // The row given up stays sent without a result, and order 103 is not sent at all, as giving up
    // a wait ends the run.
    EXPECT_TRUE(batchRow(kBatch, 102).get("senttoicv").logical());
    EXPECT_FALSE(batchRow(kBatch, 102).get("processed").logical());
    EXPECT_FALSE(batchRow(kBatch, 103).get("senttoicv").logical());
    // The approval of order 101 stands on its row, but the stopped run does not put it in the
    // header's count.
    EXPECT_EQ(header(kBatch)->get("successcnt").integer(), 0);
    // The batch whose row may have been charged counts as requested, so the batch screen
    // comes back to it.
    EXPECT_TRUE(header(kBatch)->get("createdreq").logical());
    EXPECT_EQ(header(kBatch)->get("sentcnt").integer(), 2);

    // The rerun counts the row given up among the open ones, sends only the last and
    // reports the one given up as lost.
    ui().clear();
    ui().expectYesNo(" Process Batch? ", true);
    expectAnswer();
    ui().expectYesNo("Print a report of these 'lost' orders?", false);
    EXPECT_EQ(run(), 2);
    // One line for order 102 after two runs is the proof that it was not sent again.
    EXPECT_EQ(ledger(), (std::vector<std::string>{"pccharge 4 101 1111 25.00 APPROVED",
                                                  "pccharge 4 102 0004 25.00 (never answered)",
                                                  "pccharge 4 103 0009 25.00 APPROVED"}));
    EXPECT_TRUE(batchRow(kBatch, 103).get("processed").logical());
    EXPECT_FALSE(batchRow(kBatch, 102).get("processed").logical());
    // A lost row is neither processed nor failed, because nobody knows whether the card was
    // charged.
    EXPECT_FALSE(batchRow(kBatch, 102).get("failed").logical());
    // The count is that of the rerun alone: order 103. Order 101 was approved in the first run and
    // is not added.
    EXPECT_EQ(header(kBatch)->get("successcnt").integer(), 1);
    EXPECT_EQ(header(kBatch)->get("failedcnt").integer(), 0);
    // Clearing the screen double before the rerun leaves just the rerun's messages to compare.
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "ERROR 450: There were 1 orders that were sent to PC Charge but were not "
                  "returned in the answer file.",
                  "This batch will be marked as 'Incomplete'.", kDone}));
    finish();
}

TEST_P(PcChargeBatchWriterTest, AnAnswerThatCameAfterTheWaitWasGivenUpIsAppliedToItsRow) {
    batchOf(kBatch, {101, 102});
    peer(scriptLine(0, "late 400 APPROVED AU101 Y") + scriptLine(1, "answer APPROVED AU102 Y"));
    ui().expectYesNo(" Process Batch? ", true);
    // With no ledger count given, the wait is left at once, before the delayed answer is written.
    expectGiveUp(std::nullopt);
    EXPECT_EQ(run(), -1);
    EXPECT_FALSE(batchRow(kBatch, 101).get("processed").logical());
    // The rerun must not start before the file is there, or it would find no answer for order 101.
    EXPECT_TRUE(eventually([&] { return fs::exists(answerPath()); }));

    ui().clear();
    ui().expectYesNo(" Process Batch? ", true);
    // One wait is enough for two rows. The waiting file settles order 101 before order 102 is
    // sent, and both count in the result.
    expectAnswer();
    EXPECT_EQ(run(), 2);
    EXPECT_TRUE(batchRow(kBatch, 101).get("processed").logical());
    EXPECT_EQ(textIn(batchRow(kBatch, 101), "approval"), "AU101");
    EXPECT_TRUE(batchRow(kBatch, 102).get("processed").logical());
    EXPECT_FALSE(orderRow(101).get("pending").logical());
    EXPECT_EQ(header(kBatch)->get("successcnt").integer(), 2);
    // Two charges for two orders: the late answer was used and no second request was made for
    // order 101.
    EXPECT_EQ(ledger().size(), 2U);
    EXPECT_EQ(messages(), std::vector<std::string>{kDone});
    EXPECT_EQ(backups().size(), 2U);
    expectCardsSafe({101, 102});
    finish();
}

TEST_P(PcChargeBatchWriterTest, AnAnswerOfAnotherPaymentFoundFirstPendsThatOrderAndTheBatchGoesOn) {
    batchOf(kBatch, {101});
    // Order 900 is outside the batch and has payment 999, so its payment number differs from its
    // order number. The lookup has to go from the payment to the order.
    cardOrder(900, 9, "10.00", {}, cardNumbered(4), 999);
    // The answer file is named by the user, not by the payment, so its contents alone tell whose
    // answer it is.
    writeFile(answerPath(), answerRecord("APPROVED", "AU999", "Y", "999") + "\r\n");
    peer(scriptLine(0, "answer APPROVED AU101 Y"));
    ui().expectYesNo(" Process Batch? ", true);
    expectAnswer();
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(orderRow(900).get("pending").logical());
    EXPECT_EQ(textIn(orderRow(900), "holdreason"), "Unresolved OUT file found.");
    // The approval code is kept in the order's history for a person to look up. It is not entered
    // on payment 999, and order 900 does not become processed.
    EXPECT_NE(textIn(orderRow(900), "odrstatus").find("AU999"), std::string::npos);
    EXPECT_FALSE(orderRow(900).get("processed").logical());
    EXPECT_EQ(textIn(paymentRow(999), "payapprov"), "");
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBig),
              std::vector<std::string>{
                  " A PC Charge response file (extention of OUT) was found for order number: "
                  "900.   This file was not properly processed from the last payment request.  "
                  "That order has been put on PENDING hold.\r\r\rThis batch will now continue "
                  "processing. "});
    // The stray answer is filed under order 900 and the batch's own under order 101. The names are
    // sorted by byte, which puts the capital "O" before the small "b".
    EXPECT_EQ(backups(), (std::vector<std::string>{
                             "Orphaned_OUT_File_found_while_running_batch  __onum_900_bhnum_40 "
                             "Datetime 140709.txt",
                             "backup_pcch_results___onum_101_bhnum_40__140709.txt"}));
    EXPECT_TRUE(batchRow(kBatch, 101).get("processed").logical());
    finish();
}

// Unlike the test before, the wrong answer arrives while order 101 is waiting. It ends the first
// wait but must not end the row's business, so a second wait opens.
TEST_P(PcChargeBatchWriterTest, AnAnswerNamingAnotherPaymentDuringTheWaitIsNeverAppliedToTheRow) {
    batchOf(kBatch, {101});
    cardOrder(900, 9, "10.00", {}, cardNumbered(4), 999);
    peer(scriptLine(0, "other 999 APPROVED AU999"));
    ui().expectYesNo(" Process Batch? ", true);
    expectAnswer();
    // The row's own answer never comes: the user gives up the second wait.
    ui().expectYesNo("Exit anyway? ", true);
    screens().expectForm<cp::PcChargeWait>([](cp::PcChargeWait& w) {
        w.tick();
        w.escape();
    });
    EXPECT_EQ(run(), -1);
    const platform::Record row = batchRow(kBatch, 101);
    // Order 101 keeps its sent mark and has no result, like any row whose wait was given up. The
    // approval for payment 999 must leave no trace on it.
    EXPECT_TRUE(row.get("senttoicv").logical());
    EXPECT_FALSE(row.get("processed").logical());
    EXPECT_FALSE(row.get("failed").logical());
    EXPECT_EQ(textIn(paymentRow(101), "payapprov"), "");
    EXPECT_FALSE(orderRow(101).get("processed").logical());
    EXPECT_TRUE(orderRow(900).get("pending").logical());
    EXPECT_FALSE(orderRow(900).get("processed").logical());
    // The one backup is the stray answer. Filing it also clears the path for the answer still
    // awaited.
    EXPECT_EQ(backups().size(), 1U);
    EXPECT_FALSE(fs::exists(answerPath()));
    finish();
}

TEST_P(PcChargeBatchWriterTest, AShortAnswerIsRefusedAndChangesNothing) {
    batchOf(kBatch, {101});
    peer(scriptLine(0, "short"));
    ui().expectYesNo(" Process Batch? ", true);
    // Escape does nothing once a file is there; the close box ends the wait.
    screens().expectForm<cp::PcChargeWait>([this](cp::PcChargeWait& w) {
        EXPECT_TRUE(eventually([&] { return fs::exists(answerPath()); }));
        w.tick();
        // No "Exit anyway?" is queued, because Escape has no effect while an answer file exists.
        // Leaving then would pass over an answer that is already there.
        w.escape();
        EXPECT_FALSE(w.closed());
        w.closeBox();
    });
    EXPECT_EQ(run(), -1);
    // The incomplete file is kept, and the rerun below depends on finding it.
    EXPECT_TRUE(fs::exists(answerPath()));
    EXPECT_FALSE(batchRow(kBatch, 101).get("processed").logical());
    EXPECT_FALSE(batchRow(kBatch, 101).get("failed").logical());
    EXPECT_EQ(textIn(paymentRow(101), "icvstatus"), "");
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_NE(messages()[0].find("is incomplete"), std::string::npos);

    // Found before a run, the short answer stops it before anything is sent.
    ui().clear();
    ui().expectYesNo(" Process Batch? ", true);
    EXPECT_EQ(run(), -1);
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_NE(messages()[0].find("shorter than one answer record"), std::string::npos);
    // The peer enters no charge for a "short" behaviour, so the ledger is empty after the first
    // run and stays so after the second.
    EXPECT_EQ(ledger().size(), 0U);
    finish();
}

// The last word of a script line is the result of the address check. Here "N" pends an approved
// order and "Z" is written out in the history of a declined one.
TEST_P(PcChargeBatchWriterTest, AddressHoldsAndFailedTries) {
    setDataSetRow(
        "datacfg",
        {{"verify_adr", flag(true)}, {"pendavsamt", amount("10.00")}, {"badcctries", whole(2)}});
    batchOf(kBatch, {101, 102});
    // Two earlier failed tries of payment 102 in another batch.
    addRow(39, 102, false, {{"senttoicv", flag(true)}, {"failed", flag(true)}});
    // With the row above this makes two earlier failures, which meets the `badcctries` of 2. The
    // rows lie in other batches, so the tries are counted by payment across batches.
    addRow(38, 102, false, {{"senttoicv", flag(true)}, {"failed", flag(true)}});
    peer(scriptLine(0, "answer APPROVED AU101 N") + scriptLine(1, "answer NOT_CAPTURED DECL02 Z"));
    ui().expectYesNo(" Process Batch? ", true);
    expectAnswer();
    expectAnswer();
    ui().expectYesNo("Print report of these?", false);
    EXPECT_EQ(run(), 2);

    // The approval is pended by its address check and keeps its approval code.
    const platform::Record approved = orderRow(101);
    EXPECT_TRUE(approved.get("processed").logical());
    EXPECT_TRUE(approved.get("pending").logical());
    EXPECT_EQ(textIn(approved, "holdcode"), "AVS: N");
    EXPECT_EQ(textIn(approved, "holdreason"), "Failed AVS:No match on address or ZIP code.");
    EXPECT_EQ(textIn(batchRow(kBatch, 101), "approval"), "AU101");
    // The decline reached the failed tries: pending, and its decline hold numbers the tries.
    const platform::Record declined = orderRow(102);
    EXPECT_TRUE(declined.get("pending").logical());
    EXPECT_EQ(textIn(declined, "holdcode"), "DEC CC");
    EXPECT_EQ(textIn(declined, "holdreason"), " Failed credit card attempt # 2");
    const std::string history = textIn(declined, "odrstatus");
    EXPECT_NE(history.find("Credit Card failed: 2 time(s)."), std::string::npos);
    EXPECT_NE(history.find("5-digit ZIP code matches, address does not."), std::string::npos);
    finish();
}

// The orders are made one by one instead of by batchOf, as each needs a different state: open,
// already processed and a refund.
TEST_P(PcChargeBatchWriterTest, ASettlementBatchSendsSalesCapturesAndCredits) {
    cardOrder(101, 1, "25.00", {}, cardNumbered(0));
    cardOrder(102, 2, "30.00", {{"processed", flag(true)}}, cardNumbered(1));
    refundOrder(103, 101, 3, "-12.50", {}, cardNumbered(2));
    for (int64_t ordernum : {101, 102, 103}) {
        addRow(kBatch, ordernum, true);
    }
    addHeader(kBatch, {{"ccprocess", text("PC Charge")}, {"settlebtch", flag(true)}});
    peer(scriptLine(0, "answer CAPTURED S101 Y") + scriptLine(1, "answer CAPTURED S102 Y") +
         scriptLine(2, "answer PROCESSED S103 Y"));
    ui().expectYesNo(" Process Batch? ", true);
    expectAnswer();
    expectAnswer();
    expectAnswer();
    EXPECT_EQ(run("settled"), 3);
    // The state of the order decides the leading number: 1 for the open order, 5 for the one
    // already processed and 2 for the refund. The refund of -12.50 goes out as 12.50, without its
    // sign.
    EXPECT_EQ(ledger(), (std::vector<std::string>{"pccharge 1 101 1111 25.00 CAPTURED",
                                                  "pccharge 5 102 0004 30.00 CAPTURED",
                                                  "pccharge 2 103 0009 12.50 PROCESSED"}));
    for (int64_t ordernum : {101, 102, 103}) {
        const platform::Record row = batchRow(kBatch, ordernum);
        EXPECT_TRUE(row.get("settled").logical());
        // A settlement writes to its own fields, `settled` and `settlapp`, so the approval from
        // the earlier step is not overwritten. Both CAPTURED and PROCESSED count as success.
        EXPECT_EQ(textIn(row, "settlapp"), "S" + std::to_string(ordernum));
        EXPECT_TRUE(orderRow(ordernum).get("settled").logical());
        EXPECT_TRUE(paymentRow(ordernum).get("icvsettled").logical());
    }
    finish();
}

// The refusals run on one batch, and each sets up a single obstacle and clears it before the next.
// No peer is started, as no request may go out.
TEST_P(PcChargeBatchWriterTest, RefusalsBeforeAnythingIsSent) {
    batchOf(kBatch, {101});
    // No to the question.
    ui().expectYesNo(" Process Batch? ", false);
    EXPECT_EQ(run(), -1);
    // PC Charge's error sign.
    writeFile(m_folder / "SYS.PCC", "x");
    // No question is queued for this run, so the sign file must be noticed before the user is
    // asked.
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(messages().back(),
              "There is a problem with PC Charge(found SYS.PCC file). Usually this means that PC "
              "Charge is not running. Please restart PC Charge. Payment Processing aborted.");
    // Left in place, the file would stop the runs below before they reach their own refusal.
    fs::remove(m_folder / "SYS.PCC");
    // No open row.
    update("ccbatch", "ordernum", whole(101), {{"processed", flag(true)}});
    ui().expectYesNo(" Process Batch? ", true);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(messages().back(), "No unprocessed orders found for this batch");
    // No user name, and none entered.
    update("ccbatch", "ordernum", whole(101), {{"processed", flag(false)}});
    // The blank name goes into the session's open settings area. Its question comes before
    // "Process Batch?", which is not queued here.
    session().area("local_cfg")->replace("pcch_uname", text(""));
    ui().expectYesNo(
        "There must be a user name (registered in PC Charge) in the LOCAL_CFG "
        "table. Enter it now?",
        false);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(messages().back(), " Aborting the batch. ");
    // Holds for all the refusals together: the row has no sent mark and there is no request file.
    EXPECT_FALSE(batchRow(kBatch, 101).get("senttoicv").logical());
    EXPECT_FALSE(fs::exists(requestPath()));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(PcChargeBatchWriterTest);

}  // namespace
}  // namespace quorvane::testing
