/*
 * Checks the Triad side of the outside batch exchange: how a request file is written, how its
 * folder is settled, and how a tab-separated answer is applied by order number. Tests queue the
 * dialogs they expect, run write() and then evaluate() on fixture batch 57, and read the result
 * back from the batch, order, payment and TRIAD_RESULTS rows. The request has to be written first,
 * because the evaluator reports sent rows without an answer as lost. The answer file stays where
 * it is afterwards, so a test can overwrite it and evaluate again in the same session.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_processors/batch_contract.h"
#include "card_processors/outside_fixture.h"
#include "card_processors/triad.h"
#include "core/table_open.h"
#include "support/fake_card_peer/peer_process.h"
#include "support/file_support.h"

namespace quorvane::testing {
namespace {

namespace cp = card_processors;
namespace fs = std::filesystem;
using platform::MessageKind;

const fs::path kData = QUORVANE_TRIAD_DATA;
constexpr const char* kTitle =
    "Transaction ID\tOrder Number\tResponse\tApproval\tAVS\tCard Number\tExpiry\r\n";

// Builds one line in the column order of kTitle. The response code decides the outcome, and the
// approval column carries an approval code or, for a decline, the text that ends up as the failure
// reason. AVS and expiry are the same on every line.
std::string answerLine(const std::string& transid, const std::string& order,
                       const std::string& respcode, const std::string& authcode,
                       const std::string& card = "") {
    return transid + "\t" + order + "\t" + respcode + "\t" + authcode + "\tY\t" + card +
           "\t1229\r\n";
}

class TriadTest : public OutsideBatchTest {
protected:
    void SetUp() override {
        OutsideBatchTest::SetUp();
        add("orders_more_fields", {{"ordernum", whole(3001)}, {"transid", text("TX3001")}});
    }
    void TearDown() override {
        // The peer is let go while the folder it was given still belongs to a live fixture; the
        // base tears down after that.
        m_peer.reset();
        OutsideBatchTest::TearDown();
    }
    // Returns the number of rows sent, or -1 when the run stops early. It queues a yes, so tests
    // that need a no, or the folder picker first, call the writer directly.
    int64_t write() {
        ui().expectYesNo(" Create Triad credit card request file? ", true);
        return cp::cc_requestfile_triad(session(), kOutsideBatch, "processed");
    }
    // Queues the file choice and then a no for each question, since the evaluator asks them all
    // during the one call. It returns 0 when the answer was evaluated and -1 when the run was
    // stopped.
    int evaluate(const fs::path& answer, const std::vector<std::string>& questions = {}) {
        ui().expectOpenFile(answer.string(), "Open Triad CC Answer file:");
        for (const std::string& question : questions) {
            ui().expectYesNo(question, false);
        }
        return cp::cc_triad_evaluate_ans_marrowby(session(), kOutsideBatch, "processed");
    }
    fs::path request() const { return outsideFolder() / "ACME_cc_batchno-57.txt"; }
    // Collects one kind of message only. The notices shown as MessBlue and MessBig are read
    // separately, so they do not disturb the exact lists compared here.
    std::vector<std::string> messages() const { return m_rig->ui.messages(MessageKind::Message); }
    // Called last in a test. An expectation still queued means that a dialog the test counted on
    // never came up, which fails the test just as a recorded UI failure does.
    void finish() {
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    }
    std::unique_ptr<FakeCardPeer> m_peer;
};

TEST_P(TriadTest, TheRequestIsWrittenByteForByteAndItsOrdersAreHeld) {
    fixtureBatch("Triad");
    EXPECT_EQ(write(), 6);
    expectGolden(request(), kData / "ACME_cc_batchno-57.txt");
    for (int64_t ordernum : {3001, 3002, 3003, 3004, 3005, 3007}) {
        SCOPED_TRACE(ordernum);
        EXPECT_TRUE(batchRow(kOutsideBatch, ordernum).get("senttoicv").logical());
        const platform::Record order = orderRow(ordernum);
        EXPECT_TRUE(order.get("pending").logical());
        EXPECT_EQ(textIn(order, "holdcode"), "Triad");
        EXPECT_EQ(textIn(order, "holdreason"), "Triad processed Batch");
        // Only the start of the text is compared, because what follows "Sent on" changes from run
        // to run.
        EXPECT_EQ(textIn(order, "odrstatus")
                      .rfind(" This order has be sent to: Triad for cc processed Waiting for "
                             "response. Batch # 57 Sent on ",
                             0),
                  0u)
            << textIn(order, "odrstatus");
    }
    // The row without a customer stays open and unheld, named in the closing message.
    EXPECT_FALSE(batchRow(kOutsideBatch, 3006).get("senttoicv").logical());
    EXPECT_FALSE(orderRow(3006).get("pending").logical());
    for (const auto& [ordernum, type] :
         std::vector<std::pair<int64_t, std::string>>{{3001, "Sales"},
                                                      {3002, "Sales"},
                                                      {3003, "Sales"},
                                                      {3004, "Credit"},
                                                      {3005, "Authorize"},
                                                      {3006, "Sales"}}) {
        EXPECT_EQ(textIn(batchRow(kOutsideBatch, ordernum), "transtype"), type) << ordernum;
    }
    // A skipped row does not make the request fail: write() still returned 6, and the single
    // closing notice gives both the file path and order 3006.
    const std::vector<std::string> blue = m_rig->ui.messages(MessageKind::MessBlue);
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_EQ(
        blue[0].rfind(" Request file has been created. \r\r File is: " + request().string(), 0),
        0u);
    EXPECT_NE(blue[0].find("order # 3006"), std::string::npos);
    finish();
}

TEST_P(TriadTest, TheFolderComesFromTheExternalSettingOrThePickerAndAGuardFileBlocks) {
    fixtureBatch("Triad");
    // Empty: the external processor's folder is taken and stored.
    setDataSetRow("settings_ccbatch", {{"triad_dir", text("")}});
    // Answering no ends the call with -1, yet the folder was settled before the question, so
    // triad_dir is already filled when it is read back below.
    ui().expectYesNo(" Create Triad credit card request file? ", false);
    EXPECT_EQ(cp::cc_requestfile_triad(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(
        textIn(row("settings_ccbatch", "an_dir", text(outsideFolder().string())), "triad_dir"),
        outsideFolder().string());

    // A folder that is not there: the message, then the picker; nothing picked stops.
    const std::string invalid =
        "The credit card (settings_ccbatch.triad_dir) directory is not a valid directory.  "
        "Please correct this before continuing.";
    setDataSetRow("settings_ccbatch", {{"triad_dir", text((outsideFolder() / "gone").string())}});
    ui().clear();
    // An empty optional stands for a picker closed without a choice. No yes/no is queued, since
    // the run has to stop before that question.
    ui().expectChooseFolder(std::nullopt);
    EXPECT_EQ(cp::cc_requestfile_triad(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  invalid, "Process has been aborted because directory was not selected."}));
    const fs::path picked = m_config.home / "triad";
    fs::create_directories(picked);
    // The cancelled run stored nothing, so the setting still names the missing folder and the
    // picker opens again. This time the choice is stored before the question is asked, and it
    // survives the no.
    ui().expectChooseFolder(picked.string());
    ui().expectYesNo(" Create Triad credit card request file? ", false);
    EXPECT_EQ(cp::cc_requestfile_triad(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(
        textIn(row("settings_ccbatch", "an_dir", text(outsideFolder().string())), "triad_dir"),
        picked.string());

    // The guard file of the batch blocks its request, not another batch's.
    writeFile(picked / "triad_answer_file_57.txt", "x");
    ui().clear();
    // The stored folder is valid now, so no picker is expected. The question is answered yes here
    // to show that the guard file stops a confirmed request as well.
    ui().expectYesNo(" Create Triad credit card request file? ", true);
    EXPECT_EQ(cp::cc_requestfile_triad(session(), kOutsideBatch, "processed"), -1);
    const std::vector<std::string> big = m_rig->ui.messages(MessageKind::MessBig);
    ASSERT_EQ(big.size(), 2u);
    EXPECT_EQ(big[0],
              " Warning!  The Credit Card ANSWER file for this batch not been processed.  The "
              "order(s) that the answer file was created for may not be marked as processed. ");
    EXPECT_EQ(big[1],
              " You need to clean up that file before running another request file for "
              "this batch. The file is: \r\r" +
                  (picked / "triad_answer_file_57.txt").string());
    // The block comes before any row is marked, so the batch can still be sent once the guard file
    // is gone.
    EXPECT_FALSE(batchRow(kOutsideBatch, 3001).get("senttoicv").logical());
    EXPECT_FALSE(orderRow(3001).get("pending").logical());
    finish();
}

TEST_P(TriadTest, TheAnswerIsAppliedByOrderNumberWithThePartsTexts) {
    fixtureBatch("Triad");
    ASSERT_EQ(write(), 6);
    ui().clear();
    const fs::path answer = m_config.home / "answer.txt";
    // The order column is accepted as "Order #3001", in quotes, or as the bare number 3004. Codes
    // 1 and 0 approve here and 2 declines. The x on 3005 is not a number, so that line is refused,
    // and 9999 has no row in the batch.
    writeFile(answer, std::string(kTitle) +
                          answerLine("TR1", "Order #3001", "1", "AP3001", "340000000000009") +
                          answerLine("TR2", "\"Order #3002\"", "2", "DC3002") +
                          answerLine("TR3", "3004", "0", "AP3004") +
                          answerLine("TR4", "Order #3005", "x", "??") +
                          answerLine("TR5", "Order #9999", "1", "AP9999") +
                          answerLine("TR6", "Order #3003", "3", "DC3003"));
    // Two declines, 3002 and 3003, bring up the first question; 3005 and 3007, left without an
    // applied answer, bring up the second.
    ASSERT_EQ(evaluate(answer, {" There were 2 orders that were not processed.",
                                "Print a report of these 'lost' orders?"}),
              0);
    const std::vector<std::string> expected = {
        "The Triad answer on line 5 for order 3005 has no numeric response code, so it was not "
        "applied.",
        "ERROR 240: Unable to locate CCBATCH record.  Looking for ordernum:       9999",
        "Triad batch file processing complete.\rTotal number of records successfully processed: 5",
        "ERROR 450: There were 2 orders that were sent to Triad but were not returned in the "
        "answer file.",
        "This batch will be marked as 'Incomplete'.",
    };
    EXPECT_EQ(messages(), expected);

    // Approved: out of the pending hold, the hold code kept, one history line.
    const platform::Record approved = orderRow(3001);
    EXPECT_FALSE(approved.get("pending").logical());
    EXPECT_EQ(textIn(approved, "holdreason"), "");
    EXPECT_EQ(textIn(approved, "holdcode"), "Triad");
    EXPECT_TRUE(approved.get("processed").logical());
    EXPECT_EQ(textIn(approved, "approval"), "AP3001");
    EXPECT_EQ(textIn(paymentRow(3001), "ccprocess"), "Triad");
    const std::string history = textIn(paymentRow(3001), "icvstatus");
    EXPECT_EQ(history.rfind("Triad authorized on ", 0), 0u) << history;
    // Entries in this history are parted by a carriage return, so finding none shows that a single
    // entry was written.
    EXPECT_EQ(history.find('\r'), std::string::npos);
    EXPECT_TRUE(batchRow(kOutsideBatch, 3004).get("processed").logical());

    // Declined: attempt 0 in ten characters, the decline hold, still pending.
    const platform::Record declined = orderRow(3002);
    EXPECT_TRUE(declined.get("pending").logical());
    // A decline replaces the hold code set by the request, while an approval leaves it in place.
    EXPECT_EQ(textIn(declined, "holdcode"), "DEC CC");
    EXPECT_EQ(textIn(declined, "holdreason"), " Failed credit card attempt #          0");
    EXPECT_NE(
        textIn(declined, "odrstatus").find("Credit Card failed:  Attempt #          0 - Date:  "),
        std::string::npos);
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3002), "failreas"), "DC3002");
    EXPECT_EQ(textIn(paymentRow(3002), "icvstatus").rfind("Triad declined on ", 0), 0u);

    // The refused line's row and the missing one stay open under the request's hold.
    EXPECT_FALSE(batchRow(kOutsideBatch, 3005).get("processed").logical());
    EXPECT_EQ(textIn(orderRow(3007), "holdcode"), "Triad");

    // TRIAD_RESULTS holds the last answer, its card numbers masked; the answer stays put.
    const std::vector<platform::Record> results =
        rowsWhere("TRIAD_RESULTS", "transid", text("TR1"));
    ASSERT_EQ(results.size(), 1u);
    // Masking keeps the length and the last four digits, so 340000000000009 ends in 0009 behind
    // the X characters.
    EXPECT_EQ(textIn(results[0], "cardnum"), "XXXXXXXXXXX0009");
    EXPECT_EQ(results[0].get("ordernum").integer(), 3001);
    EXPECT_TRUE(fs::exists(answer));
    finish();
}

TEST_P(TriadTest, AtTheTriesLimitTheHoldCarriesTheCountAndTheShortTriesLine) {
    fixtureBatch("Triad");
    ASSERT_EQ(write(), 6);
    // With a limit of 1 the first decline already reaches it. The hold then shows attempt 1, where
    // a decline below the limit shows attempt 0.
    setDataSetRow("datacfg", {{"badcctries", whole(1)}});
    ui().clear();
    const fs::path answer = m_config.home / "answer.txt";
    // There is no title line in this file, and its first line is still applied as an answer.
    writeFile(answer, answerLine("TR2", "Order #3002", "2", "DC3002"));
    // One question is for the declined 3002, the other for the five sent rows that this one-line
    // answer does not mention.
    ASSERT_EQ(
        evaluate(answer, {"Print report of these?", "Print a report of these 'lost' orders?"}), 0);
    const std::string history = textIn(orderRow(3002), "odrstatus");
    EXPECT_NE(history.find("Credit Card failed: 1 time.    - Date:  "), std::string::npos)
        << history;
    EXPECT_EQ(history.find("DATACFG.BADCCTRIES"), std::string::npos);
    EXPECT_EQ(textIn(orderRow(3002), "holdreason"), " Failed credit card attempt #          1");
    finish();
}

TEST_P(TriadTest, AResultsTableHeldElsewhereStopsTheEvaluationAndOnlyTitlesEvaluateNothing) {
    fixtureBatch("Triad");
    ASSERT_EQ(write(), 6);
    const fs::path answer = m_config.home / "answer.txt";
    writeFile(answer, std::string(kTitle) + answerLine("TR1", "Order #3001", "1", "AP3001"));
    {
        // A second session on the same data plays the other workstation. Its exclusive hold on
        // TRIAD_RESULTS is what the evaluator has to run into.
        SessionRig& other = newDataSetSession("maindata");
        // Evaluate once in the other session so its table exists, then hold it there.
        ASSERT_TRUE(core::Open_Exclusive(
            *other.session, (fs::path(other.session->dataSet.datadir) / "TRIAD_RESULTS").string(),
            "TRIAD_RESULTS"));
        ui().clear();
        // The table is needed before any answer is applied, so the run ends with one message and
        // order 3001 stays unprocessed although its line approves it.
        EXPECT_EQ(evaluate(answer), -1);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_NE(messages()[0].find("TRIAD_RESULTS is in use by another workstation"),
                  std::string::npos);
        EXPECT_FALSE(batchRow(kOutsideBatch, 3001).get("processed").logical());
        // The variable is only a reference, so leaving the block would not release the table.
        // Without this close the evaluations below would be stopped as well.
        core::closedbf(*other.session, "TRIAD_RESULTS");
    }
    // A title line alone evaluates nothing: every sent row is lost.
    writeFile(answer, kTitle);
    ui().clear();
    ASSERT_EQ(evaluate(answer, {"Print a report of these 'lost' orders?"}), 0);
    // The completion message comes first here, which puts the lost-orders error at index 1. With
    // the empty file below it moves to index 0 and the total drops to two.
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[1],
              "ERROR 450: There were 6 orders that were sent to Triad but were not returned in "
              "the answer file.");
    // An empty answer leaves out the completion message.
    writeFile(answer, "");
    ui().clear();
    // The earlier title-only run answered no row, so all six are still open and are reported as
    // lost again.
    ASSERT_EQ(evaluate(answer, {"Print a report of these 'lost' orders?"}), 0);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].rfind("ERROR 450: There were 6 orders", 0), 0u);
    // No existing file chosen.
    ui().clear();
    EXPECT_EQ(evaluate(m_config.home / "none.txt"), -1);
    EXPECT_EQ(messages(),
              std::vector<std::string>{" Answer file does not exsist. Process aborted. "});
    finish();
}

TEST_P(TriadTest, ABatchRunsThroughTheFakeProcessorOnceForEveryRow) {
    fixtureBatch("Triad");
    ASSERT_EQ(write(), 6);
    // The first rule declines one card number with code 2, and the star rule approves the others
    // with code 1. The declined card is the one on order 3003.
    m_peer = std::make_unique<FakeCardPeer>("triad", outsideFolder(),
                                            "5500000000000004 answer 2 DC\n* answer 1 OK\n",
                                            m_config.home / "peer");
    ASSERT_TRUE(m_peer->running());
    const fs::path answer = outsideFolder() / "triad_answer.txt";
    // The peer produces the answer in its own time, so the test polls for the file before it
    // counts the ledger entries, one for each row sent.
    ASSERT_TRUE(eventually([&] { return fs::exists(answer); }));
    EXPECT_EQ(m_peer->ledger().size(), 6u);
    m_peer.reset();
    ui().clear();
    // Only the question about declined orders is queued. All six rows have an answer, so none is
    // lost and the second question must not appear.
    ASSERT_EQ(evaluate(answer, {"Print report of these?"}), 0);
    for (int64_t ordernum : {3001, 3002, 3004, 3005, 3007}) {
        EXPECT_TRUE(batchRow(kOutsideBatch, ordernum).get("processed").logical()) << ordernum;
    }
    EXPECT_TRUE(batchRow(kOutsideBatch, 3003).get("failed").logical());
    // Every row sent has its answer: the request, with its card numbers, is gone.
    EXPECT_FALSE(fs::exists(request()));
    EXPECT_EQ(leaks({outsideFolder()}), std::vector<std::string>{});
    finish();
}

// Value-parameterized tests run only through an instantiation, so the TEST_P bodies above depend
// on this line for their parameters.
QUORVANE_INSTANTIATE_ENGINES(TriadTest);

}  // namespace
}  // namespace quorvane::testing
