/*
 * Runs the operator's actions on a credit card batch (hold, cancel, release, answer evaluation,
 * return counts) against stored tables and checks the result, the dialogs shown and the rows left
 * behind. A test writes a header and batch rows, queues the replies to the questions it expects,
 * calls the action, then reads the tables back. Replies have to be queued before the call, because
 * the question is asked inside it. Orders made by cardOrders are numbered from 101, and the
 * literal row and order numbers rely on that. The last test holds the batch lock from a second
 * session to show that the actions respect it.
 */
#include "card_batches/batch_send.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_lock.h"
#include "card_processors/batch_contract.h"
#include "card_batches/screens_fixture.h"

namespace quorvane::testing {
namespace {

namespace cb = card_batches;
using platform::MessageKind;

// Adds nothing to the base; it gives these tests a suite name of their own, which the engine
// instantiation at the end refers to.
class BatchActionsTest : public BatchScreensTest {};

// --- put on hold ---------------------------------------------------------------------------

struct HoldCase {
    const char* name;
    bool header;
    bool createdreq;
    bool procans;
    int answer;  // -1: no question, 0 No, 1 Yes
    cb::HoldOutcome outcome;
    // Compared only when the case has a header, since without one there is no row to read.
    bool onholdAfter;
};

// Walks the header states through putBatchOnHold: a question comes up only when the request was
// created and not yet answered, and an answered batch is refused without asking.
TEST_P(BatchActionsTest, PutOnHoldFollowsTheHeader) {
    const std::vector<HoldCase> cases = {
        {"no header", false, false, false, -1, cb::HoldOutcome::NotHeld, false},
        {"request not created", true, false, false, -1, cb::HoldOutcome::NotHeld, false},
        {"request created, Yes", true, true, false, 1, cb::HoldOutcome::Held, true},
        {"request created, No", true, true, false, 0, cb::HoldOutcome::NotHeld, false},
        {"answered", true, true, true, -1, cb::HoldOutcome::Refused, false},
    };
    // Raised before use, so the cases run on batches 11 to 15 and no case sees the header of
    // another.
    int64_t batchno = 10;
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++batchno;
        if (c.header) {
            addHeader(batchno, {{"createdreq", flag(c.createdreq)}, {"procans", flag(c.procans)}});
        }
        // Drops the dialogs of the previous case; the exact message comparisons below would
        // otherwise include them.
        ui().clear();
        if (c.answer >= 0) {
            ui().expectYesNo("Still put it On Hold?", c.answer == 1);
        }
        EXPECT_EQ(cb::putBatchOnHold(session(), batchno), c.outcome);
        // A queued question that was not asked would still be listed here, so this proves the Yes
        // and No cases really asked.
        EXPECT_TRUE(ui().remainingExpectations().empty());
        if (c.header) {
            EXPECT_EQ(header(batchno)->get("onhold").logical(), c.onholdAfter);
        }
        const std::vector<std::string> shown = messages();
        // Tested before createdreq because the answered case has both flags set and must show only
        // the refusal.
        if (c.procans) {
            EXPECT_EQ(shown, std::vector<std::string>{std::string(cb::batch_texts::kHoldAnswered)});
        } else if (c.createdreq) {
            EXPECT_EQ(shown,
                      (std::vector<std::string>{std::string(cb::batch_texts::kRequestCreated),
                                                std::string(cb::batch_texts::kHoldOverwrite)}));
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

// --- cancel -----------------------------------------------------------------------------------

TEST_P(BatchActionsTest, CancelBeforeTheRequestFailsTheOpenRowsAndAsksNothing) {
    cardOrders(3);
    addBatchRow(7, 101);
    addBatchRow(7, 102, {{"processed", flag(true)}});
    addBatchRow(7, 103, {{"failed", flag(true)}, {"failedtype", text("E")}});
    EXPECT_EQ(cb::cancelBatch(session(), 7), cb::CancelOutcome::Cancelled);
    EXPECT_TRUE(ui().remainingExpectations().empty());
    EXPECT_FALSE(header(7).has_value());
    // The row that was neither processed nor failed is marked failed with type C and the login
    // that canceled it.
    const platform::Record open = batchRow(7, 101);
    EXPECT_TRUE(open.get("failed").logical());
    EXPECT_EQ(textIn(open, "failedtype"), "C");
    EXPECT_EQ(textIn(open, "failreas"), "Batch was canceled by: ABC");
    // A processed row already has its result, so the cancel leaves it alone, while the row that
    // had failed with E is relabelled C.
    EXPECT_FALSE(batchRow(7, 102).get("failed").logical());
    EXPECT_EQ(textIn(batchRow(7, 103), "failedtype"), "C");
    EXPECT_EQ(blueMessages(), std::vector<std::string>{" Batch has been cancelled. "});
}

TEST_P(BatchActionsTest, CancelAfterTheRequestAsksAboutThePendingOrders) {
    const std::vector<int64_t> orders = cardOrders(10);
    addHeader(8, {{"createdreq", flag(true)}});
    for (int64_t ordernum : orders) {
        addBatchRow(8, ordernum, sent());
        // Orders 101, 102 and 103 are pending, which gives the "3 out of 10" of the second
        // question.
        const bool pending = ordernum <= 103;
        update("orders", "ordernum", whole(ordernum),
               {{"ccbatchnum", whole(8)},
                {"pending", flag(pending)},
                {"holdcode", text(pending ? "EXTPRO" : "")},
                {"holdreason", text(pending ? "External settled Batch " : "")},
                {"odrstatus", text(ordernum == 101 ? "Taken by phone" : "")}});
    }
    // Two questions are expected: the general one first, then the one about pending orders. Both
    // are answered Yes, so the holds are lifted too.
    ui().expectYesNo("Still cancel?", true);
    ui().expectYesNo("3 out of 10 orders are marked as PENDING hold.", true);
    EXPECT_EQ(cb::cancelBatch(session(), 8), cb::CancelOutcome::Cancelled);
    EXPECT_TRUE(ui().remainingExpectations().empty());
    EXPECT_TRUE(header(8)->get("canceled").logical());
    // The whole text is compared, so the login ABC and the clock time have to be the fixed ones of
    // the test session.
    const std::string line =
        " This order was part of a credit card batch that had the request file created and "
        "then canclled. By: ABC on 03/05/2024 02:07:09 PM";
    for (int64_t ordernum : orders) {
        const platform::Record order = orderRow(ordernum);
        EXPECT_FALSE(order.get("pending").logical());
        EXPECT_EQ(textIn(order, "holdreason"), "");
        // Lifting the hold clears pending and holdreason but leaves holdcode as it was.
        EXPECT_EQ(textIn(order, "holdcode"), ordernum <= 103 ? "EXTPRO" : "");
        // An existing status is kept and the new line follows after a carriage return; an empty
        // status gets the line without a separator. Order 101 covers the first case, the other
        // nine the second.
        EXPECT_EQ(textIn(order, "odrstatus"), ordernum == 101 ? "Taken by phone\r" + line : line);
        EXPECT_EQ(textIn(batchRow(8, ordernum), "failedtype"), "C");
    }
}

TEST_P(BatchActionsTest, CancelTakesBackTheRequestsOfTheBatchNotYetTaken) {
    const std::vector<int64_t> orders = cardOrders(2);
    addHeader(8, {{"createdreq", flag(true)}});
    std::string request;
    for (int64_t ordernum : orders) {
        addBatchRow(8, ordernum, sent());
        // The third field is the row's paynumch, which ties a request line to a payment of this
        // batch. Lines end in CR LF, hence the binary mode of the writer below.
        request += "\"C4\",\"~rify~\",\"" + textIn(batchRow(8, ordernum), "paynumch") +
                   "\",\"4111111111111111\",\"2712\",\"25.00\"\r\n";
    }
    const std::filesystem::path folder = icverifyFolder();
    const auto write = [](const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    struct Case {
        std::string request;
        // True when the cancel is expected to remove icver007.req.
        bool taken;
    };
    // A request naming only this batch's payments goes; one that names another stays.
    for (const Case& c :
         {Case{request, true},
          Case{request + "\"C4\",\"~rify~\",\"99999\",\"1\",\"2\",\"3\"\r\n", false}}) {
        SCOPED_TRACE(c.taken);
        // The first round leaves batch 8 canceled; clearing the flag lets the second round cancel
        // it again.
        update("ccbhinfo", "ccbatchno", whole(8), {{"canceled", flag(false)}});
        write(folder / "icver007.req", c.request);
        write(folder / "icver007.req.b8.r1.staged", request);
        // Holds the same bytes as the batch 8 file and differs only in its name, so its survival
        // shows that staged files are picked by the batch in the name and not by their content.
        write(folder / "icver007.req.b9.r5.staged", request);
        ui().expectYesNo("Still cancel?", true);
        EXPECT_EQ(cb::cancelBatch(session(), 8), cb::CancelOutcome::Cancelled);
        EXPECT_EQ(std::filesystem::exists(folder / "icver007.req"), !c.taken);
        EXPECT_FALSE(std::filesystem::exists(folder / "icver007.req.b8.r1.staged"));
        EXPECT_TRUE(std::filesystem::exists(folder / "icver007.req.b9.r5.staged"));
        // Clears the folder for the next round. In the first round the cancel has already removed
        // this file, and remove then just returns false.
        std::filesystem::remove(folder / "icver007.req");
        std::filesystem::remove(folder / "icver007.req.b9.r5.staged");
    }
}

// An answered batch is refused without a question, while an unanswered one asks and a No leaves
// the header and rows untouched.
TEST_P(BatchActionsTest, CancelRefusedOrDeclinedChangesNothing) {
    cardOrders(1);
    addHeader(9, {{"createdreq", flag(true)}, {"procans", flag(true)}});
    addBatchRow(9, 101, sent());
    EXPECT_EQ(cb::cancelBatch(session(), 9), cb::CancelOutcome::Refused);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(cb::batch_texts::kCancelAnswered)});

    // A second batch holding the same order 101, without an answer, so that the cancel gets as far
    // as its question.
    addHeader(10, {{"createdreq", flag(true)}});
    addBatchRow(10, 101, sent());
    ui().expectYesNo("Still cancel?", false);
    EXPECT_EQ(cb::cancelBatch(session(), 10), cb::CancelOutcome::Declined);
    EXPECT_FALSE(header(10)->get("canceled").logical());
    EXPECT_FALSE(batchRow(10, 101).get("failed").logical());
}

// --- release unresolved --------------------------------------------------------------------------

TEST_P(BatchActionsTest, ReleaseUnresolvedPendsTheUnansweredOrdersOnce) {
    cardOrders(4);
    addHeader(123, {{"createdreq", flag(true)}});
    // Rows 101 and 102 were sent and have no result, so they are the two to release. Row 103 has
    // its result and row 104 failed without being sent.
    addBatchRow(123, 101, sent());
    addBatchRow(123, 102, sent());
    addBatchRow(123, 103, withFields(sent(), {{"processed", flag(true)}}));
    addBatchRow(123, 104, {{"failed", flag(true)}, {"failedtype", text("E")}});
    update("orders", "ordernum", whole(101), {{"sales_id", text("JO")}});
    // This order is already pending for another reason. It counts among the two released, but its
    // hold code and status must survive.
    update("orders", "ordernum", whole(102),
           {{"pending", flag(true)}, {"holdcode", text("OTHER")}, {"odrstatus", text("x")}});
    EXPECT_TRUE(cb::releaseUnresolvedOffered(session(), 123));

    ui().expectYesNo(" Release these orders from this batch and PEND them?", true);
    EXPECT_EQ(cb::releaseUnresolved(session(), 123, cb::BatchScreenKind::Batch), 2);
    EXPECT_EQ(messages().front(),
              "2 Orders have been found that were sent to the credit card processor and no "
              "answer has been received.  ");
    EXPECT_EQ(blueMessages(),
              std::vector<std::string>{"Dravik will PEND these orders. Hold Code: CCB#123"});
    const platform::Record pended = orderRow(101);
    EXPECT_TRUE(pended.get("pending").logical());
    EXPECT_EQ(textIn(pended, "holdcode"), "CCB#123");
    EXPECT_EQ(textIn(pended, "holdreason"), "");
    // The name after BY is the sales_id of the order, JO here, and not the login ABC.
    EXPECT_EQ(textIn(pended, "odrstatus"),
              " Pended order because of we did not receive an answer back from the credit card "
              "processor.  Investigate before processing again.  CC batch #: 123      Date & "
              "TIME: 03/05/2024 02:07:09 PM   BY: JO");
    EXPECT_EQ(textIn(orderRow(102), "holdcode"), "OTHER");
    EXPECT_EQ(textIn(orderRow(102), "odrstatus"), "x");
    // Both batch rows fail, including that of the order already on hold. Type and reason stay
    // empty, unlike the C and text that a cancel writes.
    for (int64_t ordernum : {101, 102}) {
        const platform::Record row = batchRow(123, ordernum);
        EXPECT_TRUE(row.get("failed").logical());
        EXPECT_EQ(textIn(row, "failedtype"), "");
        EXPECT_EQ(textIn(row, "failreas"), "");
    }
    // On the Batch screen the release does not update the header's failed count; the Review test
    // below expects the opposite.
    EXPECT_EQ(header(123)->get("failedcnt").integer(), 0);
    // Once released, the rows are failed and no longer unresolved, so there is nothing left to
    // offer.
    EXPECT_FALSE(cb::releaseUnresolvedOffered(session(), 123));

    // With the earlier dialogs gone, the empty list proves that a second release neither asks nor
    // reports anything.
    ui().clear();
    EXPECT_EQ(cb::releaseUnresolved(session(), 123, cb::BatchScreenKind::Batch), 0);
    EXPECT_TRUE(ui().shown().empty());
}

// The Review screen differs from the Batch screen in two ways: a newly pended order gets a hold
// reason, and the header receives the failed count.
TEST_P(BatchActionsTest, ReleaseOnTheReviewScreenSetsTheReasonAndTheFailedCount) {
    cardOrders(3);
    addHeader(50, {{"createdreq", flag(true)}});
    addBatchRow(50, 101, sent());
    addBatchRow(50, 102, sent());
    addBatchRow(50, 103, {{"failed", flag(true)}, {"failedtype", text("Z")}});
    // Already pending, so the release must not write its hold reason here.
    update("orders", "ordernum", whole(102), {{"pending", flag(true)}});
    ui().expectYesNo("PEND them?", true);
    EXPECT_EQ(cb::releaseUnresolved(session(), 50, cb::BatchScreenKind::Review), 2);
    EXPECT_EQ(textIn(orderRow(101), "holdreason"), "Inc. CC Batch - may be duplicate charge");
    EXPECT_EQ(textIn(orderRow(102), "holdreason"), "");
    // Counts the failed rows of the whole batch: 101 and 102 from this release plus 103, which had
    // failed before, give 3 although the call returned 2.
    EXPECT_EQ(header(50)->get("failedcnt").integer(), 3);
}

TEST_P(BatchActionsTest, ReleaseIsNotOfferedOnHoldOrBeforeTheRequest) {
    cardOrders(1);
    addHeader(60, {{"createdreq", flag(true)}, {"onhold", flag(true)}});
    addBatchRow(60, 101, sent());
    EXPECT_FALSE(cb::releaseUnresolvedOffered(session(), 60));
    EXPECT_EQ(cb::releaseUnresolved(session(), 60, cb::BatchScreenKind::Batch), 0);
    // Batch 61 gets a row but no header, which stands for a batch whose request was not created.
    addBatchRow(61, 101, sent());
    EXPECT_FALSE(cb::releaseUnresolvedOffered(session(), 61));
    EXPECT_TRUE(ui().shown().empty());
    EXPECT_FALSE(batchRow(60, 101).get("failed").logical());
}

// --- the answer --------------------------------------------------------------------------------

TEST_P(BatchActionsTest, AnUnknownOrUnavailableProcessorLeavesTheHeader) {
    addHeader(70, {{"createdreq", flag(true)}, {"onhold", flag(true)}, {"ccprocess", text("Foo")}});
    EXPECT_EQ(cb::evaluateBatchAnswer(session(), 70, cb::BatchScreenKind::Batch),
              cb::EvaluateOutcome::Unsupported);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              " Unknown, unsupported credit card process. Call Corvelle. "});

    // An evaluator that applies nothing (no answer file picked) leaves the header waiting.
    ui().clear();
    addHeader(
        71,
        {{"createdreq", flag(true)}, {"onhold", flag(true)}, {"ccprocess", text("Federal Blue")}});
    // An empty result plays an operator who closes the file dialog without choosing.
    ui().expectOpenFile(std::nullopt, "Open CC Answer file:");
    EXPECT_EQ(cb::evaluateBatchAnswer(session(), 71, cb::BatchScreenKind::Review),
              cb::EvaluateOutcome::Failed);
    EXPECT_EQ(messages(),
              std::vector<std::string>{" Answer file was not selected. Process aborted. "});
    // Still on hold and not answered, so the evaluation can be started again later.
    EXPECT_TRUE(header(71)->get("onhold").logical());
    EXPECT_FALSE(header(71)->get("procans").logical());

    ui().clear();
    addHeader(72,
              {{"createdreq", flag(true)}, {"onhold", flag(true)}, {"ccprocess", text("inet")}});
    EXPECT_EQ(cb::evaluateBatchAnswer(session(), 72, cb::BatchScreenKind::Review),
              cb::EvaluateOutcome::Failed);
    EXPECT_EQ(messages(), std::vector<std::string>{" CC INET EVAL NOT IN THIS RELEASE! "});
    ui().clear();
    // The same header gives another outcome on the Batch screen: this processor name is recognised
    // only on Review, where it reports a failure.
    EXPECT_EQ(cb::evaluateBatchAnswer(session(), 72, cb::BatchScreenKind::Batch),
              cb::EvaluateOutcome::Unsupported);
    EXPECT_FALSE(header(72)->get("procans").logical());
}

TEST_P(BatchActionsTest, FinishingAnAnswerMarksTheHeaderOnce) {
    addHeader(80, {{"createdreq", flag(true)}, {"onhold", flag(true)}});
    // Set beforehand so that the reset by finishAnswer can be seen.
    card_processors::batchRun(session()).waitingforicv = true;
    EXPECT_EQ(cb::finishAnswer(session(), 80, true, cb::BatchScreenKind::Batch), 0);
    EXPECT_TRUE(header(80)->get("procans").logical());
    EXPECT_FALSE(header(80)->get("onhold").logical());
    EXPECT_FALSE(card_processors::batchRun(session()).waitingforicv);

    addHeader(81, {{"createdreq", flag(true)}, {"onhold", flag(true)}});
    // An answer that was not applied also returns 0, but the header keeps waiting on hold.
    EXPECT_EQ(cb::finishAnswer(session(), 81, false, cb::BatchScreenKind::Batch), 0);
    EXPECT_TRUE(header(81)->get("onhold").logical());

    // Batch 82 has no header, which gives -1 and the warning. The dialogs were not cleared since
    // the start, so the exact comparison also shows that the two calls before were silent.
    EXPECT_EQ(cb::finishAnswer(session(), 82, true, cb::BatchScreenKind::Batch), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              " Warning!  Record not found in ccbhinfo.dbf for this batch! "});
}

struct CountsDueCase {
    const char* name;
    bool dfsettlecc;
    const char* ccprocess;
    bool settlebtch;
    cb::BatchScreenKind screen;
    bool due;
};

// Counts are due when the batch settles, either by its own flag or by the installation default. On
// the Review screen two of the processors tested are excepted.
TEST_P(BatchActionsTest, ReturnCountsAreDueByScreenAndProcessor) {
    using K = cb::BatchScreenKind;
    const std::vector<CountsDueCase> cases = {
        {"authorisation", false, "ICVerify", false, K::Batch, false},
        {"settlement", false, "ICVerify", true, K::Batch, true},
        {"default settle", true, "ICVerify", false, K::Batch, true},
        {"PC Charge settlement, batch screen", false, "PC Charge", true, K::Batch, true},
        {"PC Charge settlement, review", false, "PC Charge", true, K::Review, false},
        {"PSOBilling settlement, review", false, "PSOBilling  ", true, K::Review, false},
        {"NCharge default settle, review", true, "NCharge", false, K::Review, true},
        {"Echonline settlement, review", false, "Echonline", true, K::Review, true},
        {"ICVerify settlement, review", false, "", true, K::Review, true},
    };
    for (const CountsDueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, as the default of the previous one would otherwise carry
        // over.
        setInstallationRow("cfg", {{"dfsettlecc", flag(c.dfsettlecc)}});
        EXPECT_EQ(cb::returnCountsDue(session(), c.ccprocess, c.settlebtch, c.screen), c.due);
    }
    // The flag word is case sensitive: capitals mean the Review screen, while lower case "settled"
    // is the Batch screen.
    EXPECT_EQ(cb::screenOfFlagWord("SETTLED"), K::Review);
    EXPECT_EQ(cb::screenOfFlagWord("AUTHORIZED"), K::Review);
    EXPECT_EQ(cb::screenOfFlagWord("settled"), K::Batch);
}

// Each of the six rows falls into a different group, so a row counted in the wrong place changes a
// number below.
TEST_P(BatchActionsTest, CountsTreatNonCardRowsApart) {
    cardOrders(6);
    addBatchRow(90, 101);
    addBatchRow(90, 102, {{"failed", flag(true)}, {"failedtype", text("E")}});
    addBatchRow(90, 103, {{"failed", flag(true)}, {"failedtype", text("N")}});
    addBatchRow(90, 104, withFields(sent(), {{"failed", flag(true)}, {"failedtype", text("R")}}));
    addBatchRow(90, 105, withFields(sent(), {{"processed", flag(true)}}));
    addBatchRow(90, 106, withFields(sent(), {{"settled", flag(true)}}));
    // Row 101 is ready, 102 failed unsent and is invalid, 103 has type N and is non-card, 104 was
    // sent and failed, 105 succeeded. Sent covers 104, 105 and 106.
    const cb::BatchCounts processed = cb::countBatchRows(session(), 90, "processed");
    EXPECT_EQ(processed.invalid, 1);
    EXPECT_EQ(processed.ready, 1);
    EXPECT_EQ(processed.nonCard, 1);
    EXPECT_EQ(processed.failed, 1);
    EXPECT_EQ(processed.succeeded, 1);
    EXPECT_EQ(processed.sent, 3);
    // Success now follows the settled flag, so 106 counts in place of 105. Ready stays at 1
    // because sent rows are not ready, whatever their result.
    const cb::BatchCounts settled = cb::countBatchRows(session(), 90, "settled");
    EXPECT_EQ(settled.succeeded, 1);
    EXPECT_EQ(settled.ready, 1);
}

// --- the batch lock ---------------------------------------------------------------------------

TEST_P(BatchActionsTest, AnotherWorkstationsLockRefusesEveryAction) {
    cardOrders(1);
    addHeader(95, {{"createdreq", flag(true)}});
    addBatchRow(95, 101, sent());
    // A second session on the same data set plays the other workstation.
    SessionRig& other = newDataSetSession("maindata");
    other.session->login.lastid = "XYZ";
    {
        // The lock lasts as long as this object, so the inner block sets how long the batch is in
        // use.
        const cb::BatchLock held(*other.session, 95);
        ASSERT_TRUE(held.held());
        EXPECT_EQ(cb::putBatchOnHold(session(), 95), cb::HoldOutcome::Refused);
        EXPECT_EQ(cb::cancelBatch(session(), 95), cb::CancelOutcome::Refused);
        EXPECT_EQ(cb::releaseUnresolved(session(), 95, cb::BatchScreenKind::Batch), 0);
        // A locked batch gives the same outcome as an unknown processor; only the message tells
        // them apart.
        EXPECT_EQ(cb::evaluateBatchAnswer(session(), 95, cb::BatchScreenKind::Batch),
                  cb::EvaluateOutcome::Unsupported);
        // One message for each of the four refused actions, and no question was asked.
        EXPECT_EQ(messages(), std::vector<std::string>(4, cb::kBatchInUse));
        EXPECT_FALSE(header(95)->get("canceled").logical());
        EXPECT_FALSE(batchRow(95, 101).get("failed").logical());
    }
    // The lock ended with the block above, so the same cancel now goes through.
    ui().expectYesNo("Still cancel?", true);
    EXPECT_EQ(cb::cancelBatch(session(), 95), cb::CancelOutcome::Cancelled);
}

// TEST_P only registers the test bodies; without an instantiation none of them would run.
QUORVANE_INSTANTIATE_ENGINES(BatchActionsTest);

}  // namespace
}  // namespace quorvane::testing
