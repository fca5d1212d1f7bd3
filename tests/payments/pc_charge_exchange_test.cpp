/*
 * Tests a card payment's exchange with PC Charge through files in a folder: choosing the action
 * code, writing a fixed-width request, waiting for the answer file and applying that answer to the
 * payment and order rows. The usual path is ready(), then PCCharge_Create_Request, then an answer
 * file written by the test in the processor's place, then PC_Charge_Read_and_Evaluate_Response.
 * The wait and evaluation fixtures inherit ready() from the request fixture, since they need the
 * same positioned tables. One PcChargeExchange carries the folder, user and card digits through a
 * case, so the same object goes to each call. The expected texts depend on a fixed clock,
 * 03/05/2024 at 14:07:09.
 */
#include "card_processors/pc_charge_exchange.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payments/pc_charge_fixture.h"

namespace quorvane::testing {
namespace {

namespace cp = card_processors;
namespace fs = std::filesystem;
using platform::Value;

// --- rules without tables -----------------------------------------------------------------------

struct ActionCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits, as GoogleTest requires.
    const char* name;
    bool refund;
    bool settleByDefault;
    bool settle;
    bool processed;
    const char* action;
    bool settlement;
};

class PcChargeActionTest : public ::testing::TestWithParam<ActionCase> {};

// The cases fix the order of the rules: a refund gives 2; otherwise settling by default gives 1;
// otherwise a requested settlement gives 5 on a processed order and 1 on an unprocessed one; what
// remains gives 4. Only 4 does not count as a settlement.
TEST_P(PcChargeActionTest, FirstMatchingRuleWins) {
    const ActionCase& c = GetParam();
    const std::string action =
        cp::pcChargeAction(c.refund, c.settleByDefault, c.settle, c.processed);
    EXPECT_EQ(action, c.action);
    EXPECT_EQ(cp::isPcChargeSettlement(action), c.settlement);
}

// Cases where several rules apply prove the order. DefaultSettleOnProcessedOrder also has settle
// and processed set, which alone would give 5, yet it must give 1; RefundSettleByDefault sets all
// four flags and must give 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PcChargeActionTest,
    ::testing::Values(
        ActionCase{"RefundAuthoriseOnly", true, false, false, false, "2", true},
        ActionCase{"RefundSettleByDefault", true, true, true, true, "2", true},
        ActionCase{"DefaultSettleWhileAuthorising", false, true, false, false, "1", true},
        ActionCase{"DefaultSettleOnProcessedOrder", false, true, true, true, "1", true},
        ActionCase{"SettleUnprocessed", false, false, true, false, "1", true},
        ActionCase{"AuthoriseOnly", false, false, false, false, "4", false},
        ActionCase{"AuthoriseProcessed", false, false, false, true, "4", false},
        ActionCase{"SettleProcessedCaptures", false, false, true, true, "5", true}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

// The letter is matched without regard to case and with trailing blanks ignored. A letter without
// a text of its own, such as Q, is quoted in the fallback so that it is not lost.
TEST(PcChargeAvsTest, TextsByLetter) {
    EXPECT_EQ(cp::pcChargeAvsText("a"), "Address matches, ZIP code does not match.");
    EXPECT_EQ(cp::pcChargeAvsText("N "), "No match on address or ZIP code.");
    EXPECT_EQ(cp::pcChargeAvsText("0"), "No response sent.");
    EXPECT_EQ(cp::pcChargeAvsText("Q"), "Address verification code not available. code: Q");
}

// --- the request
// ----------------------------------------------------------------------------------

class PcChargeRequestTest : public PcChargeTest {
protected:
    /// The session positioned as the payment screen leaves it, and the exchange.
    cp::PcChargeExchange ready(const Fields& order = {}, const Fields& payment = {}) {
        core::Session& s = start(order, payment);
        // The request test later looks up kPcChargeRequestTable in this session, so the work
        // tables are made before any request is written.
        cp::makePcChargeWorkTables(s);
        // Each table is opened on the tag of its key, because the seek that follows searches by
        // that tag and leaves the table standing on the wanted row.
        platform::Table* pays =
            core::openedTable(s, "payments", s.dataSet.datadir, core::ModeClause::Default, "paynum",
                              {}, core::OpenOrder::OnTag);
        // EXPECT is used rather than ASSERT because GoogleTest's ASSERT macros return without a
        // value, which a function returning an exchange cannot do.
        EXPECT_TRUE(pays->seek(Value(kPaynum), platform::SeekMode::Exact));
        platform::Table* orders =
            core::openedTable(s, "orders", s.dataSet.datadir, core::ModeClause::Default, "ordernum",
                              {}, core::OpenOrder::OnTag);
        EXPECT_TRUE(orders->seek(Value(kOrdernum), platform::SeekMode::Exact));
        platform::Table* cust =
            core::openedTable(s, "cust", s.dataSet.datadir, core::ModeClause::Default, "custnum",
                              {}, core::OpenOrder::OnTag);
        EXPECT_TRUE(cust->seek(Value(int64_t{1}), platform::SeekMode::Exact));
        cp::PcChargeExchange exchange;
        // Only the folder and the user are filled in; all other members keep their defaults. A
        // test that needs settlementTransaction sets it on the returned object.
        exchange.folder = m_folder.string();
        exchange.userName = kUser;
        return exchange;
    }
};

TEST_P(PcChargeRequestTest, RecordMatchesGoldenFileAndIsOwnerOnly) {
    cp::PcChargeExchange exchange = ready();
    std::string emessage;
    ASSERT_TRUE(cp::PCCharge_Create_Request(*session, kPaynum, "4", exchange, emessage))
        << emessage;
    const fs::path golden = fs::path(QUORVANE_PAYMENTS_DATA) / "pc_charge_request.expected";
    const std::string written = fileText(requestPath());
    // On a mismatch the record is saved beside the golden file, so the two can be compared column
    // by column. The check below still fails the test.
    if (written != fileText(golden)) {
        writeFile(fs::path(QUORVANE_PAYMENTS_DATA) / "pc_charge_request.actual", written);
    }
    EXPECT_EQ(written, fileText(golden));
    EXPECT_EQ(written.size(), 258U);
    struct stat info {};
    ASSERT_EQ(::stat(requestPath().c_str(), &info), 0);
    // The mask removes the file type bits from the mode. 0600 leaves reading and writing to the
    // owner and nothing to group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    // Only the request file holds the number in the clear: no temporary file is left, and
    // the work table keeps the protected forms.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
    platform::Table* table = session->area(cp::kPcChargeRequestTable);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(platform::rtrim(table->get("cardnum").text()), "************1111");
    EXPECT_EQ(platform::rtrim(table->get("cvv2").text()), "***");
    EXPECT_EQ(rowsWithClearCard(), std::vector<std::string>{});
    // The clear digits stay in memory on the exchange, while the work table above holds only the
    // masked forms.
    EXPECT_EQ(exchange.cardDigits, kCard);
}

// One variation of the stored rows and the slice of the record it must produce. The payment fields
// are laid over a fixed base, so a case names only what differs.
struct RequestFieldCase {
    const char* name;
    Fields payment;
    bool wholeAddress;
    const char* address;
    size_t start;  // from 1, as the record's table counts
    // Padding is part of the check: expected must be exactly this long, trailing blanks included.
    size_t width;
    std::string expected;
};

TEST_P(PcChargeRequestTest, FieldsFollowTheirRules) {
    // House numbers: "1234 Elm Road" sends 1234. An address without leading digits sends its first
    // ten characters, so "Rural Route 9" becomes "Rural Rout" while the eight characters of "PO
    // Box 7" fit whole. With wholeAddress set the full text goes out, and quotes and tabs are
    // removed without a blank in their place, which is why Oak and Lane run together.
    const std::vector<RequestFieldCase> cases = {
        {"AmountHalfCents",
         {{"prime_amt", money("1234.50")}},
         false,
         "1200 Main St",
         64,
         9,
         "1234.50  "},
        {"RefundAmountAbsolute",
         {{"prime_amt", money("-20.00")}},
         false,
         "1200 Main St",
         64,
         9,
         "20.00    "},
        {"ExpiryDigits", {{"payccexp", Value("07/09")}}, false, "1200 Main St", 57, 4, "0709"},
        {"HouseNumberOnly", {}, false, "1234 Elm Road", 170, 20, "1234                "},
        {"NoLeadingDigits", {}, false, "PO Box 7", 170, 20, "PO Box 7            "},
        {"NoDigitsFirstTen", {}, false, "Rural Route 9", 170, 20, "Rural Rout          "},
        {"WholeAddress", {}, true, "1200 Main St", 170, 20, "1200 Main St        "},
        {"ControlAndQuoteDropped", {}, true, "12 \"Oak\"\tLane", 170, 20, "12 OakLane          "},
    };
    bool first = true;
    for (const RequestFieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is started once; later cases rewrite the same rows. The exchange from
        // ready() is dropped because each case builds its own below.
        if (first) {
            (void)ready({}, c.payment);
            first = false;
        }
        setRow(data(), "datacfg", {{"cc_addrful", Value(c.wholeAddress)}});
        auto cust = data().open(*m_registry.find("cust"), "cust");
        cust->goTop();
        cust->replace("addr", Value(c.address));
        auto pays = data().open(*m_registry.find("payments"), "payments");
        pays->goTop();
        // The base values are written first so that nothing is carried over: without this the
        // -20.00 of the refund case would still stand in the cases after it. The case's own fields
        // then go on top.
        pays->replace({{"prime_amt", money("12.50")}, {"payccexp", Value("07/29")}});
        for (const auto& [field, value] : c.payment) {
            pays->replace(field, value);
        }
        // The rows were changed through separate handles, so the tables the session already holds
        // are refreshed to see the new values. A table the session has not opened is skipped.
        for (const char* table : {"payments", "cust", "datacfg"}) {
            if (platform::Table* open = session->area(table)) {
                open->refresh();
            }
        }
        cp::PcChargeExchange exchange;
        exchange.folder = m_folder.string();
        exchange.userName = kUser;
        std::string emessage;
        ASSERT_TRUE(cp::PCCharge_Create_Request(*session, kPaynum, "1", exchange, emessage));
        const std::string record = fileText(requestPath());
        ASSERT_EQ(record.size(), 258U);
        // start counts from 1 and substr from 0. The amount at 64 with width 9 is therefore read
        // from offsets 63 to 71.
        EXPECT_EQ(record.substr(c.start - 1, c.width), c.expected);
    }
}

// Both card columns are blanked, so neither can supply a number. The call must fail with a message
// naming the payment and leave no request file behind.
TEST_P(PcChargeRequestTest, PaymentWithoutCardWritesNothing) {
    cp::PcChargeExchange exchange =
        ready({}, {{"payccnum", Value("")}, {"payccnum_enc", Value("")}});
    std::string emessage;
    EXPECT_FALSE(cp::PCCharge_Create_Request(*session, kPaynum, "1", exchange, emessage));
    EXPECT_EQ(emessage, "Payment 501 has no card number to send to PC Charge.");
    EXPECT_FALSE(fs::exists(requestPath()));
}

QUORVANE_INSTANTIATE_ENGINES(PcChargeRequestTest);

// --- the wait
// -------------------------------------------------------------------------------------

class PcChargeWaitTest : public PcChargeRequestTest {};

TEST_P(PcChargeWaitTest, EndsOnlyOnAWholeRecord) {
    cp::PcChargeExchange exchange = ready();
    // The script is registered before the wait starts, because cc_wait_screen_pc_charge returns
    // only after the form has closed. Calling tick() by hand takes the place of waiting for a
    // timer.
    screens().expectForm<cp::PcChargeWait>([&](cp::PcChargeWait& wait) {
        wait.tick();
        EXPECT_FALSE(wait.closed());
        // One byte below the limit of 128: a file that exists but is still being written must not
        // end the wait.
        writeFile(answerPath(), std::string(127, 'x'));
        wait.tick();
        EXPECT_FALSE(wait.closed()) << "127 bytes are no whole answer";
        // Escape once the answer is there does nothing.
        wait.escape();
        EXPECT_FALSE(wait.closed());
        writeFile(answerPath(), std::string(128, 'x'));
        wait.tick();
        EXPECT_TRUE(wait.closed());
        EXPECT_EQ(wait.elapsed(), "00:00:00");
    });
    // 0 only says that the wait took place. How it ended is read from the two flags; a refusal to
    // start gives -1.
    EXPECT_EQ(cp::cc_wait_screen_pc_charge(*session, exchange), 0);
    EXPECT_TRUE(exchange.answerFileFound);
    EXPECT_FALSE(exchange.escapePressed);
    finish();
}

TEST_P(PcChargeWaitTest, EscapeAsksAndCloseBoxEndsWithoutFlags) {
    cp::PcChargeExchange exchange = ready();
    // The answers are used in order: No to the first escape leaves the form open, Yes to the
    // second closes it and sets escapePressed.
    ui().expectYesNo("Exit anyway? ", false);
    ui().expectYesNo(
        "You should only cancel this process if you know the PC Charge answer file "
        "will not be created. Exit anyway? ",
        true);
    screens().expectForm<cp::PcChargeWait>([&](cp::PcChargeWait& wait) {
        wait.escape();
        EXPECT_FALSE(wait.closed());
        wait.escape();
        EXPECT_TRUE(wait.closed());
    });
    EXPECT_EQ(cp::cc_wait_screen_pc_charge(*session, exchange), 0);
    EXPECT_TRUE(exchange.escapePressed);
    EXPECT_FALSE(exchange.answerFileFound);
    // The warning is shown on each escape, whatever the answer to the question, hence the same
    // text twice.
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              " The answer file has not yet been created.  Exiting before this "
                              "file is created can result in orders not being properly updated "
                              "as processed.",
                              " The answer file has not yet been created.  Exiting before this "
                              "file is created can result in orders not being properly updated "
                              "as processed."}));

    // The close box asks nothing and warns of nothing. Using the same exchange again also shows
    // that a new wait resets the flags, since escapePressed was still true from the first one.
    screens().expectForm<cp::PcChargeWait>([](cp::PcChargeWait& wait) { wait.closeBox(); });
    EXPECT_EQ(cp::cc_wait_screen_pc_charge(*session, exchange), 0);
    EXPECT_FALSE(exchange.escapePressed);
    EXPECT_FALSE(exchange.answerFileFound);
    finish();
}

TEST_P(PcChargeWaitTest, RefusesOnErrorStateOrWithoutUser) {
    cp::PcChargeExchange exchange = ready();
    // An empty file is enough, as its presence alone marks the error state. No form is expected in
    // this test because both calls are refused before one is shown.
    writeFile(m_folder / "sys.pcc", "");
    EXPECT_EQ(cp::cc_wait_screen_pc_charge(*session, exchange), -1);
    // Removed again so that the second refusal can come only from the empty user name.
    fs::remove(m_folder / "sys.pcc");
    exchange.userName.clear();
    EXPECT_EQ(cp::cc_wait_screen_pc_charge(*session, exchange), -1);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "An error state exists (found SYS.PCC file).  Unable to proceed.",
                  "There must be a user name (registered in PC Charge) in the LOCAL_CFG table."}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(PcChargeWaitTest);

// --- the evaluation
// -------------------------------------------------------------------------------

/// One answer and what it leaves on the payment and the order; unnamed fields stay empty.
struct EvaluationCase {
    // The cases use designated initialisers, which must follow the order of declaration, so a new
    // member has to go in at the place where the cases name it.
    const char* name = "";
    const char* action = "4";
    std::string answer;
    bool verifyAddress = false;
    bool approved = false;
    // payment
    const char* payapprov = "";
    // Settling and authorising store their code in different fields: actions 1 and 5 fill
    // paysettlap and settapprov, action 4 fills payapprov and approval. A decline stores its
    // returned text in the same places.
    const char* paysettlap = "";
    bool payvalidcc = false;
    bool settlecc = false;
    const char* ccprocess = "";
    std::vector<std::string> history;  // lines of icvstatus
    // order
    bool validcc = false;
    bool processed = false;
    bool settled = false;
    bool pending = false;
    const char* approval = "";
    const char* settapprov = "";
    const char* holdcode = "";
    const char* holdreason = "";
    std::string odrstatus;
    // Compared as a whole, so leaving it empty asserts that the case showed no message.
    std::vector<std::string> messages;
};

// The first history line wherever an answer was recognised. For an unknown word or a missing
// payment number the history stays empty.
const std::string kProcessed =
    "PC Charge answer file processed on 03/05/2024 At 14:07:09 by User: JOE";

std::string statusLine(const std::string& head) {
    return head + " on 03/05/2024 At 14:07:09 by User: JOE";
}

std::vector<EvaluationCase> evaluationCases() {
    // The ten days named here are the ones the holduntil check relies on.
    const std::string decline =
        "Credit Card failed:  Attempt # 1 - Date:  03/05/2024 Time:  14:07:09   by: JOE.  "
        "Returned code was INSUFF FUNDS Order was placed ON HOLD for 10 days.";
    const std::string unknownMessage =
        "PC Charge returned a file in an unknown format.  Response from them was: \r\r";
    const std::string review =
        "This order will be placed on 'Pending' hold. Please review file:  PCUSER1.out";
    // Kept in a variable because the answer appears twice: as the file's content and, unchanged
    // with its line end, inside the expected message.
    const std::string unknownWord = answerRecord("DECLINED", "XX", "Y", "501") + "\r\n";
    const std::string noPaynum = answerRecord("APPROVED", "AU1", "Y", "") + "\r\n";
    // "APPROVED 00" shows that further text after the word is allowed, and its answer has no line
    // end. "NOT CAPTURED" and "NOT APPROVED" contain the words of success and must still be
    // declines. A decline whose address check fails is also set pending. Hold codes such as
    // "Unknown r" are compared as stored, so the cut-off word must not be completed.
    return {
        {.name = "SaleApproved",
         .action = "1",
         .answer = answerRecord("CAPTURED", "AP1234", "Y", "501") + "\r\n",
         .verifyAddress = true,
         .approved = true,
         .paysettlap = "AP1234",
         .settlecc = true,
         .ccprocess = "PC Charge",
         .history = {kProcessed, statusLine("PC Charge settled")},
         .validcc = true,
         .settled = true,
         .settapprov = "AP1234"},
        {.name = "AuthorisedWithFurtherText",
         .answer = answerRecord("APPROVED 00", "AU77", "X", "501"),
         .verifyAddress = true,
         .approved = true,
         .payapprov = "AU77",
         .payvalidcc = true,
         .ccprocess = "PC Charge",
         .history = {kProcessed, statusLine("PC Charge authorized")},
         .validcc = true,
         .processed = true,
         .approval = "AU77"},
        {.name = "NotCapturedIsADecline",
         .answer = answerRecord("NOT CAPTURED", "INSUFF FUNDS", "Y", "501") + "\r\n",
         .payapprov = "INSUFF FUNDS",
         .ccprocess = "PC Charge",
         .history = {kProcessed, statusLine("PC Charge declined")},
         .approval = "INSUFF FUNDS",
         .holdcode = "DEC CC",
         .holdreason = " Failed credit card attempt # 1",
         .odrstatus = decline},
        {.name = "DeclineWithFailedAddressPends",
         .action = "5",
         .answer = answerRecord("NOT APPROVED", "INSUFF FUNDS", "N", "501") + "\r\n",
         .verifyAddress = true,
         .paysettlap = "INSUFF FUNDS",
         .settlecc = true,
         .ccprocess = "PC Charge",
         .history = {kProcessed, statusLine("PC Charge declined"),
                     " Last AVS result : No match on address or ZIP code."},
         .pending = true,
         .settapprov = "INSUFF FUNDS",
         .holdcode = "DEC CC",
         .holdreason = " Failed credit card attempt # 1",
         .odrstatus = "PC Charge verification code: INSUFF FUNDS - No match on address or ZIP "
                      "code. - Date:  03/05/2024 Time:  14:07:09\r" +
                      decline},
        {.name = "UnknownWord",
         .answer = unknownWord,
         .pending = true,
         .holdcode = "Unknown r",
         .odrstatus = "\r03/05/2024 02:07:09 PM   Error! Unknown PC Charge result code received: "
                      "DECLINED\r\r The entire approval line was: XX",
         .messages = {unknownMessage + unknownWord, review}},
        {.name = "NoPaymentNumber",
         .answer = noPaynum,
         .pending = true,
         .holdcode = "The .OUT",
         .odrstatus = "\r PC CHARGE OUT File was in an unknow format. Filename: PCUSER1.out",
         .messages = {unknownMessage + noPaynum, review}},
    };
}

class PcChargeEvaluationTest : public PcChargeRequestTest {};

TEST_P(PcChargeEvaluationTest, AnswersStampPaymentAndOrder) {
    bool first = true;
    for (const EvaluationCase& c : evaluationCases()) {
        SCOPED_TRACE(c.name);
        // nextCase() prepares the store for another round. The first case skips it because the
        // fixture has just been set up.
        if (!first) {
            nextCase();
        }
        first = false;
        // The settings are written before ready() starts the session and opens its tables, so the
        // evaluation works with this case's values.
        setRow(data(), "datacfg",
               {{"verify_adr", Value(c.verifyAddress)}, {"pendavsamt", money("20.00")}});
        cp::PcChargeExchange exchange = ready();
        // Set from the action by the test itself. It must agree with the action in the request,
        // since the expected fields differ between settling and authorising.
        exchange.settlementTransaction = cp::isPcChargeSettlement(c.action);
        std::string emessage;
        ASSERT_TRUE(cp::PCCharge_Create_Request(*session, kPaynum, c.action, exchange, emessage));
        writeFile(answerPath(), c.answer);
        cp::PcChargeOutcome outcome;
        // The return value means approved, not read: a decline returns false while answerRead is
        // still true.
        EXPECT_EQ(cp::PC_Charge_Read_and_Evaluate_Response(*session, kPaynum, exchange,
                                                           "PaymentRec_501", outcome),
                  c.approved);
        EXPECT_TRUE(outcome.answerRead);
        EXPECT_EQ(paymentText("payapprov"), c.payapprov);
        EXPECT_EQ(paymentText("paysettlap"), c.paysettlap);
        EXPECT_EQ(platform::logicalOf(paymentField("payvalidcc")), c.payvalidcc);
        EXPECT_EQ(platform::logicalOf(paymentField("settlecc")), c.settlecc);
        EXPECT_EQ(paymentText("ccprocess"), c.ccprocess);
        std::vector<std::string> history;
        std::stringstream lines(paymentText("icvstatus"));
        // The lines of the history are separated by a carriage return alone, so getline splits on
        // that. A trailing one adds no empty entry.
        for (std::string line; std::getline(lines, line, '\r');) {
            history.push_back(line);
        }
        EXPECT_EQ(history, c.history);
        EXPECT_EQ(platform::logicalOf(orderField("validcc")), c.validcc);
        EXPECT_EQ(platform::logicalOf(orderField("processed")), c.processed);
        EXPECT_EQ(platform::logicalOf(orderField("settled")), c.settled);
        EXPECT_EQ(platform::logicalOf(orderField("pending")), c.pending);
        EXPECT_EQ(orderText("approval"), c.approval);
        EXPECT_EQ(orderText("settapprov"), c.settapprov);
        EXPECT_EQ(orderText("holdcode"), c.holdcode);
        EXPECT_EQ(orderText("holdreason"), c.holdreason);
        EXPECT_EQ(orderText("odrstatus"), c.odrstatus);
        // Only a decline sets a hold with an end date: 5 March plus ten days is 15 March 2024.
        if (std::string(c.holdcode) == "DEC CC") {
            EXPECT_EQ(orderField("holduntil"), Value(platform::Date(2024, 3, 15)));
        }
        EXPECT_EQ(messages(), c.messages);
        // Filed, masked and owner-only; the request is gone; the codes are blank.
        const auto filed = backups();
        // Asserted rather than expected, because filed[0] is used straight after and would be out
        // of range on an empty list.
        ASSERT_EQ(filed.size(), 1U);
        // The name carries the order number, the tag passed by the caller and the time 14:07:09
        // without its colons.
        EXPECT_EQ(filed[0].filename().string(),
                  "backup_pcch_results___onum_1001_bhnum_PaymentRec_501__140709.txt");
        EXPECT_EQ(fileText(filed[0]), c.answer);
        struct stat info {};
        ASSERT_EQ(::stat(filed[0].c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600U);
        EXPECT_FALSE(fs::exists(answerPath()));
        EXPECT_FALSE(fs::exists(requestPath()));
        EXPECT_EQ(paymentText("paycvv2"), "");
        EXPECT_EQ(paymentText("paycvv2_enc"), "");
        EXPECT_EQ(orderText("cvv2"), "");
        EXPECT_EQ(orderText("cvv2_enc"), "");
        EXPECT_EQ(filesWithClearCard(), std::vector<std::string>{});
        EXPECT_EQ(rowsWithClearCard(), std::vector<std::string>{});
        // What the screen reads afterwards: the order's fields as stored, last.
        ASSERT_FALSE(outcome.memory.empty());
        EXPECT_EQ(outcome.memory.back().first, "paynum");
        // A payment is handed back only on approval; for a decline or an unknown answer the
        // optional stays empty.
        EXPECT_EQ(outcome.payment.has_value(), c.approved);
    }
}

TEST_P(PcChargeEvaluationTest, AnAnswerOfAnotherPaymentIsNeverAppliedAndIsFiledAsAnOrphan) {
    cp::PcChargeExchange exchange = ready();
    std::string emessage;
    ASSERT_TRUE(cp::PCCharge_Create_Request(*session, kPaynum, "4", exchange, emessage));
    // A well-formed approval that differs from the request only in its payment number, 999 instead
    // of 501, so that number is the sole reason to turn it away.
    const std::string answer = answerRecord("APPROVED", "AU88", "Y", "999") + "\r\n";
    writeFile(answerPath(), answer);
    cp::PcChargeOutcome outcome;
    EXPECT_FALSE(cp::PC_Charge_Read_and_Evaluate_Response(*session, kPaynum, exchange,
                                                          "PaymentRec_501", outcome));
    // The evaluation reports the other payment through foreignPaynum and leaves the file in the
    // folder, where pcChargeOrphanAnswer can still find it.
    EXPECT_FALSE(outcome.answerRead);
    EXPECT_EQ(outcome.foreignPaynum, 999);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "The PC Charge answer PCUSER1.out is for payment 999, not for "
                              "payment 501; it is not applied to this payment."});
    EXPECT_EQ(paymentText("payapprov"), "");
    EXPECT_EQ(paymentText("icvstatus"), "");
    EXPECT_FALSE(platform::logicalOf(orderField("processed")));
    EXPECT_TRUE(fs::exists(answerPath()));
    EXPECT_EQ(cp::pcChargeAnswerPaynum(exchange), std::optional<int64_t>(999));

    // Payment 999 pays order 1002: the orphan holds that order and files the answer.
    appendRow(data(), "orders",
              {{"ordernum", Value(int64_t{1002})},
               {"custnum", Value(int64_t{1})},
               {"paynum", Value(int64_t{999})},
               {"odrstatus", Value("Earlier")}});
    // The order is found by the payment number in the answer: 999 is the paynum of order 1002,
    // whose number is returned. The tag passed in still names payment 501 and goes only into the
    // filed name.
    EXPECT_EQ(cp::pcChargeOrphanAnswer(*session, exchange, "PaymentRec_501", false), 1002);
    EXPECT_TRUE(platform::logicalOf(orderField("pending", 1002)));
    EXPECT_EQ(orderText("holdreason", 1002), "Unresolved OUT file found.");
    const std::string dashes(37, '-');
    // The note is added after the existing text, so "Earlier" must survive in front of it. It
    // holds the whole answer between two rows of 37 dashes.
    EXPECT_EQ(
        orderText("odrstatus", 1002),
        "Earlier\r" + dashes +
            "\rOn: 03/05/2024 02:07:09 PM\rPC Charge .OUT file was found "
            "for this order when running a new batch. \rThis order was put on PENDING hold by "
            "Dravik.  You will need to update the payment information manually. \rThe contents "
            "of that file was: \r" +
            answer + "\r" + dashes);
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBig),
              std::vector<std::string>{
                  " A PC Charge response file (extention of OUT) was found for order number: "
                  "1002.   This file was not properly processed from the last payment request.  "
                  "That order has been put on PENDING hold."});
    // The order being paid, 1001, must stay untouched; only the order that owns the answer is
    // held.
    EXPECT_FALSE(platform::logicalOf(orderField("pending")));
    EXPECT_FALSE(fs::exists(answerPath()));
    const auto filed = backups();
    ASSERT_EQ(filed.size(), 1U);
    // The name is compared exactly, including the two blanks before the underscores.
    EXPECT_EQ(filed[0].filename().string(),
              "Orphaned_OUT_File_found_while_running_batch  __onum_1002_bhnum_PaymentRec_501 "
              "Datetime 140709.txt");
    EXPECT_EQ(fileText(filed[0]), answer);
    finish();
}

TEST_P(PcChargeEvaluationTest, EchoedCardNumberIsMasked) {
    cp::PcChargeExchange exchange = ready();
    std::string emessage;
    ASSERT_TRUE(cp::PCCharge_Create_Request(*session, kPaynum, "4", exchange, emessage));
    // The card number is echoed in two places, as the approval code and in a further field, so
    // masking only one of them would fail.
    writeFile(answerPath(), answerRecord("APPROVED", kCard, "Y", "501", kCard) + "\r\n");
    cp::PcChargeOutcome outcome;
    EXPECT_TRUE(cp::PC_Charge_Read_and_Evaluate_Response(*session, kPaynum, exchange,
                                                         "PaymentRec_501", outcome));
    // The mask has to reach the outcome as well as the filed copy and the stored rows, since the
    // approval code is also handed back to the caller.
    EXPECT_EQ(outcome.approval, "************1111");
    const auto filed = backups();
    ASSERT_EQ(filed.size(), 1U);
    EXPECT_EQ(
        fileText(filed[0]),
        answerRecord("APPROVED", "************1111", "Y", "501", "************1111") + "\r\n");
    EXPECT_EQ(filesWithClearCard(), std::vector<std::string>{});
    EXPECT_EQ(rowsWithClearCard(), std::vector<std::string>{});
}

TEST_P(PcChargeEvaluationTest, UnusableAnswersChangeNothing) {
    struct Bad {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // Longer than the 128 characters of an answer, so it is the null byte at index 20 and not the
    // length that gets it refused.
    std::string binary(140, 'A');
    binary[20] = '\0';
    const std::vector<Bad> cases = {
        {"Empty", "", "The PC Charge answer file PCUSER1.out is empty."},
        {"Binary", binary, "The PC Charge answer file PCUSER1.out is not a text file."},
        {"Huge", std::string(70000, 'A'),
         "The PC Charge answer file PCUSER1.out is too large (70000 bytes) to be an answer."},
        {"Short", answerRecord("APPROVED", "A1", "Y", "501").substr(0, 100),
         "The PC Charge answer file PCUSER1.out is incomplete: it holds 100 characters, an "
         "answer 128."},
    };
    // One request serves all four cases: a refused answer changes nothing stored, and each case
    // simply overwrites the answer file.
    cp::PcChargeExchange exchange = ready();
    std::string emessage;
    ASSERT_TRUE(cp::PCCharge_Create_Request(*session, kPaynum, "4", exchange, emessage));
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's message, so the comparison below sees only the one for this
        // answer.
        ui().clear();
        writeFile(answerPath(), c.bytes);
        cp::PcChargeOutcome outcome;
        EXPECT_FALSE(cp::PC_Charge_Read_and_Evaluate_Response(*session, kPaynum, exchange,
                                                              "PaymentRec_501", outcome));
        EXPECT_FALSE(outcome.answerRead);
        EXPECT_EQ(messages(), std::vector<std::string>{
                                  c.message + "  Nothing was recorded; please review the file."});
        EXPECT_EQ(paymentText("icvstatus"), "");
        // The masked code is still there. It is blanked only once an answer has been evaluated,
        // and the unread file likewise stays in place without a backup.
        EXPECT_EQ(paymentText("paycvv2"), "***");
        EXPECT_EQ(orderText("odrstatus"), "");
        EXPECT_TRUE(fs::exists(answerPath()));
        EXPECT_TRUE(backups().empty());
    }
}

TEST_P(PcChargeEvaluationTest, AccountPartIsPostedOnSettlement) {
    struct Posting {
        const char* name;
        const char* balance;
        const char* balanceAfter;
        int64_t accountRows;
        bool pending;
        const char* holdcode;
        const char* holdreason;
    };
    // The account part is 12.50. A balance of 100.00 falls to 87.50 and gets one posting; 5.00
    // does not cover it, so nothing is posted, the balance stays and the order is set pending. The
    // hold reason shows the amount as a whole number, 13 for 12.50.
    const std::vector<Posting> cases = {
        {"Enough", "100.00", "87.50", 1, false, "", ""},
        {"NotEnough", "5.00", "5.00", 0, true, "Settl-POA",
         "Settle attempt: Not enough on account:13"},
    };
    bool first = true;
    for (const Posting& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            nextCase();
        }
        first = false;
        setRow(data(), "cust", {{"balance", money(c.balance)}});
        // T with an amount of 12.50 makes the customer's account the second method beside the
        // card, which is the part being posted here.
        cp::PcChargeExchange exchange =
            ready({}, {{"payothmop", Value("T")}, {"payothamt", money("12.50")}});
        exchange.settlementTransaction = true;
        std::string emessage;
        ASSERT_TRUE(cp::PCCharge_Create_Request(*session, kPaynum, "1", exchange, emessage));
        writeFile(answerPath(), answerRecord("CAPTURED", "AP1", "Y", "501") + "\r\n");
        cp::PcChargeOutcome outcome;
        // Approved in both cases: the card part was captured, and a shortfall on the account does
        // not undo it. The order is therefore marked settled below even when it is also held.
        EXPECT_TRUE(cp::PC_Charge_Read_and_Evaluate_Response(*session, kPaynum, exchange,
                                                             "PaymentRec_501", outcome));
        auto account = data().open(*m_registry.find("payment_on_account"), "payment_on_account");
        EXPECT_EQ(account->count(), c.accountRows);
        // The row is read only where one is expected; in the other case the count of 0 is the
        // whole check.
        if (c.accountRows == 1) {
            account->goTop();
            EXPECT_EQ(platform::rtrim(account->get("transtype").text()), "DEBIT");
            EXPECT_EQ(account->get("amount"), money("12.50"));
            EXPECT_EQ(platform::rtrim(account->get("checknum").text()), "To Payment #: 501");
            EXPECT_EQ(platform::rtrim(platform::textOf(account->get("comments"))),
                      "Amount applied as payment on order #'s (2nd payment):       1001");
            EXPECT_TRUE(platform::logicalOf(paymentField("payaccproc")));
        }
        EXPECT_EQ(rowField("cust", "custnum", Value(int64_t{1}), "balance"), money(c.balanceAfter));
        // The same 25.00 is expected as collected whether or not the account part could be posted.
        EXPECT_EQ(paymentField("collected"), money("25.00"));
        EXPECT_EQ(platform::logicalOf(orderField("pending")), c.pending);
        EXPECT_EQ(orderText("holdcode"), c.holdcode);
        EXPECT_EQ(orderText("holdreason"), c.holdreason);
        EXPECT_TRUE(platform::logicalOf(orderField("settled")));
    }
}

QUORVANE_INSTANTIATE_ENGINES(PcChargeEvaluationTest);

}  // namespace
}  // namespace quorvane::testing
