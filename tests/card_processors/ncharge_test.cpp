// The NCharge gateway: the sale and credit posts of the fixture batch as the gateway got
// them (signature included), failed posts and what the user decides, the reply and error
// files, and the evaluation of answer files, on both engines, against a loopback HTTPS peer.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/ncharge.h"
#include "card_processors/outside_fixture.h"
#include "config/datacfg_secrets.h"
#include "support/https_peer.h"

namespace quorvane::testing {
namespace {

namespace cp = card_processors;
namespace fs = std::filesystem;

// Runs the gateway code end to end against a local HTTPS peer and checks what reached the peer,
// what was written to the outside folder and what changed in the batch, order and payment rows. A
// post test sets up a peer with its replies, queues the operator's answers and only then starts
// the request, because both are used up while it runs. The answer tests start from a batch that
// was already posted and feed answer text to the evaluation. Two tests without a fixture cover
// form fields, the signature text and the reading of answer lines.
const fs::path kData = QUORVANE_NCHARGE_DATA;
// The stored setting and the peer's signature check share this string, so a post is accepted only
// when the code signs with what was stored. It is also the text searched for in files and bodies.
constexpr const char* kSecret = "s3cr3tSig";
constexpr const char* kStamp = "03/05/2024 02:07:09 PM";
// A failed post asks this first, and only a No leads on to kProceed. A Yes there keeps the rows
// marked as if the gateway had answered; a No gives the post up.
constexpr const char* kResend = "Do you wish to resend this batch?";
constexpr const char* kProceed = "Proceed as if the batch was received correctly by Ncharge?";

// Adds to the outside-batch fixture the settings and row values a gateway post needs. Answers name
// batch rows, not orders: row 105 is order 3001, 101 is 3002, 104 is 3003 and 107 is 3007.
class NchargeTest : public OutsideBatchTest {
protected:
    void SetUp() override {
        OutsideBatchTest::SetUp();
        startFixtureBatch("NCharge");
        for (int64_t id : {101, 102, 103, 104, 105, 106}) {
            update("ccbatch", "ccbatchid", whole(id),
                   {{"iso_code", text(id == 106 ? "CA" : "US")}});
        }
        update("ccbatch", "ccbatchid", whole(107), {{"iso_code", text("GB")}});
        // The credit of order 3004 refers back to the sale paid by payment 3001 and needs the
        // gateway's id stored there; when that payment cannot be reached, the credit fails, as a
        // later test shows.
        update("payments", "paynum", whole(3001), {{"nchrg_id", text("NC-3001")}});
        setDataSetRow("datacfg", {{"ncserver", text("ncserver")},
                                  {"ncpostlink", text("/cgi/post")},
                                  {"ncsite_id", text("SITE77")},
                                  {"nctimeout", whole(2)}});
        (void)cp::batchSetting(session(), "datacfg", "ncserver");  // opens the settings
        platform::Table* datacfg = session().area("datacfg");
        ASSERT_NE(datacfg, nullptr);
        datacfg->goTop();
        ASSERT_TRUE(config::storeDatacfgSecret(session(), *datacfg, "ncstring", kSecret));
    }

    /// A peer with the replies, reached by the session's client; like the gateway it refuses
    /// a post whose signature was not made with `siteString`.
    std::unique_ptr<HttpsPeer> peer(std::vector<HttpsPeerReply> replies,
                                    const std::string& siteString = kSecret) {
        auto server = std::make_unique<HttpsPeer>(std::move(replies));
        // EXPECT and not ASSERT, because the ASSERT macros need a function that returns void. A
        // peer that did not start is recorded as a failure and the test goes on.
        EXPECT_TRUE(server->started());
        server->requireSignature(siteString);
        // These are the options of the session's own client, so the tested code still asks for the
        // configured host name, is led to the loopback peer and checks its certificate against the
        // peer's CA file.
        cp::nchargeLink(session()).options.caFile = server->caFile();
        cp::nchargeLink(session()).options.connectTo = {server->connectTo()};
        // The caller must keep the pointer for as long as the code posts; the peer ends with it.
        return server;
    }
    // Queues the Yes before the call that asks for it. The result counts the sales, 4 for the
    // fixture batch, and leaves out the credit sent in a second post; it is -1 when the sales post
    // did not stand.
    int64_t write() {
        ui().expectYesNo("Create Credit Card request file?", true);
        return cp::cc_requestfile_ncharge(session(), kOutsideBatch, "processed");
    }
    // The flag alone tells the two files apart; the sale batch's number is passed for the credits
    // too. The name comes from the tested code, so these tests check the content and not the name.
    fs::path replyFile(bool credits = false) const {
        return cp::nchargeReplyFile(outsideFolder(), credits, kOutsideBatch);
    }
    fs::path errorFile(bool credits = false) const {
        return cp::nchargeErrorFile(outsideFolder(), credits, kOutsideBatch);
    }
    std::vector<int64_t> sentOrders() {
        std::vector<int64_t> sent;
        for (int64_t batch : {kOutsideBatch, run().ln_credits_batchno}) {
            for (const platform::Record& row : batchRows(batch)) {
                if (row.get("senttoicv").logical()) {
                    sent.push_back(row.get("ordernum").integer());
                }
            }
            // Without a separate credits batch its number is 0 or the sale batch's own. Stopping
            // after the first pass keeps the same rows from being listed twice.
            if (run().ln_credits_batchno == kOutsideBatch || run().ln_credits_batchno == 0) {
                break;
            }
        }
        std::sort(sent.begin(), sent.end());
        return sent;
    }
};

// The sales are posted first and take the first reply, the credits the second. Five orders go out:
// four sales, which make up the result, and one credit, counted apart in ln_credits_sentcnt.
TEST_P(NchargeTest, PostsTheSalesAndTheCreditsAsTheGatewayExpectsThem) {
    auto server = peer({HttpsPeerReply::answer("batchsuccess=1\r\n1_transid=105\r\n"),
                        HttpsPeerReply::answer("batchsuccess=1\r\n")});
    EXPECT_EQ(write(), 4);
    EXPECT_EQ(run().sentcnt, 4);
    ASSERT_TRUE(run().ll_separate_credits_batch);
    EXPECT_EQ(run().ln_credits_sentcnt, 1);
    const std::vector<HttpsPeerRequest> requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const HttpsPeerRequest& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/cgi/post");
        // Only the eight characters of "ncserver" are compared, so a port behind the name does not
        // matter.
        EXPECT_EQ(request.host.substr(0, 8), "ncserver");
        EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
    }
    EXPECT_EQ(requests[0].body, fileBytes(kData / "sales.body"));
    EXPECT_EQ(requests[1].body, fileBytes(kData / "credits.body"));
    EXPECT_EQ(fileBytes(replyFile()), "\r\nbatchsuccess=1\r\n1_transid=105\r\n");
    EXPECT_EQ(fileBytes(replyFile(true)), "\r\nbatchsuccess=1\r\n");

    // Only what was posted is marked and held; the authorisation and the missing customer
    // stay open and are named.
    EXPECT_EQ(sentOrders(), (std::vector<int64_t>{3001, 3002, 3003, 3004, 3007}));
    EXPECT_TRUE(platform::textOf(orderRow(3007).get("holdcode")) == "CCNCharge");
    EXPECT_EQ(platform::textOf(orderRow(3007).get("holdreason")),
              "CC NCharge Funding processed Batch");
    EXPECT_FALSE(orderRow(3005).get("pending").logical());
    EXPECT_FALSE(orderRow(3006).get("pending").logical());
    expectSplitClosing(" NCharge Funding sale and credit batches have been posted. \r");
    // The site's string is never written, shown or sent.
    EXPECT_EQ(leaks({outsideFolder()}, {kSecret}), std::vector<std::string>{});
    for (const HttpsPeerRequest& request : requests) {
        EXPECT_EQ(request.body.find(kSecret), std::string::npos);
    }
    finish();
}

TEST(NchargeFormsAndAnswers, FieldsStatesAndSignature) {
    cp::FormFields fields;
    cp::NchargeSale sale;
    sale.transid = 9;
    sale.fname = "A  ";
    sale.country = "US";
    sale.cardnumber = "4111";
    sale.expmonth = "12";
    sale.expyear = "29";
    sale.amount = "1.00";
    // The 3 is the sale's number within the post and becomes the prefix of its keys. LNAME,
    // STREET, CITY, STATE and ZIP are not set above and must still appear; they are not among the
    // keys that may be left out.
    cp::addSaleFields(fields, 3, sale);
    std::vector<std::string> names;
    for (const auto& [name, value] : fields) {
        names.push_back(name);
    }
    // Blank optional keys are left out; the numbering stays.
    EXPECT_EQ(names,
              (std::vector<std::string>{"3_ACTION", "3_TRANSID", "3_FNAME", "3_LNAME", "3_STREET",
                                        "3_CITY", "3_STATE", "3_ZIP", "3_COUNTRY", "3_CARDNUMBER",
                                        "3_EXPMONTH", "3_EXPYEAR", "3_AMOUNT"}));
    EXPECT_EQ(fields[2].second, "A  ");
    EXPECT_EQ(cp::nchargeState("ON", "CA"), "ON");
    EXPECT_EQ(cp::nchargeState("NY", "US   "), "NY");
    EXPECT_EQ(cp::nchargeState("NY", "GB"), "XX");
    // The parts run together in a fixed order without separators: after host, port and path come
    // S, 2, 57 and the row ids 101 and 7 as given, which ends the text in S2571017.
    EXPECT_EQ(cp::nchargeSignatureText("h", "/p", "S", 2, 57, {101, 7}),
              "https://h:443/pS257101"
              "7");
}

TEST(NchargeFormsAndAnswers, AnswerLinesStatusTextsAndDecisions) {
    const std::vector<cp::RawPair> lines = {
        {"batchsuccess=1", "", 1},
        {"2_transid=105", "", 2},
        {"2_success=1", "", 3},
        {"2_status=3", "", 4},
        {"2_errormsg=In progress, later", "", 5},
        {"1_transid=101", "", 6},
        {"1_TRANSID=999", "", 7},
        {"1_orderid=NC-77", "", 8},
        {"x_success=1", "", 9},
    };
    const std::vector<cp::NchargeAnswer> answers = cp::nchargeAnswers(lines);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].rsp_num, 1);
    EXPECT_EQ(answers[0].ccbatchid, 101);
    EXPECT_EQ(answers[0].nchrg_id, "NC-77");
    EXPECT_FALSE(cp::nchargeApproves(answers[0]));  // no success line
    EXPECT_EQ(answers[1].ccbatchid, 105);
    EXPECT_TRUE(cp::nchargeApproves(answers[1]));
    // Status and message are joined, the message only up to its first comma: 3 and "In progress,
    // later" give "3 - In progress".
    EXPECT_EQ(cp::nchargeApprovalText(answers[1]), "3 - In progress");
    EXPECT_EQ(answers[1].lineNumber, 2);
    struct Status {
        const char* status;
        const char* text;
    };
    // The blank before the 1 is ignored, an empty status has a text of its own, and a number
    // without a known meaning, such as 2, gives an empty text.
    for (const Status& s : std::vector<Status>{{"-1", "-1 - Invalid transaction id"},
                                               {"", " - Unknown transaction id"},
                                               {" 1", "1 - Successful transaction"},
                                               {"3", "3 - Transaction in progress"},
                                               {"7", "7 - Temporary transaction failure"},
                                               {"15", "15 - Permanent transaction failure"},
                                               {"31", "31 - Manual intervention required"},
                                               {"2", ""}}) {
        EXPECT_EQ(cp::nchargeStatusText(s.status), s.text) << s.status;
    }
    cp::NchargeAnswer word;
    word.success = "yes";
    // Approval needs a number other than 0: the word yes does not approve, while 2 does.
    EXPECT_FALSE(cp::nchargeApproves(word));
    word.success = "2";
    EXPECT_TRUE(cp::nchargeApproves(word));
}

// One way a post can fail, with the operator's answers and the expected outcome. The second
// question comes only after a No to the first, so proceed has no effect in the resent case. marked
// tells whether row and order end up as sent.
struct FailedPost {
    const char* name;
    HttpsPeerReply first;
    bool resend;
    bool proceed;
    int64_t result;
    bool marked;
};

TEST_P(NchargeTest, AFailedPostIsResentTakenAsReceivedOrGivenUp) {
    const std::vector<FailedPost> cases = {
        {"500, resent", HttpsPeerReply::answer("oops", 500), true, false, 4, true},
        {"dropped, given up", HttpsPeerReply::drop(), false, false, -1, false},
        {"silent, taken as received", HttpsPeerReply::silent(), false, true, 4, true},
    };
    int64_t batchno = 70;
    for (const FailedPost& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's sales in a batch of their own, so each case makes one post.
        for (const OutsideFixtureRow& fixture : fixtureRows()) {
            if (std::string(fixture.code) != "C3" && std::string(fixture.code) != "C4") {
                OutsideFixtureRow copy = fixture;
                // Row ids must not meet those of the fixture or of another case: row 105 becomes
                // 1105 in batch 70, 2105 in batch 71 and 3105 in batch 72. The order numbers stay
                // the same, which is why the orders are reset after each case.
                copy.id = fixture.id + 1000 * (batchno - 69);
                addBatchRow(batchno, copy, false, {{"iso_code", text("US")}});
            }
        }
        addHeader(batchno, {{"ccprocess", text("NCharge")}});
        // The second reply is used only when the post is sent again.
        auto server = peer({c.first, HttpsPeerReply::answer("batchsuccess=1\r\n")});
        ui().clear();
        ui().expectYesNo("Create Credit Card request file?", true);
        ui().expectYesNo(kResend, c.resend);
        if (!c.resend) {
            ui().expectYesNo(kProceed, c.proceed);
        }
        const int64_t result = cp::cc_requestfile_ncharge(session(), batchno, "processed");
        EXPECT_EQ(result, c.result);
        const fs::path errors = cp::nchargeErrorFile(outsideFolder(), false, batchno);
        const std::string logged = fileBytes(errors);
        // Searching backwards from position 0 finds the line break only at the very start. The
        // next check then finds no second line, even in the resent case, because its second
        // attempt succeeds and logs nothing.
        EXPECT_EQ(logged.rfind("\r\n", 0), 0u) << logged;
        EXPECT_EQ(logged.find("\r\n", 2), std::string::npos) << "one line per failed attempt";
        EXPECT_EQ(logged.find(kSecret), std::string::npos);
        EXPECT_EQ(batchRow(batchno, 3001).get("senttoicv").logical(), c.marked);
        EXPECT_EQ(platform::textOf(orderRow(3001).get("holdcode")) == "CCNCharge", c.marked);
        if (!c.marked) {
            EXPECT_FALSE(orderRow(3001).get("pending").logical());
        }
        // The rows are marked just as after a good reply, so the order's history and the closing
        // message are what tells the operator that no confirmation came.
        if (c.proceed) {
            EXPECT_NE(platform::textOf(orderRow(3001).get("odrstatus")).find("was not confirmed"),
                      std::string::npos);
            EXPECT_NE(ui().lastMessage().find("NCharge did not confirm the post"),
                      std::string::npos);
        }
        // The peer also counts a post it dropped or left unanswered, so 1 shows that nothing was
        // sent again without asking.
        EXPECT_EQ(server->requests().size(), c.resend ? 2u : 1u);
        // The next case starts from open orders.
        for (int64_t ordernum : {3001, 3002, 3003, 3004, 3007}) {
            update("orders", "ordernum", whole(ordernum),
                   {{"pending", flag(false)}, {"holdcode", text("")}, {"odrstatus", text("")}});
        }
        ++batchno;
    }
    finish();
}

// A reply with batchsuccess=0 is an answer and not a failed post, so no resend question is queued.
// The run ends with -1, the reply is kept on disk as it came, and the credits are not posted after
// the refused sales.
TEST_P(NchargeTest, AFormatErrorTakesBackTheMarksOfItsPost) {
    auto server = peer({HttpsPeerReply::answer("batchsuccess=0\r\nerror=bad")});
    EXPECT_EQ(write(), -1);
    EXPECT_EQ(ui().lastMessage(),
              " An NCharge posting format error has occured with this batch.\r Please notify "
              "your system administrator.");
    EXPECT_EQ(fileBytes(replyFile()), "\r\nbatchsuccess=0\r\nerror=bad");
    EXPECT_EQ(sentOrders(), std::vector<int64_t>{});
    EXPECT_FALSE(orderRow(3002).get("pending").logical());
    EXPECT_EQ(server->requests().size(), 1u);
    finish();
}

TEST_P(NchargeTest, APostSignedWithAnotherSiteStringIsRefusedByTheGateway) {
    // The peer checks with a string other than the stored one, so it sends its own md5hash refusal
    // and the queued success is not used. This also shows that the signature check is at work in
    // the tests that succeed.
    auto server = peer({HttpsPeerReply::answer("batchsuccess=1\r\n")}, "another string");
    EXPECT_EQ(write(), -1);
    EXPECT_EQ(ui().lastMessage(),
              " An NCharge posting format error has occured with this batch.\r Please notify "
              "your system administrator.");
    EXPECT_EQ(fileBytes(replyFile()), "\r\nbatchsuccess=0\r\nerror=md5hash\r\n");
    EXPECT_EQ(sentOrders(), std::vector<int64_t>{});
    EXPECT_FALSE(orderRow(3002).get("pending").logical());
    finish();
}

TEST_P(NchargeTest, ACreditPostGivenUpKeepsTheSalesThatWentThrough) {
    // The sales take the first reply and the credits meet the drop, so both questions are about
    // the credits. The result stays at 4, the count of the sales, and order 3004 ends up neither
    // marked nor pending.
    auto server = peer({HttpsPeerReply::answer("batchsuccess=1"), HttpsPeerReply::drop()});
    ui().expectYesNo("Create Credit Card request file?", true);
    ui().expectYesNo(kResend, false);
    ui().expectYesNo(kProceed, false);
    EXPECT_EQ(cp::cc_requestfile_ncharge(session(), kOutsideBatch, "processed"), 4);
    EXPECT_EQ(server->requests().size(), 2u);
    EXPECT_EQ(sentOrders(), (std::vector<int64_t>{3001, 3002, 3003, 3007}));
    EXPECT_EQ(run().ln_credits_sentcnt, 0);
    EXPECT_FALSE(orderRow(3004).get("pending").logical());
    EXPECT_NE(ui().lastMessage().find("The credits were not posted"), std::string::npos);
    EXPECT_FALSE(fileBytes(errorFile(true)).empty());
    finish();
}

TEST_P(NchargeTest, ACreditWithoutItsSalesPaymentFailsAndIsNeverPosted) {
    // The original order now leads to no payment, so there is no gateway id for the credit to
    // refer to. The credits batch exists but has nothing to send, and the second post is left out:
    // one reply is enough.
    update("orders", "ordernum", whole(3001), {{"paynum", whole(0)}});
    auto server = peer({HttpsPeerReply::answer("batchsuccess=1")});
    EXPECT_EQ(write(), 4);
    EXPECT_EQ(server->requests().size(), 1u);
    const platform::Record credit = batchRow(run().ln_credits_batchno, 3004);
    EXPECT_TRUE(credit.get("failed").logical());
    EXPECT_EQ(platform::textOf(credit.get("failreas")),
              "Unable to locate original order NCharge information. Credit not sent to Ncharge.");
    EXPECT_FALSE(credit.get("senttoicv").logical());
    // The failed credit is held although it was never sent, so a pending order alone does not
    // prove that its row went out.
    EXPECT_TRUE(orderRow(3004).get("pending").logical());
    EXPECT_EQ(run().ln_credits_sentcnt, 0);
    EXPECT_EQ(ui().lastMessage().rfind(" NCharge Funding sale export batch has been posted. ", 0),
              0u);
    finish();
}

TEST_P(NchargeTest, AGatewayWithAnotherHostsCertificateIsRefusedAndAClearStringMovesToTheVault) {
    // A string stored in the clear before the vault is read, and sealed at this first use.
    setDataSetRow("datacfg", {{"ncstring", text(kSecret)}, {"ncstring_enc", text("")}});
    // Built here and not through peer(), as this peer needs a certificate for another host. Its CA
    // file is accepted and the connection is led to it as usual, which leaves the host name as the
    // reason for the refusal.
    auto server = std::make_unique<HttpsPeer>(
        std::vector<HttpsPeerReply>{HttpsPeerReply::answer("batchsuccess=1")}, "ncserver", true);
    ASSERT_TRUE(server->started());
    cp::nchargeLink(session()).options.caFile = server->caFile();
    cp::nchargeLink(session()).options.connectTo = {server->connectTo()};
    ui().expectYesNo("Create Credit Card request file?", true);
    ui().expectYesNo(kResend, false);
    ui().expectYesNo(kProceed, false);
    EXPECT_EQ(cp::cc_requestfile_ncharge(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(server->requests().size(), 0u) << "no request may reach an unverified peer";
    EXPECT_FALSE(fileBytes(errorFile()).empty());
    EXPECT_EQ(sentOrders(), std::vector<int64_t>{});
    // The string is sealed although the post fails: the clear field now holds the marker, and the
    // sealed one must not show the string in readable form.
    const platform::Record settings = row("datacfg", "ncsite_id", text("SITE77"));
    EXPECT_EQ(platform::textOf(settings.get("ncstring")), std::string(config::kSecretMarker));
    EXPECT_EQ(platform::textOf(settings.get("ncstring_enc")).find(kSecret), std::string::npos);
    EXPECT_EQ(leaks({outsideFolder()}, {kSecret}), std::vector<std::string>{});
    finish();
}

// Starts each test from a batch whose sales and credits were both posted, so that its rows are
// marked as sent and wait for answers.
class NchargeAnswerTest : public NchargeTest {
protected:
    void SetUp() override {
        NchargeTest::SetUp();
        // The peer lives only until SetUp returns, so the evaluation has to work from files and
        // rows without a gateway.
        auto server = peer(
            {HttpsPeerReply::answer("batchsuccess=1"), HttpsPeerReply::answer("batchsuccess=1")});
        ASSERT_EQ(write(), 4);
        ui().clear();
    }
    // Hands the file over directly, without a file dialog. 0 means that the file was evaluated,
    // even with declines and stray rows in it; -1 means that it was refused.
    int evaluate(const std::string& bytes, int64_t batchno = kOutsideBatch) {
        const fs::path file = outsideFolder() / "answer.txt";
        writeBytes(file, bytes);
        return cp::nchargeProcessAnsFile(session(), batchno, "processed", file);
    }
};

TEST_P(NchargeAnswerTest, ApprovalsDeclinesCreditsAndStrayRows) {
    update("payments", "paynum", whole(3002), {{"icvstatus", text("before")}});
    // The failed attempts hold the payment's orders without pending them.
    setDataSetRow("datacfg", {{"badcctries", whole(1)}});
    ui().expectYesNo("not processed", false);
    ui().expectYesNo("Print a report of these 'lost' orders?", false);
    // Answer 1 approves order 3001, 2 and 3 decline 3002 and 3003, 4 names no row, 5 is a credit
    // and 6 names a row that does not exist. Order 3007 gets no answer and is the one lost order
    // reported below.
    EXPECT_EQ(evaluate("batchsuccess=1\r\n"
                       "1_transid=105\r\n1_success=1\r\n1_status=1\r\n1_errormsg=OK, fine\r\n"
                       "1_orderid=NC-A\r\n"
                       "2_transid=101\r\n2_success=0\r\n2_status=15\r\n2_errormsg=Declined\r\n"
                       "2_orderid=NC-B\r\n"
                       "3_transid=104\r\n3_status=7\r\n"
                       "4_success=1\r\n"
                       "5_transid=105\r\n5_action=credit\r\n5_success=1\r\n5_status=1\r\n"
                       "6_transid=999\r\n6_success=1\r\n"),
              0);
    const platform::Record approved = batchRow(kOutsideBatch, 3001);
    EXPECT_TRUE(approved.get("processed").logical());
    EXPECT_EQ(platform::textOf(approved.get("approval")), "1 - OK");
    EXPECT_EQ(platform::textOf(paymentRow(3001).get("nchrg_id")), "NC-A");
    EXPECT_EQ(platform::textOf(paymentRow(3001).get("ccprocess")), "NCharge");
    const platform::Record released = orderRow(3001);
    EXPECT_FALSE(released.get("pending").logical());
    // Releasing the order clears pending and the reason but leaves the hold code in place.
    EXPECT_EQ(platform::textOf(released.get("holdcode")), "CCNCharge");
    EXPECT_EQ(platform::textOf(released.get("holdreason")), "");

    const platform::Record declined = batchRow(kOutsideBatch, 3002);
    EXPECT_TRUE(declined.get("failed").logical());
    EXPECT_EQ(platform::textOf(declined.get("failreas")),
              "15 - Declined\r15 - Permanent transaction failure");
    // The note is added behind the text already there and names the reply file of the post, not
    // the answer.txt that was evaluated.
    EXPECT_EQ(platform::textOf(paymentRow(3002).get("icvstatus")),
              "before\r" + replyFile().string() +
                  "\r15 - Declined\r15 - Permanent transaction failure\rNCharge declined on "
                  "03/05/2024 At 14:07:09 by User: ABC");
    EXPECT_EQ(platform::textOf(paymentRow(3002).get("nchrg_id")), "NC-B");
    const platform::Record held = orderRow(3002);
    EXPECT_FALSE(held.get("pending").logical());
    EXPECT_EQ(platform::textOf(held.get("holdcode")), "DEC CC");
    EXPECT_EQ(platform::textOf(held.get("holdreason")), "Declined Credit Card");
    EXPECT_TRUE(held.get("holduntil").isEmpty());
    const std::string history = platform::textOf(held.get("odrstatus"));
    EXPECT_NE(history.find("Credit Card failed: 1 time.    - Date:  03/05/2024 Time:  14:07:09   "
                           "by: ABC\r"),
              std::string::npos)
        << history;
    // The reason follows the stamp without a separator and must be the very end of the history,
    // behind the line that counts the attempt.
    const std::string tail = std::string("\r Credit card was declined on: ") + kStamp +
                             "15 - Declined\r15 - Permanent transaction failure";
    EXPECT_EQ(history.substr(history.size() - tail.size()), tail);

    // No success line declines; no transid line is skipped without a word.
    EXPECT_TRUE(batchRow(kOutsideBatch, 3003).get("failed").logical());
    // The credit reaches the refund order's row in the credits batch.
    EXPECT_TRUE(batchRow(run().ln_credits_batchno, 3004).get("processed").logical());
    const std::string shown = shownTexts();
    EXPECT_NE(shown.find("ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch ID:"
                         "        999"),
              std::string::npos);
    EXPECT_NE(shown.find("NCharge batch file processing complete.\rTotal number of records "
                         "successfully processed: "),
              std::string::npos);
    EXPECT_NE(shown.find("ERROR 450: There were 1 orders that were sent to NCharge but were not "
                         "returned in the answer file."),
              std::string::npos);
    EXPECT_TRUE(fs::exists(outsideFolder() / "NCharge_Batch_57_Processed_Request.BAK"));
    EXPECT_TRUE(fs::exists(outsideFolder() / "NCharge_Batch_57_Processed_Answser.BAK"));
    EXPECT_FALSE(fs::exists(replyFile()));
    finish();
}

TEST_P(NchargeAnswerTest, RepeatedLateAndForeignAnswersChangeNothingTwice) {
    // Settled before: only the note. Another processor's batch: never answered.
    update("payments", "paynum", whole(3007),
           {{"paysettldt", platform::Value(platform::Date(2024, 3, 1))}, {"icvstatus", text("s")}});
    cardOrder(4001, 11, "8.00");
    OutsideFixtureRow other = fixtureRows()[0];
    other.id = 201;
    other.ordernum = 4001;
    other.paynum = 4001;
    other.amount = "8.00";
    addBatchRow(90, other, false, {{"senttoicv", flag(true)}});
    // Row 201 is marked as sent and looks ready for an answer; what sets it apart is the processor
    // named in its batch header.
    addHeader(90, {{"ccprocess", text("Echonline")}});
    ui().expectYesNo("Print", false);
    ui().expectYesNo("Print", false);
    // Row 107 is declined after its payment was settled, 201 belongs to the other processor, and
    // 105 is approved and then declined in one file: the first answer stands and the repeat is
    // reported.
    const std::string bytes =
        "1_transid=107\r\n1_success=0\r\n"
        "2_transid=201\r\n2_success=1\r\n"
        "3_transid=105\r\n3_success=1\r\n"
        "4_transid=105\r\n4_success=0\r\n";
    EXPECT_EQ(evaluate(bytes), 0);
    EXPECT_EQ(platform::textOf(paymentRow(3007).get("icvstatus")),
              "sDeclined record processed AFTER the settled record. On: " + std::string(kStamp));
    // An ordinary decline would put DEC CC here; with the payment settled, the order keeps the
    // hold of the request.
    EXPECT_EQ(platform::textOf(orderRow(3007).get("holdcode")), "CCNCharge");
    EXPECT_FALSE(batchRow(90, 4001).get("processed").logical());
    EXPECT_TRUE(batchRow(kOutsideBatch, 3001).get("processed").logical());
    EXPECT_NE(shownTexts().find("more than once"), std::string::npos);

    // The same answer again applies nothing twice.
    const std::string before = platform::textOf(paymentRow(3001).get("icvstatus"));
    ui().expectYesNo("Print", false);
    ui().expectYesNo("Print", false);
    EXPECT_EQ(evaluate(bytes), 0);
    EXPECT_EQ(platform::textOf(paymentRow(3001).get("icvstatus")), before);

    // An empty file is refused.
    EXPECT_EQ(evaluate(""), -1);
    EXPECT_EQ(ui().lastMessage(), "ERROR 1002: Answer file is empty!");
    finish();
}

// Parameterized tests run only for an instantiated fixture, and a derived fixture does not take
// over the instantiation of its base, so each class needs its own line.
QUORVANE_INSTANTIATE_ENGINES(NchargeTest);
QUORVANE_INSTANTIATE_ENGINES(NchargeAnswerTest);

}  // namespace
}  // namespace quorvane::testing
