// The Echonline exchange: the pure line pieces, the sale and credit files of the fixture batch
// against hand-written golden files, the rows left open, the answer evaluation's table of
// cases and bad input, the masked backups, a whole batch against the fake card peer and a
// leak search.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_send.h"
#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/echonline.h"
#include "card_processors/picked_answer_fixture.h"
#include "card_processors/pso_billing.h"
#include "card_processors/request_staging.h"
#include "support/fake_card_peer/peer_process.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using card_processors::batchRun;
using card_processors::cc_echonline_evaluate_ans;
using card_processors::cc_requestfile_echonline;

// The directory of the golden files comes from a macro that has to be defined when this test is
// compiled. The writer tests compare against sale.txt and credit.txt in it.
const fs::path kData = QUORVANE_ECHONLINE_DATA;

// --- the pure pieces ---------------------------------------------------------------------------

struct ZipCase {
    const char* name;
    const char* zipcode;
    const char* avszip;
};

// The rule has two steps: take the first five characters, then accept them only if there are five
// and they are digits. So "12345-6789" gives "12345", while "1234" is too short and "12A45" has a
// letter, and both fall back to "99999", as an empty or blank field does.
TEST(EchonlineLine, TheAvsZipIsTheFirstFiveOnlyWhenTheyAreAllDigits) {
    const std::vector<ZipCase> cases = {
        {"five digits", "12207", "12207"},
        {"ZIP+4 with a hyphen", "12345-6789", "12345"},
        {"nine digits", "123456789", "12345"},
        {"Canadian code", "K1A 0B1", "99999"},
        {"four digits", "1234", "99999"},
        {"a letter among five", "12A45", "99999"},
        {"empty", "", "99999"},
        {"blank", "     ", "99999"},
    };
    for (const ZipCase& c : cases) {
        EXPECT_EQ(card_processors::echoAvsZip(c.zipcode), c.avszip) << c.name;
    }
}

// The sign is dropped before the cents are formed, so "-5.00" gives 500 and the line itself does
// not show a credit by its amount. Half a cent rounds away from zero: "0.005" is 0.5 cents and
// becomes 1, while "-0.004" is 0.4 cents and becomes 0.
TEST(EchonlineLine, TheAmountIsTheAbsoluteValueInRoundedCents) {
    const std::vector<std::pair<const char*, int64_t>> cases = {
        {"12.34", 1234}, {"-5.00", 500}, {"49.5", 4950}, {"0.005", 1}, {"-0.004", 0}, {"0", 0},
    };
    for (const auto& [amount, cents] : cases) {
        EXPECT_EQ(card_processors::echoAmountCents(platform::Decimal::parseOrThrow(amount)), cents)
            << amount;
    }
}

// One line pins the cleaning rules together. The quotes inside the id are removed rather than
// doubled, the expiry "2912" goes out with its halves swapped as "1229", and the amount and mercid
// stand without quotes. A line ends in CR LF.
TEST(EchonlineLine, TextIsQuotedWithoutTrailingBlanksQuotesOrControlsAndTheAddressCutAt20) {
    card_processors::EchoRequestLine line;
    line.echoId = "ECHO \"7\"  ";
    line.transcode = "EV";
    line.cardnum = "4111111111111111";
    line.exp = "2912";
    line.amount = platform::Decimal::parseOrThrow("12.34");
    line.zipcode = "12345-6789";
    // "1234 " is 5 characters and "Extraordinarily" is 15, so the cut at 20 falls exactly before
    // the blank. The CR LF at the end would split the record in two if it reached the file.
    line.addr = "1234 Extraordinarily Long Road\r\n";
    line.mercid = 17;
    EXPECT_EQ(card_processors::echoRequestLine(line),
              "\"ECHO 7\",\"EV\",\"4111111111111111\",\"1229\",1234,\"\",\"12345\","
              "\"1234 Extraordinarily\",17\r\n");
    // A comma may stay because the field is quoted. This address is 17 characters without its
    // trailing blanks, so only the blanks go and nothing is cut.
    line.addr = "7 Elm Road, Apt 4   ";
    EXPECT_EQ(card_processors::echoRequestLine(line),
              "\"ECHO 7\",\"EV\",\"4111111111111111\",\"1229\",1234,\"\",\"12345\","
              "\"7 Elm Road, Apt 4\",17\r\n");
}

// The columns are read by position. The thirteenth value has no place in the layout and is
// ignored, and the comma inside the quoted code does not start a new column.
TEST(EchonlineLine, AnswerColumnsTakeQuotedCommasAndCutOverWideValues) {
    const auto& layout = card_processors::echoAnswerLayout();
    const auto record = card_processors::readAnswerColumns(
        "\"F\",\"d\",\"t\",\"EV\",\"****1111\",\"1229\",12.34,\"D\",\"A,12345678901\",\"N\","
        "\"EO1\",\"105\",\"extra\"",
        layout);
    EXPECT_EQ(record.text("status"), "D");
    // The authcode column holds ten characters, so the 13 of "A,12345678901" are cut to
    // "A,12345678" and the line is still accepted.
    EXPECT_EQ(record.text("authcode"), "A,12345678");
    EXPECT_EQ(record.trimmed("batchid"), "105");
    // A line that ends early reads as empty text in the columns it lacks. The evaluator therefore
    // meets an empty batch id rather than a read error.
    const auto shortLine = card_processors::readAnswerColumns("\"F\",\"d\",\"t\"", layout);
    EXPECT_EQ(shortLine.text("batchid"), "");
}

// --- the data set --------------------------------------------------------------------------------

const std::string kHeading =
    "FILE_ID,DATE,TIME,TC,CC_NUM,EXPDT,AMOUNT,STATUS,AUTHCODE,AVSSTATUS,ECHO_ONUM,BATCHID\r\n";

/// One answer line naming row `id`.
std::string answerLine(const std::string& id, const std::string& status,
                       const std::string& authcode, const std::string& avs = "") {
    // Card, expiry and amount are the same whatever row is named, so the id in the last column is
    // the only thing that ties a line to its row. A test that answers a row of another amount
    // still uses 12.34.
    return "\"ECHOMERCH1\",\"03/05/2024\",\"14:07:09\",\"EV\",\"************1111\",\"1229\","
           "12.34,\"" +
           status + "\",\"" + authcode + "\",\"" + avs + "\",\"EO1\",\"" + id + "\"\r\n";
}

// The tests share one order of calls: fixture() builds and starts the batch, write() sends it, and
// evaluate() reads an answer. evaluate() needs the earlier write(), because a row that was never
// sent is refused. The session's batch run carries procsetlfield and the counts from one step to
// the next.
class EchonlineTest : public PickedAnswerTest {
protected:
    // The base setup runs first, and then datacfg gets the same id that answerLine puts in its
    // first column.
    void SetUp() override {
        PickedAnswerTest::SetUp();
        setDataSetRow("datacfg", {{"echo_id", text("ECHOMERCH1")}});
    }

    // The path is built with the production naming function, so the tests follow a change of the
    // name's form. The default is the batch that fixture() starts, number 57 in the messages.
    fs::path saleFile(int64_t batchno = kOutsideBatch) const {
        return outsideFolder() / card_processors::echoSaleFileName(batchno);
    }
    // This has no default batch, because the credits of a mixed batch get their number only while
    // the writer runs. Take it from creditsBatch() after write().
    fs::path creditFile(int64_t batchno) const {
        return outsideFolder() / card_processors::echoCreditFileName(batchno);
    }

    // The flag switches the whole batch between authorization and settlement. It decides both the
    // kind of rows and the field name, "processed" or "settled", with which the batch is started.
    void fixture(bool settles = false) {
        fixtureBatch("Echonline", settles);
        startBatch(kOutsideBatch, settles, false, "Echonline", settles ? "settled" : "processed");
    }

    /// Writes the batch's files after the confirmation; the writer's count.
    int64_t write(int64_t batchno = kOutsideBatch) {
        // The answer to the question is queued before the call, since the writer asks while it
        // runs. Tests where the writer has to stop before the question call it directly instead.
        ui().expectYesNo("Create Credit Card request file?", true);
        return cc_requestfile_echonline(session(), batchno, batchRun(session()).procsetlfield);
    }

    /// Evaluates `text` as the picked answer file; `failedAsked` and `lostAsked` say which
    /// closing questions come (answered No).
    int evaluate(const std::string& text, bool failedAsked, bool lostAsked,
                 int64_t batchno = kOutsideBatch, const std::string& name = "answer.txt") {
        // The file and the scripted dialog answers must be in place before the evaluator is
        // called. A successful evaluation removes the picked file, so nothing is left under this
        // name afterwards.
        const fs::path file = outsideFolder() / name;
        writeBytes(file, text);
        ui().expectOpenFile(file.string(), "Open CC Answer file:");
        expectClosingQuestions(failedAsked, lostAsked);
        return cc_echonline_evaluate_ans(session(), batchno, batchRun(session()).procsetlfield);
    }

    // Order 3004 is the fixture's credit, so its row tells where the credits went. Before the
    // writer splits the batch this is still kOutsideBatch, so read it after write().
    int64_t creditsBatch() { return rowOf(3004).get("ccbatchnum").integer(); }
};

// --- the writer ----------------------------------------------------------------------------------

TEST_P(EchonlineTest, TheBatchScreensFindEchonlineAndPsoBillingByName) {
    struct PairCase {
        const char* stored;
        card_processors::RequestWriter writer;
        card_processors::AnswerEvaluator evaluator;
        bool countInRun;
    };
    // The stored name with trailing blanks shows that the lookup ignores padding. The two
    // processors differ in countInRun, so a mix-up of their entries fails on more than the
    // function pointers.
    const std::vector<PairCase> cases = {
        {"Echonline   ", &cc_requestfile_echonline, &cc_echonline_evaluate_ans, true},
        {"PSOBilling", &card_processors::cc_requestfile_psobilling,
         &card_processors::cc_psobilling_evaluate_ans, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.stored);
        for (bool settlement : {false, true}) {
            const card_processors::ProcessorPair* pair =
                card_processors::requestPair(session(), c.stored, settlement);
            // This has to be an ASSERT, since the next lines dereference the pointer and a name
            // that is not found would otherwise crash the run.
            ASSERT_NE(pair, nullptr);
            EXPECT_TRUE(pair->available);
            EXPECT_EQ(pair->countInRun, c.countInRun);
            EXPECT_EQ(pair->kind, card_processors::ExchangeKind::AnswerLater);
            EXPECT_EQ(pair->writer, c.writer);
        }
        // The evaluator must be the same whether or not the batch is opened for review, just as
        // the writer above does not depend on the settlement flag.
        for (bool review : {false, true}) {
            EXPECT_EQ(card_processors::answerPair(session(), c.stored, review)->evaluator,
                      c.evaluator);
        }
    }
}

TEST_P(EchonlineTest, SalesAndCreditsGoToTheirFilesAndTheCreditsToABatchOfTheirOwn) {
    fixture();
    // The returned 4 counts the sales only: 3001, 3002, 3003 and 3007. The credit 3004 is counted
    // apart in ln_credits_sentcnt, and 3005 and 3006 are not sent, which accounts for the
    // fixture's seven orders.
    EXPECT_EQ(write(), 4);
    const card_processors::BatchRun& run = batchRun(session());
    const int64_t credits = creditsBatch();
    // The credit must have left batch 57, and its file below is named after the new number. If the
    // two kept one number, the header counts and the later answers could not be told apart by
    // batch.
    EXPECT_NE(credits, kOutsideBatch);
    EXPECT_TRUE(run.ll_separate_credits_batch);
    EXPECT_EQ(run.ln_credits_batchno, credits);
    EXPECT_EQ(run.ln_credits_sentcnt, 1);
    EXPECT_EQ(run.sentcnt, 4);
    expectGolden(saleFile(), kData / "sale.txt");
    expectGolden(creditFile(credits), kData / "credit.txt");
    for (const fs::path& file : {saleFile(), creditFile(credits)}) {
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
        // Both files hold full card numbers, so only their owner may read or write them. The mask
        // 0777 leaves out the file type bits that stat returns in the same field.
        EXPECT_EQ(info.st_mode & 0777, 0600) << file;
    }
    // The credits' header is there once, with the split.
    EXPECT_EQ(rowsWhere("ccbhinfo", "ccbatchno", whole(credits)).size(), 1u);
    EXPECT_EQ(textIn(rowOf(3004), "transtype"), "CREDIT");
    EXPECT_EQ(textIn(rowOf(3001), "transtype"), "SALES");

    // A sent sale is marked on its batch row and held on its order until the answer comes. The
    // history note must name the batch, because that number is the link back to the request file.
    for (int64_t ordernum : {3001, 3002, 3003, 3007}) {
        EXPECT_TRUE(rowOf(ordernum).get("senttoicv").logical()) << ordernum;
        const platform::Record order = orderRow(ordernum);
        EXPECT_TRUE(order.get("pending").logical()) << ordernum;
        EXPECT_EQ(textIn(order, "holdcode"), "CCECHOLIN");  // the field's nine characters
        EXPECT_EQ(textIn(order, "holdreason"), "CC Echonline processed Batch");
        EXPECT_NE(textIn(order, "odrstatus")
                      .find(" This order has be sent to: Echonline for cc processed Waiting for "
                            "response. Batch#: 57 Sent on 03/05/2024 "),
                  std::string::npos)
            << ordernum;
    }
    // The credit's note carries the number of the credits batch and not 57, so the split has to
    // happen before the notes are written.
    EXPECT_NE(textIn(orderRow(3004), "odrstatus")
                  .find("Waiting for response. Batch#: " + std::to_string(credits) + " Sent on "),
              std::string::npos);
    // Rows never written are never marked or held: the C4 row and the row whose customer is
    // missing stay open and are named.
    for (int64_t ordernum : {3005, 3006}) {
        EXPECT_FALSE(rowOf(ordernum).get("senttoicv").logical()) << ordernum;
        EXPECT_FALSE(orderRow(ordernum).get("pending").logical()) << ordernum;
        EXPECT_EQ(textIn(orderRow(ordernum), "holdcode"), "") << ordernum;
    }
    // rfind with position 0 tests that the message starts with this text. What follows is left
    // open here because it lists the orders that were not sent, which the next two checks look
    // for.
    const std::string closing = ui().lastMessage();
    EXPECT_EQ(closing.rfind(" Echonline sale and credit export files have been created. \rSales "
                            "transactions were sent in batch #57\rCredit transactions were sent "
                            "in batch #" +
                                std::to_string(credits),
                            0),
              0u)
        << closing;
    EXPECT_NE(closing.find("3005"), std::string::npos) << closing;
    EXPECT_NE(closing.find("3006"), std::string::npos) << closing;
}

TEST_P(EchonlineTest, ABatchOfCreditsOnlyWritesOneCreditFileNamedAfterItself) {
    fixture();
    // Moving the other six orders to batch 90 leaves 3004 as the only row of batch 57.
    for (int64_t ordernum : {3001, 3002, 3003, 3005, 3006, 3007}) {
        update("ccbatch", "ordernum", whole(ordernum), {{"ccbatchnum", whole(90)}});
    }
    // With no sales there is nothing to split, so the credit keeps batch 57 and is itself the
    // returned count. In a mixed batch the same row would only show up in ln_credits_sentcnt.
    EXPECT_EQ(write(), 1);
    EXPECT_FALSE(batchRun(session()).ll_separate_credits_batch);
    EXPECT_EQ(batchRun(session()).sentcnt, 1);
    EXPECT_EQ(creditsBatch(), kOutsideBatch);
    // The same golden file serves as in the mixed batch, which shows that the batch number appears
    // in the file's name and not in its content.
    expectGolden(creditFile(kOutsideBatch), kData / "credit.txt");
    EXPECT_FALSE(fs::exists(saleFile()));
    EXPECT_EQ(ui().lastMessage(), " Echonline credit export file has been created. ");
}

TEST_P(EchonlineTest, TheWriterStopsWithMinusOneBeforeChangingAnything) {
    fixture();
    // The folder does not exist. The call below queues no answer to the confirmation, since the
    // directory is checked before the question is asked.
    setDataSetRow("datacfg", {{"echodir", text((outsideFolder() / "nowhere").string())}});
    EXPECT_EQ(cc_requestfile_echonline(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(batchRun(session()).sentcnt, -1);
    EXPECT_EQ(ui().lastMessage(),
              "The Echonline (datacfg.echodir) directory is not a valid directory.  Please "
              "correct this before continuing.");

    // A path with ".." in it is refused with the same message as a missing directory.
    setDataSetRow("datacfg", {{"echodir", text((outsideFolder() / ".." / "outside").string())}});
    EXPECT_EQ(cc_requestfile_echonline(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage().rfind("The Echonline (datacfg.echodir) directory", 0), 0u);

    setDataSetRow("datacfg", {{"echodir", text(outsideFolder().string())}});
    // The user says No. The credit is still in batch 57 afterwards, so the split into a second
    // batch must not happen before the confirmation.
    ui().expectYesNo("Create Credit Card request file?", false);
    EXPECT_EQ(cc_requestfile_echonline(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(creditsBatch(), kOutsideBatch);
    EXPECT_TRUE(fs::is_empty(outsideFolder()));

    // Once the rows are marked processed the batch has nothing left to send. The writer then
    // reports -1 rather than 0 and creates no empty file.
    for (const platform::Record& r : batchRows(kOutsideBatch)) {
        update("ccbatch", "ccbatchid", r.get("ccbatchid"), {{"processed", flag(true)}});
    }
    EXPECT_EQ(write(), -1);
    EXPECT_EQ(ui().lastMessage(), "No unprocessed orders found for this batch");
    EXPECT_TRUE(fs::is_empty(outsideFolder()));
}

TEST_P(EchonlineTest, ASentRowIsNeverWrittenAgainAndItsFileNeverReplaced) {
    fixture();
    ASSERT_EQ(write(), 4);
    // The bytes and the history note are kept from the first run. A second run that rewrote the
    // same content would still be caught by the note, which would grow by another entry.
    const std::string first = fileBytes(saleFile());
    const std::string firstStatus = textIn(orderRow(3001), "odrstatus");
    EXPECT_EQ(write(), -1);
    EXPECT_TRUE(shown("was sent to Echonline already and waits for its answer"));
    EXPECT_EQ(fileBytes(saleFile()), first);
    EXPECT_EQ(textIn(orderRow(3001), "odrstatus"), firstStatus);
}

TEST_P(EchonlineTest, AStagedRequestIsPutInPlaceWhenMarkedAndDroppedWhenNot) {
    fixture();
    // A staged request is tied to a target file, a batch and one row id. Row 105 belongs to order
    // 3001 and row 102 to the credit 3004, and the sent mark of that row decides what becomes of
    // the staged file.
    const auto marked = card_processors::stagedRequestFor(saleFile(), kOutsideBatch, 105);
    const auto unmarked = card_processors::stagedRequestFor(creditFile(91), 91, 102);
    std::string error;
    ASSERT_TRUE(card_processors::stageRequest(marked, "staged sale\r\n", error));
    ASSERT_TRUE(card_processors::stageRequest(unmarked, "staged credit\r\n", error));
    // The four sales get their sent mark but 3004 does not. This is the state after a stop between
    // marking the rows and putting the file in place: the sale request counts as sent, the credit
    // request does not.
    for (int64_t ordernum : {3001, 3002, 3003, 3007}) {
        update("ccbatch", "ordernum", whole(ordernum), {{"senttoicv", flag(true)}});
    }
    // Only the credit is left to send; the marked sales' file is put in place as staged.
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(fileBytes(saleFile()), "staged sale\r\n");
    EXPECT_TRUE(shown("marked sent before the program stopped, is now in place"));
    EXPECT_FALSE(fs::exists(marked.staged));
    // The unmarked request is thrown away and never reaches its target for batch 91. The credit is
    // written afresh below under the batch its row has now, so it is sent once and not twice.
    EXPECT_FALSE(fs::exists(unmarked.staged));
    EXPECT_FALSE(fs::exists(creditFile(91)));
    expectGolden(creditFile(creditsBatch()), kData / "credit.txt");
    EXPECT_EQ(batchRun(session()).ln_credits_sentcnt, 1);
}

// --- the evaluator
// ---------------------------------------------------------------------------------

TEST_P(EchonlineTest, AnswerRowsApproveDeclineAndReleaseTheWritersHold) {
    fixture();
    // Address checking is switched on and row 105 is answered with the address status "N". The
    // approval must come through all the same.
    setDataSetRow("datacfg", {{"verify_adr", flag(true)}});
    ASSERT_EQ(write(), 4);
    const int64_t credits = creditsBatch();
    // Payment 3003 failed twice before in batch 40: its decline reaches the limit of 3.
    for (int64_t id : {401, 402}) {
        addBatchRow(40,
                    {.id = id,
                     .ordernum = 3003,
                     .paynum = 3003,
                     .custnum = 13,
                     .code = "C5",
                     .amount = "25.00",
                     .card = kMaster},
                    false, {{"failed", flag(true)}, {"senttoicv", flag(true)}});
    }
    // In these rows only a capital D declines. Row 107 has a blank status and row 102 a lower-case
    // "d", and both are approved. Row 102 also belongs to the credits batch, although the answer
    // is evaluated for batch 57.
    const std::string answer = kHeading + answerLine("105", "A", "AP0105", "N") +
                               answerLine("101", "D", "DECL0101") +
                               answerLine("104", "D", "DECL0104") + answerLine("107", "", "") +
                               answerLine(std::to_string(102), "d", "AP0102");
    ui().clear();
    // The two declines bring the question about failed rows. The question about lost rows does not
    // come, because every row sent is named in the answer.
    ASSERT_EQ(evaluate(answer, true, false), 0);

    struct Expected {
        int64_t ordernum;
        bool processed;
        bool failed;
        bool pending;
        const char* approval;
        const char* holdcode;
        // A null pointer means that the case has no order note to look for.
        const char* orderNote;
        const char* paymentLine;
    };
    // The two declines differ in their history. 3002 fails for the first time and its order is
    // released, while 3003 fails for the third time and stays pending. Both get the hold code "DEC
    // CC".
    const std::vector<Expected> cases = {
        {3001, true, false, false, "AP0105", "CCECHOLIN", nullptr,
         "Echonline authorized on 03/05/2024 At 14:07:09 by User: ABC"},
        {3002, false, true, false, "DECL0101", "DEC CC",
         "Order was unpended during the evaluation of the answer file (CC was declined).",
         "Echonline declined on 03/05/2024 At 14:07:09 by User: ABC"},
        {3003, false, true, true, "DECL0104", "DEC CC",
         "Order was not unpended during the evaluation of the answer file (CC was declined).",
         "Echonline declined on 03/05/2024 At 14:07:09 by User: ABC"},
        {3007, true, false, false, "", "CCECHOLIN", nullptr,
         "Echonline authorized on 03/05/2024 At 14:07:09 by User: ABC"},
        {3004, true, false, false, "AP0102", "CCECHOLIN", nullptr,
         "Echonline authorized on 03/05/2024 At 14:07:09 by User: ABC"},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.ordernum);
        const platform::Record r = rowOf(c.ordernum);
        EXPECT_EQ(r.get("processed").logical(), c.processed);
        EXPECT_EQ(r.get("failed").logical(), c.failed);
        EXPECT_EQ(textIn(r, "approval"), c.approval);
        if (c.failed) {
            // For a declined row the answer's code is stored twice, as the approval and as the
            // reason of the failure.
            EXPECT_EQ(textIn(r, "failreas"), c.approval);
        }
        const platform::Record order = orderRow(c.ordernum);
        EXPECT_EQ(order.get("pending").logical(), c.pending);
        // An approval clears the pending flag and the hold reason but leaves the writer's hold
        // code in place. Code that looks for held orders therefore cannot go by the hold code
        // alone.
        EXPECT_EQ(textIn(order, "holdcode"), c.holdcode);
        EXPECT_EQ(order.get("validcc").logical(), c.processed);
        const std::string history = textIn(order, "odrstatus");
        if (c.orderNote != nullptr) {
            // The leading CR checks that the note starts a line of its own in the history instead
            // of running on from the writer's entry.
            EXPECT_NE(history.find(std::string("\r") + c.orderNote), std::string::npos) << history;
        }
        if (c.processed) {
            EXPECT_EQ(textIn(order, "holdreason"), "");
        }
        // No address check for this processor, though addresses are verified.
        EXPECT_EQ(history.find("verification code"), std::string::npos);
        const platform::Record payment = paymentRow(c.ordernum);
        EXPECT_EQ(textIn(payment, "ccprocess"), "Echonline");
        const std::string status = textIn(payment, "icvstatus");
        EXPECT_EQ(status, c.paymentLine);
        EXPECT_EQ(status.find("answer file processed"), std::string::npos);
    }
    // The tries line of this processor: " time.   " and no closing sentence.
    const std::string held = textIn(orderRow(3003), "odrstatus");
    EXPECT_NE(held.find("Credit Card failed: 3 time.    - Date:  03/05/2024 Time:  14:07:09   by: "
                        "ABC"),
              std::string::npos)
        << held;
    EXPECT_EQ(held.find("DATACFG.BADCCTRIES"), std::string::npos);
    EXPECT_NE(held.find("Attempt # 3"), std::string::npos);
    // The credits batch's row was applied from this answer: sent to Echonline, unanswered.
    EXPECT_EQ(rowOf(3004).get("ccbatchnum").integer(), credits);
    // The counts go to the header of the batch being evaluated. The 3 are 3001, 3007 and the
    // credit 3004, even though 3004 sits in another batch, and the 2 are 3002 and 3003.
    EXPECT_EQ(header(kOutsideBatch)->get("successcnt").integer(), 3);
    EXPECT_EQ(header(kOutsideBatch)->get("failedcnt").integer(), 2);
    EXPECT_TRUE(header(kOutsideBatch)->get("procans").logical());
    EXPECT_TRUE(
        shown("Echonline batch file processing complete.\rTotal number of records "
              "successfully processed: 4"));
}

TEST_P(EchonlineTest, ASettlementRowIsSettledWithNoAmountAndItsDeclineCountsItsTries) {
    fixture(true);
    ASSERT_EQ(write(), 4);
    // With a limit of 1 the first decline already reaches it. In the authorization test, with a
    // limit of 3, the first decline of 3002 released the order, and here it must keep it.
    setDataSetRow("datacfg", {{"badcctries", whole(1)}});
    ASSERT_EQ(
        evaluate(kHeading + answerLine("105", "A", "SET0105") + answerLine("101", "D", "NO0101"),
                 true, true),
        0);
    const platform::Record settled = rowOf(3001);
    EXPECT_TRUE(settled.get("settled").logical());
    EXPECT_EQ(textIn(settled, "settlapp"), "SET0105");
    const platform::Record payment = paymentRow(3001);
    // The answer line says 12.34, yet the payment shows no amount for a settlement.
    EXPECT_EQ(moneyIn(payment, "icvamount"), "0.00");
    EXPECT_EQ(textIn(payment, "icvstatus"),
              "Echonline settled on 03/05/2024 At 14:07:09 by User: ABC");
    EXPECT_TRUE(orderRow(3001).get("settled").logical());
    EXPECT_FALSE(orderRow(3001).get("pending").logical());
    // The settlement decline ran the tries step: at the limit of 1 it stays pending.
    const platform::Record declined = orderRow(3002);
    EXPECT_TRUE(declined.get("pending").logical());
    EXPECT_NE(textIn(declined, "odrstatus").find("Order was not unpended"), std::string::npos);
    // Four sales were sent and rows 105 and 101 were answered, so 3003 and 3007 are the two
    // missing. The unanswered credit is not counted, as it waits in a batch of its own.
    EXPECT_TRUE(
        shown("ERROR 450: There were 2 orders that were sent to Echonline but were not "
              "returned in the answer file."));
}

TEST_P(EchonlineTest, InOnePassASettlementApprovalAlsoAuthorizes) {
    // With dfsettlecc set, one settlement approval does the work of both passes. It sets processed
    // and settled on the row and the order, and writes the one code into the authorization and the
    // settlement fields.
    setInstallationRow("cfg", {{"dfsettlecc", flag(true)}});
    fixture(true);
    ASSERT_EQ(write(), 4);
    ASSERT_EQ(evaluate(kHeading + answerLine("105", "A", "ONE0105"), false, true), 0);
    const platform::Record r = rowOf(3001);
    EXPECT_TRUE(r.get("settled").logical());
    EXPECT_TRUE(r.get("processed").logical());
    EXPECT_EQ(textIn(r, "approval"), "ONE0105");
    EXPECT_EQ(textIn(r, "settlapp"), "ONE0105");
    const platform::Record payment = paymentRow(3001);
    EXPECT_EQ(textIn(payment, "payapprov"), "ONE0105");
    EXPECT_EQ(textIn(payment, "paysettlap"), "ONE0105");
    EXPECT_TRUE(payment.get("payvalidcc").logical());
    const platform::Record order = orderRow(3001);
    EXPECT_TRUE(order.get("processed").logical());
    EXPECT_TRUE(order.get("settled").logical());
    EXPECT_FALSE(order.get("pending").logical());
}

TEST_P(EchonlineTest, RowsItCannotApplyGetTheirMessagesAndNothingOfThem) {
    fixture();
    ASSERT_EQ(write(), 4);
    // Batch 60 of another processor, sent; batch 61 of Echonline, already answered.
    addBatchRow(60,
                {.id = 601,
                 .ordernum = 3002,
                 .paynum = 3002,
                 .custnum = 12,
                 .code = "C1",
                 .amount = "12.34"},
                false, {{"senttoicv", flag(true)}});
    // The header decides whose batch this is. Row 601 was sent and is unanswered, so the other
    // processor's name is what keeps it from being applied here.
    addHeader(60, {{"ccprocess", text("ICVerify")}});
    addBatchRow(61,
                {.id = 611,
                 .ordernum = 3002,
                 .paynum = 3002,
                 .custnum = 12,
                 .code = "C1",
                 .amount = "12.34"},
                false, {{"senttoicv", flag(true)}, {"processed", flag(true)}});
    addHeader(61, {{"ccprocess", text("Echonline")}});
    // The foreign and the already answered row both point to order 3002 and both come back as
    // declines. If either were applied, this history would change.
    const std::string before = textIn(orderRow(3002), "odrstatus");
    // Row 105 comes twice with opposite results, and the first line wins. Row 106 was never sent,
    // so its approval is refused. No decline is applied in the end, so the question about failed
    // rows does not come.
    ASSERT_EQ(evaluate(kHeading + answerLine("601", "D", "X") + answerLine("611", "D", "X") +
                           answerLine("abc", "A", "X") + answerLine("105", "A", "AP1") +
                           answerLine("105", "D", "NO1") + answerLine("106", "A", "X"),
                       false, true),
              0);
    // A row of another processor, a row already answered and an id that is not a number get one
    // and the same message, which repeats the id as it stood in the file.
    for (const char* id : {"601", "611", "abc"}) {
        EXPECT_TRUE(shown(std::string("ERROR 240: Unable to locate CCBATCH record.  Looking for "
                                      "CC Batch ID: ") +
                          id))
            << id;
    }
    EXPECT_TRUE(shown("more than once"));
    EXPECT_TRUE(shown("never sent"));
    EXPECT_EQ(textIn(orderRow(3002), "odrstatus"), before);
    EXPECT_FALSE(row("ccbatch", "ccbatchid", whole(601)).get("failed").logical());
    EXPECT_TRUE(rowOf(3001).get("processed").logical());
    EXPECT_FALSE(rowOf(3001).get("failed").logical());
    EXPECT_FALSE(rowOf(3005).get("processed").logical());
}

TEST_P(EchonlineTest, EvaluatingTheSameAnswerAgainAppliesNothingTwice) {
    fixture();
    ASSERT_EQ(write(), 4);
    const std::string answer =
        kHeading + answerLine("105", "A", "AP1") + answerLine("101", "D", "NO1");
    ASSERT_EQ(evaluate(answer, true, true), 0);
    const std::string order = textIn(orderRow(3002), "odrstatus");
    const std::string payment = textIn(paymentRow(3001), "icvstatus");
    // The same text is given under a second name, as the first file was removed when it was
    // evaluated. Both closing questions come again, although no row changes.
    ASSERT_EQ(evaluate(answer, true, true, kOutsideBatch, "again.txt"), 0);
    EXPECT_EQ(textIn(orderRow(3002), "odrstatus"), order);
    EXPECT_EQ(textIn(paymentRow(3001), "icvstatus"), payment);
    // The header's counts must stay at 1 and 1. Adding to them on each pass would give 2 and 2
    // here.
    EXPECT_EQ(header(kOutsideBatch)->get("successcnt").integer(), 1);
    EXPECT_EQ(header(kOutsideBatch)->get("failedcnt").integer(), 1);
}

TEST_P(EchonlineTest, EmptyAndHeadingOnlyAnswersApplyNothingAndReportEveryRowLost) {
    fixture();
    ASSERT_EQ(write(), 4);
    // An empty file is a valid answer and returns 0, unlike an unreadable one, but it brings no
    // message about completed processing. Only the lost orders are reported.
    ASSERT_EQ(evaluate("", false, true), 0);
    EXPECT_FALSE(shown("processing complete"));
    EXPECT_TRUE(
        shown("ERROR 450: There were 4 orders that were sent to Echonline but were not "
              "returned in the answer file."));
    ui().clear();
    // A heading without rows counts as processed and does bring the completion message. The orders
    // remain pending in both cases, so a proper answer can still be evaluated later.
    ASSERT_EQ(evaluate(kHeading, false, true, kOutsideBatch, "heading.txt"), 0);
    EXPECT_TRUE(
        shown("Echonline batch file processing complete.\rTotal number of records "
              "successfully processed: 6"));
    EXPECT_FALSE(rowOf(3001).get("processed").logical());
    EXPECT_TRUE(orderRow(3001).get("pending").logical());
}

TEST_P(EchonlineTest, TheRequestAndTheAnswerAreKeptOnlyAsMaskedBackupsUnderFreeNames) {
    fixture();
    ASSERT_EQ(write(), 4);
    const fs::path requestBak = outsideFolder() / card_processors::echoRequestBackupName(57);
    const fs::path answerBak = outsideFolder() / card_processors::echoAnswerBackupName(57);
    // The usual backup name is taken in advance. The evaluator has to find another free name and
    // leave this content as it is.
    writeBytes(answerBak, "an earlier backup");
    // This line is written out by hand because answerLine masks its card number. A full number is
    // needed here to show that the backup does not keep it.
    const std::string answer = kHeading +
                               "\"F\",\"d\",\"t\",\"EV\",\"340000000000009\",\"1229\",49.50,"
                               "\"A\",\"AP1\",\"\",\"EO1\",\"105\"\r\n";
    ASSERT_EQ(evaluate(answer, false, true), 0);
    EXPECT_FALSE(fs::exists(saleFile()));
    EXPECT_FALSE(fs::exists(outsideFolder() / "answer.txt"));
    ASSERT_TRUE(fs::exists(requestBak));
    EXPECT_EQ(fileBytes(answerBak), "an earlier backup");
    std::vector<fs::path> answerBackups;
    // The free name is chosen by the evaluator, so the folder is searched for it. Exactly one
    // backup besides the earlier one may be there.
    for (const fs::directory_entry& entry : fs::directory_iterator(outsideFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.find("_Processed_Answer") != std::string::npos && entry.path() != answerBak) {
            answerBackups.push_back(entry.path());
        }
    }
    ASSERT_EQ(answerBackups.size(), 1u);
    // The last four digits stay readable in the backup, so a row can still be recognised by its
    // card.
    EXPECT_NE(fileBytes(answerBackups.front()).find("0009"), std::string::npos);
    // The credit file is left out of the search because its batch has not been answered yet. Until
    // then it has to hold the real card number.
    EXPECT_EQ(leaks({outsideFolder()}, {}, {creditFile(creditsBatch())}),
              std::vector<std::string>{});
}

TEST_P(EchonlineTest, BadAnswerFilesGetAClearMessageAndChangeNothing) {
    fixture();
    ASSERT_EQ(write(), 4);
    std::string binary = kHeading;
    // The length is given because of the zero byte. Built from the plain literal, the string would
    // end after the four characters of "F", with its quotes and comma, and the control bytes would
    // never reach the file.
    binary += std::string("\"F\",\0\x01\x02", 7);
    // The file is refused as a whole. It stays where it is together with the sale file, and
    // procans stays off, so the user can pick a good answer afterwards.
    EXPECT_EQ(evaluate(binary, false, false), -1);
    EXPECT_TRUE(fs::exists(outsideFolder() / "answer.txt"));
    EXPECT_TRUE(fs::exists(saleFile()));
    EXPECT_FALSE(header(kOutsideBatch)->get("procans").logical());

    // An empty optional stands for a cancelled dialog. The evaluator is called directly here,
    // since evaluate() would write the file that has to be missing.
    ui().expectOpenFile(std::nullopt, "Open CC Answer file:");
    EXPECT_EQ(cc_echonline_evaluate_ans(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage(), " Answer file was not selected. Process aborted. ");
    ui().expectOpenFile((outsideFolder() / "gone.txt").string(), "Open CC Answer file:");
    EXPECT_EQ(cc_echonline_evaluate_ans(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage(), " Answer file does not exist. Process aborted. ");
    EXPECT_FALSE(rowOf(3001).get("processed").logical());
}

TEST_P(EchonlineTest, CrOnlyLinesExtraAndMissingColumnsAndOverWideValuesAreRead) {
    fixture();
    ASSERT_EQ(write(), 4);
    // The heading has only two columns and the lines end in a bare CR. The line after it must
    // still be taken as the first answer.
    std::string answer = "FILE_ID,DATE\r";
    answer +=
        "\"F\",\"d\",\"t\",\"EV\",\"c\",\"1229\",1,\"A\",\"AP,0105-TOO-LONG\",\"\",\"E\","
        "\"105\",\"more\",\"and more\"\r";
    // This line stops after the status, so it has no batch id. Its D declines nothing: the line
    // ends in the message below with an empty id, and the question about failed rows does not
    // come.
    answer += "\"F\",\"d\",\"t\",\"EV\",\"c\",\"1229\",1,\"D\"\r";
    ASSERT_EQ(evaluate(answer, false, true), 0);
    // The cut at ten characters happens after the quotes are taken off: "AP,0105-TOO-LONG" becomes
    // "AP,0105-TO".
    EXPECT_EQ(textIn(rowOf(3001), "approval"), "AP,0105-TO");
    EXPECT_TRUE(shown("ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch ID: "));
}

// --- the batch screen
// ------------------------------------------------------------------------------

TEST_P(EchonlineTest, TheBatchScreenHoldsBothBatchesAndTheAnswerReleasesThem) {
    fixture();
    select({3001, 3002, 3003, 3004, 3005, 3006, 3007});
    batchRun(session()).fromcustpscreen = true;
    card_batches::BatchRequestInputs inputs;
    inputs.processor = "Echonline";
    inputs.cardTypes = "All CC Types";
    bool built = true;
    // The screen calls the same writer, so the confirmation is queued in the same way. The outcome
    // is OnHold, because this exchange gets its answer in a later step.
    ui().expectYesNo("Create Credit Card request file?", true);
    ASSERT_EQ(card_batches::createRequestFile(session(), kOutsideBatch, inputs, built),
              card_batches::RequestOutcome::OnHold);
    const int64_t credits = creditsBatch();
    const platform::Record sales = *header(kOutsideBatch);
    EXPECT_TRUE(sales.get("createdreq").logical());
    EXPECT_TRUE(sales.get("onhold").logical());
    EXPECT_EQ(sales.get("sentcnt").integer(), 4);
    // The screen and the writer both deal with the credits batch, yet it must end up with one
    // header only. That header has its own hold and its own sent count of 1, apart from the 4 of
    // the sales.
    ASSERT_EQ(rowsWhere("ccbhinfo", "ccbatchno", whole(credits)).size(), 1u);
    const platform::Record creditHeader = *header(credits);
    EXPECT_TRUE(creditHeader.get("createdreq").logical());
    EXPECT_TRUE(creditHeader.get("onhold").logical());
    EXPECT_EQ(creditHeader.get("sentcnt").integer(), 1);
    EXPECT_EQ(textIn(creditHeader, "ccprocess"), "Echonline");

    const fs::path file = outsideFolder() / "answer.txt";
    // The four sales are answered and approved, so no closing question has to be scripted. The
    // credit is left out on purpose for the check of its hold below.
    writeBytes(file, kHeading + answerLine("105", "A", "AP1") + answerLine("101", "A", "AP2") +
                         answerLine("104", "A", "AP3") + answerLine("107", "A", "AP4"));
    ui().expectOpenFile(file.string(), "Open CC Answer file:");
    ASSERT_EQ(card_batches::evaluateBatchAnswer(session(), kOutsideBatch,
                                                card_batches::BatchScreenKind::Batch),
              card_batches::EvaluateOutcome::Applied);
    const platform::Record answered = *header(kOutsideBatch);
    EXPECT_TRUE(answered.get("procans").logical());
    EXPECT_FALSE(answered.get("onhold").logical());
    EXPECT_EQ(answered.get("successcnt").integer(), 4);
    // The answer for batch 57 does not name the credit, so the credits batch stays on hold until
    // its own answer arrives.
    EXPECT_TRUE(header(credits)->get("onhold").logical());
    for (int64_t ordernum : {3001, 3002, 3003, 3007}) {
        EXPECT_FALSE(orderRow(ordernum).get("pending").logical()) << ordernum;
        EXPECT_EQ(orderRow(ordernum).get("ccbatchnum").integer(), kOutsideBatch) << ordernum;
    }
    // The screen's selection shows the approved orders processed.
    platform::Table* selection = session().area("srchtemp");
    ASSERT_NE(selection, nullptr);
    // The flag starts as false, so the test also fails when 3001 is not in the selection at all.
    bool processed = false;
    for (selection->goTop(); !selection->eof(); selection->skip()) {
        if (selection->get("ordernum").integer() == 3001) {
            processed = selection->get("processed").logical();
        }
    }
    EXPECT_TRUE(processed);
}

// --- the peer
// --------------------------------------------------------------------------------------

TEST_P(EchonlineTest, AWholeBatchAgainstTheFakePeerChargesEachCardOnce) {
    fixture();
    // A line gives a card number and what the peer answers for it: the status, the code and, in
    // the first one, an address status. The second card is that of order 3003, which is why that
    // order fails below.
    const std::string script =
        "340000000000009 answer A AP9 Y\n"
        "5500000000000004 answer D NO9\n"
        "4111111111111111 answer A AP7\n";
    // The peer is started before anything is written, on the folder where the request files will
    // appear.
    FakeCardPeer peer("echonline", outsideFolder(), script, m_config.home / "peer");
    ASSERT_TRUE(peer.running());
    ASSERT_EQ(write(), 4);
    const int64_t credits = creditsBatch();
    const fs::path saleAnswer = outsideFolder() / ("57_ECHO_SALE_ANSWER.TXT");
    const fs::path creditAnswer =
        outsideFolder() / (std::to_string(credits) + "_ECHO_CREDIT_ANSWER.TXT");
    // The peer is a separate process and answers in its own time, so the test waits until both
    // files exist instead of checking once.
    ASSERT_TRUE(eventually([&] { return fs::exists(saleAnswer) && fs::exists(creditAnswer); }));
    EXPECT_EQ(write(), -1);  // nothing is sent again

    ui().expectOpenFile(saleAnswer.string(), "Open CC Answer file:");
    // This question comes from the decline of 3003. The credit answer has no decline and no lost
    // row, so nothing is scripted for it.
    ui().expectYesNo("Print report of these?", false);
    EXPECT_EQ(cc_echonline_evaluate_ans(session(), kOutsideBatch, "processed"), 0);
    ui().expectOpenFile(creditAnswer.string(), "Open CC Answer file:");
    EXPECT_EQ(cc_echonline_evaluate_ans(session(), credits, "processed"), 0);
    EXPECT_TRUE(rowOf(3001).get("processed").logical());
    EXPECT_TRUE(rowOf(3003).get("failed").logical());
    EXPECT_TRUE(rowOf(3004).get("processed").logical());
    EXPECT_FALSE(fs::exists(creditFile(credits)));
    // The peer is stopped before its ledger is read, so the counts below are taken from a finished
    // list.
    peer.stop();
    const std::vector<std::string> ledger = peer.ledger();
    // Five entries are the four sales and the one credit. Together with the check of the ids this
    // shows that the second write() led to no further charge.
    EXPECT_EQ(ledger.size(), 5u);
    // The blanks around an id keep it from matching inside a longer number, such as a card number
    // that contains the same digits.
    for (const char* id : {" 105 ", " 101 ", " 104 ", " 107 ", " 102 "}) {
        EXPECT_EQ(std::count_if(
                      ledger.begin(), ledger.end(),
                      [&](const std::string& line) { return line.find(id) != std::string::npos; }),
                  1)
            << id;
    }
    // No file is left out this time. Both requests have been answered, so no full card number may
    // remain in the folder.
    EXPECT_EQ(leaks({outsideFolder()}), std::vector<std::string>{});
}

TEST_P(EchonlineTest, NoCardNumberOrCvvLeaksOutsideTheRequestFiles) {
    fixture();
    ASSERT_EQ(write(), 4);
    const int64_t credits = creditsBatch();
    // Before an answer comes, the two request files are the only places where a full card number
    // may stand, so they alone are left out of the search.
    EXPECT_EQ(leaks({outsideFolder()}, {}, {saleFile(), creditFile(credits)}),
              std::vector<std::string>{});
    for (const char* cvv : {"918", "627", "7354"}) {
        // The sale file was left out above, so it is checked here for the CVV. The search looks
        // for a whole quoted field, because three bare digits could turn up by chance inside
        // another number.
        EXPECT_EQ(fileBytes(saleFile()).find(std::string(",\"") + cvv + "\""), std::string::npos);
    }
}

// The TEST_P bodies get their engine from here and run once for each one. The EchonlineLine tests
// are plain TESTs without a data set and do not depend on it.
QUORVANE_INSTANTIATE_ENGINES(EchonlineTest);

}  // namespace
}  // namespace quorvane::testing
