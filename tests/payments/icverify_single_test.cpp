/*
 * Tests the ICVerify exchange from its smallest parts up to a killed workstation. The first tests
 * check the request line, the transaction code, answer parsing and masking as plain functions. The
 * rest run ProcessCC_ICV against files in the station's folder: a request is written, the peer
 * takes it and leaves an answer, and the exchange reads that answer, files a masked copy and
 * removes the original. Results are left in the screen values and in visit(), while the payment
 * row already holds the request's history line. Tests without a peer place the request or answer
 * file themselves to set up a state left by an earlier run.
 */
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "payments/card_exchange.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_values.h"
#include "payments/icverify_fixture.h"
#include "payments/wexmoor_processing.h"
#include "support/child_processes.h"
#include "support/fake_card_peer/peer_process.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::Decimal;
using platform::Value;

const fs::path kData = QUORVANE_PAYMENT_TEST_DATA;

/// Compares bytes with a golden file; writes <name>.actual beside it on a mismatch.
void expectGolden(const std::string& actual, const std::string& name) {
    const fs::path golden = kData / "icverify" / name;
    const std::string expected = readFile(golden);
    // A blank golden file fails by itself; otherwise an empty result would match it and the test
    // would prove nothing.
    EXPECT_FALSE(expected.empty()) << golden;
    if (actual != expected) {
        writeFile(golden.string() + ".actual", actual);
    }
    EXPECT_EQ(actual, expected) << golden;
}

// --- the request line ---------------------------------------------------------------------

struct LineCase {
    // Serves twice, as the test's name suffix and as the golden file's name: "sale" reads
    // sale.req. It may therefore hold only letters, digits and underscores, as GoogleTest
    // requires.
    const char* name;
    payments::IcvRequestFields fields;
};

class IcvRequestLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(IcvRequestLineTest, WritesTheGoldenLine) {
    expectGolden(payments::icvRequestLine(GetParam().fields),
                 std::string(GetParam().name) + ".req");
}

// The base that each case alters. The approval holds a word that would stand out in the golden
// comparison if a plain sale ever sent it.
payments::IcvRequestFields saleFields() {
    return {.code = "C1",
            .clerk = "rify",
            .reference = "1234",
            .cardDigits = kCard,
            .exp = "12/26",
            .amount = Decimal::parseOrThrow("25.90"),
            .zip = "12345-6789",
            .address = "123 Main Street Apartment 45B",
            .approval = "ignored"};
}

// Takes the fields by value, so each case changes its own copy. The change is a plain function
// pointer, so the lambdas passed in cannot capture anything.
payments::IcvRequestFields with(payments::IcvRequestFields f,
                                void (*change)(payments::IcvRequestFields&)) {
    change(f);
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IcvRequestLineTest,
    ::testing::Values(LineCase{"sale", saleFields()},
                      LineCase{"refund", with(saleFields(),
                                              [](payments::IcvRequestFields& f) {
                                                  f.code = "C3";
                                                  // A negative amount goes in; the golden file fixes
                                                  // how its sign is sent.
                                                  f.amount = Decimal::parseOrThrow("-25.90");
                                              })},
                      LineCase{"forced_settlement", with(saleFields(),
                                                         [](payments::IcvRequestFields& f) {
                                                             f.code = "C5";
                                                             f.amount =
                                                                 Decimal::parseOrThrow("-10");
                                                             // Blanks on both sides check how a padded approval
                                                             // is written into the line.
                                                             f.approval = "  654321 ";
                                                         })},
                      LineCase{"forced_duplicate", with(saleFields(),
                                                        [](payments::IcvRequestFields& f) {
                                                            f.code = "C4";
                                                            f.cardDigits = "5500000000000004";
                                                            f.forceDuplicate = true;
                                                            // This case gathers awkward values: a month and a
                                                            // zip with leading zeros, an amount with one
                                                            // decimal, and double quotes inside a field that is
                                                            // itself quoted.
                                                            f.exp = "03/01";
                                                            f.amount = Decimal::parseOrThrow("7.5");
                                                            f.zip = "02134";
                                                            f.address = "PO Box \"7\"";
                                                        })},
                      LineCase{"two_card_authorise", with(saleFields(),
                                                          [](payments::IcvRequestFields& f) {
                                                              f.code = "C4";
                                                              // The same wording the two-card screen sends; a
                                                              // later test compares this golden file, once masked,
                                                              // with what that screen filed.
                                                              f.reference = "Payment Number 1234";
                                                          })}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

struct CodeCase {
    bool refund, settle, force;
    const char* code;
};

// Refund wins over everything, so all three flags together still give C3. Next comes settle, which
// gives C5 when forced and C1 when not; force without settle gives C4. Changing the order of these
// rules would change what is asked of the card.
TEST(IcvTransactionCodeTest, FirstMatchingRule) {
    for (const CodeCase& c : {CodeCase{true, true, true, "C3"}, CodeCase{true, false, false, "C3"},
                              CodeCase{false, true, true, "C5"}, CodeCase{false, true, false, "C1"},
                              CodeCase{false, false, true, "C4"}}) {
        EXPECT_EQ(payments::icvTransactionCode(c.refund, c.settle, c.force), c.code);
    }
}

// --- reading an answer ----------------------------------------------------------------------

TEST(IcvAnswerFieldsTest, QuotedFieldsAndAmount) {
    // Fields count from 1, and a blank field still counts.
    EXPECT_EQ(payments::quotedField("\" \",\" \",\"ABCDEFG\"", 3), "ABCDEFG");
    // A comma inside quotes does not split a field: cutting at every comma would return "c" as the
    // third field instead of Y1.
    EXPECT_EQ(payments::quotedField("\"a,b\",\"c\",\"Y1\"", 3), "Y1");
    // Too few fields and a field whose closing quote is missing both give no value, so a
    // half-written approval is never taken for a whole one.
    EXPECT_EQ(payments::quotedField("\"R\",\"1\"", 3), std::nullopt);
    EXPECT_EQ(payments::quotedField("\"R\",\"1\",\"Y12", 3), std::nullopt);
    // The amount is the sixth field of the answer's first line, here 25.90 after C1, ~rify~, 1234,
    // 4111 and 2612.
    const std::string line1 = "\"C1\",\"~rify~\",\"1234\",\"4111\",\"2612\",\"25.90\",\"12345\"";
    EXPECT_EQ(payments::answerAmount(line1), Decimal::parseOrThrow("25.90"));
    // The amount may also be the last field, with blanks after it.
    EXPECT_EQ(payments::answerAmount("\"C1\",\"~r~\",\"1\",\"4\",\"2612\",\"7.25\"  "),
              Decimal::parseOrThrow("7.25"));
    // A line too short to hold an amount gives 0 rather than an error, so a caller cannot tell it
    // from a real amount of zero.
    EXPECT_EQ(payments::answerAmount("\"C1\",\"x\""), Decimal(0));
}

TEST(IcvMaskTest, EveryLongDigitRunIsMasked) {
    // All but the last four digits of a long run are starred, also when a letter stands right
    // before it. The six-digit run stays readable, so an approval number of that length survives.
    EXPECT_EQ(payments::maskCardDigits("\"4111111111111111\",\"F5500000000000004\",\"123456\""),
              "\"************1111\",\"F************0004\",\"123456\"");
}

// --- the exchange with the peer -------------------------------------------------------------

using IcverifyExchangeTest = IcverifyTest;

TEST_P(IcverifyExchangeTest, SaleIsAnsweredReadAndFiledMasked) {
    setDataSetRow("datacfg", {{"verify_adr", Value(true)}});
    FakeCardPeer peer("icverify", m_folder, "* answer Y123456A\n", scratch());
    ASSERT_TRUE(peer.running());
    // The order screen's tables stand where it left them, whatever the exchange writes.
    add("orders", {{"ordernum", Value(99)}, {"paynum", Value(1234)}, {"cvv2", Value("***")}});
    // The table is put on order 100 under the ordernum index, so the checks after the exchange can
    // show that both the position and the index were kept.
    core::OPENTABLE(session(), "orders", session().dataSet.datadir, core::ModeClause::Default,
                    "ordernum");
    platform::Table& orders = *session().area("orders");
    ASSERT_TRUE(orders.seek(Value(100), platform::SeekMode::Exact));
    values().set("settlecc", Value(true));
    ASSERT_TRUE(payments::ProcessCC_ICV(values()));
    EXPECT_EQ(orders.order(), "ordernum");
    EXPECT_EQ(platform::integerOf(orders.get("ordernum")), 100);
    EXPECT_EQ(platform::rtrim(platform::textOf(orders.get("cvv2"))), "");
    // Order 99 is tied to payment 1234 only through its paynum, so this proves that the code is
    // cleared on every order of the payment, not just on the one on screen.
    EXPECT_EQ(platform::rtrim(platform::textOf(field("orders", "ordernum", Value(99), "cvv2"))),
              "");
    EXPECT_EQ(values().text("approval"), "Y123456A");
    // With settle ticked, the approval is also kept as the settlement approval.
    EXPECT_EQ(values().text("paysettlap"), "Y123456A");
    EXPECT_EQ(visit().settledAmount, Decimal::parseOrThrow("25.90"));
    EXPECT_EQ(visit().requestCode, "C1");
    // The request's code and line were stored before ICVerify could see the request.
    EXPECT_EQ(
        platform::rtrim(platform::textOf(field("payments", "paynum", Value(1234), "icvcode"))),
        "C1");
    // Only the request line is on the payment so far. The answer line waits in pendingHistory for
    // the save that follows the exchange.
    EXPECT_EQ(history(),
              "IC Verify request file created on 03/05/2024 At 02:07:09 PM by User: ABC");
    EXPECT_EQ(visit().pendingHistory,
              "IC Verify answer file processed on 03/05/2024 At 02:07:09 PM by User: ABC");
    EXPECT_FALSE(fs::exists(answer()));
    EXPECT_FALSE(fs::exists(request()));
    expectGolden(readFile(filed()), "sale_filed.expected");
    // Mode 0600: only the file's owner may read or write the filed copy.
    EXPECT_EQ(permissions(filed()), 0600U);
    // One ledger line for each request taken: code, reference, last four card digits, amount and
    // answer. A second line would mean a second charge.
    EXPECT_EQ(peer.ledger(), std::vector<std::string>{"icverify C1 1234 1111 25.90 Y123456A"});
    // The security code is gone from the payment, its orders and the screen.
    EXPECT_EQ(
        platform::rtrim(platform::textOf(field("payments", "paynum", Value(1234), "paycvv2"))), "");
    EXPECT_EQ(platform::textOf(field("payments", "paynum", Value(1234), "paycvv2_enc")), "");
    EXPECT_EQ(platform::rtrim(platform::textOf(field("orders", "ordernum", Value(100), "cvv2"))),
              "");
    EXPECT_EQ(values().text("cvv2"), "");
    expectNoClearCardNumber();
}

// For version code 82 the merchant code takes the place of the configured clerk "rify", and its
// trailing blank is dropped: "M77 " is sent as ~M77~.
TEST_P(IcverifyExchangeTest, ClientEightyTwoSendsTheMerchantCodeAsClerk) {
    session().startup.versioncode = 82;
    values().set("icv_setcde", Value("M77 "));
    FakeCardPeer peer("icverify", m_folder, "* answer Y1\n", scratch());
    ASSERT_TRUE(payments::ProcessCC_ICV(values()));
    const std::string filedText = readFile(filed());
    // Twenty characters reach just past the reference: 4 for the quoted code, 7 for the clerk, 6
    // for the reference and 3 commas. The code is C4 because settle is not ticked here.
    EXPECT_EQ(filedText.substr(0, 20), "\"C4\",\"~M77~\",\"1234\",");
}

// The peer leaves the request lying, so it can still be withdrawn. Yes to the first question waits
// one more round; no to the second removes the request and returns true with NO RESPONSE as the
// approval.
TEST_P(IcverifyExchangeTest, GivingUpBeforeTheRequestIsTakenYieldsNoResponse) {
    setInstallationRow("cfg", {{"icvertmout", Value(2)}});
    FakeCardPeer peer("icverify", m_folder, "* untaken\n", scratch());
    ui().expectYesNo("No response from ICVERIFY.  Try again?", true);
    ui().expectYesNo("No response from ICVERIFY.  Try again?", false);
    ASSERT_TRUE(payments::ProcessCC_ICV(values()));
    EXPECT_EQ(values().text("approval"), "NO RESPONSE");
    EXPECT_FALSE(fs::exists(request()));
    EXPECT_EQ(visit().pendingHistory,
              "No response from IC Verify - processed cancelled on 03/05/2024 At 02:07:09 PM by "
              "User: ABC");
    EXPECT_TRUE(ui().remainingExpectations().empty());
}

// Here the peer has taken the request, so it can no longer be withdrawn and the card may already
// be charged. Giving up therefore takes two more questions, and the exchange returns false instead
// of reporting NO RESPONSE.
TEST_P(IcverifyExchangeTest, AbortAfterTheRequestWasTakenReadsNothing) {
    setInstallationRow("cfg", {{"icvertmout", Value(2)}});
    FakeCardPeer peer("icverify", m_folder, "* never\n", scratch());
    ASSERT_TRUE(eventually([&] { return peer.running(); }));
    ui().expectYesNo("No response from ICVERIFY.  Try again?", false);
    ui().expectYesNo("ICVERIFY has not finished processing yet.  Continue waiting?", false);
    ui().expectYesNo("Abort anyway?", true);
    EXPECT_FALSE(payments::ProcessCC_ICV(values()));
    EXPECT_EQ(ui().lastMessage(), "Cannot open answer file!");
    // The user is told that the request has already gone, before being asked whether to keep
    // waiting.
    EXPECT_NE(ui().messages(platform::MessageKind::Message)[0].find("Too late."),
              std::string::npos);
    EXPECT_EQ(visit().pendingHistory,
              "Processing IC Verify answer file aborted on 03/05/2024 At 02:07:09 PM by User: ABC");
    EXPECT_TRUE(ui().remainingExpectations().empty());
}

struct BadAnswerCase {
    const char* name;
    const char* script;
    bool result;           // what the exchange returns
    const char* approval;  // approval left
    const char* message;   // part of the last message; "" for none
    bool answerRead;       // the answer's history line was added and the answer filed
};

using IcverifyAnswerCasesTest = IcverifyTest;

TEST_P(IcverifyAnswerCasesTest, AnswersThatCannotBeTakenAsTheyAre) {
    // The first five answers can be read, so they are filed and the exchange returns true, even
    // with no approval in them. The last three are refused: binary bytes, too much text, or
    // another payment's number. They return false and leave the answer file where it is.
    const BadAnswerCase cases[] = {
        {"Empty", "* empty\n", true, "", "Answer file is empty!", true},
        {"NoThirdField", "* malformed\n", true, "", "", true},
        {"OnlyTheFirstLine", "* short\n", true, "", "", true},
        {"Unterminated", "* unterminated Y12345\n", true, "", "is not closed by a double quote",
         true},
        {"UnknownCode", "* answer X123456\n", true, "X123456", "", true},
        {"Binary", "* binary\n", false, "", "cannot be read: it holds bytes that are no text",
         false},
        {"Huge", "* huge 200000\n", false, "", "cannot be read: it holds 200", false},
        {"AnotherPayment", "* other 999 Y123456\n", false, "", "answers payment 999, not this one",
         false},
    };
    for (const BadAnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // Clears the pending history of the round before, which would otherwise satisfy or spoil
        // the check further down.
        visit() = payments::CardVisit{};
        {
            // The inner block ends the peer's life before the folder is examined, and before the
            // next round wipes it.
            FakeCardPeer peer("icverify", m_folder, c.script, scratch());
            EXPECT_EQ(payments::ProcessCC_ICV(values()), c.result);
        }
        EXPECT_EQ(values().text("approval"), c.approval);
        if (*c.message != '\0') {
            EXPECT_NE(ui().lastMessage().find(c.message), std::string::npos) << ui().lastMessage();
        }
        // The history line needs both a readable answer and an approval: UnknownCode has one,
        // while Empty is filed without one.
        EXPECT_EQ(
            visit().pendingHistory.find("IC Verify answer file processed") != std::string::npos,
            c.answerRead && std::string(c.approval) != "");
        // Filed and gone when read; left in place, nothing filed, when it cannot be read.
        EXPECT_EQ(fs::exists(filed()), c.answerRead);
        EXPECT_EQ(fs::exists(answer()), !c.answerRead);
        if (c.answerRead) {
            EXPECT_EQ(permissions(filed()), 0600U);
        }
        // An answer left in place would be taken by the next round as the leftover of an earlier
        // request. Removing a file that is not there is no error.
        fs::remove(answer());
        // The request stays recorded on the payment.
        EXPECT_NE(history().find("IC Verify request file created"), std::string::npos);
        // The next round starts from a payment whose last request was answered.
        auto t = data().open(*m_registry.find("payments"), "payments");
        // Takes the first row without a search, so the test payment must stay first in the table.
        t->goTop();
        // Without this the next round would meet a request that has no answer line and stop at a
        // question that no expectation covers.
        t->replace("icvstatus", Value(""));
    }
    expectNoClearCardNumber();
}

TEST_P(IcverifyExchangeTest, LeftoverAnswerOfThisPaymentIsAppliedWithoutANewRequest) {
    // An answer has two lines: the request echoed back, then "R", the reference and the approval.
    // The reference 1234 in it is what ties the file to this payment.
    writeFile(answer(),
              std::string("\"C1\",\"~rify~\",\"1234\",\"") + kCard +
                  "\",\"2612\",\"25.90\",\"12345\",\"123 MAIN\"\r\n\"R\",\"1234\",\"Y777\"\r\n");
    // Settle is not ticked now: the answer of a sale settles all the same.
    values().set("settlecc", Value(false));
    ASSERT_TRUE(payments::ProcessCC_ICV(values()));
    EXPECT_EQ(values().text("approval"), "Y777");
    EXPECT_EQ(values().text("paysettlap"), "Y777");
    // The C1 in the leftover's first line decides, not the tick on the screen: the flag is turned
    // on, and amount and code also come from the file.
    EXPECT_TRUE(values().flag("settlecc"));
    EXPECT_EQ(visit().settledAmount, Decimal::parseOrThrow("25.90"));
    EXPECT_EQ(visit().requestCode, "C1");
    // No peer runs in this test, so a new request would still be lying here.
    EXPECT_FALSE(fs::exists(request()));
    EXPECT_FALSE(fs::exists(answer()));
    EXPECT_TRUE(fs::exists(filed()));
    EXPECT_NE(ui().messages(platform::MessageKind::Message)[0].find("left by an earlier request"),
              std::string::npos);
    expectNoClearCardNumber();
}

// Reference 77 is not payment 1234, so the answer must not be applied here. Nothing is sent
// either, since a new answer would need the same file name; the user is given the path to deal
// with.
TEST_P(IcverifyExchangeTest, LeftoverAnswerOfAnotherPaymentBlocksTheStation) {
    writeFile(answer(),
              "\"C1\",\"~rify~\",\"77\",\"4\",\"2612\",\"1.00\"\r\n\"R\",\"77\",\"Y1\"\r\n");
    EXPECT_FALSE(payments::ProcessCC_ICV(values()));
    const std::vector<std::string> big = ui().messages(platform::MessageKind::MessBig);
    // Must be fatal: the next check reads the second message and would run past the end of a
    // shorter list.
    ASSERT_EQ(big.size(), 2U);
    EXPECT_EQ(big[1],
              " You need to clean up that file before running another batch. The file is: "
              "\r\r" +
                  (m_folder / "icver007.ans").string());
    EXPECT_FALSE(fs::exists(request()));
    EXPECT_EQ(history(), "");
}

TEST_P(IcverifyExchangeTest, RefusesWhileTheStationsRequestWaits) {
    writeFile(request(), "\"C4\"");
    EXPECT_FALSE(payments::ProcessCC_ICV(values()));
    EXPECT_NE(ui().lastMessage().find("still waiting for ICVERIFY"), std::string::npos);
    // The waiting request keeps its exact bytes. A station has one request file, so writing over
    // it would lose a charge ICVerify has not yet picked up.
    EXPECT_EQ(readFile(request()), "\"C4\"");
    // Refused before anything was recorded, so the payment does not claim a request that was never
    // sent.
    EXPECT_EQ(history(), "");
}

// A history ending in a request line with no answer line means the card may have been charged
// already. Answering no stops the exchange before a second request is made.
TEST_P(IcverifyExchangeTest, AnUnansweredLastRequestIsAskedAboutFirst) {
    auto t = data().open(*m_registry.find("payments"), "payments");
    t->goTop();
    t->replace("icvstatus",
               Value("IC Verify request file created on 03/04/2024 At 09:00:00 AM by User: ABC"));
    ui().expectYesNo("has no answer recorded", false);
    EXPECT_FALSE(payments::ProcessCC_ICV(values()));
    EXPECT_FALSE(fs::exists(request()));
    EXPECT_TRUE(ui().remainingExpectations().empty());
    // Answered once, the question is not asked again.
    t->refresh();
    // History lines are parted by a carriage return. With the answer line after the request line,
    // the exchange goes ahead without asking.
    t->replace("icvstatus",
               Value("IC Verify request file created on 03/04/2024 At 09:00:00 AM by User: ABC\r"
                     "IC Verify answer file processed on 03/04/2024 At 09:00:05 AM by User: ABC"));
    FakeCardPeer peer("icverify", m_folder, "* answer Y1\n", scratch());
    EXPECT_TRUE(payments::ProcessCC_ICV(values()));
}

struct RefusalCase {
    const char* name;
    const char* icvnum;  // nullptr: unset
    const char* clerk;
    bool folderThere;
    const char* message;
};

TEST_P(IcverifyExchangeTest, RefusalsBeforeAnyFileIsMade) {
    // The station number and the clerk become part of file names such as PN1234_rify_140709.007,
    // which explains most refusals: "a/b" would point into a subfolder, and 1000 does not fit the
    // three digits of the station.
    const RefusalCase cases[] = {
        {"Unset", nullptr, "rify", true,
         "ICVerify Station Number 'ICVNUM' is not set. You need to set an environment variable "
         "ICVNUM= <Station Number> (I.E: '001')"},
        {"Zero", "0", "rify", true, "Invalid ICVerify Station Number."},
        {"Negative", "-3", "rify", true, "Invalid ICVerify Station Number."},
        {"Letters", "abc", "rify", true, "Invalid ICVerify Station Number."},
        {"TooLarge", "1000", "rify", true, "ICVerify Station Number is too large."},
        {"NoClerk", "7", "", true,
         "ICVERIFY not configured properly (either the Directory, ICVClerk, or ICVertmout is not "
         "set).  Go to DATACFG or CFG setup screens."},
        {"ClerkWithSeparator", "7", "a/b", true, "cannot be part of a file name"},
        {"ClerkWithDots", "7", "..", true, "cannot be part of a file name"},
        {"ClerkWithControl", "7", "a\tb", true, "cannot be part of a file name"},
        {"MissingFolder", "7", "rify", false,
         "The ICVERIFY directory is not a valid directory.  Please correct this before "
         "continuing."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An unset variable is a different case from an empty one, and setenv may not be given a
        // null pointer.
        if (c.icvnum == nullptr) {
            ::unsetenv("ICVNUM");
        } else {
            ::setenv("ICVNUM", c.icvnum, 1);
        }
        setDataSetRow("datacfg", {{"icvclerk", Value(c.clerk)}});
        fs::remove_all(m_folder);
        if (c.folderThere) {
            fs::create_directories(m_folder);
        }
        EXPECT_FALSE(payments::ProcessCC_ICV(values()));
        EXPECT_NE(ui().lastMessage().find(c.message), std::string::npos) << ui().lastMessage();
        // A missing folder must stay missing: the exchange reports it and does not create it.
        EXPECT_EQ(fs::exists(m_folder), c.folderThere);
        if (c.folderThere) {
            // Every refusal comes before the first write, so the folder stays empty and the
            // history blank.
            EXPECT_TRUE(fs::is_empty(m_folder));
        }
        EXPECT_EQ(history(), "");
    }
}

TEST_P(IcverifyExchangeTest, TwoSessionsOfOneWorkstationDoNotShareTheStation) {
    SessionRig& other = newDataSetSession();
    // The other session keeps the lock until the test ends, so the exchange meets it held and must
    // refuse at once rather than wait.
    payments::ExchangeLock held(*other.session, "icverify", "007");
    ASSERT_TRUE(held.held());
    EXPECT_FALSE(payments::ProcessCC_ICV(values()));
    EXPECT_NE(ui().lastMessage().find("Another session of this workstation"), std::string::npos);
    EXPECT_FALSE(fs::exists(request()));
    // Another station of the same workstation is free.
    payments::ExchangeLock elsewhere(session(), "icverify", "008");
    EXPECT_TRUE(elsewhere.held());
}

TEST_P(IcverifyExchangeTest, TwoCardScreenSendsThePaymentNumberTextAndFilesInTheFolder) {
    FakeCardPeer peer("icverify", m_folder, "* answer Q55\n", scratch());
    ASSERT_TRUE(payments::wexmoor::ProcessCC(values()));
    EXPECT_EQ(values().text("approval"), "Q55");
    const fs::path inFolder = m_folder / "PN1234_rify_140709.007";
    ASSERT_TRUE(fs::exists(inFolder));
    // This screen files straight into the ICVerify folder, so the subfolder must not even be
    // created.
    EXPECT_FALSE(fs::exists(m_folder / "processed"));
    std::string line1 = readFile(inFolder);
    // The filed answer opens with the request echoed back. Cutting at the first line end leaves
    // just that line, to compare with the masked golden request.
    line1 = line1.substr(0, line1.find("\r\n"));
    std::string golden = readFile(kData / "icverify" / "two_card_authorise.req");
    EXPECT_EQ(line1, payments::maskCardDigits(golden));
    EXPECT_EQ(permissions(inFolder), 0600U);
}

// A workstation killed while ICVerify charges the card: the payment already says a request
// went out, the answer ICVerify leaves is applied by the next run, and the card is charged once.
TEST_P(IcverifyExchangeTest, KillAfterThePublishedRequestChargesOnce) {
    // Long enough that the child is still waiting for the late answer when it is killed, instead
    // of giving up and asking a question.
    setInstallationRow("cfg", {{"icvertmout", Value(400)}});
    FakeCardPeer peer("icverify", m_folder, "* late 1500 Y424242\n", scratch());
    const std::string datadir = m_config.home.string() + "/data/maindata";
    // Everything that uses the store is released before the fork, dependents first: values, order,
    // sessions, then the store itself. Otherwise parent and child would share the same open
    // database handles.
    m_values.reset();
    m_order.reset();
    m_sessions.clear();
    m_rig = nullptr;
    m_store.reset();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child opens its own workstation and should die inside ProcessCC_ICV. Should the call
    // return, _exit ends the child without running the parent's test clean-up, and its exit code
    // fails the signal check below.
    if (pid == 0) {
        ChildWorkstation w(m_registry, m_config,
                           platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9), datadir);
        w.session.dataSet.originaldir = m_config.home.string();
        w.session.login.lastid = "ABC";
        w.useTempdir();
        order_entry::OrderState order(w.session);
        order.set("ordernum", Value(100));
        payments::PaymentValues v(w.session, order);
        v.set("paynum", Value(1234));
        v.set("cardnum", Value(kCard));
        v.set("exp", Value("12/26"));
        v.set("cctotalchg", Value(Decimal::parseOrThrow("25.90")));
        v.set("settlecc", Value(true));
        (void)payments::ProcessCC_ICV(v);
        ::_exit(3);
    }
    // Opened only after the fork, so the parent's new store is not inherited by the child.
    m_store = std::make_unique<platform::Store>(m_registry, m_config);
    m_rig = &newDataSetSession();
    session().login.lastid = "ABC";
    // ICVerify has taken the request: the child waits for the answer and dies there.
    ASSERT_TRUE(eventually([&] { return peer.ledger().size() == 1; }));
    // The request is already on the payment while the answer is still missing; this is the moment
    // the kill has to hit.
    EXPECT_NE(history().find("IC Verify request file created"), std::string::npos);
    EXPECT_FALSE(fs::exists(answer()));
    // SIGKILL cannot be caught, so the child gets no chance to tidy its files or finish its
    // history.
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    // Waiting for the child makes sure it is gone, and its locks with it, before the rerun uses
    // the same station.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The peer outlives the workstation and still writes its answer, which the rerun finds as a
    // leftover of this payment.
    ASSERT_TRUE(eventually([&] { return fs::exists(answer()); }));
    // The rerun applies the answer and sends nothing.
    ASSERT_TRUE(payments::ProcessCC_ICV(values()));
    EXPECT_EQ(values().text("approval"), "Y424242");
    EXPECT_EQ(values().text("paysettlap"), "Y424242");
    EXPECT_FALSE(fs::exists(request()));
    // Still one ledger line after both runs: the card was charged once.
    EXPECT_EQ(peer.ledger().size(), 1U);
    EXPECT_EQ(
        platform::rtrim(platform::textOf(field("payments", "paynum", Value(1234), "icvcode"))),
        "C1");
    expectNoClearCardNumber();
}

// Both suite names stand for the same fixture type, but each needs its own instantiation for its
// tests to run.
QUORVANE_INSTANTIATE_ENGINES(IcverifyExchangeTest);
QUORVANE_INSTANTIATE_ENGINES(IcverifyAnswerCasesTest);

}  // namespace
}  // namespace quorvane::testing
