/*
 * Checks a credit-card charge on an account that talks to ICVerify through files: the request
 * line, the answer's reading, the posting and the recovery after an abort. Most tests start a
 * FakeCardPeer with a script, call chargeCredit, and then compare messages, the payment row, the
 * customer balance and the files left in the folder. A request, its answer and a note of the
 * pending transaction exist while a charge runs; a finished one leaves a filed answer named by its
 * transaction number. The peer's ledger shows what was really sent, which separates a refused
 * charge from a declined one.
 */
#include "receivables/account_card_charge.h"

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "receivables/account_charge_fixture.h"

namespace quorvane::receivables {
namespace {

namespace fs = std::filesystem;
using platform::MessageKind;
using platform::Value;
using testing::FakeCardPeer;
using testing::kAccountCard;
using testing::money;
using testing::readFile;

// Adds nothing to its base; GoogleTest groups TEST_P cases by class name, so these need a class of
// their own.
class AccountCardChargeTest : public testing::AccountChargeTest {};

TEST(AccountChargeRequest, TheRequestLineMatchesItsGoldenFileByteForByte) {
    const std::string golden =
        readFile(fs::path(QUORVANE_RECEIVABLES_DATA) / "account_charge_request.golden");
    // Padded, dashed and lower-case input is given on purpose. The second call spells out the
    // conversions: expiry 01/30 is sent as 3001, year first, the ZIP loses its trailing blank and
    // the street is put in capitals.
    EXPECT_EQ(accountChargeRequest(" rify ", 1, "4111-1111-1111-1111", "12/27", money("25.9"),
                                   "12345   ", " 12 Elm St "),
              golden);
    // A ZIP and an address keep their whole length; quotes inside a value are dropped.
    EXPECT_EQ(accountChargeRequest("rify", 12, "4111111111111111", "01/30", money("999999.99"),
                                   "12345-6789 ", "1234 Very Long Street Name \"Rear\" Apt 5"),
              "\"C1\",\"~rify~\",\"Payment Number 12\",\"4111111111111111\",\"3001\","
              "\"999999.99\",\"12345-6789\",\"1234 VERY LONG STREET NAME REAR APT 5\"");
}

// X and Y have no reason text, and an empty reason means no warning: in the posting test "Y555Y"
// shows just the plain charged text.
TEST(AccountChargeRequest, TheAddressVerificationReasons) {
    const std::vector<std::pair<char, std::string>> cases = {
        {'A', "Zip code does not match account information."},
        {'E', "Address verification not allowed for this transaction."},
        {'N', "Neither address or zip code match account information"},
        {'U', "Address information is unavailable."},
        {'Z', "Street address does not match account information."},
        {'W', "Street address does not match account information."},
        {'Q', "Neither address or zip code matched account information."},
        {'X', ""},
        {'Y', ""},
    };
    for (const auto& [letter, reason] : cases) {
        EXPECT_EQ(accountAvsReason(letter), reason) << letter;
    }
}

/// One answer of the fake ICVerify and what the posting makes of it.
struct AnswerCase {
    const char* name;
    // Written to datacfg.verify_adr. When true, the answer's last character is an address letter
    // and is split off; when false, it stays part of the number.
    bool verifyAddress;
    // The first letter approves or declines, in either case for Y; the rest is the approval number
    // or decline code. "Y123456A" stores 123456 with verification on and 123456A with it off.
    const char* answer;
    bool posts;
    const char* stored;
    MessageKind kind;
    // Compared with the first message of `kind` after a posting, but with the last one after a
    // decline.
    std::string shown;
};

TEST_P(AccountCardChargeTest, TheAnswerDecidesThePosting) {
    const std::vector<AnswerCase> cases = {
        {"VerifiedZipMismatchPostsWithAWarning", true, "Y123456A", true, "123456",
         MessageKind::Message,
         std::string(kAvsWarningText) + "\rZip code does not match account information."},
        {"VerifiedMatch", true, "Y555Y", true, "555", MessageKind::MessBlue,
         std::string(kChargedText)},
        {"VerifiedStreetMismatch", true, "Y77W", true, "77", MessageKind::Message,
         std::string(kAvsWarningText) + "\rStreet address does not match account information."},
        {"NotVerifiedKeepsTheLastCharacter", false, "Y123456A", true, "123456A",
         MessageKind::MessBlue, std::string(kChargedText)},
        {"LowerCaseYIsApproved", false, "y42", true, "42", MessageKind::MessBlue,
         std::string(kChargedText)},
        {"Declined", false, "N05", false, "", MessageKind::Message,
         "Transaction declined. Code returned by IC Verify was 05"},
        {"DeclinedVerifiedDropsTheLetter", true, "N05A", false, "", MessageKind::Message,
         "Transaction declined. Code returned by IC Verify was 05"},
    };
    // Numbers run on through the cases, declined ones included, although the payment table is
    // emptied each time. The seventh case is therefore Payment Number 7 and has its own filed
    // answer.
    int64_t transnum = 0;
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++transnum;
        emptyTables(data(), {"payment_on_account"});
        setDataSetRow("cust", {{"balance", Value(money("100.00"))}});
        setDataSetRow("datacfg", {{"verify_adr", Value(c.verifyAddress)}});
        // An area the session already has open must be refreshed to see the new setting; before
        // one is opened there is nothing to refresh.
        if (platform::Table* datacfg = session().area("datacfg")) {
            datacfg->refresh();
        }
        ui().clear();
        // Must be started before the charge, which waits for its answer, and lives to the end of
        // the iteration so that its ledger can be read.
        FakeCardPeer peer("icverify", m_folder, std::string("* answer ") + c.answer + "\n",
                          scratch());
        EXPECT_EQ(chargeCredit("25.90"), c.posts);
        const std::vector<std::string> shown = ui().messages(c.kind);
        ASSERT_FALSE(shown.empty());
        // A posting shows "Account credited by" last, in the same kind as the plain charged text,
        // so the card's own message has to be taken from the front.
        EXPECT_EQ(c.posts ? shown.front() : shown.back(), c.shown);
        if (c.posts) {
            EXPECT_EQ(accountRows(),
                      (std::vector<std::string>{"CREDIT|25.90|||R|AB|" + std::string(c.stored) +
                                                "|Visa|************1111|12/27|"}));
            // The balance was reset to 100.00 above, so each posted case adds 25.90 to the same
            // start.
            EXPECT_EQ(balance(), money("125.90"));
            EXPECT_EQ(ui().messages(MessageKind::MessBlue).back(), "Account credited by $25.90");
        } else {
            EXPECT_EQ(rows("payment_on_account"), 0);
            EXPECT_EQ(balance(), money("100.00"));
            EXPECT_EQ(ui().messages(MessageKind::MessBlue).back(),
                      std::string(kEntryCancelledText));
        }
        const std::vector<std::string> ledger = peer.ledger();
        // The ledger carries over from one peer to the next, so its size equals the number of
        // charges sent so far.
        ASSERT_EQ(ledger.size(), static_cast<size_t>(transnum));
        EXPECT_EQ(ledger.back(), "icverify C1 Payment Number " + std::to_string(transnum) +
                                     " 1111 25.90 " + c.answer);
        EXPECT_FALSE(fs::exists(request()));
        EXPECT_FALSE(fs::exists(answer()));
        ASSERT_TRUE(fs::exists(filed(transnum)));
        EXPECT_EQ(permissions(filed(transnum)), 0600);
        EXPECT_FALSE(fs::exists(note()));
    }
    // The filed answer begins with the request as sent, the card masked.
    std::string golden =
        readFile(fs::path(QUORVANE_RECEIVABLES_DATA) / "account_charge_request.golden");
    // The mask is as long as the 16 digits it replaces, so the line keeps its length. Only
    // transaction 1 can match, because the golden line carries that payment number.
    golden.replace(golden.find(kAccountCard), 16, "************1111");
    EXPECT_EQ(readFile(filed(1)).substr(0, golden.size() + 2), golden + "\r\n");
    expectNoClearCardNumber();
    finish();
}

struct StationCase {
    const char* icvnum;
    const char* message;
};

// Station 5 is written as 005 in file names. A number of four digits, zero, a negative, text and
// an empty setting are each refused with one message.
TEST_P(AccountCardChargeTest, TheStationNumberNamesTheFiles) {
    ::setenv("ICVNUM", "5", 1);
    {
        FakeCardPeer peer("icverify", m_folder, "* answer Y1\n", scratch());
        EXPECT_TRUE(chargeCredit("10.00"));
        ASSERT_EQ(peer.ledger().size(), 1u);
    }
    EXPECT_TRUE(fs::exists(filed(1, "005")));
    const std::vector<StationCase> cases = {
        {"1000", "ICVerify Station Number is too large - process cancelled."},
        {"0", "Invalid ICVerify Station Number - process cancelled."},
        {"-3", "Invalid ICVerify Station Number - process cancelled."},
        {"abc", "Invalid ICVerify Station Number - process cancelled."},
        {"", "ICVerify Station Number 'ICVNUM' is not set - process cancelled."},
    };
    for (const StationCase& c : cases) {
        SCOPED_TRACE(c.icvnum);
        ::setenv("ICVNUM", c.icvnum, 1);
        ui().clear();
        EXPECT_FALSE(chargeCredit("10.00"));
        EXPECT_EQ(ui().messages(MessageKind::Message), std::vector<std::string>{c.message});
        EXPECT_EQ(ui().messages(MessageKind::MessBlue),
                  std::vector<std::string>{std::string(kEntryCancelledText)});
    }
    EXPECT_EQ(rows("payment_on_account"), 1);
    // The single entry is the first charge's filed answer, so the refused stations left no file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
    finish();
}

TEST_P(AccountCardChargeTest, RefusalsBeforeAnyFile) {
    setDataSetRow("datacfg", {{"icvclerk", Value("")}});
    EXPECT_FALSE(chargeCredit("10.00"));
    EXPECT_EQ(ui().messages(MessageKind::Message),
              std::vector<std::string>{"ICVERIFY not configured properly.  Go to Setup screen."});
    setDataSetRow("datacfg", {{"icvclerk", Value("rify")}});
    // The refused charge above has already opened datacfg, hence the refresh and no null check.
    session().area("datacfg")->refresh();
    ui().clear();
    // One cent above the largest amount accepted, 999999.99.
    EXPECT_FALSE(chargeCredit("1000000.00"));
    ASSERT_EQ(ui().messages(MessageKind::Message).size(), 1u);
    EXPECT_NE(ui().messages(MessageKind::Message)[0].find("at most $999999.99"), std::string::npos);
    // A leftover answer of another request blocks the station.
    testing::writeFile(answer(),
                       "\"C1\",\"~rify~\",\"Payment Number 900\"\r\n\"R\",\"x\",\"Y1\"\r\n");
    ui().clear();
    // This answer has no note beside it, so it cannot be tied to a pending transaction and the
    // charge stops before writing a request.
    EXPECT_FALSE(chargeCredit("10.00"));
    EXPECT_EQ(ui().messages(MessageKind::Message),
              std::vector<std::string>{
                  " Warning!  There is a ICVERIFY ANSWER file (.ans) for this work station that "
                  "has not been processed.  You need to clean up that file before running another "
                  "batch. The file is: \r\r" +
                  answer().string()});
    EXPECT_FALSE(fs::exists(request()));
    EXPECT_FALSE(fs::exists(note()));
    EXPECT_EQ(rows("payment_on_account"), 0);
    finish();
}

TEST_P(AccountCardChargeTest, GivingUpBeforeTheRequestIsTakenIsNoResponse) {
    setInstallationRow("cfg", {{"icvertmout", Value(2)}});
    // The peer leaves the request where it is, so giving up can still withdraw it.
    FakeCardPeer peer("icverify", m_folder, "* untaken\n", scratch());
    // While the request waits it is the owner's alone, and so is the note beside it.
    mode_t requestMode = 0;
    mode_t noteMode = 0;
    // chargeCredit blocks until the request is gone again, so the modes have to be sampled from a
    // second thread. The note is looked at as soon as the request appears, which requires the note
    // to be written first.
    std::thread watcher([&] {
        if (testing::eventually([&] { return fs::exists(request()); })) {
            requestMode = permissions(request());
            noteMode = permissions(note());
        }
    });
    EXPECT_FALSE(chargeCredit("10.00", kAccountCard,
                              {{"No response from ICVERIFY.  Try again?", true},
                               {"No response from ICVERIFY.  Try again?", false}}));
    // The modes are plain variables written by the watcher; they may be read only after the join.
    watcher.join();
    EXPECT_EQ(requestMode, 0600);
    EXPECT_EQ(noteMode, 0600);
    EXPECT_EQ(ui().messages(MessageKind::Message),
              std::vector<std::string>{"Unable to process credit card with IC Verify."});
    // With the request withdrawn nothing is pending, so the note goes too. Had ICVerify taken it,
    // the note would have to stay, as in the next test.
    EXPECT_FALSE(fs::exists(request()));
    EXPECT_FALSE(fs::exists(note()));
    EXPECT_TRUE(peer.ledger().empty());
    EXPECT_EQ(rows("payment_on_account"), 0);
    finish();
}

TEST_P(AccountCardChargeTest, AnAnswerAfterAnAbortIsPostedOnceByTheNextCharge) {
    {
        FakeCardPeer peer("icverify", m_folder, "* never\n", scratch());
        // The peer must be running to take the request; otherwise giving up would end as in the
        // test above, with no note left.
        ASSERT_TRUE(testing::eventually([&] { return peer.running(); }));
        EXPECT_FALSE(
            chargeCredit("25.90", kAccountCard,
                         {{"No response from ICVERIFY.  Try again?", false},
                          {"ICVERIFY has not finished processing yet.  Continue waiting?", false},
                          {"Abort anyway?", true}}));
        EXPECT_EQ(ui().messages(MessageKind::Message).back(), "Cannot open answer file!");
        EXPECT_EQ(peer.ledger().size(), 1u);
    }
    EXPECT_EQ(rows("payment_on_account"), 0);
    EXPECT_NE(ui().messages(MessageKind::Message)[0].find("Too late."), std::string::npos);
    ASSERT_TRUE(fs::exists(note()));
    EXPECT_EQ(permissions(note()), 0600);
    const std::string noted = readFile(note());
    EXPECT_NE(noted.find("transnum=1\n"), std::string::npos);
    EXPECT_NE(noted.find("amount=25.90\n"), std::string::npos);
    // Not even the last four digits are noted, so a search for the masked form's ending finds
    // nothing.
    EXPECT_EQ(noted.find("1111"), std::string::npos);

    // ICVerify's answer comes late; the next charge posts it and sends nothing.
    testing::writeFile(answer(),
                       "\"C1\",\"~rify~\",\"Payment Number 1\"\r\n\"R\",\"Payment Number 1\","
                       "\"Y777\"\r\n");
    ui().clear();
    // Returns false although a row is posted: the 25.90 pending from before is settled, and the
    // 40.00 asked for now is not charged.
    EXPECT_FALSE(chargeCredit("40.00"));
    // The card columns are empty because the note, from which the late answer is posted, holds no
    // card details.
    EXPECT_EQ(accountRows(), (std::vector<std::string>{"CREDIT|25.90|||R|AB|777||||"}));
    EXPECT_EQ(balance(), money("125.90"));
    EXPECT_FALSE(fs::exists(note()));
    EXPECT_FALSE(fs::exists(answer()));
    EXPECT_TRUE(fs::exists(filed(1)));
    EXPECT_FALSE(fs::exists(request()));

    // A note of a transaction posted already is dropped; the charge then goes through.
    testing::writeFile(note(), "transnum=1\ncustnum=55\namount=25.90\n");
    {
        FakeCardPeer peer("icverify", m_folder, "* answer Y1\n", scratch());
        ui().clear();
        EXPECT_TRUE(chargeCredit("40.00"));
        // One request from the aborted charge and one from this; the late posting in between sent
        // none.
        EXPECT_EQ(peer.ledger().size(), 2u);
    }
    EXPECT_EQ(rows("payment_on_account"), 2);
    // 125.90 plus 40.00. Posting the stale note again would have added another 25.90.
    EXPECT_EQ(balance(), money("165.90"));
    expectNoClearCardNumber();
    finish();
}

struct BadAnswerCase {
    const char* name;
    const char* script;
    std::string message;  // "" for none of its own
    // True where the charge leaves the answer file in the folder, as it does with one it cannot
    // read.
    bool answerStays;
};

TEST_P(AccountCardChargeTest, BadAnswersPostNothing) {
    const std::vector<BadAnswerCase> cases = {
        {"FewerThanThreeFields", "* malformed\n", "", false},
        {"Empty", "* empty\n", "Answer file is empty!", false},
        {"Unterminated", "* unterminated Y123\n", "", false},
        {"Binary", "* binary\n", "cannot be read", true},
        {"OnlyTheFirstLine", "* short\n", "", false},
    };
    for (const BadAnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clear();
        {
            FakeCardPeer peer("icverify", m_folder, c.script, scratch());
            EXPECT_FALSE(chargeCredit("10.00"));
        }
        const std::vector<std::string> shown = ui().messages(MessageKind::Message);
        if (c.message.empty()) {
            // The streamed part is evaluated only when the check fails, so front() is not called
            // on an empty vector.
            EXPECT_TRUE(shown.empty()) << shown.front();
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_NE(shown[0].find(c.message), std::string::npos) << shown[0];
        }
        EXPECT_EQ(ui().messages(MessageKind::MessBlue),
                  std::vector<std::string>{std::string(kEntryCancelledText)});
        EXPECT_EQ(fs::exists(answer()), c.answerStays);
        EXPECT_EQ(rows("payment_on_account"), 0);
        // An answer or note left here would be met by the next case's charge before it sent
        // anything. Removing a file that does not exist is no error.
        fs::remove(answer());
        fs::remove(note());
    }
    EXPECT_EQ(balance(), money("100.00"));
    finish();
}

// TEST_P bodies run only through an instantiation; the two AccountChargeRequest tests are plain
// TESTs and run once without it.
QUORVANE_INSTANTIATE_ENGINES(AccountCardChargeTest);

}  // namespace
}  // namespace quorvane::receivables
