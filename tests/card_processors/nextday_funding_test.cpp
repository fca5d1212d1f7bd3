// The Nextday Funding files: the sale and credit files of the fixture batch byte for byte,
// the rows a request leaves open, and the evaluation of answer files (approvals, declines,
// titles, another batch's rows, repeated answers), on both engines.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_send.h"
#include "card_processors/batch_contract.h"
#include "card_processors/nextday_funding.h"
#include "card_processors/outside_fixture.h"
#include "support/fake_card_peer/peer_process.h"

namespace quorvane::testing {
namespace {

namespace cp = card_processors;
namespace fs = std::filesystem;

// Lets the writer turn the fixture batch into a sale file and a credit file, then hands answer
// files to the evaluation and checks the rows, orders, payments, batch header and backups it
// leaves. The evaluation tests follow one path: queue the operator's answers, run the request,
// evaluate an answer built as text, compare. The request has to come first, since it marks the
// rows as sent and gives the credits batch its number. The last test takes the same path through
// the batch screens, with a separate process writing the answers.
const fs::path kData = QUORVANE_NEXTDAY_DATA;
// The 12-hour form of the moment that other notes give as 14:07:09. Expected texts use both, so a
// change of the fixture's time touches both.
constexpr const char* kStamp = "03/05/2024 02:07:09 PM";
/// A title line (a line without an order number and a card number would be blank).
const std::string kTitle = "paynum,ordernum,rspcode,aprvcode,approval,addrver,cardnum\r\n";

// Orders and their payments share a number in these tests, so 3001 in an answer line stands for
// both. The row ids from 101 on are needed only where a batch row is updated directly.
class NextdayFundingTest : public OutsideBatchTest {
protected:
    void SetUp() override {
        OutsideBatchTest::SetUp();
        startFixtureBatch("Nextday Funding");
    }

    /// The writer on the fixture batch, answered Yes.
    int64_t write() {
        // The answer must be queued before the call that asks for it. The result counts the four
        // sales; the credit is counted apart in ln_credits_sentcnt.
        ui().expectYesNo("Create Credit Card request file?", true);
        return cp::cc_requestfile_nextday_funding(session(), kOutsideBatch, "processed");
    }
    fs::path saleFile() const { return outsideFolder() / "57_CORLETT_SALE.TXT"; }
    // Has a meaning only after a request has run, because the name is built from the number of the
    // credits batch that the run made.
    fs::path creditFile() {
        return outsideFolder() / (std::to_string(run().ln_credits_batchno) + "_CORLETT_SALE.TXT");
    }
    // The evaluation moves the file away, so a test can write the same name again for its next
    // evaluation.
    fs::path answer(const std::string& bytes, const std::string& name = "answer.txt") {
        const fs::path file = outsideFolder() / name;
        writeBytes(file, bytes);
        return file;
    }
    // Goes past the dialog that cc_nextday_funding_evaluate_ans_3 opens. The mode stays
    // "processed" even in the settlement test, so whether a row is settled there follows from the
    // data and not from this argument.
    int evaluate(const fs::path& file, int64_t batchno = kOutsideBatch) {
        return cp::nextdayProcessAnsFile(session(), batchno, "processed", file);
    }
    bool textOf(const platform::Record& row, const char* field, const std::string& expected) {
        return platform::textOf(row.get(field)) == expected;
    }
};

TEST_P(NextdayFundingTest, WritesTheSaleAndCreditFilesAndLeavesUnsendableRowsOpen) {
    EXPECT_EQ(write(), 4);
    EXPECT_EQ(run().sentcnt, 4);
    ASSERT_TRUE(run().ll_separate_credits_batch);
    EXPECT_NE(run().ln_credits_batchno, kOutsideBatch);
    EXPECT_EQ(run().ln_credits_sentcnt, 1);
    expectGolden(saleFile(), kData / "sale.expected");
    expectGolden(creditFile(), kData / "credit.expected");
    // Reading and writing for the owner and nothing for anyone else, because the request lines
    // hold full card numbers.
    EXPECT_EQ(fs::status(saleFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // The sent rows are marked and their orders held; the missing customer (3006) and the
    // authorisation (3005) stay open and are named.
    for (int64_t ordernum : {3001, 3002, 3003, 3007}) {
        SCOPED_TRACE(ordernum);
        EXPECT_TRUE(batchRow(kOutsideBatch, ordernum).get("senttoicv").logical());
        const platform::Record order = orderRow(ordernum);
        EXPECT_TRUE(order.get("pending").logical());
        EXPECT_EQ(platform::textOf(order.get("holdcode")), "CCNextDay");
        EXPECT_EQ(platform::textOf(order.get("holdreason")), "CC NextDay Funding processed Batch");
        EXPECT_NE(platform::textOf(order.get("odrstatus"))
                      .find(" This order has be sent to: Nextday Funding for cc processed Waiting "
                            "for response. Batch#: 57 Sent on " +
                            std::string(kStamp) + " by: ABC"),
                  std::string::npos);
    }
    EXPECT_TRUE(batchRow(run().ln_credits_batchno, 3004).get("senttoicv").logical());
    for (int64_t ordernum : {3005, 3006}) {
        SCOPED_TRACE(ordernum);
        EXPECT_FALSE(batchRow(kOutsideBatch, ordernum).get("senttoicv").logical());
        EXPECT_FALSE(orderRow(ordernum).get("pending").logical());
    }
    expectSplitClosing(" Nextday Funding sale and credit export files have been created. \r");
    // The two request files are passed as exceptions, since they have to carry the card numbers;
    // nothing else in the folder may.
    EXPECT_EQ(leaks({outsideFolder()}, {}, {saleFile(), creditFile()}), std::vector<std::string>{});
    finish();
}

TEST_P(NextdayFundingTest, AnAnswerNotPickedOrMissingIsRefused) {
    // The empty optional stands for a dialog closed without a choice; the second round picks a
    // path that does not exist. Both end in -1 with a message of their own, and the header must
    // not be flagged as answered.
    ui().expectOpenFile(std::nullopt, "Open CC Answer file:");
    EXPECT_EQ(cp::cc_nextday_funding_evaluate_ans_3(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage(), " Answer file was not selected. Process aborted. ");
    ui().expectOpenFile((outsideFolder() / "none.txt").string(), "Open CC Answer file:");
    EXPECT_EQ(cp::cc_nextday_funding_evaluate_ans_3(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage(), " Answer file does not exsist. Process aborted. ");
    EXPECT_FALSE(header(kOutsideBatch)->get("procans").logical());
    finish();
}

struct LineCase {
    const char* name;
    // Filled by position below, so the order of its members matters: the leading flag marks a
    // credit, and a member added in between would shift the values behind it.
    cp::NextdayLine line;
    const char* expected;
};

// A street that starts with a number sends just the number: "123 Main St" gives 123. "Elm Road,
// Apt 4" does not, and its 4 is not taken for a house number. Its text is sent instead, and the
// result fits a cut after ten characters with the end trimmed. The comma becomes a hyphen in a
// sale and stays in a credit.
TEST(NextdayRequestLine, HouseNumbersQuotesAndAmounts) {
    // Other columns change as well: the line starts with 0 for a sale and 3 for a credit, 2912 is
    // turned into 1229, and amounts get two decimals and no sign, so -5 in a credit is written as
    // 5.00.
    const std::vector<LineCase> cases = {
        {"house number",
         {false, "4111111111111111", "2912", "123 Main St", "12345", "123",
          platform::Decimal::parseOrThrow("49.5"), 7, 8},
         "0,0,\"4111111111111111\",\"1229\",0,\"123\",\"12345\",0,\"123\",49.50,7,8\r\n"},
        {"no digit, sale: commas become hyphens",
         {false, "4111111111111111", "2912", "Elm Road, Apt 4", "K1A 0B1", "",
          platform::Decimal::parseOrThrow("12.34"), 7, 8},
         "0,0,\"4111111111111111\",\"1229\",0,\"Elm Road-\",\"K1A 0B1\",0,\"\",12.34,7,8\r\n"},
        {"no digit, credit: commas kept",
         {true, "4111111111111111", "2912", "Elm Road, Apt 4", "12345", "",
          platform::Decimal::parseOrThrow("-5"), 7, 8},
         "3,0,\"4111111111111111\",\"1229\",0,\"Elm Road,\",\"12345\",0,\"\",5.00,7,8\r\n"},
        {"a quote inside a value is doubled",
         {false, "4111111111111111", "2912", "\"The\" Barn", "12345", "",
          platform::Decimal::parseOrThrow("1"), 7, 8},
         "0,0,\"4111111111111111\",\"1229\",0,\"\"\"The\"\" Barn\",\"12345\",0,\"\",1.00,7,8\r\n"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(cp::nextdayRequestLine(c.line), c.expected) << c.name;
    }
}

TEST_P(NextdayFundingTest, RefusalsChangeNothing) {
    // With the folder missing, the request stops before its question, which is why no answer is
    // queued for this call.
    setDataSetRow("datacfg", {{"nextdaydir", text((outsideFolder() / "gone").string())}});
    EXPECT_EQ(cp::cc_requestfile_nextday_funding(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage(),
              "The Nextday Funding (datacfg.NextdayDir) directory is not a valid directory.  "
              "Please correct this before continuing.");
    setDataSetRow("datacfg", {{"nextdaydir", text(outsideFolder().string())}});
    ui().expectYesNo("Create Credit Card request file?", false);
    EXPECT_EQ(cp::cc_requestfile_nextday_funding(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(run().sentcnt, -1);
    EXPECT_FALSE(fs::exists(saleFile()));
    for (const platform::Record& row : batchRows(kOutsideBatch)) {
        EXPECT_FALSE(row.get("senttoicv").logical());
        // The type is checked along with the mark, because a refused request must not leave rows
        // half prepared.
        EXPECT_TRUE(textOf(row, "transtype", ""));
    }
    // Sent once, the rows are never written again: a second request sends nothing and the
    // file stays as it was.
    EXPECT_EQ(write(), 4);
    const std::string first = fileBytes(saleFile());
    EXPECT_EQ(write(), -1);
    EXPECT_EQ(fileBytes(saleFile()), first);
    EXPECT_NE(ui().lastMessage().find("waits for its answer"), std::string::npos);
    finish();
}

TEST_P(NextdayFundingTest, AnswersApproveDeclineAndFindTheMovedCredit) {
    ASSERT_EQ(write(), 4);
    // Kept for the checks at the end: the request moved the row of order 3004 from batch 57 to
    // this batch.
    const int64_t credits = run().ln_credits_batchno;
    update("payments", "paynum", whole(3002), {{"icvstatus", text("before")}});
    // The first two lines are titles; the empty line and the one made of commas are skipped. The
    // fourth column decides: text starting with upper-case AP approves 3001 and 3004, while
    // DECLINED and ap123 decline 3002 and 3003, the latter in spite of its 00. Payment 9999
    // matches no row, and 3007 is not in the file.
    const fs::path file = answer(
        "Nextday Funding results\r\n"
        "paynum,ordernum,rspcode,aprvcode,approval,addrver,CCNUM\r\n"
        "\r\n"
        "3001,3001,00,\"APPROVED\",A1,Y,XXXXXXXXXXX0009\r\n"
        "3002,3002,05,DECLINED,,N,XXXXXXXXXXXX1111\r\n"
        ",,,,,,\r\n"
        "3003,3003,00,ap123,,Y,XXXXXXXXXXXX0004\r\n"
        "3004,3004,00,APCREDIT,,Y,XXXXXXXXXXX0009\r\n"
        "9999,9999,00,APPROVED,,Y,XXXXXXXXXXXX1111\r\n");
    ui().expectYesNo("orders that were not processed", false);
    ui().expectYesNo("Print a report of these 'lost' orders?", false);
    EXPECT_EQ(evaluate(file), 0);

    const platform::Record approved = batchRow(kOutsideBatch, 3001);
    EXPECT_TRUE(approved.get("processed").logical());
    EXPECT_TRUE(textOf(approved, "approval", "APPROVED"));
    const platform::Record released = orderRow(3001);
    EXPECT_FALSE(released.get("pending").logical());
    EXPECT_TRUE(textOf(released, "holdcode", "CCNextDay"));
    EXPECT_TRUE(textOf(released, "holdreason", ""));
    EXPECT_TRUE(textOf(paymentRow(3001), "ccprocess", "Nextday Funding"));
    EXPECT_NE(platform::textOf(paymentRow(3001).get("icvstatus"))
                  .find("Nextday Funding authorized on 03/05/2024 At 14:07:09 by User: ABC"),
              std::string::npos);
    EXPECT_EQ(platform::textOf(paymentRow(3001).get("icvstatus")).find("answer file processed"),
              std::string::npos);

    // Declines: no date hold, the pending flag of the request kept; lower-case "ap" declines.
    for (int64_t ordernum : {3002, 3003}) {
        SCOPED_TRACE(ordernum);
        const platform::Record row = batchRow(kOutsideBatch, ordernum);
        EXPECT_TRUE(row.get("failed").logical());
        // The reason is the text of the fourth column as it came, without the code in the third.
        EXPECT_TRUE(textOf(row, "failreas", ordernum == 3002 ? "DECLINED" : "ap123"));
        const platform::Record order = orderRow(ordernum);
        EXPECT_TRUE(order.get("pending").logical());
        EXPECT_TRUE(textOf(order, "holdcode", "DEC CC"));
        EXPECT_TRUE(textOf(order, "holdreason", "Declined Credit Card"));
        EXPECT_TRUE(order.get("holduntil").isEmpty());
        EXPECT_FALSE(order.get("validcc").logical());
        const std::string history = platform::textOf(order.get("odrstatus"));
        // Comparing the end of the history makes the decline the last entry, with nothing behind
        // the stamp.
        const std::string tail = "\r Credit card was declined on: " + std::string(kStamp);
        EXPECT_EQ(history.substr(history.size() - tail.size()), tail);
    }
    EXPECT_EQ(platform::textOf(paymentRow(3002).get("icvstatus")),
              "before\rNextday Funding declined on 03/05/2024 At 14:07:09 by User: ABC");
    // The credit, moved to its own batch, is reached through the unsettled rows.
    EXPECT_TRUE(batchRow(credits, 3004).get("processed").logical());
    // The unanswered row is lost; the stray payment is reported.
    EXPECT_FALSE(batchRow(kOutsideBatch, 3007).get("processed").logical());
    const std::string shown = shownTexts();
    // The stray payment is reported by a timed notice of three seconds and not by a question, so
    // no operator answer is queued for it.
    EXPECT_NE(std::find(ui().shown().begin(), ui().shown().end(),
                        platform::ShownEntry{platform::ShownKind::TimedNotice,
                                             " Error 241:  Record not found in CCBATCH... paynum"
                                             "      9999"}),
              ui().shown().end());
    EXPECT_EQ(ui().noticeTimes(), std::vector<std::chrono::milliseconds>{std::chrono::seconds(3)});
    // The 4 counts approvals and declines together, 3001 and 3004 with 3002 and 3003; the stray
    // 9999 is not counted.
    EXPECT_NE(shown.find("Nextday Funding batch file processing complete.\rTotal number of "
                         "records successfully processed: 4"),
              std::string::npos);
    EXPECT_NE(shown.find("ERROR 450: There were 1 orders that were sent to Nextday Funding but "
                         "were not returned in the answer file."),
              std::string::npos);
    // The new variable hides the fixture's function of the same name even in its own initializer,
    // so the call needs this->.
    const platform::Record header = *this->header(kOutsideBatch);
    // The approved credit counts here although its row is in the credits batch: 3001 and 3004 make
    // the 2.
    EXPECT_EQ(header.get("successcnt").integer(), 2);
    EXPECT_EQ(header.get("failedcnt").integer(), 2);

    // The request and the answer are moved aside masked.
    EXPECT_FALSE(fs::exists(saleFile()));
    EXPECT_FALSE(fs::exists(file));
    const fs::path requestBackup = outsideFolder() / "Nextday_Batch_57_Processed_Request.BAK";
    const fs::path answerBackup = outsideFolder() / "Nextday_Batch_57_Processed_Answser.BAK";
    ASSERT_TRUE(fs::exists(requestBackup));
    ASSERT_TRUE(fs::exists(answerBackup));
    // The backups are searched too, so a full card number left in one of them fails here. The
    // credit file is the exception, being the credits batch's own request, which still carries its
    // numbers.
    EXPECT_EQ(leaks({outsideFolder()}, {}, {creditFile()}), std::vector<std::string>{});
    finish();
}

TEST_P(NextdayFundingTest, TitlesBlankLinesAndRepeatedEvaluations) {
    ASSERT_EQ(write(), 4);
    struct Case {
        const char* name;
        std::string bytes;
        int64_t approvedOrder;  // 0: none
    };
    // The first line is taken as a title whatever it holds, so in the third case the approval of
    // 3003 is lost with it. In the second case a further line with ccnum in its card column is
    // passed over too, and the lines end in plain line feeds.
    const std::vector<Case> cases = {
        {"one title", kTitle + "3001,3001,,APPROVED\r\n", 3001},
        {"title and CCNUM header", "Results\n1,1,,,,,ccnum\n3002,3002,,APOK\n", 3002},
        {"title only", "3003,3003,,APOK\r\n", 0},
        {"the same approval again", "x,,,,,,y\r\n3001,3001,,APPROVED\r\n", 3001},
    };
    // The cases build on one another and must keep their order: the last one repeats the approval
    // of the first, and each evaluation leaves a backup behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui().expectYesNo("Print", false);
        EXPECT_EQ(evaluate(answer(c.bytes)), 0);
        if (c.approvedOrder != 0) {
            EXPECT_TRUE(batchRow(kOutsideBatch, c.approvedOrder).get("processed").logical());
        }
    }
    EXPECT_FALSE(batchRow(kOutsideBatch, 3003).get("processed").logical());
    // Each evaluation's backups took free names.
    EXPECT_TRUE(fs::exists(outsideFolder() / "Nextday_Batch_57_Processed_Answser_4.BAK"));
    // The repeated approval was applied once.
    const std::string history = platform::textOf(paymentRow(3001).get("icvstatus"));
    // Equal first and last positions mean that the word does not stand there twice.
    EXPECT_EQ(history.find("authorized"), history.rfind("authorized"));

    // An empty file: no answers, no completion message, nothing fails.
    ui().clear();
    ui().expectYesNo("Print", false);
    EXPECT_EQ(evaluate(answer("")), 0);
    EXPECT_EQ(shownTexts().find("processing complete"), std::string::npos);
    finish();
}

TEST_P(NextdayFundingTest, SettlementsAndFailedAttempts) {
    // A settlement batch in one pass, failed attempts counted from the first one.
    setInstallationRow("cfg", {{"dfsettlecc", flag(true)}});
    setDataSetRow("datacfg", {{"badcctries", whole(1)}});
    // Row 104, order 3003, stays an authorisation inside the settlement batch, so one evaluation
    // meets both kinds: 3001 and 3002 are to be settled, 3003 only authorised.
    for (int64_t id : {101, 104, 105, 107}) {
        update("ccbatch", "ccbatchid", whole(id), {{"settlecc", flag(id != 104)}});
    }
    update("ccbhinfo", "ccbatchno", whole(kOutsideBatch), {{"settlebtch", flag(true)}});
    ui().expectYesNo("Create Credit Card request file?", true);
    // Called directly, because write() asks for "processed" and this batch is requested as
    // "settled".
    ASSERT_EQ(cp::cc_requestfile_nextday_funding(session(), kOutsideBatch, "settled"), 4);
    ui().expectYesNo("not processed", false);
    ui().expectYesNo("lost", false);
    // NOPE and NOAUTH decline in the same way as far as the file goes. Only the row's settlecc
    // flag makes the difference: the attempt is counted for 3003 and not for 3002.
    EXPECT_EQ(evaluate(answer(kTitle + "3001,3001,,APSET\r\n3002,3002,,NOPE\r\n"
                                       "3003,3003,,NOAUTH\r\n")),
              0);
    const platform::Record settled = batchRow(kOutsideBatch, 3001);
    EXPECT_TRUE(settled.get("settled").logical());
    EXPECT_TRUE(textOf(settled, "settlapp", "APSET"));
    const platform::Record payment = paymentRow(3001);
    // Settling changes the payment in three places: it gets a settlement date, icvamount goes to 0
    // and the status text gains a line.
    EXPECT_FALSE(payment.get("paysettldt").isEmpty());
    EXPECT_EQ(payment.get("icvamount").decimal(), platform::Decimal(0));
    EXPECT_NE(platform::textOf(payment.get("icvstatus"))
                  .find("Nextday Funding settled on 03/05/2024 At 14:07:09 by User: ABC"),
              std::string::npos);
    // A declined settlement counts no attempt, even in one pass.
    EXPECT_EQ(platform::textOf(orderRow(3002).get("odrstatus")).find("Credit Card failed"),
              std::string::npos);
    // A declined authorisation does, with the short line.
    const std::string history = platform::textOf(orderRow(3003).get("odrstatus"));
    EXPECT_NE(history.find("Credit Card failed: 1 time.    - Date:  03/05/2024 Time:  14:07:09   "
                           "by: ABC\r"),
              std::string::npos)
        << history;
    EXPECT_EQ(history.find("BADCCTRIES"), std::string::npos);
    EXPECT_TRUE(textOf(orderRow(3003), "holdcode", "DEC CC"));
    finish();
}

TEST_P(NextdayFundingTest, LateDeclinesAndOtherBatchesRows) {
    ASSERT_EQ(write(), 4);
    // A settled payment takes only the note; another processor's row is never answered.
    update("payments", "paynum", whole(3001),
           {{"paysettldt", platform::Value(platform::Date(2024, 3, 1))},
            {"icvstatus", text("settled")},
            {"payapprov", text("OLD")}});
    ui().expectYesNo("Print", false);
    ui().expectYesNo("Print", false);
    EXPECT_EQ(evaluate(answer(kTitle + "3001,3001,,NO\r\n")), 0);
    // The late decline still marks the batch row as failed, but the approval on the payment and
    // the hold on the order must stay. The note is joined to the old text without a separator,
    // hence "settledDeclined" below.
    EXPECT_TRUE(batchRow(kOutsideBatch, 3001).get("failed").logical());
    EXPECT_EQ(
        platform::textOf(paymentRow(3001).get("icvstatus")),
        "settledDeclined record processed AFTER the settled record. On: " + std::string(kStamp));
    EXPECT_TRUE(textOf(paymentRow(3001), "payapprov", "OLD"));
    EXPECT_TRUE(textOf(orderRow(3001), "holdcode", "CCNextDay"));

    // A payment whose only row is in another batch: taken only when that batch went to
    // Nextday Funding too and the row waits for its answer.
    cardOrder(4001, 11, "8.00");
    // The row copies the fixture's first one under numbers of its own. It sits in batch 90 and is
    // marked as sent, while the evaluations below run for batch 57.
    OutsideFixtureRow other = fixtureRows()[0];
    other.id = 201;
    other.ordernum = 4001;
    other.paynum = 4001;
    other.custnum = 11;
    other.amount = "8.00";
    addBatchRow(90, other, false, {{"senttoicv", flag(true)}});
    addHeader(90, {{"ccprocess", text("Federal Blue")}});
    ui().clear();
    ui().expectYesNo("Print", false);
    ui().expectYesNo("Print", false);
    EXPECT_EQ(evaluate(answer(kTitle + "4001,4001,,APPROVED\r\n")), 0);
    EXPECT_NE(shownTexts().find(" Error 241:  Record not found in CCBATCH... paynum      4001"),
              std::string::npos);
    EXPECT_FALSE(batchRow(90, 4001).get("processed").logical());
    // Nothing but the processor in the header changes before the same answer line is evaluated
    // again, so this field is what turned the first attempt away.
    update("ccbhinfo", "ccbatchno", whole(90), {{"ccprocess", text("Nextday Funding")}});
    ui().expectYesNo("Print", false);
    ui().expectYesNo("Print", false);
    EXPECT_EQ(evaluate(answer(kTitle + "4001,4001,,APPROVED\r\n")), 0);
    EXPECT_TRUE(batchRow(90, 4001).get("processed").logical());
    finish();
}

TEST_P(NextdayFundingTest, TheBatchScreensSendToTheProcessorAndEvaluateItsAnswers) {
    // The rules give a reply for each of two cards, with * for the rest. The peer is a process of
    // its own and must be running before the request writes its files.
    FakeCardPeer processor(
        "nextday", outsideFolder(),
        std::string(kVisa) + " answer APPROVED\n" + kMaster + " answer DECLINED\n* quoted APOK\n",
        m_config.home / "nextday_peer");
    ASSERT_TRUE(processor.running());
    card_batches::BatchRequestInputs inputs;
    inputs.processor = "Nextday Funding";
    inputs.cardTypes = "All CC Types";
    bool built = true;
    ui().expectYesNo("Create Credit Card request file?", true);
    // OnHold means that the batch now waits for its answers; the evaluation in the loop below has
    // to lift the hold from the header again.
    ASSERT_EQ(card_batches::createRequestFile(session(), kOutsideBatch, inputs, built),
              card_batches::RequestOutcome::OnHold);
    const int64_t credits = run().ln_credits_batchno;
    // Sales and credits are answered in separate files, each named after its batch, so both
    // batches have to be evaluated.
    for (const int64_t batchno : {kOutsideBatch, credits}) {
        SCOPED_TRACE(batchno);
        const fs::path answerFile =
            outsideFolder() / (std::to_string(batchno) + "_NEXTDAY_ANSWER.TXT");
        // The answer comes from another process, so the test looks for it up to 1000 times, 5 ms
        // apart, about five seconds per batch. If it never comes, the ASSERT below ends the test.
        for (int i = 0; i < 1000 && !fs::exists(answerFile); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(fs::exists(answerFile));
        ui().expectOpenFile(answerFile.string(), "Open CC Answer file:");
        // Only the sale batch is left with unprocessed orders, 3003 among them, so the question
        // comes up only there.
        if (batchno == kOutsideBatch) {
            ui().expectYesNo("orders that were not processed", false);
        }
        EXPECT_EQ(card_batches::evaluateBatchAnswer(session(), batchno,
                                                    card_batches::BatchScreenKind::Batch),
                  card_batches::EvaluateOutcome::Applied);
        const platform::Record header = *this->header(batchno);
        EXPECT_TRUE(header.get("procans").logical());
        EXPECT_FALSE(header.get("onhold").logical());
    }
    // Stopped before its ledger is read, so that no entry can still be added.
    processor.stop();
    // Every approval the processor made is recorded once, and nothing else is.
    std::map<int64_t, int> charges;
    for (const std::string& line : processor.ledger()) {
        std::istringstream words(line);
        std::string mode;
        std::string type;
        int64_t paynum = 0;
        words >> mode >> type >> paynum;
        // Counting by payment shows a second charge as well as a missing one. A line that cannot
        // be read leaves paynum at 0 and adds a key that the expected map does not have.
        ++charges[paynum];
    }
    // 3003 is absent because its card was declined; 3004 is there because an approved credit is
    // recorded too.
    EXPECT_EQ(charges, (std::map<int64_t, int>{{3001, 1}, {3002, 1}, {3004, 1}, {3007, 1}}));
    for (int64_t ordernum : {3001, 3002, 3007}) {
        EXPECT_TRUE(batchRow(kOutsideBatch, ordernum).get("processed").logical()) << ordernum;
    }
    EXPECT_TRUE(batchRow(kOutsideBatch, 3003).get("failed").logical());
    EXPECT_TRUE(batchRow(credits, 3004).get("processed").logical());
    // No file is excepted this time: once both batches are evaluated, the request files too must
    // be gone or masked.
    EXPECT_EQ(leaks({outsideFolder()}), std::vector<std::string>{});
    finish();
}

// Runs the TEST_P cases on the engines; the plain TEST of the request line works on values alone
// and needs none.
QUORVANE_INSTANTIATE_ENGINES(NextdayFundingTest);

}  // namespace
}  // namespace quorvane::testing
