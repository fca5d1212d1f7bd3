/*
 * Drives the Total Trans request writer and answer evaluator against fixture batch 57 and checks
 * the rows, files and messages they leave. A test lays out the batch, calls write() to send and
 * hold its orders, puts an answer file in place by hand or through a fake processor, and hands it
 * to evaluate(). Both helpers queue the expected dialogs on the scripted UI before they call the
 * code under test. The counts of lost orders rest on the rows that write() marked as sent, so it
 * has to come first.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_processors/authorize_net.h"
#include "card_processors/batch_contract.h"
#include "card_processors/outside_fixture.h"
#include "card_processors/total_trans.h"
#include "core/work_selections.h"
#include "support/fake_card_peer/peer_process.h"
#include "support/file_support.h"

namespace quorvane::testing {
namespace {

namespace cp = card_processors;
namespace fs = std::filesystem;
using platform::MessageKind;

const fs::path kData = QUORVANE_TOTAL_TRANS_DATA;
constexpr const char* kHeading =
    "\"ref_num\",\"result\",\"date\",\"time\",\"amount\",\"transid\",\"batch_id\",\"cardnum\","
    "\"expyear\",\"expmonth\",\"resp_code\",\"resp_text\"\r\n";

// Fills the twelve columns of kHeading in order. The result column stays DONE and resp_code stays
// 00 on declined lines too, so in these tests approval hangs on respText alone.
std::string answerLine(const std::string& ref, const std::string& transid,
                       const std::string& respText) {
    return "\"" + ref + "\",\"DONE\",\"03/05/2024\",\"14:07:09\",\"1.00\",\"" + transid +
           "\",\"B1\",\"XXXX1111\",\"29\",\"12\",\"00\",\"" + respText + "\"\r\n";
}

class TotalTransTest : public OutsideBatchTest {
protected:
    void SetUp() override {
        OutsideBatchTest::SetUp();
        addRecordedTransids();
    }
    void TearDown() override {
        // The peer was given the fixture's folder, so it goes before the base tears down. In tests
        // that start no peer the reset does nothing.
        m_peer.reset();
        OutsideBatchTest::TearDown();
    }
    // Returns the number of rows sent, 6 for the fixture batch, or -1 when no request is made. The
    // confirmation is queued first because the call asks for it while running.
    int64_t write() {
        ui().expectYesNo(" Create Total Trans credit card request file? ", true);
        return cp::cc_requestfile_total_trans(session(), kOutsideBatch, "processed");
    }
    // Each entry in questions is answered no. The empty default suits a run with no declined or
    // lost orders, which asks nothing beyond the file choice.
    int evaluate(const fs::path& answer, const std::vector<std::string>& questions = {}) {
        ui().expectOpenFile(answer.string(), "Open Total Trans CC Answer file:");
        for (const std::string& question : questions) {
            ui().expectYesNo(question, false);
        }
        return cp::cc_total_trans_evaluate_ans_marrowby(session(), kOutsideBatch, "processed");
    }
    fs::path request() const { return outsideFolder() / "total_trans_req_57.txt"; }
    /// The hold code as far as the order's field holds it.
    std::string heldCode(const std::string& code) {
        // substr stops at the end of the text, so a code shorter than the field comes back whole.
        // Total Trans has 11 characters; a field 10 wide would give Total Tran.
        return code.substr(
            0, static_cast<size_t>(core::fieldOf(*session().area("orders"), "holdcode").width));
    }
    std::unique_ptr<FakeCardPeer> m_peer;
};

TEST_P(TotalTransTest, TheRequestIsWrittenByteForByteAndItsOrdersAreHeld) {
    fixtureBatch("Total Trans");
    // Row 3006 is not sent, which leaves 3001 to 3005 and 3007.
    EXPECT_EQ(write(), 6);
    expectGolden(request(), kData / "total_trans_req_57.txt");
    for (int64_t ordernum : {3001, 3002, 3003, 3004, 3005, 3007}) {
        SCOPED_TRACE(ordernum);
        EXPECT_TRUE(batchRow(kOutsideBatch, ordernum).get("senttoicv").logical());
        const platform::Record order = orderRow(ordernum);
        EXPECT_TRUE(order.get("pending").logical());
        EXPECT_EQ(textIn(order, "holdcode"), heldCode("Total Trans"));
        EXPECT_EQ(textIn(order, "holdreason"), "Total Trans processed Batch");
        // rfind with position 0 can match only at the start, so this is a prefix test; the text
        // after "Sent on" is left open because it varies with the run.
        EXPECT_EQ(textIn(order, "odrstatus")
                      .rfind(" This order has be sent to: Total Trans for cc processed Waiting "
                             "for response. Batch#: 57 Sent on ",
                             0),
                  0u);
    }
    EXPECT_FALSE(batchRow(kOutsideBatch, 3006).get("senttoicv").logical());
    EXPECT_FALSE(orderRow(3006).get("pending").logical());

    // A folder that is not there sends nothing.
    setDataSetRow("settings_ccbatch", {{"ttl_tr_dir", text((outsideFolder() / "gone").string())}});
    ui().clear();
    // No yes/no is queued, as the folder check has to end the run before the question.
    EXPECT_EQ(cp::cc_requestfile_total_trans(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "The Total Trans (settings_ccbatch.ttl_tr_dir) directory is not a "
                              "valid directory.  Please correct this before continuing."});
    finish();
}

TEST_P(TotalTransTest, TheAnswerIsAppliedByRowIdWithThePartsTexts) {
    fixtureBatch("Total Trans");
    ASSERT_EQ(write(), 6);
    // Batch 58 waits for Total Trans; batch 59 for Triad.
    addWaitingBatches("Total Trans");
    ui().clear();
    const fs::path answer = outsideFolder() / "answer.txt";
    // Takes the first evaluated_ name, so the evaluator has to move on to evaluated_answer_2.txt
    // and leave this file untouched.
    writeFile(outsideFolder() / "evaluated_answer.txt", "an earlier one");
    // Row IDs 105, 101, 102 and 104 belong to orders 3001, 3002, 3004 and 3003. Surrounding
    // blanks, capitals and further text after "success" still approve. References that are empty,
    // abc or 0 are passed over without a message, while 999 matches no row and 202 belongs to one
    // waiting for Triad, so both give ERROR 240.
    writeFile(answer,
              std::string(kHeading) + answerLine("105", "N105", "  success  ") +
                  answerLine("101", "N101", "SUCCESSFUL CHARGE") +
                  answerLine("102", "N102", "Card declined") + answerLine("104", "N104", "") +
                  answerLine("", "N0", "TOTALS") + answerLine("abc", "N0", "SUCCESS") +
                  answerLine("0", "N0", "SUCCESS") + answerLine("999", "N999", "SUCCESS") +
                  answerLine("201", "N201", "Success") + answerLine("202", "N202", "Success"));
    // The first question concerns the declined 3004 and 3003, the second the lost 3005 and 3007.
    ASSERT_EQ(evaluate(answer, {" There were 2 orders that were not processed.",
                                "Print a report of these 'lost' orders?"}),
              0);
    // The total of 5 includes the declines: 105, 101, 102, 104 and 201 found their rows.
    const std::vector<std::string> expected = {
        "ERROR 240: Unable to locate CCBATCH record.  Looking for ccbatch ID: 999",
        "ERROR 240: Unable to locate CCBATCH record.  Looking for ccbatch ID: 202",
        "Total Trans batch file processing complete.\rTotal number of records successfully "
        "processed: 5",
        "ERROR 450: There were 2 orders that were sent to Total Trans but were not returned in "
        "the answer file.",
        "This batch will be marked as 'Incomplete'.",
    };
    EXPECT_EQ(messages(), expected);

    // Approved: processed, out of the pending hold, the first transaction ID kept.
    EXPECT_TRUE(batchRow(kOutsideBatch, 3001).get("processed").logical());
    // The text is stored as loaded.
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3001), "approval"), "  success");
    EXPECT_FALSE(orderRow(3001).get("pending").logical());
    EXPECT_EQ(textIn(orderRow(3001), "holdcode"), heldCode("Total Trans"));
    EXPECT_EQ(cp::recordedTransid(session(), 3001), "TX3001");
    EXPECT_TRUE(batchRow(kOutsideBatch, 3002).get("processed").logical());
    EXPECT_EQ(textIn(paymentRow(3002), "ccprocess"), "Total Trans");
    EXPECT_EQ(textIn(paymentRow(3002), "icvstatus").rfind("Total Trans authorized on ", 0), 0u);

    // Declined: the response text as reason, the note before the decline hold's line.
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3004), "failreas"), "Card declined");
    const std::string history = textIn(orderRow(3004), "odrstatus");
    const size_t note = history.find(
        "\rOrder was not unpended during the evaluation of the answer file (CC was declined).");
    const size_t hold = history.find("Credit Card failed:  Attempt # 0 - Date:  ");
    ASSERT_NE(note, std::string::npos) << history;
    ASSERT_NE(hold, std::string::npos) << history;
    EXPECT_LT(note, hold);
    EXPECT_EQ(textIn(orderRow(3004), "holdreason"), " Failed credit card attempt # 0");
    EXPECT_TRUE(orderRow(3004).get("pending").logical());
    EXPECT_EQ(cp::recordedTransid(session(), 3004), "N102");
    // An empty response text declines too.
    EXPECT_TRUE(batchRow(kOutsideBatch, 3003).get("failed").logical());
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3003), "failreas"), "");

    // Another batch's row waiting for Total Trans is answered; one sent to Triad is not.
    EXPECT_TRUE(batchRow(58, 3101).get("processed").logical());
    EXPECT_EQ(cp::recordedTransid(session(), 3101), "N201");
    EXPECT_FALSE(batchRow(59, 3102).get("processed").logical());

    // The answer is kept masked under a free "evaluated_" name.
    EXPECT_FALSE(fs::exists(answer));
    EXPECT_EQ(fileBytes(outsideFolder() / "evaluated_answer.txt"), "an earlier one");
    EXPECT_NE(fileBytes(outsideFolder() / "evaluated_answer_2.txt").find("\"N105\""),
              std::string::npos);
    finish();
}

TEST_P(TotalTransTest, ABatchRunsThroughTheFakeProcessorOnceForEveryRow) {
    fixtureBatch("Total Trans", true);
    ASSERT_EQ(write(), 6);
    m_peer = std::make_unique<FakeCardPeer>("totaltrans", outsideFolder(), "* answer SUCCESS\n",
                                            m_config.home / "peer");
    ASSERT_TRUE(m_peer->running());
    const fs::path answer = outsideFolder() / "total_trans_answer.txt";
    // The peer works on its own, so the answer turns up at some later moment and has to be waited
    // for.
    ASSERT_TRUE(eventually([&] { return fs::exists(answer); }));
    EXPECT_EQ(m_peer->ledger().size(), 6u);
    m_peer.reset();
    ui().clear();
    ASSERT_EQ(evaluate(answer), 0);
    for (int64_t ordernum : {3001, 3002, 3003, 3004, 3005, 3007}) {
        EXPECT_TRUE(batchRow(kOutsideBatch, ordernum).get("settled").logical()) << ordernum;
        EXPECT_EQ(moneyIn(paymentRow(ordernum), "icvamount"), "0.00") << ordernum;
    }
    // All six sent rows were answered, so the request file is removed.
    EXPECT_FALSE(fs::exists(request()));
    EXPECT_EQ(leaks({outsideFolder()}), std::vector<std::string>{});
    // No existing file chosen.
    ui().clear();
    // The first evaluation moved the answer to another name, so the same path now leads nowhere.
    EXPECT_EQ(evaluate(answer), -1);
    EXPECT_EQ(messages(),
              std::vector<std::string>{" Answer file does not exist. Process aborted. "});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(TotalTransTest);

}  // namespace
}  // namespace quorvane::testing
