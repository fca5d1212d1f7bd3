// Card batches as a user runs them from the Batch Processing panel: the history list, a new
// authorisation batch through the selection and the selected orders to the batch screen, the
// request answered by the fake card peer (ICVerify and PC Charge), the batch back in the list
// and on the review screen; batches held and evaluated later, cancelled and released.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/journey_fixture.h"

namespace quorvane::testing {
namespace {

namespace cb = card_batches;
namespace fs = std::filesystem;

// Each test first queues what will happen on each screen, in the order the screens open, and then
// runPanel plays the queue. The lambdas therefore run late: m_batchno has its value only once a
// batch screen has been reached, and checks on stored rows belong after runPanel. An ASSERT inside
// a lambda leaves only that lambda, not the test.
class BatchJourney : public BatchJourneyTest {
protected:
    /// The rows, payments and orders of an approved order of the batch.
    void expectApproved(int64_t batchno, int64_t ordernum, const std::string& approval) {
        // Callers loop over orders, so the trace puts the order number into a failure message.
        SCOPED_TRACE(ordernum);
        const platform::Record row = batchRow(batchno, ordernum);
        EXPECT_TRUE(row.get("senttoicv").logical());
        EXPECT_TRUE(row.get("processed").logical());
        EXPECT_FALSE(row.get("failed").logical());
        EXPECT_EQ(textIn(row, "approval"), approval);
        // The encrypted security code has to be gone from all three places that hold it: the batch
        // row, the order and its payment.
        EXPECT_EQ(textIn(row, "cvv2_enc"), "");
        const platform::Record order = orderRow(ordernum);
        EXPECT_TRUE(order.get("processed").logical());
        // Ties the order to the batch that approved it, which matters when an order has been
        // through two batches, as after a cancel.
        EXPECT_EQ(order.get("ccbatchnum").integer(), batchno);
        EXPECT_EQ(textIn(order, "cvv2_enc"), "");
        const platform::Record payment = paymentRow(ordernum);
        EXPECT_EQ(textIn(payment, "payapprov"), approval);
        EXPECT_EQ(textIn(payment, "paycvv2_enc"), "");
    }
    /// A row of the batch failed with `letter`, not processed.
    void expectFailed(int64_t batchno, int64_t ordernum, const std::string& letter) {
        SCOPED_TRACE(ordernum);
        const platform::Record row = batchRow(batchno, ordernum);
        EXPECT_TRUE(row.get("failed").logical());
        // The letter tells the ways of failing apart: "R" for a decline, "C" for a cancelled
        // batch, and empty for a row released without an answer.
        EXPECT_EQ(textIn(row, "failedtype"), letter);
        EXPECT_FALSE(row.get("processed").logical());
    }
    /// An order neither processed nor approved.
    void expectNotCharged(int64_t ordernum) {
        SCOPED_TRACE(ordernum);
        // Reads only what the order and payment rows say, not the peer's ledger. An order whose
        // card the peer did charge without answering still passes here, so such a test checks the
        // ledger separately.
        EXPECT_FALSE(orderRow(ordernum).get("processed").logical());
        EXPECT_EQ(textIn(orderRow(ordernum), "approval"), "");
        EXPECT_EQ(textIn(paymentRow(ordernum), "payapprov"), "");
    }
};

TEST_P(BatchJourney, AnIcverifyBatchIsBuiltSentAnsweredAndReviewedFromThePanel) {
    const std::vector<int64_t> orders = ordersWithCards(3);

    fromCardBatches();
    newBatch(orders, [this](cb::CardBatchScreen& screen) {
        EXPECT_EQ(screen.title(), "Batch Order Authorization");
        EXPECT_EQ(screen.processor(), "ICVerify");
        EXPECT_TRUE(screen.createReqFileEnabled());
        // The question is queued before createReqFile because it is asked, and must be answered,
        // during that call.
        ui().expectYesNo("Create ICVERIFY request file?", true);
        screen.createReqFile();
        // Every row is settled at this point: 3 sent = 3 succeeded + 0 failed, with none ready.
        // That is why the send, evaluate and cancel buttons are all off, and why exit asks no
        // question.
        EXPECT_EQ(screen.counts().sent, 3);
        EXPECT_EQ(screen.counts().succeeded, 3);
        EXPECT_EQ(screen.counts().failed, 0);
        EXPECT_EQ(screen.counts().ready, 0);
        EXPECT_FALSE(screen.waiting());
        EXPECT_FALSE(screen.createReqFileEnabled());
        EXPECT_FALSE(screen.evalAnswerEnabled());
        EXPECT_FALSE(screen.cancelEnabled());
        screen.exit();
    });
    // One answer serves the whole ICVerify request. The leading Y marks approval and the rest,
    // 123456, is what ends up as the approval code of each row.
    expectIcverifyAnswer("* answer Y123456\n");
    onList([this](cb::BatchHistoryList& list) {
        // The newest batch is expected on top. Asserting it first keeps openRow(0) from opening
        // some other batch when the order is wrong.
        ASSERT_EQ(rowOf(list, m_batchno), 0);
        EXPECT_EQ(statuses(list), std::vector<std::string>{"OK"});
        list.openRow(0);
    });
    onReview([this](cb::BatchReview& review) {
        EXPECT_EQ(review.batchno(), m_batchno);
        EXPECT_EQ(review.bstatus(), "Completed");
        EXPECT_EQ(review.processorHeading(), "ICVerify processing:");
        EXPECT_EQ(review.counts().sent, 3);
        EXPECT_EQ(review.counts().processed, 3);
        EXPECT_EQ(review.counts().failed, 0);
        EXPECT_FALSE(review.evalAnswerEnabled());
        EXPECT_FALSE(review.holdEnabled());
        EXPECT_FALSE(review.releaseEnabled());
        review.exit();
    });
    leaveList();
    runPanel();

    // A number above zero proves that the batch screen was really reached; the row checks below
    // would otherwise look up a batch that does not exist.
    ASSERT_GT(m_batchno, 0);
    for (int64_t ordernum : orders) {
        expectApproved(m_batchno, ordernum, "123456");
    }
    EXPECT_EQ(header(m_batchno)->get("successcnt").integer(), 3);
    EXPECT_TRUE(header(m_batchno)->get("procans").logical());
    // Neither the request nor the answer may stay in the folder once the batch has been evaluated.
    EXPECT_FALSE(fs::exists(icverifyRequest()));
    EXPECT_FALSE(fs::exists(icverifyAnswer()));
    EXPECT_EQ(allCharges().size(), 3u);
    expectChargedAtMostOnce(orders, "Y");
}

TEST_P(BatchJourney, APcChargeBatchWithADeclineIsAnsweredRowByRowAndReviewed) {
    const std::vector<int64_t> orders = ordersWithCards(3);
    // The peer is scripted per order, so one batch mixes outcomes: 101 and 103 are approved and
    // 102 is declined with the code DECL02.
    peer(forOrder(101, "answer APPROVED AU101 Y") + forOrder(102, "answer NOT_APPROVED DECL02 N") +
         forOrder(103, "answer APPROVED AU103 Y"));

    fromCardBatches();
    newBatch(orders, [this](cb::CardBatchScreen& screen) {
        screen.setProcessor("PC Charge");
        EXPECT_EQ(screen.processor(), "PC Charge");
        ui().expectYesNo(" Process Batch? ", true);
        // This second question comes from the one declined row. Answering no skips the report and
        // lets createReqFile carry on.
        ui().expectYesNo("There were 1 orders that were not processed.  Print report of these?",
                         false);
        screen.createReqFile();
        EXPECT_EQ(screen.counts().sent, 3);
        // A decline is still an answer: 2 succeeded + 1 failed = 3 sent, so nothing is left to
        // send or evaluate and the list shows the batch as OK.
        EXPECT_EQ(screen.counts().succeeded, 2);
        EXPECT_EQ(screen.counts().failed, 1);
        EXPECT_FALSE(screen.createReqFileEnabled());
        EXPECT_FALSE(screen.evalAnswerEnabled());
        screen.exit();
    });
    // PC Charge answers row by row, so three orders need three queued answers where an ICVerify
    // batch needs one.
    expectAnswer();
    expectAnswer();
    expectAnswer();
    onList([this](cb::BatchHistoryList& list) {
        ASSERT_EQ(rowOf(list, m_batchno), 0);
        EXPECT_EQ(statuses(list), std::vector<std::string>{"OK"});
        EXPECT_NE(list.rows()[0].line.find("PC Charge"), std::string::npos) << list.rows()[0].line;
        list.openRow(0);
    });
    onReview([this](cb::BatchReview& review) {
        EXPECT_EQ(review.batchno(), m_batchno);
        EXPECT_EQ(review.bstatus(), "Completed");
        EXPECT_EQ(review.processorHeading(), "PC Charge processing:");
        EXPECT_EQ(review.counts().sent, 3);
        EXPECT_EQ(review.counts().processed, 2);
        EXPECT_EQ(review.counts().failed, 1);
        review.exit();
    });
    leaveList();
    runPanel();

    expectApproved(m_batchno, 101, "AU101");
    expectApproved(m_batchno, 103, "AU103");
    expectFailed(m_batchno, 102, "R");
    // The decline code is stored in the same payment column as an approval code. A filled
    // payapprov alone does not mean that the card was approved; the row's processed and failed
    // flags decide that.
    EXPECT_EQ(textIn(paymentRow(102), "payapprov"), "DECL02");
    EXPECT_EQ(textIn(orderRow(102), "holdcode"), "DEC CC");
    EXPECT_EQ(header(m_batchno)->get("successcnt").integer(), 2);
    EXPECT_EQ(header(m_batchno)->get("failedcnt").integer(), 1);
    // The declined order has a ledger entry as well, so the count is 3 although only 2 orders
    // succeeded.
    EXPECT_EQ(allCharges().size(), 3u);
    expectChargedAtMostOnce(orders, "APPROVED");
}

TEST_P(BatchJourney, ABatchHeldWhileItsAnswerIsMissingIsEvaluatedLaterFromTheReviewScreen) {
    const std::vector<int64_t> orders = ordersWithCards(2);
    // No peer runs while the batch is sent: the request waits in the folder.
    onPanel([this](shell::BatchProcessingPanel& panel) {
        // This press covers the whole visit to the card batches, from building the batch to
        // leaving the list. The peer starts only after it, so the batch screen finds no answer and
        // has to give up.
        EXPECT_TRUE(panel.press("cmdCardBatches"));
        icverifyPeer("* answer Y654321\n");
        // The review screen is opened only once the answer file exists; evalAnswer would otherwise
        // race the peer and might find nothing to read.
        EXPECT_TRUE(eventually([&] { return fs::exists(icverifyAnswer()); }));
        EXPECT_TRUE(panel.press("cmdReviewBatch"));
    });
    newBatch(orders, [this](cb::CardBatchScreen& screen) {
        ui().expectYesNo("Create ICVERIFY request file?", true);
        screen.createReqFile();
        // Sent but unanswered: 2 sent and 0 succeeded, with the request still in the folder for a
        // peer that starts later.
        EXPECT_TRUE(screen.waiting());
        EXPECT_EQ(screen.counts().sent, 2);
        EXPECT_EQ(screen.counts().succeeded, 0);
        EXPECT_TRUE(fs::exists(icverifyRequest()));
        EXPECT_TRUE(screen.putOnHoldEnabled());
        ui().expectYesNo("Still put it On Hold?", true);
        screen.putOnHold();
        EXPECT_FALSE(screen.evalAnswerEnabled());
        EXPECT_FALSE(screen.createReqFileEnabled());
        // Leaving with rows still unanswered asks for confirmation, unlike the exit from a
        // completed batch.
        ui().expectYesNo("Continue exiting?", true);
        screen.exit();
    });
    expectIcverifyGiveUp();
    onList([this](cb::BatchHistoryList& list) {
        ASSERT_EQ(rowOf(list, m_batchno), 0);
        EXPECT_EQ(statuses(list), std::vector<std::string>{"On Hold"});
        list.exit();
    });
    // Opened by the second press in the panel step, after the list has been left, so it is queued
    // after the list.
    onReview([this](cb::BatchReview& review) {
        EXPECT_EQ(review.batchno(), m_batchno);
        EXPECT_EQ(review.bstatus(), "On Hold");
        EXPECT_EQ(review.counts().sent, 2);
        EXPECT_EQ(review.counts().processed, 0);
        ASSERT_TRUE(review.evalAnswerEnabled());
        // Evaluating from the review screen settles both rows in place: processed goes from 0 to 2
        // and the status from On Hold to Completed without the batch being sent again.
        review.evalAnswer();
        EXPECT_EQ(review.bstatus(), "Completed");
        EXPECT_EQ(review.counts().processed, 2);
        EXPECT_FALSE(review.evalAnswerEnabled());
        review.exit();
    });
    runPanel();

    for (int64_t ordernum : orders) {
        expectApproved(m_batchno, ordernum, "654321");
    }
    // Evaluating the answer also has to lift the hold, or the finished batch would still be marked
    // as held.
    EXPECT_FALSE(header(m_batchno)->get("onhold").logical());
    EXPECT_TRUE(header(m_batchno)->get("procans").logical());
    EXPECT_FALSE(fs::exists(icverifyAnswer()));
    EXPECT_EQ(allCharges().size(), 2u);
    expectChargedAtMostOnce(orders, "Y");
}

TEST_P(BatchJourney, ACancelledBatchFailsItsRowsChargesNothingAndItsOrdersGoInTheNextBatch) {
    const std::vector<int64_t> orders = ordersWithCards(2);
    // The first batch's number is kept apart because m_batchno stands for the second batch by the
    // time the final checks run. The lambdas capture it by reference, so it must outlive runPanel.
    int64_t cancelled = 0;
    fromCardBatches();
    // The request goes out while the processor does not run; the user gives the wait up.
    newBatch(orders, [this, &cancelled](cb::CardBatchScreen& screen) {
        cancelled = screen.batchno();
        ui().expectYesNo("Create ICVERIFY request file?", true);
        screen.createReqFile();
        EXPECT_TRUE(screen.waiting());
        ui().expectYesNo("Continue exiting?", true);
        screen.exit();
    });
    expectIcverifyGiveUp();
    // A new batch leads to the incomplete one, which is cancelled on the review screen.
    onList([&cancelled](cb::BatchHistoryList& list) {
        ASSERT_EQ(rowOf(list, cancelled), 0);
        EXPECT_EQ(statuses(list), std::vector<std::string>{"Incomplete"});
        list.authorize();
    });
    // Closing the warning leads on to the review of the incomplete batch, not to the order
    // selection, so the review is queued next.
    screens().expectForm<cb::IncompleteBatchWarning>(
        [](cb::IncompleteBatchWarning& warning) { warning.close(); });
    onReview([this, &cancelled](cb::BatchReview& review) {
        EXPECT_EQ(review.batchno(), cancelled);
        EXPECT_EQ(review.bstatus(), "Incomplete");
        ASSERT_TRUE(review.cancelEnabled());
        ui().expectYesNo("Still cancel?", true);
        review.cancel();
        // The cancel closes the review screen itself, which is why no exit follows.
        EXPECT_TRUE(review.closed());
    });
    // The processor never ran: the cancel took its request back, so a processor started
    // later charges none of the cancelled rows, and the orders go out again in a new batch.
    onList([this, &cancelled](cb::BatchHistoryList& list) {
        EXPECT_EQ(statuses(list), std::vector<std::string>{"Cancelled"});
        // Checked before the second batch is started: from then on the same orders do have charges
        // and approvals, and the check could no longer speak for the cancelled batch alone.
        EXPECT_TRUE(allCharges().empty());
        for (int64_t ordernum : {101, 102}) {
            expectNotCharged(ordernum);
        }
        EXPECT_FALSE(fs::exists(icverifyRequest()));
        list.authorize();
    });
    // The list step above has already pressed authorize, so only the selection and the sending
    // remain to be queued here.
    selectAndSend(orders, [this, &cancelled](cb::CardBatchScreen& screen) {
        EXPECT_NE(screen.batchno(), cancelled);
        ui().expectYesNo("Create ICVERIFY request file?", true);
        screen.createReqFile();
        EXPECT_EQ(screen.counts().succeeded, 2);
        screen.exit();
    });
    expectIcverifyAnswer("* answer Y777777\n");
    onList([](cb::BatchHistoryList& list) {
        // Newest first: the second batch is OK and the cancelled one keeps its own row below it.
        EXPECT_EQ(statuses(list), (std::vector<std::string>{"OK", "Cancelled"}));
        list.exit();
    });
    runPanel();

    EXPECT_TRUE(header(cancelled)->get("canceled").logical());
    for (int64_t ordernum : orders) {
        // Each order now has a row in both batches. The old one stays failed with "C" while the
        // new one is approved, so the cancelled batch's history is not overwritten by the second
        // run.
        expectFailed(cancelled, ordernum, "C");
        EXPECT_EQ(textIn(batchRow(cancelled, ordernum), "failreas"), "Batch was canceled by: ABC");
        EXPECT_NE(textIn(orderRow(ordernum), "odrstatus").find("canclled. By: ABC"),
                  std::string::npos);
        expectApproved(m_batchno, ordernum, "777777");
    }
    // Two orders went through two batches, four rows in all, yet only the second batch reached the
    // peer: 2 charges, not 4.
    EXPECT_EQ(allCharges().size(), 2u);
    expectChargedAtMostOnce(orders, "Y");
}

TEST_P(BatchJourney, ARowThePeerNeverAnsweredIsReleasedAndItsOrderPended) {
    const std::vector<int64_t> orders = ordersWithCards(3);
    fromCardBatches();
    newBatch(orders, [this](cb::CardBatchScreen& screen) {
        ui().expectYesNo("Create ICVERIFY request file?", true);
        ui().expectYesNo("Print a report of these 'lost' orders?", false);
        screen.createReqFile();
        EXPECT_EQ(screen.counts().sent, 3);
        EXPECT_EQ(screen.counts().succeeded, 2);
        // The lost row counts neither as a success nor as a failure: 3 sent - 2 succeeded - 0
        // failed = 1 unresolved. That remainder is what makes the release available while sending
        // again stays off.
        EXPECT_EQ(screen.counts().failed, 0);
        EXPECT_FALSE(screen.createReqFileEnabled());
        EXPECT_TRUE(screen.releaseUnresolvedEnabled());
        screen.exit();
    });
    // The answer is built from per-order parts, and "never" leaves 102 without a reply while 101
    // and 103 get theirs.
    expectIcverifyAnswer(forOrder(101, "answer Y111111") + forOrder(102, "never") +
                         forOrder(103, "answer Y333333"));
    onList([this](cb::BatchHistoryList& list) {
        ASSERT_EQ(rowOf(list, m_batchno), 0);
        EXPECT_EQ(statuses(list), std::vector<std::string>{"Incomplete"});
        list.openRow(0);
    });
    onReview([this](cb::BatchReview& review) {
        EXPECT_EQ(review.bstatus(), "Incomplete");
        EXPECT_EQ(review.counts().processed, 2);
        ASSERT_TRUE(review.releaseEnabled());
        ui().expectYesNo("Release these orders from this batch and PEND them?", true);
        review.releaseUnresolved();
        // The release turns the unresolved row into a failed one, so 2 processed + 1 failed = 3
        // sent and the batch counts as completed.
        EXPECT_EQ(review.bstatus(), "Completed");
        EXPECT_EQ(review.counts().failed, 1);
        EXPECT_EQ(review.counts().processed, 2);
        review.exit();
    });
    onList([](cb::BatchHistoryList& list) {
        EXPECT_EQ(statuses(list), std::vector<std::string>{"OK"});
        list.exit();
    });
    runPanel();

    expectApproved(m_batchno, 101, "111111");
    expectApproved(m_batchno, 103, "333333");
    expectFailed(m_batchno, 102, "");
    // A released row stays marked as sent, which keeps the trace that its card may have been
    // charged.
    EXPECT_TRUE(batchRow(m_batchno, 102).get("senttoicv").logical());
    const platform::Record pended = orderRow(102);
    EXPECT_TRUE(pended.get("pending").logical());
    // The hold code carries the batch number, so the pended order leads back to the batch it was
    // released from.
    EXPECT_EQ(textIn(pended, "holdcode"), "CCB#" + std::to_string(m_batchno));
    expectNotCharged(102);
    EXPECT_EQ(header(m_batchno)->get("failedcnt").integer(), 1);
    // The peer charged the lost row's card: the order stays pended for the user to look into,
    // never marked processed and never sent again.
    EXPECT_EQ(chargesByOrder()[102],
              std::vector<std::string>{"icverify C4 102 0004 25.00 (never answered)"});
    expectChargedAtMostOnce(orders, "Y");
}

TEST_P(BatchJourney, APcChargeWaitGivenUpIsSentOnceMoreWithoutItsRowWhichIsThenReleased) {
    const std::vector<int64_t> orders = ordersWithCards(3);
    peer(forOrder(101, "answer APPROVED AU101 Y") + forOrder(102, "never") +
         forOrder(103, "answer APPROVED AU103 Y"));
    fromCardBatches();
    newBatch(orders, [this](cb::CardBatchScreen& screen) {
        screen.setProcessor("PC Charge");
        ui().expectYesNo(" Process Batch? ", true);
        screen.createReqFile();
        // The wait for 102 was given up, which stopped the run before 103: 101 and 102 are sent,
        // 101 has succeeded and 103 is the one still ready.
        EXPECT_EQ(screen.counts().sent, 2);
        EXPECT_EQ(screen.counts().succeeded, 1);
        EXPECT_EQ(screen.counts().ready, 1);
        EXPECT_TRUE(screen.releaseUnresolvedEnabled());
        // Sent again: only the row never sent goes; the one given up is reported lost.
        ASSERT_TRUE(screen.createReqFileEnabled());
        ui().expectYesNo(" Process Batch? ", true);
        ui().expectYesNo("Print a report of these 'lost' orders?", false);
        screen.createReqFile();
        // Only 103 was added, 2 + 1 = 3. Had 102 gone out again, its card could have been charged
        // twice.
        EXPECT_EQ(screen.counts().sent, 3);
        EXPECT_EQ(screen.counts().succeeded, 2);
        EXPECT_FALSE(screen.createReqFileEnabled());
        ASSERT_TRUE(screen.releaseUnresolvedEnabled());
        ui().expectYesNo("Release these orders from this batch and PEND them?", true);
        screen.releaseUnresolvedRows();
        EXPECT_EQ(screen.counts().failed, 1);
        EXPECT_FALSE(screen.releaseUnresolvedEnabled());
        screen.exit();
    });
    // The peer steps follow the order of sending: the answer for 101, the wait for 102 given up in
    // the first run, then the answer for 103 in the second.
    expectAnswer();
    expectPcChargeGiveUp(1);
    expectAnswer();
    onList([this](cb::BatchHistoryList& list) {
        ASSERT_EQ(rowOf(list, m_batchno), 0);
        // The batch screen's release leaves the header's counts as the answer left them (only
        // the review screen's release counts the released rows), so the batch still reads
        // as one with an unanswered row.
        EXPECT_EQ(statuses(list), std::vector<std::string>{"Incomplete"});
        list.openRow(0);
    });
    onReview([this](cb::BatchReview& review) {
        EXPECT_EQ(review.batchno(), m_batchno);
        EXPECT_EQ(review.bstatus(), "Incomplete");
        EXPECT_EQ(review.counts().sent, 3);
        EXPECT_EQ(review.counts().processed, 2);
        // The rows add up here, 2 processed + 1 failed = 3 sent, although the status still reads
        // Incomplete. With no unresolved row left, the release is off.
        EXPECT_EQ(review.counts().failed, 1);
        EXPECT_FALSE(review.releaseEnabled());
        review.exit();
    });
    leaveList();
    runPanel();

    expectApproved(m_batchno, 101, "AU101");
    expectApproved(m_batchno, 103, "AU103");
    expectFailed(m_batchno, 102, "");
    expectNotCharged(102);
    EXPECT_TRUE(orderRow(102).get("pending").logical());
    EXPECT_EQ(textIn(orderRow(102), "holdcode"), "CCB#" + std::to_string(m_batchno));
    // A single entry for 102 shows that the second run did not send it again, and its place before
    // 103 shows that it was tried in the first run.
    EXPECT_EQ(ledger(), (std::vector<std::string>{"pccharge 4 101 1111 25.00 APPROVED",
                                                  "pccharge 4 102 0004 25.00 (never answered)",
                                                  "pccharge 4 103 0009 25.00 APPROVED"}));
    expectChargedAtMostOnce(orders, "APPROVED");
}

// TEST_P only defines the test bodies; this line supplies the engines they run with, so every
// journey has to hold on each of them.
QUORVANE_INSTANTIATE_ENGINES(BatchJourney);

}  // namespace
}  // namespace quorvane::testing
