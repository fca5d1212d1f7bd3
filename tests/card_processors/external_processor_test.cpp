// The outside processor's exchange: the request file against its hand-written golden file,
// the writer's refusals, rows never sent twice, the answer's table of outcomes, the answer
// moved aside under its "Bt" name, a whole batch against the fake card peer, and no card
// number or security code left behind.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_processors/batch_contract.h"
#include "card_processors/external_processor.h"
#include "card_processors/outside_fixture.h"
#include "support/fake_card_peer/peer_process.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using card_processors::batchRun;
using card_processors::cc_external_evaluate_ans;
using card_processors::cc_requestfile_external_processor;

// Runs the request writer and the answer reader against a prepared batch 57 and checks what they
// leave in files, tables and messages. A test calls fixture(), then send(), then evaluate(), and
// the order matters because an answer is meant for rows already marked as sent. The steps share
// the session's batchRun state, the database rows, the outside folder and a scripted ui() whose
// replies must be queued before the call that asks for them. Each step's result is read back from
// the stored batch, order and payment rows, not just from return values.
const fs::path kData = QUORVANE_EXTERNAL_DATA;

/// An answer line: status, approval text and row id in their columns of ten.
std::string answerLine(const std::string& status, const std::string& approval,
                       const std::string& id) {
    // The row id sits in the eighth column and the amount in the tenth, so the runs of tabs count:
    // one tab too few would move the id into a column where the reader does not look for it. The
    // date and amount are fixed because the tests vary just the other three values.
    return status + "\t" + approval + "\t\t\t03/05/2024\t\t\t" + id + "\t\t1.00\r\n";
}

// Adds the processor's name, its two file names and the two halves of the exchange to
// OutsideBatchTest. The tests go through send() and evaluate() so that the expected dialogs are
// queued the same way, and call the functions directly where a refusal or another dialog is
// wanted.
class ExternalProcessorTest : public OutsideBatchTest {
protected:
    // `settles` picks between an authorising and a settling batch; the tests below show that this
    // changes the payment's status text, the approval field used and the counting of tries.
    void fixture(bool settles = false) { startFixtureBatch("External Processor", settles); }

    // Request and answer differ only in their extension. The number is kOutsideBatch written out,
    // so these names fit batch 57 alone.
    fs::path request() const { return outsideFolder() / "ACME_cc_batchno-57.req"; }
    fs::path answerName() const { return outsideFolder() / "ACME_cc_batchno-57.ans"; }

    /// The writer, answered Yes.
    int64_t send() {
        // The reply is queued first because the writer asks during the call below.
        ui().expectYesNo(" Create Credit Card request file? ", true);
        // The last argument comes from the running batch, so a settling fixture is written with
        // its own field while the direct calls in other tests pass "processed".
        return cc_requestfile_external_processor(session(), kOutsideBatch,
                                                 batchRun(session()).procsetlfield);
    }
    /// Writes `answer` as `file` and evaluates it; `failedAsked` and `lostAsked` say which
    /// closing questions come (both answered No).
    int evaluate(const std::string& answer, bool failedAsked, bool lostAsked,
                 const fs::path& file = {}) {
        // Without `file` the answer gets a neutral name, which the reader leaves in place. Passing
        // answerName() instead exercises the move to the "Bt" name.
        const fs::path picked = file.empty() ? outsideFolder() / "answer.txt" : file;
        pickAnswer(picked, answer, failedAsked, lostAsked);
        return cc_external_evaluate_ans(session(), kOutsideBatch, "processed");
    }
};

// Covers the successful path of the writer: file content, file access, the closing message and the
// marks on the batch and order rows. Row 3006 has no customer record and serves as the row that
// must be left out.
TEST_P(ExternalProcessorTest, TheRequestFileIsWrittenByteForByteAndOnlyItsRowsAreHeld) {
    fixture();
    // Both names as long as their fields hold: 31 characters joined, cut at 30.
    update("cust", "custnum", whole(12),
           {{"firstname", text("Alexandria Rose")}, {"lastname", text("Worthington-Fox")}});
    // The fixture has seven rows, 3001 to 3007; without 3006 that leaves six, and the return value
    // and sentcnt must agree on it.
    EXPECT_EQ(send(), 6);
    EXPECT_EQ(batchRun(session()).sentcnt, 6);
    expectGolden(request(), kData / "fixture_batch.req");
    // The file holds card data, so no permission bit for group or others may be set; masking with
    // both sets leaves just those bits to compare with none.
    EXPECT_EQ(fs::status(request()).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue).back(),
              " External file has been created. \r\r File is: " + request().string() +
                  "\r\rNot sent, left open in the batch (no customer record): order # 3006.");
    // Both marks must move together: a row written to the file is flagged as sent and its order is
    // held as pending, while 3006 keeps both flags off and stays open for a later request.
    for (const OutsideFixtureRow& row : fixtureRows()) {
        const platform::Record stored = batchRow(kOutsideBatch, row.ordernum);
        EXPECT_EQ(stored.get("senttoicv").logical(), !row.missingCustomer) << row.ordernum;
        EXPECT_EQ(orderRow(row.ordernum).get("pending").logical(), !row.missingCustomer)
            << row.ordernum;
    }
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3005), "transtype"), "Authorize");
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3004), "transtype"), "Credit");
    // The transaction type is stored even on 3006, which was not sent, so a filled transtype is no
    // sign that a row went out; senttoicv is.
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3006), "transtype"), "Sales");
    EXPECT_EQ(textIn(orderRow(3001), "holdreason"), "CC External processed Batch");
    EXPECT_EQ(textIn(orderRow(3006), "holdcode"), "");
}

// Walks a table of refusals in one fixture. Since a refusal must change nothing, the cases can
// follow one another as long as each undoes its own preparation.
TEST_P(ExternalProcessorTest, TheWriterRefusesWithItsMessagesAndChangesNothing) {
    fixture();
    const std::string folder = outsideFolder().string();
    const auto setFolder = [&](const std::string& value) {
        setDataSetRow("datacfg", {{"ext_cc_dir", text(value)}});
    };
    // Marking all rows as failed leaves the batch without an open row; the same call with false
    // opens them again for the next case.
    const auto setFailed = [&](bool failed) {
        for (const OutsideFixtureRow& row : fixtureRows()) {
            update("ccbatch", "ccbatchid", whole(row.id), {{"failed", flag(failed)}});
        }
    };
    const std::string folderMessage =
        "The Credit Card (datacfg.ext_cc_file) directory is not a valid directory.  Please "
        "correct this before continuing.";
    // `asked` tells whether the refusal comes after the Yes/No question, and `answer` is the reply
    // then queued. An empty `message` means that the text is not checked.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> undo;
        bool asked;
        bool answer;
        std::string message;
    };
    // The order of the checks shows in `asked`: a bad folder or company name is refused before the
    // question, while missing rows and a leftover answer are found after a Yes. The lambdas
    // capture by reference, so the table must not outlive setFolder, setFailed and folder.
    const std::vector<Case> cases = {
        {"no folder", [&] { setFolder("/no/such/folder"); }, [&] { setFolder(folder); }, false,
         false, folderMessage},
        {"an empty folder setting", [&] { setFolder(""); }, [&] { setFolder(folder); }, false,
         false, folderMessage},
        {"a folder climbing out", [&] { setFolder(folder + "/../outside"); },
         [&] { setFolder(folder); }, false, false, folderMessage},
        {"a company name naming a folder",
         [&] {
             setDataSetRow("datacfg", {{"co_name", text("../ACME")}});
         },
         [&] {
             setDataSetRow("datacfg", {{"co_name", text(kOutsideCompany)}});
         },
         false, false,
         "The company name (co_name) \"../ACME\" cannot be part of a file name: it may not be "
         "empty or hold \"/\", \"\\\", \":\", \"..\" or control characters.  Correct it on "
         "the setup screen."},
        {"No", [] {}, [] {}, true, false, ""},
        {"no open rows", [&] { setFailed(true); }, [&] { setFailed(false); }, true, true,
         "No unprocessed orders found for this batch"},
        {"a leftover answer", [&] { writeBytes(answerName(), "1\tA\r\n"); },
         [&] { fs::remove(answerName()); }, true, true,
         " You need to clean up that file before running another request file for this batch. "
         "The file is: \r\r" +
             answerName().string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's messages, so that lastMessage() below cannot match an older
        // refusal.
        ui().clear();
        c.prepare();
        if (c.asked) {
            ui().expectYesNo(" Create Credit Card request file? ", c.answer);
        }
        EXPECT_EQ(cc_requestfile_external_processor(session(), kOutsideBatch, "processed"), -1);
        // The shared run state has to report the refusal too, with -1 and not 0, as callers can
        // read sentcnt there instead of the return value.
        EXPECT_EQ(batchRun(session()).sentcnt, -1);
        if (!c.message.empty()) {
            EXPECT_EQ(ui().lastMessage(), c.message);
        }
        EXPECT_FALSE(fs::exists(request()));
        // Row 3001 stands for the batch here: it has a customer and would be sent by a normal
        // request, so a writer that marked rows before refusing would show up on it.
        EXPECT_FALSE(batchRow(kOutsideBatch, 3001).get("senttoicv").logical());
        EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3001), "transtype"), "");
        EXPECT_FALSE(orderRow(3001).get("pending").logical());
        // An empty list proves that a queued question was really asked; without this, a case with
        // `asked` set could pass although the writer had stopped earlier.
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        // Must come after the checks and before the next case, which relies on a valid folder,
        // company name, open rows and no leftover answer.
        c.undo();
    }
}

// Follows the batch through two requests with an answer between them. A row's senttoicv mark, not
// the presence of the file, has to keep it from being written a second time.
TEST_P(ExternalProcessorTest, ARowSentIsNeverWrittenAgainAndTheNextRequestTakesOnlyNewRows) {
    fixture();
    ASSERT_EQ(send(), 6);
    // Kept to compare with the file after the second attempt; equal bytes show that it was neither
    // rewritten nor extended.
    const std::string first = fileBytes(request());
    // The same request again: the waiting file stays, nothing is sent twice.
    ui().expectYesNo(" Create Credit Card request file? ", true);
    // The six sent rows are out of reach and 3006 still lacks its customer, so nothing can be sent
    // and the result is -1, not 0.
    EXPECT_EQ(cc_requestfile_external_processor(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage(),
              "No request file was created: no order of the batch can be sent.\rNot sent, left "
              "open in the batch (no customer record): order # 3006.");
    EXPECT_EQ(fileBytes(request()), first);

    // The answer comes, for every row but 3007; then 3006's customer is keyed.
    std::string answer;
    for (const char* id : {"101", "102", "104", "105", "106"}) {
        answer += answerLine("1", "A777", id);
    }
    // Row 107 was sent but gets no answer, so the question about lost rows is expected; with five
    // approvals and no decline, the one about failed rows is not.
    ASSERT_EQ(evaluate(answer, false, true), 0);
    EXPECT_FALSE(fs::exists(request())) << "card data is removed once the batch is answered";
    // Gives order 3006 the customer it lacked, which makes its row, id 103, the one new row for
    // the next request.
    addCustomer(99);
    EXPECT_EQ(send(), 1);
    const std::string second = fileBytes(request());
    EXPECT_EQ(second.substr(0, 4), "103\t");
    // Just one line, the one for 103, may be there: 107 is still unanswered, and writing it again
    // could charge its card twice.
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 1);
}

// Mixes valid, unknown, foreign, repeated and incomplete answer lines in one file, then checks the
// rows, payments, orders, messages and header totals that result.
TEST_P(ExternalProcessorTest, AnswersApplyByTheirTableOfOutcomes) {
    fixture();
    ASSERT_EQ(send(), 6);
    // Batches 58 and 59 each hold one row already marked as sent. They differ in their processor,
    // which decides whether an answer read for batch 57 may also settle their row: 201 is applied,
    // 202 is not.
    addHeader(58, {{"ccprocess", text("External Processor")}});
    addHeader(59, {{"ccprocess", text("Federal Blue")}});
    cardOrder(4001, 11, "9.00");
    cardOrder(4002, 11, "9.00");
    addBatchRow(58, {.id = 201, .ordernum = 4001, .paynum = 4001, .custnum = 11}, false,
                {{"senttoicv", flag(true)}});
    addBatchRow(59, {.id = 202, .ordernum = 4002, .paynum = 4002, .custnum = 11}, false,
                {{"senttoicv", flag(true)}});
    // Approval text loses its first character, so "A12345" is stored as "12345" and "Z" as an
    // empty text. Decline text is stored whole: "DECLINED CARD" stays as it is.
    const std::string answer = answerLine("1", "A12345", "105") +  // approval, first dropped
                               answerLine("", "B9", "101") +       // blank status approves
                               answerLine("2", "DECLINED CARD", "104") +
                               answerLine("3", "X", "106") +
                               answerLine("1", "Z", "102") +              // one character: empty
                               answerLine("1", "Q1", "999") +             // no such row
                               answerLine("1", "Q1", "abc") +             // no number
                               answerLine("1", "Q1", "201") +             // another batch, waiting
                               answerLine("1", "Q1", "202") +             // another processor's
                               answerLine("1", "A2", "105") +             // named twice
                               "1\tA123456789012345678\t\t\t\t\t\t\r\n";  // no id at all
    // Two declines, 104 and 106, bring the question about failed rows, and the unanswered 107
    // brings the one about lost rows.
    ASSERT_EQ(evaluate(answer, true, true), 0);

    // One expected result per order of batch 57. With both flags false the row was not answered
    // and must still be waiting, as 3007 is.
    struct Outcome {
        int64_t ordernum;
        bool approved;
        bool failed;
        const char* text;
    };
    for (const Outcome& o : std::vector<Outcome>{{3001, true, false, "12345"},
                                                 {3002, true, false, "9"},
                                                 {3003, false, true, "DECLINED CARD"},
                                                 {3005, false, true, "X"},
                                                 {3004, true, false, ""},
                                                 {3007, false, false, ""}}) {
        SCOPED_TRACE(o.ordernum);
        const platform::Record row = batchRow(kOutsideBatch, o.ordernum);
        EXPECT_EQ(row.get("processed").logical(), o.approved);
        EXPECT_EQ(row.get("failed").logical(), o.failed);
        EXPECT_EQ(textIn(row, "approval"), o.text);
        const platform::Record payment = paymentRow(o.ordernum);
        const platform::Record order = orderRow(o.ordernum);
        if (o.approved) {
            EXPECT_EQ(textIn(payment, "payapprov"), o.text);
            EXPECT_EQ(textIn(payment, "ccprocess"), "External Processor");
            EXPECT_EQ(textIn(payment, "icvstatus"),
                      "IC Verify authorized on 03/05/2024 At 14:07:09 by User: ABC");
            // An approval releases the order: pending and the hold reason are cleared and the
            // order counts as processed, yet the hold code set by the request stays.
            EXPECT_FALSE(order.get("pending").logical());
            EXPECT_EQ(textIn(order, "holdreason"), "");
            EXPECT_EQ(textIn(order, "holdcode"), "CCExterna");
            EXPECT_TRUE(order.get("processed").logical());
        } else if (o.failed) {
            // The decline text is kept twice, as approval and as failure reason, so a change to
            // one of the two fields must keep the other in step.
            EXPECT_EQ(textIn(row, "failreas"), o.text);
            EXPECT_EQ(textIn(row, "failedtype"), "R");
            EXPECT_EQ(textIn(payment, "icvstatus"),
                      "IC Verify declined on 03/05/2024 At 14:07:09 by User: ABC");
            EXPECT_TRUE(order.get("pending").logical()) << "the request's pending stays";
            EXPECT_EQ(textIn(order, "holdcode"), "DEC CC");
        } else {
            EXPECT_TRUE(order.get("pending").logical());
            EXPECT_EQ(textIn(order, "holdcode"), "CCExterna");
        }
    }
    EXPECT_TRUE(rowWhere("ccbatch", "ccbatchid", whole(201))->get("processed").logical());
    EXPECT_FALSE(rowWhere("ccbatch", "ccbatchid", whole(202))->get("processed").logical());
    // Ids are shown right-aligned in ten characters, so "999" has seven blanks before it and a
    // missing id is ten blanks. 201 is in the list as the counter-check: its row was found, so no
    // error may name it.
    for (const char* id : {"       999", "       abc", "       201", "       202", "          "}) {
        const std::string message =
            std::string("ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch ID: ") +
            id;
        EXPECT_EQ(shown(message), std::string(id) != "       201") << message;
    }
    EXPECT_TRUE(shown(
        "The answer file names payment 3001 more than once (line 10); only its first answer was "
        "applied."))
        << shownTexts();
    EXPECT_TRUE(
        shown("ICVERIFY batch file processing complete.\rTotal number of records successfully "
              "processed: 5"));
    EXPECT_TRUE(
        shown("ERROR 450: There were 1 orders that were sent to ICVerify but were not "
              "returned in the answer file."));
    const std::optional<platform::Record> head = header(kOutsideBatch);
    ASSERT_TRUE(head.has_value());
    // The answer of batch 58's row counts with this run.
    EXPECT_EQ(head->get("successcnt").integer(), 4);
    EXPECT_EQ(head->get("failedcnt").integer(), 2);
    EXPECT_TRUE(head->get("procans").logical());

    // The same answer again applies nothing twice.
    ui().clear();
    // Evaluating the identical file twice must be harmless to rows that already have their result:
    // 3001 keeps "12345".
    ASSERT_EQ(evaluate(answer, true, true), 0);
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3001), "approval"), "12345");
    EXPECT_EQ(textIn(paymentRow(3001), "icvstatus"),
              "IC Verify authorized on 03/05/2024 At 14:07:09 by User: ABC");
}

// Counterpart of the settlement test that follows: with the same settings, a declined
// authorisation adds the short "failed: 1 time." line to the order's history as well as the
// attempt line.
TEST_P(ExternalProcessorTest, DeclinesOfAuthorisationsCountTriesWithTheShortLine) {
    fixture(false);
    setDataSetRow("datacfg", {{"badcctries", whole(1)}});
    setInstallationRow("cfg", {{"dfsettlecc", flag(true)}});
    ASSERT_EQ(send(), 6);
    ASSERT_EQ(evaluate(answerLine("2", "NO", "105"), true, true), 0);
    const std::string history = textIn(orderRow(3001), "odrstatus");
    EXPECT_NE(history.find("Credit Card failed: 1 time.    - Date:  03/05/2024 Time:  14:07:09   "
                           "by: ABC"),
              std::string::npos)
        << history;
    // The setting's name must not turn up in the history, even with badcctries at 1 and one
    // decline recorded.
    EXPECT_EQ(history.find("BADCCTRIES"), std::string::npos);
    EXPECT_NE(history.find("Credit Card failed:  Attempt # 1 - Date:  03/05/2024"),
              std::string::npos);
}

// Same settings as above but a settling batch: the decline leaves the attempt line alone in the
// history, and an approval is recorded as a settlement.
TEST_P(ExternalProcessorTest, DeclinesOfSettlementsCountNoTriesAndApprovalsCarryNoAmount) {
    fixture(true);
    setDataSetRow("datacfg", {{"badcctries", whole(1)}});
    setInstallationRow("cfg", {{"dfsettlecc", flag(true)}});
    ASSERT_EQ(send(), 6);
    ASSERT_EQ(evaluate(answerLine("2", "NO", "105") + answerLine("1", "A55", "101"), true, true),
              0);
    const std::string history = textIn(orderRow(3001), "odrstatus");
    // The searched piece is part of the short line that the authorisation test finds, so its
    // absence shows that no try was counted.
    EXPECT_EQ(history.find("time.   "), std::string::npos) << history;
    EXPECT_NE(history.find("Credit Card failed:  Attempt # 1 - Date:  03/05/2024"),
              std::string::npos);
    const platform::Record payment = paymentRow(3002);
    // The approval "A55" again loses its first character, but for a settlement the rest goes to
    // paysettlap; icvamount has to stay zero.
    EXPECT_EQ(textIn(payment, "paysettlap"), "55");
    EXPECT_EQ(platform::decimalOf(payment.get("icvamount")), platform::Decimal(0));
    EXPECT_EQ(textIn(payment, "icvstatus"),
              "IC Verify settled on 03/05/2024 At 14:07:09 by User: ABC");
    EXPECT_TRUE(batchRow(kOutsideBatch, 3002).get("settled").logical());
}

// Separates an empty answer, which is evaluated and returns 0, from answers that cannot be used at
// all, which return -1.
TEST_P(ExternalProcessorTest, AnEmptyAnswerShowsNoCompletionButReportsTheLostRows) {
    fixture();
    ASSERT_EQ(send(), 6);
    ASSERT_EQ(evaluate("", false, true), 0);
    EXPECT_FALSE(
        shown("ICVERIFY batch file processing complete.\rTotal number of records successfully "
              "processed: 7"));
    EXPECT_TRUE(
        shown("ERROR 450: There were 6 orders that were sent to ICVerify but were not "
              "returned in the answer file."));
    // A file that is no text is refused whole.
    ui().clear();
    // The length 4 is needed: the bytes are "1", a tab, a zero byte and "A", and a string built
    // without the length would end at the zero byte.
    writeBytes(outsideFolder() / "binary.txt", std::string("1\t\0A", 4));
    ui().expectOpenFile((outsideFolder() / "binary.txt").string());
    EXPECT_EQ(cc_external_evaluate_ans(session(), kOutsideBatch, "processed"), -1);
    EXPECT_NE(ui().lastMessage().find("no answer file; nothing was applied"), std::string::npos);
    // Nothing picked, or a name that is not there.
    ui().expectOpenFile(std::nullopt);
    EXPECT_EQ(cc_external_evaluate_ans(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage(), " Answer file does not exsist. Process aborted. ");
    ui().expectOpenFile((outsideFolder() / "missing.txt").string());
    EXPECT_EQ(cc_external_evaluate_ans(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage(), " Answer file does not exsist. Process aborted. ");
}

// The writer refuses to run while the batch's answer name exists, so the reader has to free that
// name. It must also mask the card number in the copy it keeps.
TEST_P(ExternalProcessorTest, TheBatchsAnswerNameIsMovedAsideMaskedSoTheNextRequestMayFollow) {
    fixture();
    ASSERT_EQ(send(), 6);
    // The decline for 101 carries a full card number in its third column; five tabs after it bring
    // the id to the eighth.
    const std::string answer =
        answerLine("1", "A1", "105") + "2\tD\t4111111111111111\t\t\t\t\t101\t\t1.00\r\n";
    ASSERT_EQ(evaluate(answer, true, true, answerName()), 0);
    EXPECT_FALSE(fs::exists(answerName()));
    // The name is built from batch number 57 and the time 14:07:09.
    const fs::path filed = outsideFolder() / "Bt57_rify_140709.ans";
    ASSERT_TRUE(fs::exists(filed));
    EXPECT_EQ(fileBytes(filed).find("4111111111111111"), std::string::npos);
    // The last four digits may stay, so that a payment can still be recognised in the filed
    // answer.
    EXPECT_NE(fileBytes(filed).find("1111"), std::string::npos);
    // Another answer picked under the same name later does not replace the first.
    ui().clear();
    ASSERT_EQ(evaluate(answerLine("1", "A1", "106"), true, true, answerName()), 0);
    // The test's clock stands still, so both answers would get the same name; the second takes
    // "_2" and the first is kept.
    EXPECT_TRUE(fs::exists(outsideFolder() / "Bt57_rify_140709_2.ans"));
    // An answer picked under another name stays where it is.
    ui().clear();
    ASSERT_EQ(evaluate(answerLine("1", "A1", "107"), true, true), 0);
    EXPECT_TRUE(fs::exists(outsideFolder() / "answer.txt"));
}

// Lets a separate peer read the request and write the answer, so that both formats are tested
// together and not just against this file's own answerLine().
TEST_P(ExternalProcessorTest, AWholeBatchAgainstTheFakePeerChargesEachRowOnceAndLeaksNothing) {
    fixture();
    const fs::path scratch = m_config.home / "peer";
    // Started before send(), so that it is already watching the folder. The script gives a reply
    // per card number, where "-" stands for the blank status that approves.
    FakeCardPeer peer("external", outsideFolder(),
                      std::string(kVisa) + " answer 1 A4242\n" + kMaster + " answer 2 DECLINED\n" +
                          kAmex + " answer - Z31\n",
                      scratch);
    ASSERT_TRUE(peer.running());
    ASSERT_EQ(send(), 6);
    // The peer works in its own time, so the test waits for the answer file instead of expecting
    // it at once.
    ASSERT_TRUE(eventually([&] { return fs::exists(answerName()); }));
    // The bytes are read before evaluate() starts, which matters because it writes them back under
    // the same name.
    ASSERT_EQ(evaluate(fileBytes(answerName()), true, true, answerName()), 0);
    peer.stop();
    // Id 103 is missing from the list because order 3006 has no customer and must not reach the
    // peer.
    expectEachChargedOnce(peer.ledger(), {101, 102, 104, 105, 106, 107});
    EXPECT_TRUE(batchRow(kOutsideBatch, 3001).get("processed").logical());
    // 3001 gets the reply "Z31", stored without its first character.
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3001), "approval"), "31");
    EXPECT_TRUE(batchRow(kOutsideBatch, 3003).get("failed").logical());
    EXPECT_TRUE(batchRow(kOutsideBatch, 3007).get("processed").logical());
    EXPECT_FALSE(batchRow(kOutsideBatch, 3006).get("senttoicv").logical());
    // The peer's script names the cards: it is the test's input, not the program's output.
    EXPECT_EQ(leaks({outsideFolder(), scratch}, {}, {scratch / "external_peer_script.txt"}),
              std::vector<std::string>{});
}

// TEST_P bodies are just patterns; without this instantiation of the suite GoogleTest would run
// none of them.
QUORVANE_INSTANTIATE_ENGINES(ExternalProcessorTest);

}  // namespace
}  // namespace quorvane::testing
