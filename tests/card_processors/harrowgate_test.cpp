// Client 53's Harrowgate exchange on both engines: the authorisation request written byte for
// byte, marked and held, encrypted for "ostrander" and sent; the billing file that settles its
// batch at once; the response fetched, decrypted and evaluated; the routing of client 53's
// names; and what a refused login, a missing file, a wrong pass phrase, a missing key or a
// damaged file leave behind.

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "card_batches/batch_send.h"
#include "card_processors/batch_contract.h"
#include "card_processors/harrowgate_fixture.h"
#include "platform/ui/scripted_ui.h"
#include "support/ftp_peer.h"

namespace quorvane::testing {
namespace {

namespace cp = card_processors;
namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// The golden files of the request and the billing file are read from here. They hold the expected
// bytes in full, so a change of layout, padding or line ending fails the comparison.
const fs::path kData = QUORVANE_HARROWGATE_DATA;
// The sessions run at a fixed moment. Order histories show it on a twelve-hour clock, as here,
// while payment and failure texts show the same moment as 14:07:09, and the billing file name
// carries 0305 from it.
constexpr const char* kHistoryStamp = "03/05/2024 02:07:09 PM";

// Masks out the group and others bits and wants none of them set; the owner's own bits are not
// looked at. A file that does not exist has unknown permissions, which have these bits set, so it
// counts as not owner-only instead of passing by accident.
bool ownerOnly(const fs::path& file) {
    return (fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all)) ==
           fs::perms::none;
}

// Drives the request writer directly, without the batch screen. Each test first loads the fixture
// batch and queues the answers to the dialogs it expects, because the run asks for them while it
// works.
class HarrowgateRequestTest : public HarrowgateTest {
protected:
    // Gives the writer's own result: the number of rows written to the file, or -1 when the run
    // stops without sending. The count stays positive when the file was written but the transfer
    // failed, so a caller cannot read success of the send from it.
    int64_t sendRequest() {
        return cp::cc_requestfile_harrowgate_processor(session(), kOutsideBatch, "processed");
    }
};

// The fixture has seven rows, 3001 to 3007, and the customer of 3006 has no record. Six rows are
// therefore sent, and the loop below checks both sides: six marked and held, one left as it was.
TEST_P(HarrowgateRequestTest, TheRequestIsWrittenHeldEncryptedAndSent) {
    fixtureBatch("Harrowgate");
    expectOptions(true);
    EXPECT_EQ(sendRequest(), 6);
    // The batch screen takes its sent count from the run state, so it must agree with the returned
    // number.
    EXPECT_EQ(cp::batchRun(session()).sentcnt, 6);
    expectGolden(requestFile(), kData / "fixture_request.AUT1.expected");
    // The plain request carries card numbers, so neither the group nor others may have access to
    // it while it waits on disk.
    EXPECT_TRUE(ownerOnly(requestFile()));
    // Harrowgate reads exactly the plain request from the file sent to its folder.
    ASSERT_EQ(m_ftp->calls().size(), 1U);
    // The transfer is named by server, account and remote path. Harrowgate has two accounts, and
    // the request must go to the authorisation one; the billing tests check the other.
    EXPECT_EQ(m_ftp->calls()[0].kind, "put");
    EXPECT_EQ(m_ftp->calls()[0].server, "hgauth");
    EXPECT_EQ(m_ftp->calls()[0].user, "auth");
    EXPECT_EQ(m_ftp->calls()[0].remoteName, "in/QV.HG01.AUTH");
    EXPECT_EQ(requestAsReceived(), fileBytes(requestFile()));
    // Had the encryption step merely copied its input, the two files would be equal.
    EXPECT_NE(fileBytes(encryptedRequest()), fileBytes(requestFile()));

    for (const OutsideFixtureRow& r : fixtureRows()) {
        SCOPED_TRACE(r.ordernum);
        const platform::Record order = orderRow(r.ordernum);
        if (r.missingCustomer) {
            // No record: left open, not held, named in the closing message.
            EXPECT_FALSE(batchRow(kOutsideBatch, r.ordernum).get("senttoicv").logical());
            EXPECT_FALSE(order.get("pending").logical());
            continue;
        }
        // The mark in the batch row and the hold on the order belong together: the first keeps a
        // rerun from sending the row again, the second keeps the order waiting until the response
        // is evaluated.
        EXPECT_TRUE(batchRow(kOutsideBatch, r.ordernum).get("senttoicv").logical());
        EXPECT_TRUE(order.get("pending").logical());
        // `orders.holdcode` holds nine characters.
        EXPECT_EQ(textIn(order, "holdcode"), "Harrowgat");
        // The reason is stored in full, unlike the code above, which loses the last of the ten
        // letters of the processor's name.
        EXPECT_EQ(textIn(order, "holdreason"), "Harrowgate Authorization Batch");
        // The whole field is compared, not just its end, so the fixture orders must start with an
        // empty history. Spaces count too, the leading one and the double ones included.
        EXPECT_EQ(textIn(order, "odrstatus"),
                  std::string(" This order has be sent to Harrowgate for cc authorization  "
                              "Waiting for response. Batch#: 57 Sent on ") +
                      kHistoryStamp + " by: ABC");
    }
    const std::string closing = ui().lastMessage();
    EXPECT_THAT(closing, HasSubstr(" Authorization file " + requestFile().string() +
                                   "\r\r has been encrypted and sent to Harrowgate. "));
    // The skipped row must be named to the user, since nothing in the file or in its marks shows
    // that it was left out.
    EXPECT_THAT(closing, HasSubstr("3006"));
}

// The second argument of expectOptions is the way the dialog is closed; false cancels it. Both the
// result and the run's sent count become -1, and neither a file nor a mark may appear, so the
// batch can be started again as if nothing had happened.
TEST_P(HarrowgateRequestTest, CancelInTheOptionsChangesNothing) {
    fixtureBatch("Harrowgate");
    expectOptions(true, false);
    EXPECT_EQ(sendRequest(), -1);
    EXPECT_EQ(cp::batchRun(session()).sentcnt, -1);
    EXPECT_EQ(ui().shown().back().text, " Process Aborted ");
    // The abort text is a notice that goes away after three seconds by itself, so the test checks
    // the time along with the words.
    EXPECT_EQ(ui().noticeTimes().back(), std::chrono::seconds(3));
    EXPECT_FALSE(fs::exists(requestFile()));
    for (const platform::Record& row : batchRows(kOutsideBatch)) {
        EXPECT_FALSE(row.get("senttoicv").logical());
    }
}

// The folder is checked before anything is asked. No options answer is queued here, and the list
// of shown screens must stay empty.
TEST_P(HarrowgateRequestTest, AMissingCardFolderStopsBeforeTheDialog) {
    fixtureBatch("Harrowgate");
    setDataSetRow("datacfg", {{"ext_cc_dir", text((outsideFolder() / "gone").string())}});
    EXPECT_EQ(sendRequest(), -1);
    EXPECT_EQ(ui().lastMessage(),
              "The CC (datacfg.ext_cc_dir) directory is not a valid directory.  Please correct "
              "this before continuing.");
    EXPECT_TRUE(m_rig->screens.shown.empty());
}

// Switching FTP off also switches the encryption off, as there is nothing to transfer. The rows
// are still marked and the orders held, because the user is now expected to send the plain file by
// hand and the batch waits for a response all the same.
TEST_P(HarrowgateRequestTest, WithoutFtpTheFileIsOnlyWrittenAndTheOrdersStillHeld) {
    fixtureBatch("Harrowgate");
    expectOptions(false);
    ui().expectSystemBox("File has NOT been encrypted / sent to Harrowgate",
                         platform::BoxAnswer::Ok);
    EXPECT_EQ(sendRequest(), 6);
    expectGolden(requestFile(), kData / "fixture_request.AUT1.expected");
    EXPECT_FALSE(fs::exists(encryptedRequest()));
    EXPECT_TRUE(m_ftp->calls().empty());
    EXPECT_TRUE(orderRow(3001).get("pending").logical());
}

// Only the stored password is changed, so the run gets through writing and marking and fails at
// the transfer. The result is still 6, and the message gives the path of the file that the user
// has to send.
TEST_P(HarrowgateRequestTest, ARefusedLoginLeavesTheMarksAndNamesTheFileToSend) {
    fixtureBatch("Harrowgate");
    storeSecret("ftppssword", "wrong-password");
    expectOptions(true);
    EXPECT_EQ(sendRequest(), 6);
    EXPECT_FALSE(fs::exists(sentRequest()));
    EXPECT_THAT(ui().lastMessage(), HasSubstr(" Unable to encrypt / FTP authorization file. \r\r "
                                              "You must manually send the file: \r\r" +
                                              requestFile().string()));
    // The marks were committed before the send: a rerun sends nothing twice.
    EXPECT_TRUE(batchRow(kOutsideBatch, 3001).get("senttoicv").logical());
    // The texts shown during the run are searched for the password, because an error text of a
    // transfer could easily repeat the login it was given.
    EXPECT_THAT(shownTexts(), Not(HasSubstr("wrong-password")));
}

// The key folder is replaced by an empty one, so there is no key for the recipient. The send is
// then dropped before any FTP call, and the plain file must not go out in place of the encrypted
// one.
TEST_P(HarrowgateRequestTest, AMissingRecipientKeyDropsTheSend) {
    fixtureBatch("Harrowgate");
    GpgHome empty;
    setDataSetRow("datacfg", {{"pgpkeydir", text(empty.path().string())}});
    expectOptions(true);
    ui().expectSystemBox("File has NOT been encrypted / sent to Harrowgate",
                         platform::BoxAnswer::Ok);
    EXPECT_EQ(sendRequest(), 6);
    EXPECT_TRUE(m_ftp->calls().empty());
    EXPECT_FALSE(fs::exists(encryptedRequest()));
    // The plain request stays behind, so the user still has a file to send.
    EXPECT_TRUE(fs::exists(requestFile()));
}

// The amount field of a request record is seven digits of cents, so 99999.99 is the largest amount
// it takes. 100000.00 would need the eight digits 10000000, and cutting them to seven would ask
// for a different sum. The row is failed instead, and the other five are sent.
TEST_P(HarrowgateRequestTest, AnAmountTooLargeFailsItsRowAndIsNeverWrittenCut) {
    fixtureBatch("Harrowgate");
    update("ccbatch", "ordernum", whole(3007), {{"odr_total", amount("100000.00")}});
    expectOptions(true);
    EXPECT_EQ(sendRequest(), 5);
    const platform::Record row = batchRow(kOutsideBatch, 3007);
    EXPECT_TRUE(row.get("failed").logical());
    EXPECT_EQ(textIn(row, "failreas"), "Amount too large for the Harrowgate file.");
    // A failed row must not hold its order: no response would ever come to release it.
    EXPECT_FALSE(orderRow(3007).get("pending").logical());
    // Five records and no trace of the failed customer's name show that the row was dropped before
    // writing, not written and then marked.
    EXPECT_EQ(recordsOf(fileBytes(requestFile())).size(), 5U);
    EXPECT_THAT(fileBytes(requestFile()), Not(HasSubstr("Eve, Adams")));
}

// Two different guards are checked in turn. The mark on each row stops a second send of batch 57,
// and the check for a waiting batch stops batch 58, although its one row is new and could be sent.
// Without the second guard the new request would replace the file of a batch whose response is
// still to come.
TEST_P(HarrowgateRequestTest, NoRowIsSentTwiceAndNoBatchGoesOutWhileAnotherWaits) {
    fixtureBatch("Harrowgate");
    expectOptions(true);
    ASSERT_EQ(sendRequest(), 6);
    // Kept to prove at the end that neither of the two refused runs touched the file.
    const std::string first = fileBytes(requestFile());
    // The same batch again: only the row without a customer is open, and it is not sent.
    expectOptions(true);
    EXPECT_EQ(sendRequest(), -1);
    EXPECT_THAT(ui().lastMessage(), HasSubstr(" Harrowgate file was not created. "));
    // Another batch while this one waits for its response: refused, nothing replaced.
    cardOrder(3100, 11, "20.00");
    addBatchRow(58,
                {.id = 201, .ordernum = 3100, .paynum = 3100, .custnum = 11, .amount = "20.00"});
    addHeader(58, {{"ccprocess", text("Harrowgate")}});
    expectOptions(true);
    EXPECT_EQ(cp::cc_requestfile_harrowgate_processor(session(), 58, "processed"), -1);
    EXPECT_THAT(ui().lastMessage(), HasSubstr("Another Harrowgate batch was sent"));
    EXPECT_EQ(fileBytes(requestFile()), first);
    // The one call is that of the first run; the two later ones ended before the transfer.
    EXPECT_EQ(m_ftp->calls().size(), 1U);
    EXPECT_FALSE(batchRow(58, 3100).get("senttoicv").logical());
}

// The bodies of TEST_P run only for the parameters an instantiation gives them, so each class in
// this file needs this line, and a new class needs its own.
QUORVANE_INSTANTIATE_ENGINES(HarrowgateRequestTest);

// --- billing ---------------------------------------------------------------------------------

class HarrowgateBillingTest : public HarrowgateTest {
protected:
    // Loads the fixture as a settlement batch and gives its orders the amounts and tax states the
    // billing record is built from. The base set-up must come first, since it prepares the session
    // and the data that the calls below write to.
    void SetUp() override {
        HarrowgateTest::SetUp();
        fixtureBatch("Harrowgate", true);
        // Only NY and TX get a code. DE and ON, used by 3003 and 3005, have no row, so the golden
        // file also covers states without a code.
        add("hgstatecode", {{"state", text("NY")}, {"code", text("31")}});
        add("hgstatecode", {{"state", text("TX")}, {"code", text("44")}});
        // Sets the parts of an order's amount one by one. They add up with the discount taken off:
        // 3002 gives 10.00 + 1.25 + 1.09 = 12.34, and 3007 gives 103.50 + 10.00 + 8.25 - 1.75 =
        // 120.00.
        const auto amounts = [this](int64_t ordernum, const char* state, const char* subtotal,
                                    const char* shipping, const char* tax, const char* disc) {
            update("orders", "ordernum", whole(ordernum),
                   {{"taxstate", text(state)},
                    {"subtotal", amount(subtotal)},
                    {"shipping", amount(shipping)},
                    {"tax", amount(tax)},
                    {"odr_disc", amount(disc)}});
        };
        amounts(3001, "NY", "45.00", "4.50", "0", "0");
        amounts(3002, "NY", "10.00", "1.25", "1.09", "0");
        amounts(3003, "DE", "25.00", "0", "0", "0");
        // A negative subtotal puts a credit into the file, so the golden file also fixes how a
        // sign is written.
        amounts(3004, "NY", "-5.00", "0", "0", "0");
        amounts(3005, "ON", "30.00", "0", "0", "0");
        amounts(3007, "TX", "103.50", "10.00", "8.25", "1.75");
        // 3006 is selected like the others, though it gets no amounts: it has no customer record,
        // and the run itself must leave it out.
        select({3001, 3002, 3003, 3004, 3005, 3006, 3007});
    }
    // Result as for the request: the number of rows billed, or -1 when nothing was done.
    int64_t bill(int64_t batchno = kOutsideBatch) {
        return cp::cc_billingfile_harrowgate_processor(session(), batchno, "settled");
    }
    // The name carries the month and day, 0305, and no batch number. Two billing files of one day
    // therefore have the same name, which is why the second one asks first.
    fs::path billingFile() const { return m_staging / "ASWC0305.txt"; }
};

// Billing has no response to wait for, so one run writes the file, sends it and closes the rows.
// The test reads the batch row, the payment and the order of each fixture row, because all three
// must change together.
TEST_P(HarrowgateBillingTest, TheBillingFileIsWrittenSentAndSettlesItsBatchAtOnce) {
    expectOptions(true);
    EXPECT_EQ(bill(), 6);
    expectGolden(billingFile(), kData / "fixture_billing.txt.expected");
    // The billing file arrives as it was written: unlike the request, it is not encrypted.
    EXPECT_EQ(fileBytes(sentBilling()), fileBytes(billingFile()));
    ASSERT_EQ(m_ftp->calls().size(), 1U);
    // A second account with its own server and user, kept apart from the one used for
    // authorisations.
    EXPECT_EQ(m_ftp->calls()[0].server, "hgbill");
    EXPECT_EQ(m_ftp->calls()[0].user, "bill");
    // Only the first 50 characters are compared. The leading words take 14 of them, so the check
    // reaches 36 characters into the path and, with a long path, not the words after it.
    EXPECT_EQ(ui().lastMessage().substr(0, 50),
              (" Billing file " + billingFile().string() + "\r\r has been sent to Harrowgate. ")
                  .substr(0, 50));
    for (const OutsideFixtureRow& r : fixtureRows()) {
        SCOPED_TRACE(r.ordernum);
        const platform::Record row = batchRow(kOutsideBatch, r.ordernum);
        const platform::Record order = orderRow(r.ordernum);
        const platform::Record payment = paymentRow(r.paynum);
        if (r.missingCustomer) {
            EXPECT_FALSE(row.get("settled").logical());
            EXPECT_FALSE(order.get("settled").logical());
            continue;
        }
        // With no answer to come, the run sets by itself the marks that an evaluation would
        // otherwise set, approval "A" included.
        EXPECT_TRUE(row.get("settled").logical());
        EXPECT_TRUE(row.get("processed").logical());
        EXPECT_TRUE(row.get("senttoicv").logical());
        EXPECT_EQ(textIn(row, "settlapp"), "A");
        EXPECT_EQ(textIn(payment, "paysettlap"), "A");
        EXPECT_EQ(textIn(payment, "payapprov"), "A");
        EXPECT_TRUE(payment.get("payvalidcc").logical());
        EXPECT_EQ(textIn(payment, "ccprocess"), "HARROWGATE");
        // Only the end of the status is compared, as the new line is appended after a carriage
        // return to whatever the payment already says.
        EXPECT_THAT(textIn(payment, "icvstatus"),
                    EndsWith("\rHarrowgate billed on 03/05/2024 At 14:07:09 by User: ABC"));
        EXPECT_TRUE(order.get("settled").logical());
        EXPECT_EQ(textIn(order, "approval"), "A");
        EXPECT_EQ(textIn(order, "settapprov"), "A");
        // Billing ends the wait: an order that was held is released and its hold code emptied.
        EXPECT_FALSE(order.get("pending").logical());
        EXPECT_EQ(textIn(order, "holdcode"), "");
        EXPECT_THAT(textIn(order, "odrstatus"),
                    EndsWith(std::string(" This order has be sent to Harrowgate for cc billing.  "
                                         "Batch#: 57 Sent on ") +
                             kHistoryStamp + " by: ABC"));
    }
}

// The second batch of the day meets the first one's file. Answering No must leave the local file,
// the sent copy and the new row as they were; because the row stays open, the same call can then
// be answered Yes and bills it.
TEST_P(HarrowgateBillingTest, ASecondBillingFileOfTheDayAsksAndKeepsTheFirstByDefault) {
    expectOptions(true);
    ASSERT_EQ(bill(), 6);
    const std::string first = fileBytes(billingFile());
    cardOrder(3100, 11, "20.00", {{"taxstate", text("NY")}, {"subtotal", amount("20.00")}});
    addBatchRow(58, {.id = 201, .ordernum = 3100, .paynum = 3100, .custnum = 11, .amount = "20.00"},
                true);
    addHeader(58, {{"ccprocess", text("Harrowgate")}, {"settlebtch", flag(true)}});
    expectOptions(true);
    ui().expectYesNo("already made today", false);
    EXPECT_EQ(bill(58), -1);
    EXPECT_EQ(fileBytes(billingFile()), first);
    EXPECT_EQ(fileBytes(sentBilling()), first);
    EXPECT_FALSE(batchRow(58, 3100).get("settled").logical());
    // Replacing it, when the user says so.
    expectOptions(true);
    ui().expectYesNo("already made today", true);
    EXPECT_EQ(bill(58), 1);
    // The order key in the file is HG01 followed by the order number padded to eight digits, so
    // 3100 becomes HG0100003100.
    EXPECT_THAT(fileBytes(sentBilling()), HasSubstr("HG0100003100"));
    EXPECT_TRUE(batchRow(58, 3100).get("settled").logical());
}

// The rows are settled before the transfer is tried, and a refused login does not undo this. The
// user sends the file by hand; were the rows opened again, the rerun would charge the cards a
// second time.
TEST_P(HarrowgateBillingTest, AFailedSendKeepsTheSettlementSoNoRerunBillsTwice) {
    // The billing account has its own stored password, separate from the one the request uses.
    storeSecret("ftppsswrd1", "not-the-password");
    expectOptions(true);
    EXPECT_EQ(bill(), 6);
    EXPECT_THAT(ui().lastMessage(), HasSubstr(" Unable to FTP billing file to Harrowgate. "));
    EXPECT_FALSE(fs::exists(sentBilling()));
    EXPECT_TRUE(batchRow(kOutsideBatch, 3001).get("settled").logical());
    expectOptions(true);
    EXPECT_EQ(bill(), -1);
    // The refused attempt is counted as a call. The rerun adds none, since the six rows are
    // settled and 3006 still has no customer.
    EXPECT_EQ(m_ftp->calls().size(), 1U);
}

// Only the shipping is raised, to 1000.00, and this is already too much for the billing file,
// though the request's amount field goes up to 99999.99. The limits of the two files differ, so a
// row may be authorised and still fail here.
TEST_P(HarrowgateBillingTest, AnAmountTooLargeFailsItsRow) {
    update("orders", "ordernum", whole(3007), {{"shipping", amount("1000.00")}});
    expectOptions(false);
    ui().expectSystemBox("You opted to manually send the file", platform::BoxAnswer::Ok);
    EXPECT_EQ(bill(), 5);
    const platform::Record row = batchRow(kOutsideBatch, 3007);
    EXPECT_TRUE(row.get("failed").logical());
    EXPECT_FALSE(row.get("settled").logical());
    EXPECT_EQ(textIn(row, "failreas"), "Amount too large for the Harrowgate file.");
    // The key of the failed order must be missing from the file; a shortened amount would bill the
    // wrong sum.
    EXPECT_THAT(fileBytes(billingFile()), Not(HasSubstr("HG0100003007")));
    EXPECT_TRUE(m_ftp->calls().empty());
}

QUORVANE_INSTANTIATE_ENGINES(HarrowgateBillingTest);

// --- the response ------------------------------------------------------------------------------

class HarrowgateResponseTest : public HarrowgateTest {
protected:
    // Makes a real request first, because the evaluation looks for rows that were sent and the
    // test responses are built from the very records of that request. A failed ASSERT here keeps
    // the test body from running, so the bodies may index m_records without checking its size.
    void SetUp() override {
        HarrowgateTest::SetUp();
        fixtureBatch("Harrowgate");
        select({3001, 3002, 3003, 3004, 3005, 3006, 3007});
        expectOptions(true);
        ASSERT_EQ(cp::cc_requestfile_harrowgate_processor(session(), kOutsideBatch, "processed"),
                  6);
        m_records = recordsOf(fileBytes(requestFile()));
        ASSERT_EQ(m_records.size(), 6U);
        cp::batchRun(session()).fromcustpscreen = true;
    }
    // Gives 0 when the response was evaluated, even if rows failed or were lost, and -1 when the
    // run stopped before changing anything.
    int evaluate() { return cp::cc_harrowgate_evaluate_resp(session(), kOutsideBatch, ""); }
    /// The closing questions of an evaluation with failed and lost rows, answered No.
    void expectClosingQuestions(bool failed, bool lost) {
        // The question about failed orders comes before the one about lost orders, and each is
        // asked only when there are such rows. A test must pass exactly what its response causes.
        if (failed) {
            ui().expectYesNo("orders that were not processed.  Print report of these?", false);
        }
        if (lost) {
            ui().expectYesNo("Print a report of these 'lost' orders?", false);
        }
    }

    /// The request records in order: 3001, 3002, 3003, 3004, 3005, 3007.
    std::vector<std::string> m_records;
};

// One row of the table below: the code sent back and the state expected afterwards. The values are
// given by position, so the order of the members matters. The defaults describe a row that got no
// answer: still pending, still held, nothing approved.
struct AnswerCase {
    int64_t ordernum;
    /// The code answered; '\0' for no record.
    char code;
    /// The payment is already valid before the answer.
    bool paymentValid = false;
    bool rowFailed = false;
    bool rowProcessed = false;
    const char* approval = "";
    bool orderPending = true;
    const char* holdcode = "Harrowgat";
    const char* payapprov = "";
};

// Only a capital T is a turndown. A blank, a small t and an X all authorise, and the code is
// stored as it came. One T meets a payment that is already valid: its row fails, but payment and
// order keep their state. 3007 gets no record at all and must count as lost.
TEST_P(HarrowgateResponseTest, EachCodeIsAppliedAsItsProcessorSays) {
    const std::vector<AnswerCase> cases = {
        // `orders.holdcode` holds nine characters: "Harrowgat", "Failed CC".
        {3001, ' ', false, false, true, "", false, "Harrowgat", ""},
        {3002, 'T', false, true, false, "T", true, "Failed CC", "T"},
        {3003, 't', false, false, true, "t", false, "Harrowgat", "t"},
        {3004, 'T', true, true, false, "T", true, "Harrowgat", "PRIOR"},
        {3005, 'X', false, false, true, "X", false, "Harrowgat", "X"},
        {3007, '\0', false, false, false, "", true, "Harrowgat", ""},
    };
    std::string response;
    for (size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].paymentValid) {
            // Must be set before the evaluation, which decides by this flag whether a turndown may
            // touch the payment. The old approval PRIOR serves as a mark: it is still there
            // afterwards if nothing was overwritten.
            update("payments", "paynum", whole(cases[i].ordernum),
                   {{"payvalidcc", flag(true)}, {"payapprov", text("PRIOR")}});
        }
        if (cases[i].code != '\0') {
            response += answered(m_records[i], cases[i].code);
        }
    }
    // A record naming no row of the batch.
    std::string stranger = m_records[0];
    // The first ten characters of a record are the account by which its row is found. No row has
    // this one, so the record is reported and passed over without stopping the rest.
    stranger.replace(0, 10, "9999999999");
    response += answered(stranger, ' ');
    respond(response);
    expectOptions(true);
    expectClosingQuestions(true, true);
    EXPECT_EQ(evaluate(), 0);

    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.ordernum);
        const platform::Record row = batchRow(kOutsideBatch, c.ordernum);
        const platform::Record order = orderRow(c.ordernum);
        const platform::Record payment = paymentRow(c.ordernum);
        EXPECT_EQ(row.get("failed").logical(), c.rowFailed);
        EXPECT_EQ(row.get("processed").logical(), c.rowProcessed);
        EXPECT_EQ(textIn(row, "approval"), c.approval);
        EXPECT_EQ(order.get("pending").logical(), c.orderPending);
        EXPECT_EQ(textIn(order, "holdcode"), c.holdcode);
        EXPECT_EQ(textIn(payment, "payapprov"), c.payapprov);
        // Both turndowns fail their batch row in the same way, whether the payment was valid
        // before or not.
        if (c.rowFailed) {
            EXPECT_EQ(textIn(row, "failreas"), "Harrowgate TURNDOWN");
            EXPECT_EQ(textIn(row, "failedtype"), "R");
        }
        if (c.rowProcessed) {
            EXPECT_TRUE(order.get("processed").logical());
            EXPECT_TRUE(order.get("validcc").logical());
            EXPECT_EQ(textIn(order, "holdreason"), "");
            EXPECT_EQ(textIn(payment, "ccprocess"), "HARROWGATE");
            EXPECT_THAT(textIn(payment, "icvstatus"),
                        EndsWith("Harrowgate authorized on 03/05/2024 At 14:07:09 by User: ABC"));
            // The card's verification value is needed for the authorisation only, so it is emptied
            // once the row is processed.
            EXPECT_EQ(textIn(row, "cvv2"), "");
        }
    }
    // The turndown of a payment not yet valid holds the order as the processor says.
    const platform::Record declined = orderRow(3002);
    EXPECT_EQ(textIn(declined, "holdreason"), " Failed credit card attempt.");
    EXPECT_THAT(textIn(declined, "odrstatus"),
                EndsWith("\rCredit Card failed.  - Date:  03/05/2024 Time:  14:07:09   by: ABC"));
    EXPECT_THAT(textIn(paymentRow(3002), "icvstatus"),
                EndsWith("Harrowgate TURNDOWN on 03/05/2024 At 14:07:09 by User: ABC"));
    // One already valid keeps its payment and order as they were.
    EXPECT_TRUE(paymentRow(3004).get("payvalidcc").logical());

    // The progress names each record in ten characters.
    std::vector<std::string> waits;
    for (const platform::ShownEntry& entry : ui().shown()) {
        if (entry.kind == platform::ShownKind::Wait) {
            waits.push_back(entry.text);
        }
    }
    // The number is right-aligned in ten places. Five answers and the unknown record make six, so
    // the progress counts records read, while the closing message below counts the five that found
    // their row.
    EXPECT_THAT(waits, ::testing::Contains("Evaluating record:          6"));
    const std::vector<std::string> messages = ui().messages(platform::MessageKind::Message);
    EXPECT_THAT(messages, ::testing::Contains(
                              "ERROR 240: Unable to locate CCBATCH record.  Looking for account: "
                              "9999999999"));
    EXPECT_THAT(messages, ::testing::Contains("Harrowgate batch file processing complete.\rTotal "
                                              "number of records successfully processed: 5"));
    EXPECT_THAT(messages, ::testing::Contains("ERROR 450: There were 1 orders that were sent to "
                                              "Harrowgate but were not returned in the respose "
                                              "file."));
    const std::optional<platform::Record> head = header(kOutsideBatch);
    ASSERT_TRUE(head);
    // Three authorised (3001, 3003, 3005) and two turned down (3002, 3004). The lost 3007 is in
    // neither count.
    EXPECT_EQ(head->get("successcnt").integer(), 3);
    EXPECT_EQ(head->get("failedcnt").integer(), 2);
    // The batch counts as answered even though one row was lost; the user learns of that row from
    // the message alone.
    EXPECT_TRUE(head->get("procans").logical());

    // The plain files are gone; the response is kept masked; the fetched one stays encrypted.
    EXPECT_FALSE(fs::exists(requestFile()));
    EXPECT_FALSE(fs::exists(plainResponse()));
    EXPECT_TRUE(fs::exists(fetchedResponse()));
    const fs::path backup = outsideFolder() / "Harrowgate_Batch_57_Response.BAK";
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_TRUE(ownerOnly(backup));
    EXPECT_THAT(fileBytes(backup), HasSubstr("******1111    Denise, Tremblay"));
    // The mask leaves the last four digits readable. Neither of these ten-digit runs from the card
    // numbers may be left in the file that is kept.
    EXPECT_THAT(fileBytes(backup), Not(HasSubstr("4111111111")));
    EXPECT_THAT(fileBytes(backup), Not(HasSubstr("3400000000")));
}

// The same response is fetched and evaluated twice. Rows that are already answered must be passed
// over, or histories would grow with each run. The question about failed orders still comes the
// second time, because 3002 remains failed.
TEST_P(HarrowgateResponseTest, EvaluatingAgainAppliesNothingTwiceAndKeepsTheFirstBackup) {
    std::string response;
    for (size_t i = 0; i < m_records.size(); ++i) {
        // Index 1 is order 3002, the only one turned down.
        response += answered(m_records[i], i == 1 ? 'T' : 'A');
    }
    respond(response);
    expectOptions(true);
    expectClosingQuestions(true, false);
    ASSERT_EQ(evaluate(), 0);
    const std::string history = textIn(orderRow(3001), "odrstatus");
    const std::string payment = textIn(paymentRow(3001), "icvstatus");
    expectOptions(true);
    expectClosingQuestions(true, false);
    EXPECT_EQ(evaluate(), 0);
    EXPECT_EQ(textIn(orderRow(3001), "odrstatus"), history);
    EXPECT_EQ(textIn(paymentRow(3001), "icvstatus"), payment);
    EXPECT_TRUE(fs::exists(outsideFolder() / "Harrowgate_Batch_57_Response.BAK"));
    // A later backup gets a number added to its name, so the record of the first evaluation is
    // never replaced.
    EXPECT_TRUE(fs::exists(outsideFolder() / "Harrowgate_Batch_57_Response_2.BAK"));
}

// Settling along with the authorisation is switched on both in the configuration and on the rows.
// The response must still not settle anything, because settlement goes through the billing file;
// marking the rows settled here would keep them from ever being billed.
TEST_P(HarrowgateResponseTest, UnderOnePassTheResponseStillOnlyAuthorises) {
    setInstallationRow("cfg", {{"dfsettlecc", flag(true)}});
    for (const OutsideFixtureRow& r : fixtureRows()) {
        update("ccbatch", "ordernum", whole(r.ordernum), {{"settlecc", flag(true)}});
    }
    std::string response;
    for (const std::string& record : m_records) {
        response += answered(record, 'A');
    }
    respond(response);
    expectOptions(true);
    ASSERT_EQ(evaluate(), 0);
    // No closing questions were queued: every record sent was answered, and 3006 was never sent,
    // so it is neither failed nor lost.
    for (int64_t ordernum : {3001, 3002, 3003, 3004, 3005, 3007}) {
        SCOPED_TRACE(ordernum);
        EXPECT_TRUE(batchRow(kOutsideBatch, ordernum).get("processed").logical());
        EXPECT_FALSE(batchRow(kOutsideBatch, ordernum).get("settled").logical());
        EXPECT_FALSE(orderRow(ordernum).get("settled").logical());
        EXPECT_EQ(textIn(paymentRow(ordernum), "paysettlap"), "");
    }
    // Evaluated again, every row counts as answered already.
    const std::string history = textIn(paymentRow(3001), "icvstatus");
    expectOptions(true);
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(textIn(paymentRow(3001), "icvstatus"), history);
}

// A row is found by account and whole dollars, so 12.34 and 12.00 on one account give the same
// key. The answers are then taken in the order of the rows, each using up one row. Were the first
// row found again, the approval would land on the declined order 3002.
TEST_P(HarrowgateResponseTest, DuplicateKeysAnswerTheirRowsInTurn) {
    // 3005 now shares 3002's account and whole dollars: 12.34 and 12.00.
    update("ccbatch", "ordernum", whole(3005), {{"odr_total", amount("12.00")}});
    std::string response = answered(m_records[1], 'T');
    std::string second = m_records[4];
    // The record was written before the amount was changed, so its amount field is brought into
    // line: seven digits of cents from position 203, where 0001200 stands for 12.00.
    second.replace(203, 7, "0001200");
    response += answered(second, 'A');
    respond(response);
    expectOptions(true);
    // Only two of the six records are answered, so the remaining four rows are lost.
    expectClosingQuestions(true, true);
    ASSERT_EQ(evaluate(), 0);
    // The first answer takes the first row of the key, the second the next one.
    EXPECT_TRUE(batchRow(kOutsideBatch, 3002).get("failed").logical());
    EXPECT_TRUE(batchRow(kOutsideBatch, 3005).get("processed").logical());
    EXPECT_EQ(textIn(batchRow(kOutsideBatch, 3005), "approval"), "A");
}

// An empty response is not an error: the evaluation ends with 0 and the batch counts as answered.
// With no record read, the completion message is left out and all six sent rows are reported lost.
TEST_P(HarrowgateResponseTest, AnEmptyResponseEvaluatesNothingAndReportsEverySentRowLost) {
    respond("");
    expectOptions(true);
    expectClosingQuestions(false, true);
    EXPECT_EQ(evaluate(), 0);
    const std::vector<std::string> messages = ui().messages(platform::MessageKind::Message);
    EXPECT_THAT(messages, ::testing::Contains("ERROR 450: There were 6 orders that were sent to "
                                              "Harrowgate but were not returned in the respose "
                                              "file."));
    for (const std::string& text : messages) {
        EXPECT_THAT(text, Not(HasSubstr("processing complete")));
    }
    EXPECT_TRUE(header(kOutsideBatch)->get("procans").logical());
}

// One way in which the response cannot be had, with the full text the user must then see. The two
// failures of the fetch share one text and the three of the decryption another.
struct FetchFailure {
    const char* name;
    /// What goes wrong.
    enum { MissingRemote, RefusedLogin, WrongPassphrase, DamagedFile, MissingSecretKey } kind;
    const char* message;
};

// Each case breaks one thing and expects the same result: -1, no row processed, the batch not
// marked as answered and the request file still there, so the evaluation can be repeated once the
// cause is removed.
TEST_P(HarrowgateResponseTest, EveryFailureOfTheFetchOrDecryptionChangesNothing) {
    const std::vector<FetchFailure> failures = {
        {"missing remote file", FetchFailure::MissingRemote,
         " Unable to get response file from Harrowgate. \r Process has been aborted. "},
        {"refused login", FetchFailure::RefusedLogin,
         " Unable to get response file from Harrowgate. \r Process has been aborted. "},
        {"wrong pass phrase", FetchFailure::WrongPassphrase,
         " Unable to decrypt authorization response file.  Process has been aborted. "},
        {"damaged file", FetchFailure::DamagedFile,
         " Unable to decrypt authorization response file.  Process has been aborted. "},
        {"missing secret key", FetchFailure::MissingSecretKey,
         " Unable to decrypt authorization response file.  Process has been aborted. "},
    };
    std::string response;
    for (const std::string& record : m_records) {
        response += answered(record, 'A');
    }
    for (const FetchFailure& f : failures) {
        SCOPED_TRACE(f.name);
        // Every pass starts from good settings and an empty server folder; otherwise the damage
        // done by one case would carry over and the next one would fail for the wrong reason.
        fs::remove(serverResponse());
        storeSecret("ftppssword", kAuthPassword);
        storeSecret("pgppssword", kInstallPassphrase);
        setDataSetRow("datacfg", {{"pgpuser", text("quorvane@test")}});
        switch (f.kind) {
            case FetchFailure::MissingRemote:
                // Nothing to prepare: the remote file was removed at the top of the loop.
                break;
            case FetchFailure::RefusedLogin:
                respond(response);
                storeSecret("ftppssword", "refused");
                break;
            case FetchFailure::WrongPassphrase:
                respond(response);
                storeSecret("pgppssword", "not-the-phrase");
                break;
            case FetchFailure::DamagedFile:
                // Written straight to the server's file instead of through respond. The explicit
                // length of 20 covers the three escaped bytes and the 17 characters after them.
                writeFile(serverResponse(), std::string("\x85\x01\x0c garbage, not PGP", 20));
                break;
            case FetchFailure::MissingSecretKey:
                respond(response);
                // The request is encrypted for this name, so its public key is known here, but the
                // installation does not hold the secret key needed to decrypt with it.
                setDataSetRow("datacfg", {{"pgpuser", text("ostrander")}});
                break;
        }
        expectOptions(true);
        EXPECT_EQ(evaluate(), -1);
        EXPECT_EQ(ui().lastMessage(), f.message);
        EXPECT_FALSE(batchRow(kOutsideBatch, 3001).get("processed").logical());
        EXPECT_FALSE(header(kOutsideBatch)->get("procans").logical());
        EXPECT_TRUE(fs::exists(requestFile()));
        // Error texts must not repeat what was tried, neither the wrong phrase nor the right ones.
        EXPECT_THAT(shownTexts(), Not(HasSubstr("not-the-phrase")));
        EXPECT_THAT(shownTexts(), Not(HasSubstr(kInstallPassphrase)));
        EXPECT_THAT(shownTexts(), Not(HasSubstr(kAuthPassword)));
    }
}

// With FTP off, the run asks for a local file, then for its name, then whether to decrypt it, and
// the answers are queued in that order. The response has one record, so 3001 is processed and the
// other five rows are lost.
TEST_P(HarrowgateResponseTest, APickedPlainResponseIsEvaluatedWithoutDecryption) {
    const fs::path picked = outsideFolder() / "picked.txt";
    writeFile(picked, answered(m_records[0], 'A'));
    expectOptions(false);
    ui().expectYesNo(" Use a local authorization response file?", true);
    ui().expectOpenFile(picked.string(), "Open Harrowgate Response file:");
    ui().expectYesNo(" Decrypt authorization response file?", false);
    expectClosingQuestions(false, true);
    EXPECT_EQ(evaluate(), 0);
    EXPECT_TRUE(batchRow(kOutsideBatch, 3001).get("processed").logical());
    // The picked file is removed even though it came from the user's own folder, as it holds plain
    // records.
    EXPECT_FALSE(fs::exists(picked));
    EXPECT_EQ(m_ftp->calls().size(), 1U);  // only the request's send
    // A cancelled pick stops with the program's own words.
    expectOptions(false);
    ui().expectYesNo(" Use a local authorization response file?", true);
    // No file name stands for a cancelled dialog. The run stops there, so no answer about
    // decryption is queued.
    ui().expectOpenFile(std::nullopt, "Open Harrowgate Response file:");
    EXPECT_EQ(evaluate(), -1);
    EXPECT_EQ(ui().lastMessage(), " Response file does not exsist. Process aborted. ");
}

QUORVANE_INSTANTIATE_ENGINES(HarrowgateResponseTest);

// --- routing and the screens --------------------------------------------------------------------

class HarrowgateRoutingTest : public HarrowgateTest {};

// Both names lead client 53 to the same functions, for the request, the billing file and the
// response. The kind tells the batch screen whether to hold the batch for an answer or to close it
// at once.
TEST_P(HarrowgateRoutingTest, ClientFiftyThreeSendsBothNamesToHarrowgate) {
    for (const char* name : {"Harrowgate", "External Processor"}) {
        SCOPED_TRACE(name);
        const cp::ProcessorPair* request = cp::requestPair(session(), name, false);
        const cp::ProcessorPair* billing = cp::requestPair(session(), name, true);
        const cp::ProcessorPair* answer = cp::answerPair(session(), name, false);
        // Stops the test on a missing pair, since the checks below read through these pointers.
        ASSERT_TRUE(request && billing && answer);
        EXPECT_TRUE(request->available);
        EXPECT_EQ(request->writer, &cp::cc_requestfile_harrowgate_processor);
        EXPECT_EQ(request->kind, cp::ExchangeKind::AnswerLater);
        EXPECT_EQ(billing->writer, &cp::cc_billingfile_harrowgate_processor);
        EXPECT_EQ(billing->kind, cp::ExchangeKind::BillingFile);
        EXPECT_EQ(answer->evaluator, &cp::cc_harrowgate_evaluate_resp);
    }
    // The client number alone decides. For another client the Harrowgate name is unknown and gives
    // no pair, while External Processor still gives one, with a different writer.
    session().startup.versioncode = 0;
    EXPECT_EQ(cp::requestPair(session(), "Harrowgate", false), nullptr);
    const cp::ProcessorPair* external = cp::requestPair(session(), "External Processor", false);
    ASSERT_NE(external, nullptr);
    EXPECT_NE(external->writer, &cp::cc_requestfile_harrowgate_processor);
}

// Goes through the screen's own action, to check that it turns the kind of exchange into the state
// of the batch: a request leaves it on hold, a billing file leaves it answered and not on hold.
TEST_P(HarrowgateRoutingTest, TheBatchScreenHoldsTheRequestAndAnswersTheBillingAtOnce) {
    fixtureBatch("External Processor");
    select({3001, 3002, 3003, 3004, 3005, 3006, 3007});
    startBatch(kOutsideBatch, false, false, "External Processor");
    card_batches::BatchRequestInputs inputs;
    inputs.processor = "External Processor";
    inputs.cardTypes = "S";
    bool built = true;
    expectOptions(true);
    EXPECT_EQ(card_batches::createRequestFile(session(), kOutsideBatch, inputs, built),
              card_batches::RequestOutcome::OnHold);
    EXPECT_TRUE(header(kOutsideBatch)->get("onhold").logical());
    EXPECT_EQ(header(kOutsideBatch)->get("sentcnt").integer(), 6);
    EXPECT_TRUE(fs::exists(sentRequest()));

    // A settlement batch through the same screen action: answered at once.
    cardOrder(3100, 11, "20.00", {{"taxstate", text("NY")}, {"subtotal", amount("20.00")}});
    addBatchRow(58, {.id = 201, .ordernum = 3100, .paynum = 3100, .custnum = 11, .amount = "20.00"},
                true);
    addHeader(58, {{"ccprocess", text("External Processor")}, {"settlebtch", flag(true)}});
    select({3100});
    startBatch(58, true, false, "External Processor", "settled");
    // The same inputs are used again; this flag is what makes the action take the billing pair
    // instead of the request pair.
    inputs.settlementBatch = true;
    expectOptions(true);
    EXPECT_EQ(card_batches::createRequestFile(session(), 58, inputs, built),
              card_batches::RequestOutcome::Answered);
    EXPECT_TRUE(header(58)->get("procans").logical());
    EXPECT_FALSE(header(58)->get("onhold").logical());
    EXPECT_TRUE(batchRow(58, 3100).get("settled").logical());
}

// Each dialog is cancelled, so the three runs change nothing and their results are not needed. The
// titles show that PGP belongs to the request and the response but not to the billing file.
TEST_P(HarrowgateRoutingTest, EachRunOpensTheOptionsWithItsOwnQuestionAndNote) {
    fixtureBatch("Harrowgate");
    expectOptions(false, false);
    (void)cp::cc_requestfile_harrowgate_processor(session(), kOutsideBatch, "processed");
    expectOptions(false, false);
    (void)cp::cc_billingfile_harrowgate_processor(session(), kOutsideBatch, "settled");
    expectOptions(false, false);
    (void)cp::cc_harrowgate_evaluate_resp(session(), kOutsideBatch, "");
    EXPECT_EQ(m_optionsShown,
              (std::vector<std::string>{"Create Harrowgate File? (with PGP) [FTP]",
                                        "Create Harrowgate File? [FTP]",
                                        "Process Harrowgate File? (with PGP) [FTP]"}));
}

// Runs the whole exchange, good and refused, and searches only at the end, so that what any of the
// steps left in files, data or messages is covered by one search.
TEST_P(HarrowgateRoutingTest, NoSecretOrFullCardNumberLeavesTheExchange) {
    fixtureBatch("Harrowgate");
    select({3001, 3002, 3003, 3004, 3005, 3006, 3007});
    expectOptions(true);
    ASSERT_EQ(cp::cc_requestfile_harrowgate_processor(session(), kOutsideBatch, "processed"), 6);
    std::string response;
    for (const std::string& record : recordsOf(fileBytes(requestFile()))) {
        response += answered(record, 'A');
    }
    respond(response);
    expectOptions(true);
    cp::batchRun(session()).fromcustpscreen = true;
    ASSERT_EQ(cp::cc_harrowgate_evaluate_resp(session(), kOutsideBatch, ""), 0);
    // A billing file sent, and one whose send is refused.
    cardOrder(3100, 11, "20.00", {{"taxstate", text("NY")}, {"subtotal", amount("20.00")}});
    addBatchRow(58, {.id = 201, .ordernum = 3100, .paynum = 3100, .custnum = 11, .amount = "20.00"},
                true);
    addHeader(58, {{"ccprocess", text("Harrowgate")}, {"settlebtch", flag(true)}});
    // This class does not fill the state codes, so the table is created empty; the billing run
    // reads it and must still write its row.
    data().ensureTable(*m_registry.find("hgstatecode"));
    expectOptions(true);
    ASSERT_EQ(cp::cc_billingfile_harrowgate_processor(session(), 58, "settled"), 1);
    EXPECT_TRUE(fs::exists(sentBilling()));
    // A wrong password on the way too, whose refusal is shown.
    storeSecret("ftppssword", "Leaky-Wrong-1");
    expectOptions(true);
    EXPECT_EQ(cp::cc_harrowgate_evaluate_resp(session(), kOutsideBatch, ""), -1);
    const std::vector<std::string> findings =
        leaks({outsideFolder(), m_config.home / "ftproot"},
              {kAuthPassword, kBillPassword, kInstallPassphrase, kPeerPassphrase, "Leaky-Wrong-1"},
              {}, {});
    // Compared with an empty list instead of testing for emptiness, so a failure prints what was
    // found and where.
    EXPECT_EQ(findings, std::vector<std::string>{});
}

// Repeats the exchange with the curl client against a running server, to show what the fake
// cannot: that the encrypted bytes pass a real transfer in both directions unchanged.
TEST_P(HarrowgateRoutingTest, TheRequestAndResponseTravelThroughARealFtpServer) {
    QUORVANE_REQUIRE_FTP_PEER();
    FtpPeer server;
    ASSERT_TRUE(server.started());
    fs::create_directories(server.root() / "in");
    fs::create_directories(server.root() / "out");
    platform::FtpOptions options;
    options.connectTo = {server.connectTo()};
    options.timeout = std::chrono::seconds(30);
    // The client must be replaced before the first run; from here on the fake records nothing.
    cp::useHarrowgateFtpClient(session(), std::make_unique<platform::CurlFtpClient>(options));
    setDataSetRow("datacfg",
                  {{"ftpserver", text(server.hostName())}, {"ftpuser", text(server.user())}});
    storeSecret("ftppssword", server.password());
    fixtureBatch("Harrowgate");
    select({3001, 3002, 3003, 3004, 3005, 3006, 3007});
    expectOptions(true);
    ASSERT_EQ(cp::cc_requestfile_harrowgate_processor(session(), kOutsideBatch, "processed"), 6);
    const fs::path received = m_config.home / "received.AUT1";
    // The peer's own key opens the file taken from the server's folder, so the comparison with the
    // golden file covers encryption and transfer together.
    ASSERT_TRUE(harrowgateKeys().peer.gpgDecrypt(server.root() / "in" / "QV.HG01.AUTH", received,
                                                 kPeerPassphrase));
    EXPECT_EQ(readFile(received), fileBytes(kData / "fixture_request.AUT1.expected"));
    std::string response;
    // The response is built from the records that arrived, not from the local file, just as the
    // processor would do it.
    for (const std::string& record : recordsOf(readFile(received))) {
        response += answered(record, 'A');
    }
    respondInto(server.root() / "out" / "QV.HG01.RESP.PGP", response);
    expectOptions(true);
    ASSERT_EQ(cp::cc_harrowgate_evaluate_resp(session(), kOutsideBatch, ""), 0);
    for (int64_t ordernum : {3001, 3002, 3003, 3004, 3005, 3007}) {
        EXPECT_TRUE(batchRow(kOutsideBatch, ordernum).get("processed").logical()) << ordernum;
    }
    // A login the server refuses ends with the client's text, never the password.
    storeSecret("ftppssword", "Refused-At-The-Door");
    expectOptions(true);
    EXPECT_EQ(cp::cc_harrowgate_evaluate_resp(session(), kOutsideBatch, ""), -1);
    EXPECT_EQ(ui().lastMessage(),
              " Unable to get response file from Harrowgate. \r Process has been aborted. ");
    EXPECT_THAT(shownTexts(), Not(HasSubstr("Refused-At-The-Door")));
    EXPECT_THAT(shownTexts(), Not(HasSubstr(server.password())));
}

// These settings become parts of file names and paths. A value with a slash or a step up could
// move the file with the card numbers to another folder, and an empty one would leave the name
// incomplete, so each is refused before the dialog, with the field named.
TEST_P(HarrowgateRoutingTest, SettingsThatNameOtherFoldersAreRefused) {
    fixtureBatch("Harrowgate");
    struct Case {
        const char* field;
        const char* value;
    };
    for (const Case& c : std::vector<Case>{{"hg_vndcode", "../QV"},
                                           {"hg_vendor", "HG/01"},
                                           {"hg_vendor", ""},
                                           {"ftpdir", "/nowhere/at/all"}}) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        // Puts the good settings back first, so that only the one field under test is wrong and
        // the message must name that field.
        setDataSetRow("datacfg", harrowgateDatacfg(m_staging));
        setDataSetRow("datacfg", {{c.field, text(c.value)}});
        EXPECT_EQ(cp::cc_requestfile_harrowgate_processor(session(), kOutsideBatch, "processed"),
                  -1);
        EXPECT_THAT(ui().lastMessage(), HasSubstr(c.field));
        EXPECT_FALSE(batchRow(kOutsideBatch, 3001).get("senttoicv").logical());
    }
    EXPECT_TRUE(m_rig->screens.shown.empty());
    // A step up such as ../QV would put the file beside the card folder and not in it, so the
    // parent folder is searched for a request file as well.
    for (const auto& entry : fs::directory_iterator(outsideFolder().parent_path())) {
        EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr("AUT1")));
    }
}

QUORVANE_INSTANTIATE_ENGINES(HarrowgateRoutingTest);

}  // namespace
}  // namespace quorvane::testing
