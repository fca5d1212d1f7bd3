// The ICVerify batch exchange: request files against hand-written golden files, the send
// rule's staging and recovery, the answer evaluation's branches and bad input, the masked
// filed answer, and a whole batch against the fake card peer.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_fixture.h"
#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/icverify_batch.h"
#include "card_processors/request_staging.h"
#include "payments/payment_values.h"
#include "support/fake_card_peer/peer_process.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using card_processors::batchRun;
using card_processors::icvans;
using card_processors::icvreq;

// Binary mode keeps CR, LF and zero bytes as they are on disk. A file that cannot be opened reads
// as an empty string, so tests that care about a missing file ask fs::exists instead.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
}

// Replaces any earlier content. The temporary stream is closed at the end of the statement, so the
// bytes are on file before the code under test opens it.
void writeAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// Compares a written file with its golden file byte for byte; writes <case>.actual beside
/// the golden file on a mismatch.
void expectGolden(const fs::path& written, const std::string& goldenName) {
    const fs::path golden = fs::path(QUORVANE_ICVERIFY_DATA) / goldenName;
    const std::string actual = readAll(written);
    const std::string expected = readAll(golden);
    if (actual != expected) {
        // replace_extension changes the path it is called on, so it works on a copy and the golden
        // path stays intact for the message below.
        writeAll(fs::path(golden).replace_extension(".actual"), actual);
    }
    EXPECT_EQ(actual, expected) << "golden file " << golden;
}

/// A batch row as the building leaves it, ready to send.
struct BatchRowValues {
    // The three numbers have no defaults of their own and become 0 if left out. Designated
    // initializers must name the fields in the order declared here.
    int64_t id;
    int64_t ordernum;
    int64_t paynum;
    const char* code = "C4";
    // Right-aligned in eight characters: 25.90 takes three leading blanks, 100.00 takes two.
    const char* codr = "   25.90";
    bool settles = false;
    std::string approval;
    std::string zip = "12345";
    std::string addrnum = "12";
    std::string card = kVisa;
    std::string cvv = "123";
};

// Tests lay down orders, a header and batch rows directly, then follow one of two paths. The
// request path calls send() and inspects icver007.req and the sent marks. The answer path marks
// rows sent without writing a request, puts a made-up icver007.ans in place and runs icvans over
// it. Most tests use batch 57, which send(), markSent() and evaluate() have built in.
class IcverifyBatchTest : public CardBatchTest {
protected:
    void SetUp() override {
        CardBatchTest::SetUp();
        ::setenv("ICVNUM", "7", 1);
        setInstallationRow("cfg", {{"icvertmout", whole(5)}, {"dfsettlecc", flag(false)}});
    }
    // The environment belongs to the whole process, so the station number is removed here or it
    // would leak into later tests.
    void TearDown() override {
        ::unsetenv("ICVNUM");
        CardBatchTest::TearDown();
    }

    // Station 7 from ICVNUM appears in the file names padded to three digits, as 007.
    fs::path request() const { return icverifyFolder() / "icver007.req"; }
    fs::path answer() const { return icverifyFolder() / "icver007.ans"; }

    // Adds one row to batch `batchno`. The order must already exist, because its customer number
    // and total are copied from it.
    void addRow(int64_t batchno, const BatchRowValues& values, const Fields& more = {}) {
        platform::Record row(*m_registry.find("ccbatch"));
        const platform::Record order = orderRow(values.ordernum);
        row.set("ccbatchid", whole(values.id));
        row.set("ccbatchnum", whole(batchno));
        row.set("ordernum", whole(values.ordernum));
        row.set("custnum", order.get("custnum"));
        row.set("paynum", whole(values.paynum));
        row.set("paynumch", text(std::to_string(values.paynum)));
        row.set("mop", text("R"));
        // Card number and CVV go through the payment helpers, which take the session and report
        // failure, instead of a plain set() like the other columns.
        EXPECT_TRUE(payments::setCardColumns(session(), row, "cardnum", values.card));
        EXPECT_TRUE(payments::setCvvColumns(session(), row, "cvv2", values.cvv));
        row.set("exp", text("2912"));
        row.set("odr_total", order.get("odr_total"));
        row.set("codr_total", text(values.codr));
        row.set("c_odr_num", text(std::to_string(values.ordernum)));
        row.set("c_tax_amt", text("   1.25"));
        row.set("firstfield", text(values.code));
        row.set("clerk", text("~rify~"));
        row.set("zip", text(values.zip));
        row.set("addrnum", text(values.addrnum));
        row.set("settlecc", flag(values.settles));
        row.set("approval", text(values.approval));
        // Applied last, so a value in `more` overrides one set above; tests use it to add marks
        // such as senttoicv or failed.
        for (const auto& [name, value] : more) {
            row.set(name, value);
        }
        auto t = data().open(*m_registry.find("ccbatch"), "ccbatch_add");
        (void)t->append(row);
    }

    /// Three card orders of batch 57 (a C3 refund among them), rows built.
    void threeRowBatch(bool settles = false) {
        // The orders come first because addRow reads them.
        cardOrder(1001, 1, "25.90");
        cardOrder(1002, 2, "100.00", {}, TestCard{kMaster, "11/28", "M", "456"});
        refundOrder(1003, 1001, 3, "-12.50");
        addHeader(57, {{"settlebtch", flag(settles)}});
        // The rows go in with ids 3, 1, 2, so a request that merely followed insertion order would
        // not pass for a sorted one.
        addRow(57, {.id = 3,
                    .ordernum = 1002,
                    .paynum = 1002,
                    .code = settles ? "C1" : "C4",
                    .codr = "  100.00",
                    .settles = settles,
                    .card = kMaster,
                    .cvv = "456"});
        // The address number contains quotes, which would break the quoted values of a request
        // line if they were copied as they stand.
        addRow(57, {.id = 1,
                    .ordernum = 1001,
                    .paynum = 1001,
                    .code = settles ? "C1" : "C4",
                    .settles = settles,
                    .zip = "12345",
                    .addrnum = "12 \"A\""});
        // The refund order totals -12.50, but its row carries the amount without a sign: code C3
        // alone marks the direction. Zip and address are empty to cover blank values.
        addRow(57, {.id = 2,
                    .ordernum = 1003,
                    .paynum = 1003,
                    .code = "C3",
                    .codr = "   12.50",
                    .settles = settles,
                    .zip = "",
                    .addrnum = ""});
        startBatch(57, settles);
    }

    /// Sends batch 57 after the confirmation.
    int64_t send(const std::string& flag = "processed") {
        // The reply is queued before the call that asks for it. The result is the number of rows
        // written, 3 for threeRowBatch(), or -1 when the request is refused.
        ui().expectYesNo("Create ICVERIFY request file?", true);
        return icvreq(session(), 57, flag);
    }

    /// An answer pair for a request line of payment `paynum`.
    static std::string pair(int64_t paynum, const std::string& result,
                            const std::string& amount = "   25.90") {
        // Line one echoes the request with the amount as its sixth value; line two carries "R",
        // the payment number and the result. pair(1001, "Y1") therefore ends in "R","1001","Y1".
        // The card number is the same for every payment, so it cannot serve to tell rows apart.
        const std::string p = std::to_string(paynum);
        return "\"C4\",\"~rify~\",\"" + p + "\",\"4111111111111111\",\"2912\",\"" + amount +
               "\",\"12345\",\"12\",\"123\"\r\n\"R\",\"" + p + "\",\"" + result + "\"\r\n";
    }

    /// Marks rows of batch 57 sent as a request would.
    void markSent(const std::vector<int64_t>& ids) {
        for (int64_t id : ids) {
            update("ccbatch", "ccbatchid", whole(id), {{"senttoicv", flag(true)}});
        }
        // The header's sent count is set to the number of ids passed, so a second call replaces
        // the count and does not add to it.
        update("ccbhinfo", "ccbatchno", whole(57),
               {{"createdreq", flag(true)}, {"sentcnt", whole(ids.size())}});
    }

    /// Evaluates the answer text of batch 57, answering the closing questions No.
    int evaluate(const std::string& answerText) {
        // Overwrites any earlier answer file. Both replies are queued before icvans runs; its
        // result is 0 when the file was evaluated, even with bad lines in it, and -1 when the
        // whole file was refused.
        writeAll(answer(), answerText);
        ui().expectYesNo("Print", false);
        ui().expectYesNo("Print", false);
        const int result = icvans(session(), 57, "processed");
        return result;
    }

    // Finds a fragment in any recorded entry, whatever its kind. Text from an earlier step counts
    // too, so tests that repeat a step clear the record first.
    bool shown(const std::string& part) {
        for (const platform::ShownEntry& entry : ui().shown()) {
            if (entry.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// --- the request -----------------------------------------------------------------------------

TEST_P(IcverifyBatchTest, RequestLinesFollowTheClerkOrderQuotedWithoutTrailingBlanksOrQuotes) {
    threeRowBatch();
    EXPECT_EQ(send(), 3);
    expectGolden(request(), "plain.req");
    for (const platform::Record& row : batchRows(57)) {
        EXPECT_TRUE(row.get("senttoicv").logical());
    }
    EXPECT_TRUE(header(57)->get("createdreq").logical());
    EXPECT_EQ(header(57)->get("sentcnt").integer(), 3);
    EXPECT_EQ(orderRow(1002).get("ccbatchnum").integer(), 57);
    // Staging uses extra files in this folder; after a completed send only the published request
    // may remain.
    for (const fs::directory_entry& entry : fs::directory_iterator(icverifyFolder())) {
        EXPECT_EQ(entry.path().extension(), ".req") << entry.path();
    }
}

TEST_P(IcverifyBatchTest, ForcedSettlementWritesEightValuesAndTheExtraThreeTwelve) {
    cardOrder(1001, 1, "25.90");
    addHeader(57, {{"settlebtch", flag(true)}});
    addRow(57, {.id = 1,
                .ordernum = 1001,
                .paynum = 1001,
                .code = "C5",
                .settles = true,
                .approval = "123456"});
    startBatch(57, true, true);
    EXPECT_EQ(send("settled"), 1);
    expectGolden(request(), "forced.req");

    // A request still in the folder would block the next send, so the first one is taken away as
    // if it had been collected.
    fs::remove(request());
    cardOrder(1002, 2, "100.00");
    // Row 1 is already marked sent, so the second send writes this row alone and returns 1, not 2.
    addRow(57, {.id = 2,
                .ordernum = 1002,
                .paynum = 1002,
                .code = "C1",
                .codr = "  100.00",
                .settles = true});
    setDataSetRow("settings_ccbatch", {{"add_3_flds", flag(true)}});
    // The batch is not started again; changing its running state is enough to leave forced
    // settlement. The ordinary line has nine values, and the extra three make twelve.
    batchRun(session()).forcesettl = false;
    EXPECT_EQ(send("settled"), 1);
    expectGolden(request(), "add3.req");
}

TEST_P(IcverifyBatchTest, ASentRowIsNeverWrittenAgainAndAWaitingRequestIsNeverReplaced) {
    threeRowBatch();
    ASSERT_EQ(send(), 3);
    const std::string first = readAll(request());
    ui().expectYesNo("Create ICVERIFY request file?", true);
    // All three rows are marked sent, so there is nothing left to write. That is reported as -1,
    // not as a count of 0.
    EXPECT_EQ(icvreq(session(), 57, "processed"), -1);
    EXPECT_TRUE(shown("No unprocessed orders found for this batch"));
    EXPECT_EQ(readAll(request()), first);

    cardOrder(1004, 4, "5.00");
    // With an unsent row present, the refusal now comes from the waiting file. Above, the same
    // file was waiting but the lack of rows was reported, so that check comes first.
    addRow(57, {.id = 4, .ordernum = 1004, .paynum = 1004, .codr = "    5.00"});
    ui().expectYesNo("Create ICVERIFY request file?", true);
    EXPECT_EQ(icvreq(session(), 57, "processed"), -1);
    EXPECT_TRUE(shown("is still waiting for ICVERIFY"));
    EXPECT_EQ(readAll(request()), first);
    // The refused row must stay unmarked, or no later send would pick it up.
    EXPECT_FALSE(batchRow(57, 1004).get("senttoicv").logical());
}

TEST_P(IcverifyBatchTest, StagedRequestsArePublishedWhenMarkedAndDeletedWhenNot) {
    threeRowBatch();
    // The last argument is the id of a row in the request. Recovery looks at that row's sent mark
    // to decide what becomes of the staged file.
    const auto marked = card_processors::stagedRequestFor(request(), 57, 1);
    const auto unmarked = card_processors::stagedRequestFor(request(), 57, 3);
    std::string error;
    ASSERT_TRUE(card_processors::stageRequest(unmarked, "\"C4\"\r\n", error));
    // Row 3 is unmarked, so a later send will still pick it up. Publishing this file as well would
    // charge the card twice.
    EXPECT_EQ(card_processors::recoverBatchRequest(session(), 57).deleted, 1);
    EXPECT_FALSE(fs::exists(unmarked.staged));
    EXPECT_FALSE(fs::exists(request()));

    ASSERT_TRUE(card_processors::stageRequest(marked, "\"C4\"\r\n", error));
    // Once row 1 is marked, no later send writes it again, so deleting the staged file would lose
    // the charge; it has to be published.
    markSent({1});
    EXPECT_EQ(card_processors::recoverBatchRequest(session(), 57).published, 1);
    EXPECT_EQ(readAll(request()), "\"C4\"\r\n");
    EXPECT_FALSE(fs::exists(marked.staged));
}

TEST_P(IcverifyBatchTest, TheRequestIsRefusedWithTheMessagesOfItsChecks) {
    threeRowBatch();
    ::unsetenv("ICVNUM");
    // Called directly and not through send(), because this refusal comes before the confirmation
    // question. The single call shows its message twice, and the list comparison below pins that
    // count.
    EXPECT_EQ(icvreq(session(), 57, "processed"), -1);
    EXPECT_EQ(ui().messages(platform::MessageKind::Message),
              (std::vector<std::string>{"ICVerify Station Number 'ICVNUM' is not set.",
                                        "ICVerify Station Number 'ICVNUM' is not set."}));
    ::setenv("ICVNUM", "7", 1);
    // Payment 999 is not in the batch: a leftover answer blocks the request even when it belongs
    // to other payments.
    writeAll(answer(), pair(999, "Y1"));
    ui().clear();
    EXPECT_EQ(send(), -1);
    EXPECT_TRUE(shown("You need to clean up that file before running another batch."));
    EXPECT_FALSE(fs::exists(request()));
}

// --- the answer -------------------------------------------------------------------------------

struct AnswerCase {
    const char* name;
    // The first character is the response code and the rest its value: Y123456 is stored as
    // approval 123456.
    const char* result;
    // With address checking on, the last character is the address result and is cut off, so Y417Z
    // stores 417. With it off, the same answer stores 417Z and nothing is held.
    bool verify;
    // An unknown code leaves both this and `processed` false: the row counts as neither declined
    // nor approved.
    bool rowFailed;
    bool processed;
    const char* stored;  // ccbatch.approval
    // The full text; the test cuts it to the column's width before comparing.
    const char* holdcode;
    bool pending;
};

TEST_P(IcverifyBatchTest, AnswerBranchesByCode) {
    const std::vector<AnswerCase> cases = {
        {"approve", "Y123456", false, false, true, "123456", "", false},
        {"approveB", "B77", false, false, true, "77", "", false},
        // badcctries 0: the first decline already pends the payment's orders.
        {"decline", "NDECLINED", false, true, false, "DECLINED", "DEC CC", true},
        {"unknown", "K99", false, false, false, "", "Unknown response from Icverify. Code: K",
         true},
        {"avsZ", "Y417Z", true, false, true, "417",
         "AVS: Zipcode matches, street address does "
         "not match account information.",
         true},
        {"avsY", "Y417Y", true, false, true, "417", "", false},
        {"avsOff", "Y417Z", false, false, true, "417Z", "", false},
    };
    // Each case gets its own order, payment and batch, starting with 2001 in batch 58, so the
    // header counters can be compared with exactly 0 or 1.
    int64_t ordernum = 2000;
    int64_t batch = 57;
    setDataSetRow("datacfg", {{"pendavsamt", amount("10.00")}, {"pendavspar", flag(true)}});
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++ordernum;
        ++batch;
        setDataSetRow("datacfg", {{"verify_adr", flag(c.verify)}});
        cardOrder(ordernum, ordernum, "25.90");
        addHeader(batch);
        addRow(batch, {.id = ordernum, .ordernum = ordernum, .paynum = ordernum});
        // markSent() is tied to batch 57, so the mark is set here directly.
        update("ccbatch", "ccbatchid", whole(ordernum), {{"senttoicv", flag(true)}});
        writeAll(answer(), pair(ordernum, c.result));
        ui().clear();
        ui().expectYesNo("Print", false);
        ui().expectYesNo("Print", false);
        ASSERT_EQ(icvans(session(), batch, "processed"), 0);
        const platform::Record row = batchRow(batch, ordernum);
        EXPECT_EQ(row.get("failed").logical(), c.rowFailed);
        EXPECT_EQ(row.get("processed").logical(), c.processed);
        EXPECT_EQ(textIn(row, "approval"), c.stored);
        const platform::Record order = orderRow(ordernum);
        // The width comes from the registry. At nine characters, the unknown-code text is kept as
        // "Unknown r". The expected text is trimmed after cutting, as a cut can end in a blank.
        const auto width = static_cast<size_t>(m_registry.find("orders")->field("holdcode")->width);
        EXPECT_EQ(textIn(order, "holdcode"),
                  platform::rtrim(std::string(c.holdcode).substr(0, width)));
        EXPECT_EQ(order.get("pending").logical(), c.pending);
        EXPECT_EQ(order.get("processed").logical(), c.processed);
        // The answer file is gone after every case, including the one with an unknown code.
        EXPECT_FALSE(fs::exists(answer()));
        // A recognised answer, even a decline, clears the CVV from the row, the order and the
        // payment. An unknown code keeps it in all three.
        const bool answered = std::string(c.name) != "unknown";
        EXPECT_EQ(textIn(row, "cvv2").empty(), answered);
        EXPECT_EQ(textIn(orderRow(ordernum), "cvv2").empty(), answered);
        EXPECT_EQ(textIn(paymentRow(ordernum), "paycvv2").empty(), answered);
        // Both history lines of an answer go into the payment; an unknown code leaves none.
        const std::string history = textIn(paymentRow(ordernum), "icvstatus");
        // rfind with position 0 can match only at the start, so this is a starts-with test.
        EXPECT_EQ(history.rfind("IC Verify answer file processed on ", 0) == 0, answered);
        EXPECT_EQ(history.find(c.rowFailed ? "\rIC Verify declined on "
                                           : "\rIC Verify authorized on ") != std::string::npos,
                  answered);
        EXPECT_EQ(header(batch)->get("successcnt").integer(), c.processed ? 1 : 0);
        EXPECT_EQ(header(batch)->get("failedcnt").integer(), c.rowFailed ? 1 : 0);
        EXPECT_TRUE(header(batch)->get("procans").logical());
        EXPECT_EQ(shown("ERROR 450: There were 1 orders that were sent to ICVerify"), !answered);
    }
}

TEST_P(IcverifyBatchTest, ASettlementTakesTheAmountOfLineOneAndPostsTheAccountPart) {
    // Of the 125.90, 100.00 goes on account and 25.90 on the card. The second payment splits 60.00
    // into 50.00 and 10.00.
    cardOrder(1001, 1, "125.90");
    update("payments", "paynum", whole(1001),
           {{"payothmop", text("T")}, {"payothamt", amount("100.00")}});
    update("cust", "custnum", whole(1), {{"balance", amount("150.00")}});
    cardOrder(1002, 2, "60.00");
    update("payments", "paynum", whole(1002),
           {{"payothmop", text("T")}, {"payothamt", amount("50.00")}});
    // 20.00 does not cover the 50.00 account part, so this customer takes the refusal branch.
    update("cust", "custnum", whole(2), {{"balance", amount("20.00")}});
    // The rows settle by their own flag (the header's settlement flag would also move the
    // return counters, which another test covers).
    addHeader(57);
    addRow(57, {.id = 1, .ordernum = 1001, .paynum = 1001, .code = "C1", .settles = true},
           {{"senttoicv", flag(true)}});
    addRow(57, {.id = 2, .ordernum = 1002, .paynum = 1002, .code = "C1", .settles = true},
           {{"senttoicv", flag(true)}});
    startBatch(57);
    ASSERT_EQ(evaluate(pair(1001, "Y555", "   25.90") + pair(1002, "Y556", "   10.00")), 0);
    EXPECT_EQ(moneyIn(paymentRow(1001), "icvamount"), "25.90");
    EXPECT_TRUE(paymentRow(1001).get("payaccproc").logical());
    // 150.00 less the 100.00 account part leaves 50.00, matched by a single DEBIT entry.
    EXPECT_EQ(moneyIn(customerRow(1), "balance"), "50.00");
    const std::vector<platform::Record> posted =
        rowsWhere("payment_on_account", "custnum", whole(1));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(textIn(posted[0], "transtype"), "DEBIT");
    EXPECT_EQ(textIn(posted[0], "checknum"), "To Payment #: 1001");
    EXPECT_EQ(moneyIn(customerRow(2), "balance"), "20.00");
    EXPECT_EQ(textIn(orderRow(1002), "holdcode"), "Settl-POA");  // the field's nine characters
    EXPECT_EQ(textIn(orderRow(1002), "holdreason"), "Settle attempt: Not enough on account:50");
    // The card part was approved, so the order counts as settled although the account part failed;
    // the hold code and reason report the shortfall, and the balance stays untouched.
    EXPECT_TRUE(orderRow(1002).get("settled").logical());
}

TEST_P(IcverifyBatchTest, FailedTriesAtTheLimitPendEveryOrderOfThePayment) {
    setDataSetRow("datacfg", {{"badcctries", whole(2)}});
    sharedPayment(900, 1, {{1001, "10.00"}, {1002, "20.00"}});
    addHeader(56);
    // The failed try in batch 56 counts as the first, so the decline in batch 57 is the second and
    // reaches the limit of 2.
    addRow(56, {.id = 9, .ordernum = 1001, .paynum = 900},
           {{"senttoicv", flag(true)}, {"failed", flag(true)}, {"failedtype", text("R")}});
    addHeader(57);
    addRow(57, {.id = 10, .ordernum = 1001, .paynum = 900}, {{"senttoicv", flag(true)}});
    startBatch(57);
    ASSERT_EQ(evaluate(pair(900, "NNO")), 0);
    // Order 1002 has no row in either batch. It is held only because it shares payment 900.
    const platform::Record other = orderRow(1002);
    EXPECT_TRUE(other.get("pending").logical());
    EXPECT_EQ(textIn(other, "holdcode"),
              platform::rtrim(std::string("Failed CC: ")
                                  .substr(0, m_registry.find("orders")->field("holdcode")->width)));
    EXPECT_EQ(textIn(other, "holdreason"), " Failed credit card attempt. #: 2");
    // The order named in the declined row gets its own code and a slightly different reason from
    // the other orders of the payment.
    EXPECT_EQ(textIn(orderRow(1001), "holdcode"), "DEC CC");
    EXPECT_EQ(textIn(orderRow(1001), "holdreason"), " Failed credit card attempt # 2");
}

TEST_P(IcverifyBatchTest, BadAnswerLinesGetTheirMessagesAndNothingHalfApplied) {
    threeRowBatch();
    markSent({1, 2, 3});
    // Another batch whose key would read as this one's without a separator: 5 + 71001.
    cardOrder(71001, 9, "1.00");
    addHeader(5);
    addRow(5, {.id = 20, .ordernum = 71001, .paynum = 71001}, {{"senttoicv", flag(true)}});
    // In turn: a good approval, a later decline for the same payment, an empty payment number, one
    // with letters in it, a payment from batch 5, and a first line whose answer line is missing.
    const std::string text = pair(1001, "Y1") + pair(1001, "NLATER") +
                             "\"C4\",\"~rify~\",\"\",\"1\"\r\n\"R\",\"x\",\"Y\"\r\n" +
                             "\"C4\",\"~rify~\",\"12ab\",\"1\"\r\n\"R\",\"x\",\"Y\"\r\n" +
                             pair(71001, "Y2") +
                             pair(1002, "Y3").substr(0, pair(1002, "Y3").find("\r\n") + 2);
    // Bad lines are reported one by one and do not stop the run, so the result is still 0.
    ASSERT_EQ(evaluate(text), 0);
    EXPECT_TRUE(shown("more than once"));
    EXPECT_TRUE(shown("ERROR -241: Unable to parse payment number from answer file line."));
    // The payment number is shown right-aligned in ten characters, hence the five blanks before
    // 71001.
    EXPECT_TRUE(
        shown("ERROR -240: Unable to locate CCBATCH record. Looking for Payment Number: "
              "     71001"));
    // None of the answers written above starts with U; the code appears for payment 1002, whose
    // answer line was cut off. Its order is held below.
    EXPECT_TRUE(shown("Error! Unkown ICVERIFY response code: U"));
    EXPECT_TRUE(batchRow(57, 1001).get("processed").logical());
    // The first answer for a payment stands; the later decline leaves no mark on the row.
    EXPECT_FALSE(batchRow(57, 1001).get("failed").logical());
    EXPECT_FALSE(batchRow(5, 71001).get("processed").logical());
    EXPECT_FALSE(batchRow(57, 1002).get("processed").logical());
    EXPECT_TRUE(orderRow(1002).get("pending").logical());
    // Three rows were sent and only 1001 got a usable answer, so 1002 and 1003 remain.
    EXPECT_TRUE(shown("ERROR 450: There were 2 orders"));
}

TEST_P(IcverifyBatchTest, ZeroBytesAndCrOnlyLinesAreToldApart) {
    threeRowBatch();
    markSent({1, 2, 3});
    // The zero byte is built with a count because a "\0" literal would be taken as an empty string
    // and add nothing.
    writeAll(answer(), pair(1001, "Y1") + std::string(1, '\0'));
    // The whole file is refused before any row is touched: the valid pair in front of the zero
    // byte is not applied, and the file stays in place.
    EXPECT_EQ(icvans(session(), 57, "processed"), -1);
    EXPECT_TRUE(shown("zero bytes"));
    EXPECT_TRUE(fs::exists(answer()));
    EXPECT_FALSE(batchRow(57, 1001).get("processed").logical());

    std::string crOnly = pair(1001, "Y1") + pair(1002, "Y2");
    // Removes the LF after each CR until no CR LF pair is left, which leaves lines ended by CR
    // alone.
    for (size_t at; (at = crOnly.find("\r\n")) != std::string::npos;) {
        crOnly.erase(at + 1, 1);
    }
    ASSERT_EQ(evaluate(crOnly), 0);
    EXPECT_TRUE(batchRow(57, 1001).get("processed").logical());
    EXPECT_TRUE(batchRow(57, 1002).get("processed").logical());
}

TEST_P(IcverifyBatchTest, ReEvaluatingAppliesNothingTwiceAndALateAnswerToAReleasedRowApplies) {
    threeRowBatch();
    markSent({1, 2, 3});
    update("ccbatch", "ccbatchid", whole(2), {{"failed", flag(true)}});  // released
    // Row 2 carries a failed mark, yet the approval for payment 1003 still applies and clears that
    // mark.
    ASSERT_EQ(evaluate(pair(1001, "Y1") + pair(1003, "Y9")), 0);
    EXPECT_TRUE(batchRow(57, 1003).get("processed").logical());
    EXPECT_FALSE(batchRow(57, 1003).get("failed").logical());
    const std::string history = textIn(paymentRow(1001), "icvstatus");

    ui().clear();
    // The first run used up the answer file, so a new one is written. It turns the approval of
    // 1001 into a decline and repeats the approval of 1003.
    ASSERT_EQ(evaluate(pair(1001, "NNO") + pair(1003, "Y9")), 0);
    EXPECT_TRUE(shown("brings a decline, but its row already carries an approval"));
    // The unchanged history shows the contradicting decline was reported without being recorded on
    // the payment.
    EXPECT_EQ(textIn(paymentRow(1001), "icvstatus"), history);
    // Still 2 after the second run: approvals already applied are not counted again.
    EXPECT_EQ(header(57)->get("successcnt").integer(), 2);
}

TEST_P(IcverifyBatchTest, TheAnswerIsFiledMaskedUnderItsBatchName) {
    threeRowBatch();
    markSent({1, 2, 3});
    // A leftover .bhb file under the station's name must not survive the evaluation.
    writeAll(icverifyFolder() / "icver007.bhb", "x");
    ASSERT_EQ(evaluate(pair(1001, "Y123456") + pair(1002, "NDECLINED")), 0);
    EXPECT_FALSE(fs::exists(icverifyFolder() / "icver007.bhb"));
    // The filed name carries the batch and station numbers. The answer above holds a full card
    // number, so the golden file also pins the masking.
    expectGolden(icverifyFolder() / "Bt57_rify_140709.007", "filed.ans");
}

TEST_P(IcverifyBatchTest, TheWaitAsksOnEscapeOnlyWhileNoAnswerExists) {
    // The form is driven by hand through escape() and tick(), without being opened on a screen.
    card_processors::IcvAnswerWait wait(session(), answer().string());
    // Only one reply is queued, for the escape made while no answer exists; No keeps the wait
    // open.
    ui().expectYesNo("Exit anyway?", false);
    wait.escape();
    EXPECT_FALSE(wait.closed());
    wait.tick();
    EXPECT_EQ(wait.elapsed(), "00:00:00");
    writeAll(answer(), pair(1, "Y1"));
    // With the answer present, Escape neither asks nor closes. The next tick finds the file and
    // closes the wait as completed, not cancelled.
    wait.escape();
    EXPECT_FALSE(wait.closed());
    wait.tick();
    EXPECT_TRUE(wait.closed());
    EXPECT_FALSE(wait.cancelled());
}

TEST_P(IcverifyBatchTest, AWholeBatchAgainstTheFakePeerChargesEachCardOnce) {
    threeRowBatch();
    // The script answers by card number: both Visa rows, the sale 1001 and the refund 1003, are
    // approved and the MasterCard row 1002 is declined.
    FakeCardPeer peer("icverify", icverifyFolder(),
                      std::string(kVisa) + " answer Y111111\n" + kMaster + " answer NDECLINED\n",
                      m_config.home / "peer");
    ASSERT_TRUE(peer.running());
    ASSERT_EQ(send(), 3);
    // The handler is registered first because icvw4ans opens the form and returns only after the
    // wait ends.
    m_rig->screens.expectForm<card_processors::IcvAnswerWait>(
        [](card_processors::IcvAnswerWait& wait) {
            // Ticks by hand until the peer's answer shows up. A failed ASSERT leaves only this
            // lambda, not the test around it.
            ASSERT_TRUE(eventually([&] {
                wait.tick();
                return wait.closed();
            }));
        });
    card_processors::icvw4ans(session());
    ui().expectYesNo("Print", false);
    ASSERT_EQ(icvans(session(), 57, "processed"), 0);
    EXPECT_TRUE(batchRow(57, 1001).get("processed").logical());
    EXPECT_TRUE(batchRow(57, 1003).get("processed").logical());
    EXPECT_TRUE(batchRow(57, 1002).get("failed").logical());
    // Three entries for three rows sent: no card was charged twice.
    EXPECT_EQ(peer.ledger().size(), 3u);
    EXPECT_EQ(header(57)->get("successcnt").integer(), 2);
    EXPECT_EQ(header(57)->get("failedcnt").integer(), 1);
}

// TEST_P bodies run only for the parameters an instantiation supplies, so without this line none
// of the tests above would run.
QUORVANE_INSTANTIATE_ENGINES(IcverifyBatchTest);

}  // namespace
}  // namespace quorvane::testing
