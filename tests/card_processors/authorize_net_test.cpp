/*
 * Writes the Authorize.Net request file for a batch of test orders, feeds back report files made
 * up line by line, and checks what both steps leave in the batch, order, payment and header rows.
 * A test builds its batch, calls write(), which marks the rows sent, and then evaluate(), which
 * looks for rows that are sent and still unanswered. Questions and file choices are scripted, so
 * they must be queued before the call that asks them. Report lines name a batch row, not an order:
 * 105 is order 3001, 101 is 3002, 102 is 3004, 106 is 3005 and 107 is 3007.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_send.h"
#include "card_processors/authorize_net.h"
#include "card_processors/batch_contract.h"
#include "card_processors/outside_fixture.h"
#include "card_processors/total_trans.h"
#include "card_processors/triad.h"
#include "config/datacfg_secrets.h"
#include "core/work_selections.h"
#include "support/fake_card_peer/peer_process.h"
#include "support/file_support.h"

namespace quorvane::testing {
namespace {

namespace cp = card_processors;
namespace fs = std::filesystem;
using platform::MessageKind;

const fs::path kData = QUORVANE_AUTHORIZE_NET_DATA;

/// One report line: the columns the evaluation reads, the others empty (49 in all).
std::string reportLine(const std::string& transId, const std::string& status,
                       const std::string& authCode, const std::string& avs,
                       const std::string& invoice, const std::string& po,
                       const std::string& settled = "", const std::string& card = "") {
    // The positions count from 0, and 49 values make 48 the last valid one. Column 22 carries the
    // batch number, such as 57, and column 48 the number of the batch row, such as 105; moving
    // either would leave the evaluation unable to match the line.
    std::vector<std::string> values(49);
    values[0] = transId;
    values[1] = status;
    values[2] = settled;
    values[8] = authCode;
    values[11] = avs;
    values[16] = card;
    values[22] = invoice;
    values[48] = po;
    std::string line;
    for (const std::string& value : values) {
        // An empty line means the first value. That holds even when the first value is empty
        // itself, since its two quotes are already in the line by the second round. Commas inside
        // a value are covered by the quotes, but a quote inside a value is not escaped.
        line += (line.empty() ? "\"" : ",\"") + value + "\"";
    }
    return line + "\r\n";
}

class AuthorizeNetTest : public OutsideBatchTest {
protected:
    // Orders 3001 and 3002 get a transaction ID, TX3001 and TX3002, before any report arrives,
    // which lets the tests tell an ID that was kept from one newly taken. The base has to open the
    // session first.
    void SetUp() override {
        OutsideBatchTest::SetUp();
        addRecordedTransids();
    }
    // The peer is a process working in the outside folder, so it is ended before the base takes
    // its part down. In tests that start none, the reset does nothing.
    void TearDown() override {
        m_peer.reset();
        OutsideBatchTest::TearDown();
    }
    // Gives the number of rows written, or -1 when no request file was made.
    int64_t write(int64_t batchno = kOutsideBatch) {
        ui().expectYesNo(" Create Authorize.Net request file? ", true);
        return cp::cc_requestfile_authorize_net(session(), batchno, "processed");
    }
    /// The evaluation of `report`, the closing questions answered No.
    int evaluate(const fs::path& report, const std::vector<std::string>& questions = {},
                 int64_t batchno = kOutsideBatch) {
        ui().expectOpenFile(report.string(), "Select answer file:");
        for (const std::string& question : questions) {
            ui().expectYesNo(question, false);
        }
        // The result is 0 once a report has been gone through, even if it applied nothing, and -1
        // when there was no usable report.
        return cp::cc_authorize_net_evaluate_ans(session(), batchno, "processed");
    }
    fs::path upload(int64_t batchno = kOutsideBatch) const {
        return outsideFolder() / cp::authNetUploadName(batchno);
    }
    std::string transid(int64_t ordernum) { return cp::recordedTransid(session(), ordernum); }
    std::unique_ptr<FakeCardPeer> m_peer;
};

TEST_P(AuthorizeNetTest, TheUploadFileIsWrittenByteForByteAndOnlyItsRowsAreMarked) {
    fixtureBatch("Authorize.Net");
    // Five of the batch's seven rows go out. The count has to agree in three places: the result,
    // the run's sentcnt and, at the end, the header's sentcnt.
    EXPECT_EQ(write(), 5);
    EXPECT_EQ(cp::batchRun(session()).sentcnt, 5);
    expectGolden(upload(), kData / "auth_net_req_57.txt");
    // The request is the owner's alone.
    const fs::perms perms = fs::status(upload()).permissions();
    // Masking with the group and other bits leaves none when neither has any access; the owner's
    // own bits are not compared.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

    for (int64_t ordernum : {3001, 3002, 3004, 3005, 3007}) {
        EXPECT_TRUE(batchRow(kOutsideBatch, ordernum).get("senttoicv").logical()) << ordernum;
        // No hold: the gateway's answer comes with the report.
        EXPECT_FALSE(orderRow(ordernum).get("pending").logical()) << ordernum;
        EXPECT_EQ(textIn(orderRow(ordernum), "holdcode"), "") << ordernum;
    }
    // The forced sale (no gateway type) and the row without a customer stay open, named.
    for (int64_t ordernum : {3003, 3006}) {
        EXPECT_FALSE(batchRow(kOutsideBatch, ordernum).get("senttoicv").logical()) << ordernum;
    }
    const std::vector<std::string> shown = messages();
    // Stops the test here when there is no message, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find("3006"), std::string::npos) << shown.back();
    EXPECT_NE(shown.back().find("3003"), std::string::npos) << shown.back();
    EXPECT_EQ(header(kOutsideBatch)->get("sentcnt").integer(), 5);
    finish();
}

TEST_P(AuthorizeNetTest, TheWriterRefusesWithThePartsMessagesAndSendsNothing) {
    struct Case {
        const char* name;
        std::string folder;
        bool confirm;
        std::string message;
    };
    // An empty message marks the one case that gets as far as the question. The folder cases are
    // refused before it, so no answer is queued for them.
    const std::vector<Case> cases = {
        {"empty folder", "", true,
         "The SETTINGS_CCBATCH.AN_DIR field must be filled before continuing ."},
        {"missing folder", (outsideFolder() / "nowhere").string(), true,
         "The Authorize.Net (settings_ccbatch.an_dir) directory is not a valid directory.  "
         "Please correct this before continuing."},
        {"folder with ..", (outsideFolder() / ".." / "outside").string(), true,
         "The Authorize.Net (settings_ccbatch.an_dir) directory is not a valid directory.  "
         "Please correct this before continuing."},
        {"declined", outsideFolder().string(), false, ""},
    };
    fixtureBatch("Authorize.Net");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case left, since the messages are compared as a whole list.
        ui().clear();
        setDataSetRow("settings_ccbatch", {{"an_dir", text(c.folder)}});
        if (c.message.empty()) {
            ui().expectYesNo(" Create Authorize.Net request file? ", c.confirm);
        }
        EXPECT_EQ(cp::cc_requestfile_authorize_net(session(), kOutsideBatch, "processed"), -1);
        EXPECT_EQ(cp::batchRun(session()).sentcnt, -1);
        if (!c.message.empty()) {
            EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        }
        // A refusal leaves neither a file nor a marked row, which is also why one batch built
        // before the loop serves all four cases.
        EXPECT_FALSE(fs::exists(upload()));
        EXPECT_FALSE(batchRow(kOutsideBatch, 3001).get("senttoicv").logical());
    }
    finish();
}

TEST_P(AuthorizeNetTest, ARequestStillWaitingIsNeverReplacedAndNoRowIsSentTwice) {
    fixtureBatch("Authorize.Net");
    ASSERT_EQ(write(), 5);
    const std::string first = fileBytes(upload());
    // Every row sent: nothing is left to send.
    ui().clear();
    // Rows 3003 and 3006 are still unsent, but neither can be written, so this counts as having no
    // records.
    EXPECT_EQ(write(), -1);
    ASSERT_EQ(messages().size(), 1u);
    // rfind with position 0 tests just the start of the text, so whatever the message adds after
    // this sentence is left open.
    EXPECT_EQ(messages()[0].rfind("No records were found for the request file.", 0), 0u);

    // The missing customer turns up: its row may go, but not over the waiting request.
    addCustomer(99);
    ui().clear();
    // Order 3006 now has its customer and could be sent, so this -1 comes from the request still
    // lying in the folder, not from a lack of rows.
    EXPECT_EQ(write(), -1);
    EXPECT_EQ(fileBytes(upload()), first);
    EXPECT_FALSE(batchRow(kOutsideBatch, 3006).get("senttoicv").logical());
    finish();
}

TEST_P(AuthorizeNetTest, TheReportIsAppliedLineByLineWithThePartsTexts) {
    fixtureBatch("Authorize.Net");
    ASSERT_EQ(write(), 5);
    ui().clear();
    // With verify_adr on and pendavspar off, the partial failure Z below is written to the order's
    // history without holding the order.
    setDataSetRow(
        "datacfg",
        {{"verify_adr", flag(true)}, {"pendavsamt", amount("10.00")}, {"pendavspar", flag(false)}});
    // The support telephone of the unknown-status message is the installation's setting.
    setInstallationRow("cfg", {{"supportphn", text("(555) 010-7777")}});
    const fs::path report = m_config.home / "report.txt";
    // After the heading come an approval, a decline, a refund, an unknown status, a number that no
    // row has, a line of batch 58 and a line that is no answer at all. T501 repeats row number 105
    // under invoice 58 to show that the invoice is looked at as well.
    writeFile(report, reportLine("Transaction ID", "Transaction Status", "Authorization Code",
                                 "AVS", "Invoice Number", "L2 - Purchase Order Number") +
                          reportLine("T105", "Settled Successfully", "AUTH105", "Z", "57", "105",
                                     "49.50", "Smith, Ann: a quoted comma") +
                          reportLine("T101", "declined", "", "", "57", "101") +
                          reportLine("T102", "Refund", "AUTH102", "Y", "57", "102") +
                          reportLine("T106-A-TRANSACTION-ID-TOO-WIDE", "Something odd", "", "",
                                     "57", "106") +
                          reportLine("T999", "Settled Successfully", "X", "", "57", "999") +
                          reportLine("T501", "Settled Successfully", "X", "", "58", "105") +
                          "\"garbage\",\"line\"\r\n");
    // One question is for the declined row and one for the lost rows; they are queued in the order
    // they are asked.
    ASSERT_EQ(
        evaluate(report, {" There were 1 orders that were not processed.  Print report of these?",
                          "Print a report of these 'lost' orders?"}),
        0);

    // The counts add up to the five rows sent: T105 and T102 succeed, T101 is declined, and two
    // are lost, namely 3005 with its unknown status and 3007, which no line names. The line of
    // batch 58 and the garbage line bring no message.
    const std::vector<std::string> expected = {
        "Error! Unknown Authorize.Net transaction status: SOMETHING ODD\r\r Your processor "
        "returned an unknown status.  Please call Corvelle support at (555) 010-7777 and report "
        "this condition. ",
        "ERROR: Unable to locate CCBATCH record. Looking for CC Batch ID: 999",
        "Authorize.Net batch answer file evaluation complete.\rTotal number of records "
        "successfully processed: 2",
        "ERROR 450: There were 2 orders that were sent to Authorize.Net but were not returned in "
        "the answer file.",
        "This batch will be marked as 'Incomplete'.",
    };
    // Compares the whole list in order, so an extra or moved message fails too.
    EXPECT_EQ(messages(), expected);

    // Approved, with the address check's lines (Z is a partial failure, not pended).
    const platform::Record approved = batchRow(kOutsideBatch, 3001);
    EXPECT_TRUE(approved.get("processed").logical());
    // The authorization code has to reach the batch row and the payment alike.
    EXPECT_EQ(textIn(approved, "approval"), "AUTH105");
    EXPECT_EQ(textIn(paymentRow(3001), "payapprov"), "AUTH105");
    EXPECT_EQ(textIn(paymentRow(3001), "ccprocess"), "Authorize.Net");
    const std::string history = textIn(orderRow(3001), "odrstatus");
    EXPECT_NE(history.find("Authorize.Net AVS code: Z - Street Address Does Not Match, First 5 "
                           "digits of Zip Code Match - Date:  "),
              std::string::npos)
        << history;
    EXPECT_NE(history.find("Partial AVS failure, but option to pend on partial failure "
                           "(PENDAVSPAR) is turned off."),
              std::string::npos);
    EXPECT_FALSE(orderRow(3001).get("pending").logical());
    const std::string payHistory = textIn(paymentRow(3001), "icvstatus");
    EXPECT_EQ(payHistory.rfind("Authorize.Net answer file processed on ", 0), 0u) << payHistory;
    // The carriage return shows that the authorization is a further line, below the one naming the
    // answer file.
    EXPECT_NE(payHistory.find("\rAuthorize.Net authorized on "), std::string::npos);

    // Declined: the upper-cased status is the reason; the order takes the decline hold.
    const platform::Record declined = batchRow(kOutsideBatch, 3002);
    EXPECT_TRUE(declined.get("failed").logical());
    EXPECT_EQ(textIn(declined, "failreas"), "DECLINED");
    EXPECT_EQ(textIn(orderRow(3002), "holdcode"), "DEC CC");
    EXPECT_EQ(textIn(orderRow(3002), "holdreason"), " Failed credit card attempt # 1");
    EXPECT_NE(textIn(paymentRow(3002), "icvstatus").find("Authorize.Net declined on "),
              std::string::npos);

    // A refund is an approval; Y runs no address check.
    EXPECT_TRUE(batchRow(kOutsideBatch, 3004).get("processed").logical());
    EXPECT_EQ(textIn(orderRow(3004), "odrstatus").find("AVS code"), std::string::npos);

    // The unknown status holds the order and leaves the row for the lost count.
    const platform::Record unknown = batchRow(kOutsideBatch, 3005);
    EXPECT_FALSE(unknown.get("processed").logical());
    EXPECT_FALSE(unknown.get("failed").logical());
    EXPECT_TRUE(orderRow(3005).get("pending").logical());
    // As far as the hold code's field holds.
    EXPECT_EQ(textIn(orderRow(3005), "holdcode"),
              std::string("Unknown status from Authorize.Net. Status: SOMETHING ODD")
                  .substr(0, core::fieldOf(*session().area("orders"), "holdcode").width));
    EXPECT_NE(
        textIn(orderRow(3005), "odrstatus")
            .find("   Error! Unknown Authorize.Net transaction status received: SOMETHING ODD"),
        std::string::npos);
    // An unknown status writes to the order's history, not to the payment's.
    EXPECT_EQ(textIn(paymentRow(3005), "icvstatus"), "");

    // The first transaction ID of each order met stays; the other batch's line applied nothing.
    EXPECT_EQ(transid(3001), "TX3001");
    // T101 does not replace the ID recorded earlier, while 3004 had none and takes T102.
    EXPECT_EQ(transid(3002), "TX3002");
    EXPECT_EQ(transid(3004), "T102");
    // An over-wide value is cut to its column's width.
    EXPECT_EQ(transid(3005), "T106-A-TRANSACTION-I");
    // No line named row 107, so its order still has no transaction ID.
    EXPECT_EQ(transid(3007), "");
    // The line for 999 and the one of batch 58 are in neither count.
    EXPECT_EQ(header(kOutsideBatch)->get("successcnt").integer(), 2);
    EXPECT_EQ(header(kOutsideBatch)->get("failedcnt").integer(), 1);

    // The report went into the backup folder, masked; the request stays while rows wait.
    EXPECT_FALSE(fs::exists(report));
    const fs::path backup = outsideFolder() / "backup" / "bak_report.txt";
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_NE(fileBytes(backup).find("\"T105\",\"Settled Successfully\""), std::string::npos);
    // 3005 and 3007 are still unanswered, so the request may not go yet.
    EXPECT_TRUE(fs::exists(upload()));
    finish();
}

TEST_P(AuthorizeNetTest, SettlingRowsTakeTheSettledAmountAndAProcessedOrderKeepsItsHold) {
    // With true the batch is one that settles: an approval sets settled on the batch row and the
    // order, and the amount is taken from the report's column 2.
    fixtureBatch("Authorize.Net", true);
    ASSERT_EQ(write(), 5);
    // Marked before the evaluation, because the order's state at that moment decides whether a
    // decline puts a hold on it.
    update("orders", "ordernum", whole(3002), {{"processed", flag(true)}});
    const fs::path report = m_config.home / "settle.txt";
    writeFile(report, reportLine("T105", "SETTLED SUCCESSFULLY", "S105", "", "57", "105", "49.50") +
                          reportLine("T107", "Settled Successfully", "S107", "", "57", "107",
                                     "not a number") +
                          reportLine("T101", "General Error", "", "", "57", "101"));
    // The questions are given here by a part of their text. The lost ones are 3004 and 3005, which
    // the report leaves out.
    ASSERT_EQ(
        evaluate(report, {"Print report of these?", "Print a report of these 'lost' orders?"}), 0);
    EXPECT_TRUE(batchRow(kOutsideBatch, 3001).get("settled").logical());
    EXPECT_EQ(moneyIn(paymentRow(3001), "icvamount"), "49.50");
    // An amount that cannot be read as a number ends up as zero and does not stop the evaluation,
    // which goes on to the line after it.
    EXPECT_EQ(moneyIn(paymentRow(3007), "icvamount"), "0.00");
    EXPECT_TRUE(orderRow(3001).get("settled").logical());
    // A settlement decline of an order processed before puts no decline hold on it.
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3002), "failreas"), "GENERAL ERROR");
    EXPECT_EQ(textIn(orderRow(3002), "holdcode"), "");
    finish();
}

TEST_P(AuthorizeNetTest, AnotherBatchsRowIsAnsweredOnlyWhileItWaitsForAuthorizeNet) {
    fixtureBatch("Authorize.Net");
    ASSERT_EQ(write(), 5);
    // Batch 58: a row sent to Authorize.Net and waiting; batch 59: one sent to Triad.
    addWaitingBatches("Authorize.Net");

    const fs::path report = m_config.home / "cross.txt";
    // Both lines carry invoice 57, the batch being evaluated, although rows 201 and 202 belong to
    // batches 58 and 59. The row number may therefore lead into another batch, but the row is
    // taken only if it was sent to Authorize.Net and still waits.
    writeFile(report, reportLine("T201", "Settled Successfully", "A201", "", "57", "201") +
                          reportLine("T202", "Settled Successfully", "A202", "", "57", "202"));
    // The five rows of batch 57 itself get no answer here, hence the question about lost orders.
    ASSERT_EQ(evaluate(report, {"Print a report of these 'lost' orders?"}), 0);
    EXPECT_TRUE(batchRow(58, 3101).get("processed").logical());
    EXPECT_FALSE(batchRow(59, 3102).get("processed").logical());
    EXPECT_EQ(textIn(batchRow(59, 3102), "approval"), "");
    const std::vector<std::string> shown = messages();
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        "ERROR: Unable to locate CCBATCH record. Looking for CC Batch ID: 202"),
              shown.end());

    // The same report again applies nothing twice.
    writeFile(report, reportLine("T201", "Declined", "", "", "57", "201"));
    // Row 201 has its answer already and no longer waits, so the decline finds nothing to change
    // and the approval stands.
    ASSERT_EQ(evaluate(report, {"Print a report of these 'lost' orders?"}), 0);
    EXPECT_TRUE(batchRow(58, 3101).get("processed").logical());
    EXPECT_FALSE(batchRow(58, 3101).get("failed").logical());
    finish();
}

TEST_P(AuthorizeNetTest, AnEmptyReportOrNoChoiceAppliesNothing) {
    fixtureBatch("Authorize.Net");
    ASSERT_EQ(write(), 5);
    ui().clear();
    // An empty choice stands for the user leaving the file picker without a file.
    ui().expectOpenFile(std::nullopt, "Select answer file:");
    EXPECT_EQ(cp::cc_authorize_net_evaluate_ans(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"No answer file was selected.  Unable to proceed."});
    EXPECT_FALSE(header(kOutsideBatch)->get("procans").logical());

    // No bytes, bare carriage returns and a heading alone all count as a report without answers:
    // the evaluation runs through with 0, and all five rows are lost each time.
    for (const std::string& bytes :
         {std::string(), std::string("\r\r\r"), std::string("\"Transaction ID\",\"Status\"\r\n")}) {
        const fs::path report = m_config.home / "empty.txt";
        writeFile(report, bytes);
        ASSERT_EQ(evaluate(report, {"Print a report of these 'lost' orders?"}), 0);
        EXPECT_EQ(header(kOutsideBatch)->get("successcnt").integer(), 0);
        EXPECT_FALSE(batchRow(kOutsideBatch, 3001).get("processed").logical());
    }
    // Zero bytes inside: no report at all.
    const fs::path binary = m_config.home / "binary.txt";
    // The length is given because the text has a zero byte in it; without the 11 the string would
    // end after the first five characters and the case would test something else.
    writeFile(binary, std::string("\"T1\",\0\"x\"\r\n", 11));
    ui().clear();
    EXPECT_EQ(evaluate(binary), -1);
    // A refused file stays where the user had it and is not moved to the backup folder.
    EXPECT_TRUE(fs::exists(binary));
    finish();
}

TEST_P(AuthorizeNetTest, ThePasswordAndKeyMoveIntoTheVaultAndNothingLeaks) {
    // The secrets start out as plain text in the settings row, so that the move can be seen once
    // the request has been written.
    setDataSetRow("settings_ccbatch",
                  {{"an_psswd", text("gatewayPw77")}, {"an_trnskey", text("KeyTrans991")}});
    fixtureBatch("Authorize.Net");
    ASSERT_EQ(write(), 5);
    const platform::Record settings =
        row("settings_ccbatch", "an_dir", text(outsideFolder().string()));
    // The old fields keep just a marker. The value itself has to come back through datacfgSecret,
    // which the check below does.
    EXPECT_EQ(textIn(settings, "an_psswd"), config::kSecretMarker);
    EXPECT_EQ(textIn(settings, "an_trnskey"), config::kSecretMarker);
    EXPECT_EQ(textIn(settings, "an_psswd_enc").find("gatewayPw77"), std::string::npos);
    std::string error;
    const auto password = config::datacfgSecret(session(), "an_psswd", error);
    ASSERT_TRUE(password.has_value()) << error;
    EXPECT_EQ(password->reveal(), "gatewayPw77");

    // The gateway answers; every row then has its answer, and the request goes.
    m_peer = std::make_unique<FakeCardPeer>("authnet", outsideFolder(),
                                            "* answer Settled_Successfully OK1 Y\n",
                                            m_config.home / "peer");
    // Ends the test at once if the peer did not start, rather than waiting for a report that
    // cannot come.
    ASSERT_TRUE(m_peer->running());
    const fs::path report = outsideFolder() / "authnet_report.txt";
    // The peer is a separate process, so its report is polled for and not expected at once.
    ASSERT_TRUE(eventually([&] { return fs::exists(report); }));
    // One charge per row sent.
    EXPECT_EQ(m_peer->ledger().size(), 5u);
    // The peer is ended before the evaluation, so it no longer works in the folder while the
    // evaluator moves and removes files there.
    m_peer.reset();
    // No questions are queued, because with five approvals there is nothing declined or lost to
    // ask about.
    ASSERT_EQ(evaluate(report), 0);
    // 3001 and 3002 keep their earlier IDs; the other three take T followed by their batch row's
    // number.
    for (const auto& [ordernum, id] : std::vector<std::pair<int64_t, std::string>>{
             {3001, "TX3001"}, {3002, "TX3002"}, {3004, "T102"}, {3005, "T106"}, {3007, "T107"}}) {
        EXPECT_TRUE(batchRow(kOutsideBatch, ordernum).get("processed").logical()) << ordernum;
        EXPECT_EQ(transid(ordernum), id) << ordernum;
    }
    // With no row left waiting the request file is removed, unlike after a report that answers
    // just some of them.
    EXPECT_FALSE(fs::exists(upload()));
    // The search covers the outside folder, where the backup of the report lies as well; an empty
    // list means neither secret was found.
    EXPECT_EQ(leaks({outsideFolder()}, {"gatewayPw77", "KeyTrans991"}), std::vector<std::string>{});
    finish();
}

TEST_P(AuthorizeNetTest, TheBatchScreensReachTheThreeCarriedFileProcessors) {
    struct Case {
        const char* name;
        cp::RequestWriter writer;
        cp::AnswerEvaluator evaluator;
        bool countInRun;
    };
    // Triad and Total Trans are looked up here but not run; the batch further down goes through
    // Authorize.Net.
    for (const Case& c : std::vector<Case>{
             {"Authorize.Net", &cp::cc_requestfile_authorize_net,
              &cp::cc_authorize_net_evaluate_ans, true},
             {"Triad", &cp::cc_requestfile_triad, &cp::cc_triad_evaluate_ans_marrowby, false},
             {"Total Trans", &cp::cc_requestfile_total_trans,
              &cp::cc_total_trans_evaluate_ans_marrowby, false}}) {
        SCOPED_TRACE(c.name);
        const cp::ProcessorPair* request = cp::requestPair(session(), c.name, false);
        const cp::ProcessorPair* answer =
            cp::answerPair(session(), std::string(c.name) + "  ", true);
        ASSERT_NE(request, nullptr);
        // Compares addresses: the padded name and the other flag must lead to the very same entry,
        // so trailing spaces in a stored processor name do no harm.
        ASSERT_EQ(answer, request);
        EXPECT_TRUE(request->available);
        EXPECT_EQ(request->writer, c.writer);
        EXPECT_EQ(request->evaluator, c.evaluator);
        EXPECT_EQ(request->kind, cp::ExchangeKind::AnswerLater);
        // True for Authorize.Net alone, whose writer leaves its count in the run, as the first
        // test checks through sentcnt.
        EXPECT_EQ(request->countInRun, c.countInRun);
    }

    // The review screen's answer action evaluates an Authorize.Net batch and finishes it.
    fixtureBatch("Authorize.Net");
    ASSERT_EQ(write(), 5);
    const fs::path report = m_config.home / "review.txt";
    std::string lines;
    // These are the numbers of all five rows sent. If one were missing, the evaluator would ask
    // about lost orders, and no answer to that is queued.
    for (const char* id : {"101", "102", "105", "106", "107"}) {
        lines += reportLine(std::string("T") + id, "Settled Successfully", "OK", "", "57", id);
    }
    writeFile(report, lines);
    ui().expectOpenFile(report.string(), "Select answer file:");
    // Goes through the review screen's action and not the evaluator directly, so the header is
    // finished too: procans is set and the hold is off.
    EXPECT_EQ(card_batches::evaluateBatchAnswer(session(), kOutsideBatch,
                                                card_batches::BatchScreenKind::Review),
              card_batches::EvaluateOutcome::Applied);
    EXPECT_TRUE(header(kOutsideBatch)->get("procans").logical());
    EXPECT_FALSE(header(kOutsideBatch)->get("onhold").logical());
    EXPECT_EQ(header(kOutsideBatch)->get("successcnt").integer(), 5);
    finish();
}

// The TEST_P bodies above run only through this instantiation, so it has to name the fixture they
// use.
QUORVANE_INSTANTIATE_ENGINES(AuthorizeNetTest);

}  // namespace
}  // namespace quorvane::testing
