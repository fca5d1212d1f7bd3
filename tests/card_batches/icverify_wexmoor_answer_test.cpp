/*
 * Feeds hand-written answer files to the evaluation of batch 3 and checks what reaches the batch
 * rows, the payment and the order. answer() writes the file of station 7, evaluate() reads it, and
 * each answer finds its batch row through the reference text it repeats. A payment split over two
 * cards has two such rows, and the order counts as processed once both are approved. Questions the
 * evaluation will ask are queued before it is called.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/review_fixture.h"
#include "card_processors/icverify_batch.h"
#include "support/file_support.h"

namespace quorvane::testing {
namespace {

/// Client 62, station 7: payment 2100 of order 2100 (customer 210) paid on two cards, its
/// primary part row 21 and its second part row 22 sent in authorisation batch 3; row 31 of
/// batch 9 belongs to another batch.
class WexmoorAnswerTest : public ReviewTest {
protected:
    void SetUp() override {
        ReviewTest::SetUp();
        useClient(62);
        ::setenv("ICVNUM", "7", 1);
        // Allows five failed tries, well above what the cases reach, so the tries limit never puts
        // the order on hold.
        setInstallationRow("cfg", {{"icvertmout", whole(4)}});
        setDataSetRow("datacfg", {{"badcctries", whole(5)}});
        addCustomer(210);
        addOrder(2100, 210, "50.00", {{"paynum", whole(2100)}});
        // The order's 50.00 is split evenly: 25.00 on the first card and 25.00 as the other part.
        addPayment(2100, 210, "25.00", TestCard{},
                   {{"payothmop", text("V")}, {"payothamt", amount("25.00")}});
        addBatchRow(3, 21, 2100, 2100,
                    {{"subpaynum", whole(1)}, {"paynumch", text("ID-21 PN-2100")}});
        addBatchRow(3, 22, 2100, 2100,
                    {{"subpaynum", whole(2)}, {"paynumch", text("ID-22 PN-2100")}});
        addBatchRow(9, 31, 2100, 2100,
                    {{"subpaynum", whole(1)}, {"paynumch", text("ID-31 PN-2100")}});
        addHeader(3, {{"createdreq", flag(true)}, {"sentcnt", whole(2)}});
    }
    // Environment variables belong to the process, so the station number would otherwise carry
    // over into later tests.
    void TearDown() override {
        ::unsetenv("ICVNUM");
        ReviewTest::TearDown();
    }

    // One answered transaction is two CRLF-ended lines: the request, with the reference and the
    // masked card, then the result, whose first letter decides. The amount is fixed at 25.00,
    // which fits either part.
    static std::string pair(const std::string& reference, const std::string& result) {
        return "\"C4\",\"~rify~\",\"" + reference +
               "\",\"************1111\",\"2912\",\"   25.00\",\"12345\",\"12\",\"\"\r\n"
               "\"C4\",\"~rify~\",\"" +
               result + "\"\r\n";
    }
    // The file name carries the station number in three digits, here 007, matching ICVNUM.
    void answer(const std::string& text) { writeFile(icverifyFolder() / "icver007.ans", text); }
    int evaluate() { return card_processors::icvans_wexmoor(session(), 3, "processed"); }
    // Hides the base function of the same name, hence the qualified call inside it.
    platform::Record row(int64_t id) { return ReviewTest::row("ccbatch", "ccbatchid", whole(id)); }
};

struct AnswerCase {
    const char* name;
    const char* primary;  // result text of row 21
    const char* second;   // result text of row 22
    bool processed1;
    bool processed2;
    // Expected true just when both parts are approved.
    bool orderProcessed;
};

// Approval depends on the first letter alone: Y111111 with Q222222 sets process_1, leaves
// process_2 off and so keeps the order unprocessed.
const AnswerCase kAnswerCases[] = {
    {"BothApproved", "Y111111", "Y222222", true, true, true},
    {"SecondDeclined", "Y111111", "NDECLINED", true, false, false},
    // Every letter but Y declines here.
    {"BDeclines", "B111111", "Y222222", false, true, false},
    {"QDeclines", "Y111111", "Q222222", true, false, false},
};

TEST_P(WexmoorAnswerTest, PerPartFieldsAndTheTwoPartRule) {
    for (const AnswerCase& c : kAnswerCases) {
        SCOPED_TRACE(c.name);
        // The cases share one payment, so the flags set by the previous case are cleared on rows,
        // payment and order before the next answer.
        update("ccbatch", "ccbatchid", whole(21),
               {{"processed", flag(false)}, {"failed", flag(false)}, {"approval", text("")}});
        update("ccbatch", "ccbatchid", whole(22),
               {{"processed", flag(false)}, {"failed", flag(false)}, {"approval", text("")}});
        update("payments", "paynum", whole(2100),
               {{"process_1", flag(false)}, {"process_2", flag(false)}});
        update("orders", "ordernum", whole(2100), {{"processed", flag(false)}});
        answer(pair("ID-21 PN-2100", c.primary) + pair("ID-22 PN-2100", c.second));
        // Each declining case fails exactly one part, so the question names 1 record; with both
        // approved none is expected.
        if (!c.processed1 || !c.processed2) {
            ui().expectYesNo(
                " There were 1 records that were not processed.  Print report of "
                "these?",
                false);
        }
        EXPECT_EQ(evaluate(), 0);
        const platform::Record payment = paymentRow(2100);
        EXPECT_EQ(platform::logicalOf(payment.get("process_1")), c.processed1);
        EXPECT_EQ(platform::logicalOf(payment.get("process_2")), c.processed2);
        EXPECT_EQ(platform::logicalOf(orderRow(2100).get("processed")), c.orderProcessed);
        // A decline never sets the date hold (and five tries are far off).
        EXPECT_EQ(textIn(orderRow(2100), "holdcode"), "");
        EXPECT_TRUE(orderRow(2100).get("holduntil").date().isEmpty());
        EXPECT_EQ(platform::logicalOf(row(22).get("failed")), !c.processed2);
    }
}

// Row 31 exists but belongs to batch 9. While batch 3 is evaluated it has to be reported as not
// found and left unchanged, even though its answer is an approval.
TEST_P(WexmoorAnswerTest, ACrossBatchPairIsNotApplied) {
    answer(pair("ID-31 PN-2100", "Y333333"));
    ui().expectYesNo("Print a report of these 'lost' records?", false);
    EXPECT_EQ(evaluate(), 0);
    EXPECT_FALSE(platform::logicalOf(row(31).get("processed")));
    EXPECT_EQ(textIn(row(31), "approval"), "");
    // Searches the whole list, because the evaluation may give other messages besides this one.
    bool named = false;
    for (const std::string& m : messages_of(platform::MessageKind::Message)) {
        named = named || m.find(
                             "ERROR 240: Unable to locate CCBATCH record.  Looking for CC "
                             "Batch ID:         31") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

// Only row 21 is answered, so row 22 stays open and the question about lost records comes on both
// runs.
TEST_P(WexmoorAnswerTest, AnAnsweredPairIsSkippedWhenTheAnswerComesAgain) {
    const std::string text = pair("ID-21 PN-2100", "Y111111");
    answer(text);
    ui().expectYesNo("Print a report of these 'lost' records?", false);
    EXPECT_EQ(evaluate(), 0);
    // Kept for comparison: an unchanged status text shows that the second run added nothing to the
    // payment.
    const std::string history = textIn(paymentRow(2100), "icvstatus");
    answer(text);
    ui().expectYesNo("Print a report of these 'lost' records?", false);
    EXPECT_EQ(evaluate(), 0);
    EXPECT_EQ(textIn(paymentRow(2100), "icvstatus"), history);
    // The approval is stored without the leading result letter: Y111111 becomes 111111.
    EXPECT_EQ(textIn(row(21), "approval"), "111111");
    // The filed answers hold no card number.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(icverifyFolder())) {
        // The walk also yields directories, which can't be read as files.
        if (entry.is_regular_file()) {
            EXPECT_EQ(readFile(entry.path()).find(kVisa), std::string::npos) << entry.path();
        }
    }
}

QUORVANE_INSTANTIATE_ENGINES(WexmoorAnswerTest);

}  // namespace
}  // namespace quorvane::testing
