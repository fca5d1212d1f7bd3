// The PSO Billing exchange: the pure line pieces, the request of the fixture batch against a
// hand-written golden file, the writer's refusals and the rows left open, the results
// evaluation's table of cases and bad input, the backups, a whole batch against the fake
// card peer and a leak search.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/picked_answer_fixture.h"
#include "card_processors/pso_billing.h"
#include "card_processors/request_staging.h"
#include "support/fake_card_peer/peer_process.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using card_processors::batchRun;
using card_processors::cc_psobilling_evaluate_ans;
using card_processors::cc_requestfile_psobilling;

const fs::path kData = QUORVANE_PSO_BILLING_DATA;

// --- the pure pieces ---------------------------------------------------------------------------

TEST(PsoBillingLine, CardTypesAreNumberedVisaMasterAmexAndTheRestFour) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"V", 1}, {"M", 2}, {"A", 3}, {"D", 4}, {"", 4}, {"v", 1}, {"N", 4},
    };
    for (const auto& [type, number] : cases) {
        EXPECT_EQ(card_processors::psoCardType(type), number) << type;
    }
}

TEST(PsoBillingLine, AddressTextsComeFromItsOwnTable) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"X", "Exact match, 9-digit zip"},
        {"Y", "Exact match, 5-digit zip"},
        {"A", "Address match only"},
        {"W", "9-digit zip match only"},
        {"Z", "5-digit zip match only"},
        {"N", "No address nor zip match"},
        {"U", "Address unavailable"},
        {"R", "Issuer system unavailable"},
        {"E", "Not a mail/phone order"},
        {"S", "Service not supported"},
        {"Q", "Address verification code not available. code: Q         "},
        {"", "Address verification code not available. code:           "},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(card_processors::psoAvsText(code), text) << code;
    }
}

TEST(PsoBillingLine, ThirtyNineTabValuesWithNoTabOrLineBreakInsideAValue) {
    card_processors::PsoRequestLine line;
    line.account = "ACCT";
    line.firstname = "Ann\tMarie";
    line.lastname = "Smith\r\n";
    line.custnum = 11;
    line.addr = "12 Main Street   ";
    line.cardtype = "M";
    line.cardnum = "5500000000000004";
    line.exp = "2811";
    line.amount = "   -5.00";
    line.paynum = 3004;
    line.code = "C3";
    const std::string text = card_processors::psoRequestLine(line);
    EXPECT_EQ(text,
              "ACCT\tAnnMarie\tSmith\t11\t\t12 Main Street\t\t\t\t\t\t\t\t2\t5500000000000004\t1128"
              "\t0\t0\t0\t5.00\tCorlett Sale\t3004\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t1\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 38);
}

TEST(PsoBillingLine, ResultColumnsAreCutToTheirWidths) {
    const auto record = card_processors::readAnswerColumns(
        "SUCCESSFUL!!\t1\t2\t3\t4\t5\t6\t7\t8\tNOPE-TOO-LONG\tAPPROVED-0123456789-XYZ\t0\t3001",
        card_processors::psoResultsLayout());
    EXPECT_EQ(record.text("paystatus"), "SUCCESSFUL");
    EXPECT_EQ(record.text("avs_code"), "NOPE-TOO-L");
    EXPECT_EQ(record.text("apprv_code"), "APPROVED-0123456789-");
    EXPECT_EQ(record.whole("paynum"), 3001);
}

// --- the data set --------------------------------------------------------------------------------

const std::string kHeading =
    "Status\tTransID\tRefNo\tAmount\tType\tLastName\tFirstName\tCCType\tLast4\tAVS\tApproval\t"
    "ResCode\tPayNum\r\n";

std::string resultLine(const std::string& status, const std::string& paynum,
                       const std::string& code, const std::string& avs = "") {
    return status + "\t5001\tREF\t1.00\tSALE\tSmith\tAnn\t1\t1111\t" + avs + "\t" + code +
           "\t00\t" + paynum + "\r\n";
}

class PsoBillingTest : public PickedAnswerTest {
protected:
    void SetUp() override {
        PickedAnswerTest::SetUp();
        setDataSetRow("settings_ccbatch", {{"psob_acctn", text("PSO-ACCT-77")}});
    }

    fs::path requestFile(int64_t batchno = kOutsideBatch) const {
        return outsideFolder() / card_processors::psoRequestFileName(batchno);
    }

    /// The fixture batch with the card types the building would give its rows.
    void fixture(bool settles = false) {
        fixtureBatch("PSOBilling", settles);
        for (const auto& [ordernum, type] : std::vector<std::pair<int64_t, const char*>>{
                 {3001, "A"}, {3002, "V"}, {3003, "M"}, {3004, "A"}, {3005, "D"}, {3007, "V"}}) {
            update("ccbatch", "ordernum", whole(ordernum), {{"cardtype", text(type)}});
        }
        startBatch(kOutsideBatch, settles, false, "PSOBilling", settles ? "settled" : "processed");
    }

    int64_t write(int64_t batchno = kOutsideBatch) {
        ui().expectYesNo("Create PSO Billing Credit Card request file?", true);
        return cc_requestfile_psobilling(session(), batchno, batchRun(session()).procsetlfield);
    }

    int evaluate(const std::string& text, bool failedAsked, bool lostAsked, const fs::path& file) {
        fs::create_directories(file.parent_path());
        writeBytes(file, text);
        ui().expectOpenFile(file.string(), "Open CC Answer file:");
        expectClosingQuestions(failedAsked, lostAsked);
        return cc_psobilling_evaluate_ans(session(), kOutsideBatch,
                                          batchRun(session()).procsetlfield);
    }
    int evaluate(const std::string& text, bool failedAsked, bool lostAsked) {
        return evaluate(text, failedAsked, lostAsked, outsideFolder() / "results.txt");
    }
};

// --- the writer ----------------------------------------------------------------------------------

TEST_P(PsoBillingTest, TheRequestHoldsEveryRowWithACustomerInOrderNumberOrder) {
    fixture();
    EXPECT_EQ(write(), 6);
    expectGolden(requestFile(), kData / "request.txt");
    struct stat info {};
    ASSERT_EQ(::stat(requestFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    const std::vector<std::pair<int64_t, const char*>> types = {
        {3001, "Sales"},     {3002, "Sales"}, {3003, "Sales"}, {3004, "Credit"},
        {3005, "Authorize"}, {3006, "Sales"}, {3007, "Sales"}};
    for (const auto& [ordernum, type] : types) {
        EXPECT_EQ(textIn(rowOf(ordernum), "transtype"), type) << ordernum;
    }
    for (int64_t ordernum : {3001, 3002, 3003, 3004, 3005, 3007}) {
        SCOPED_TRACE(ordernum);
        EXPECT_TRUE(rowOf(ordernum).get("senttoicv").logical());
        const platform::Record order = orderRow(ordernum);
        EXPECT_TRUE(order.get("pending").logical());
        EXPECT_EQ(textIn(order, "holdcode"), "PSOBillin");  // the field's nine characters
        EXPECT_EQ(textIn(order, "holdreason"), "PSOBilling processed Batch");
        EXPECT_NE(textIn(order, "odrstatus")
                      .find(" This order has be sent to: PSOBilling for cc processed Waiting for "
                            "response. Batch#: 57 Sent on 03/05/2024 "),
                  std::string::npos);
    }
    EXPECT_FALSE(rowOf(3006).get("senttoicv").logical());
    EXPECT_FALSE(orderRow(3006).get("pending").logical());
    const std::vector<std::string> blue = ui().messages(platform::MessageKind::MessBlue);
    ASSERT_FALSE(blue.empty());
    EXPECT_EQ(blue.back().rfind(
                  " Request file has been created. \r\r File is: " + requestFile().string(), 0),
              0u)
        << blue.back();
    EXPECT_NE(blue.back().find("3006"), std::string::npos);
}

TEST_P(PsoBillingTest, AStagedRequestNeverMarkedIsDroppedAndTheBatchSentAfresh) {
    fixture();
    const auto staged = card_processors::stagedRequestFor(requestFile(), kOutsideBatch, 105);
    std::string error;
    ASSERT_TRUE(card_processors::stageRequest(staged, "half a request", error));
    EXPECT_EQ(write(), 6);
    EXPECT_FALSE(fs::exists(staged.staged));
    expectGolden(requestFile(), kData / "request.txt");
}

TEST_P(PsoBillingTest, TheWriterRefusesWithItsMessagesBeforeChangingAnything) {
    fixture();
    setDataSetRow("settings_ccbatch", {{"psob_acctn", text("")}});
    EXPECT_EQ(cc_requestfile_psobilling(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage(),
              "No merchant account number has been entered in the SETTINGS_CCBATCH.PSOB_ACCTN "
              "field.  Please fill this before continuing.");
    setDataSetRow("settings_ccbatch", {{"psob_acctn", text("PSO-ACCT-77")},
                                       {"psob_dir", text((outsideFolder() / "no").string())}});
    EXPECT_EQ(cc_requestfile_psobilling(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage(),
              "The Credit Card (settings_ccbatch.psob_dir) directory is not a valid directory.  "
              "Please correct this before continuing.");
    setDataSetRow("settings_ccbatch", {{"psob_dir", text(outsideFolder().string())}});
    ui().expectYesNo("Create PSO Billing Credit Card request file?", false);
    EXPECT_EQ(cc_requestfile_psobilling(session(), kOutsideBatch, "processed"), -1);

    const fs::path results = outsideFolder() / card_processors::psoResultsFileName(57);
    writeBytes(results, kHeading);
    ui().clear();
    EXPECT_EQ(write(), -1);
    const std::vector<std::string> big = ui().messages(platform::MessageKind::MessBig);
    ASSERT_EQ(big.size(), 2u);
    EXPECT_EQ(big[0],
              " Warning!  The Credit Card ANSWER file (.ans) for this batch not been processed.  "
              "The order(s) that the answer file was created for may not be marked as "
              "processed. ");
    EXPECT_EQ(big[1],
              " You need to clean up that file before running another request file for this "
              "batch. The file is: \r\r" +
                  results.string());
    fs::remove(results);
    EXPECT_TRUE(fs::is_empty(outsideFolder()));
    EXPECT_EQ(textIn(rowOf(3001), "transtype"), "");
    EXPECT_FALSE(rowOf(3001).get("senttoicv").logical());

    ASSERT_EQ(write(), 6);
    const std::string first = fileBytes(requestFile());
    EXPECT_EQ(write(), -1);
    EXPECT_TRUE(shown("was sent to PSO Billing already and waits for its answer"));
    EXPECT_EQ(fileBytes(requestFile()), first);
}

TEST_P(PsoBillingTest, ABatchWhoseRowsHaveNoCustomerWritesNothingAndMarksNothing) {
    fixture();
    addBatchRow(58, {.id = 201,
                     .ordernum = 3006,
                     .paynum = 3006,
                     .custnum = 99,
                     .code = "C1",
                     .amount = "10.00"});
    addHeader(58, {{"ccprocess", text("PSOBilling")}});
    EXPECT_EQ(write(58), 0);
    EXPECT_EQ(ui().lastMessage().rfind("No records were found for the request file.", 0), 0u);
    EXPECT_FALSE(row("ccbatch", "ccbatchid", whole(201)).get("senttoicv").logical());
    EXPECT_FALSE(fs::exists(requestFile(58)));
}

// --- the evaluator
// ---------------------------------------------------------------------------------

TEST_P(PsoBillingTest, ResultLinesApproveDeclineCheckAddressesAfterTheReleaseAndCountTries) {
    fixture();
    setDataSetRow("datacfg", {{"verify_adr", flag(true)}, {"pendavsamt", amount("20.00")}});
    setDataSetRow("datacfg", {{"pendavspar", flag(true)}});
    ASSERT_EQ(write(), 6);
    for (int64_t id : {401, 402}) {
        addBatchRow(40,
                    {.id = id,
                     .ordernum = 3007,
                     .paynum = 3007,
                     .custnum = 15,
                     .code = "C1",
                     .amount = "120.00"},
                    false, {{"failed", flag(true)}, {"senttoicv", flag(true)}});
    }
    const std::string results =
        kHeading + "\r\n" + "PENDING\t1\t\t\t\t\t\t\t\t\t\t\t3002\r\n" +
        resultLine("SUCCESS", "3001", "AP3001", "N") +
        resultLine("success", "3002", "AP3002", "Z") + resultLine("Success", "3003", "AP3003", "") +
        resultLine("FAILURE", "3004", "R05") + resultLine("SUCCESS", "3005", "AP3005", "Y") +
        resultLine("failure", "3007", "R51") + resultLine("SUCCESS", "9999", "AP9999") +
        resultLine("SUCCESS", "x1", "APX") + resultLine("SUCCESS", "3001", "AP-AGAIN");
    ASSERT_EQ(evaluate(results, true, false), 0);

    struct Expected {
        int64_t ordernum;
        bool processed;
        bool pending;
        const char* approval;
        const char* holdcode;
        const char* note;
        const char* paymentLine;
    };
    const std::vector<Expected> cases = {
        {3001, true, true, "AP3001", "AVS: No a",
         "\rPSO Billing verification code: N - No address nor zip match - Date:  03/05/2024 "
         "Time:  14:07:09",
         "PSO Billing - authorized on 03/05/2024 At 14:07:09 by User: ABC"},
        {3002, true, false, "AP3002", "PSOBillin",
         "5-digit zip match only - Date:  03/05/2024 Time:  14:07:09\rFailed AVS, but under "
         "payment amount to pend.",
         "PSO Billing - authorized on 03/05/2024 At 14:07:09 by User: ABC"},
        {3003, true, true, "AP3003", "AVS: Addr",
         "\rPSO Billing verification code:  - Address verification code not available. code: ",
         "PSO Billing - authorized on 03/05/2024 At 14:07:09 by User: ABC"},
        {3004, false, false, "R05", "DEC CC",
         "\rOrder was unpended during the evaluation of the answer file (CC was declined).",
         "PSO Billing - declined on 03/05/2024 At 14:07:09 by User: ABC"},
        {3005, true, false, "AP3005", "PSOBillin", nullptr,
         "PSO Billing - authorized on 03/05/2024 At 14:07:09 by User: ABC"},
        {3007, false, true, "R51", "DEC CC",
         "\rOrder was not unpended during the evaluation of the answer file (CC was declined).",
         "PSO Billing - declined on 03/05/2024 At 14:07:09 by User: ABC"},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.ordernum);
        const platform::Record r = rowOf(c.ordernum);
        EXPECT_EQ(r.get("processed").logical(), c.processed);
        EXPECT_EQ(r.get("failed").logical(), !c.processed);
        EXPECT_EQ(textIn(r, "approval"), c.approval);
        const platform::Record order = orderRow(c.ordernum);
        EXPECT_EQ(order.get("pending").logical(), c.pending);
        EXPECT_EQ(textIn(order, "holdcode"), c.holdcode);
        if (c.note != nullptr) {
            EXPECT_NE(textIn(order, "odrstatus").find(c.note), std::string::npos)
                << textIn(order, "odrstatus");
        }
        if (c.processed && !c.pending) {
            EXPECT_EQ(textIn(order, "holdreason"), "");
        }
        if (c.processed && c.pending) {
            EXPECT_EQ(textIn(order, "holdreason"),
                      "Address does not match credit card account information");
        }
        const platform::Record payment = paymentRow(c.ordernum);
        EXPECT_EQ(textIn(payment, "ccprocess"), "PSOBilling");
        EXPECT_EQ(textIn(payment, "icvstatus"), c.paymentLine);
    }
    EXPECT_EQ(textIn(orderRow(3005), "odrstatus").find("verification code"), std::string::npos);
    EXPECT_NE(textIn(orderRow(3007), "odrstatus")
                  .find("Credit Card failed: 3 time.    - Date:  03/05/2024 Time:  14:07:09   by: "
                        "ABC"),
              std::string::npos);
    EXPECT_TRUE(
        shown("ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch No.: 57 "
              "/ Payment No. 9999"));
    EXPECT_TRUE(
        shown("ERROR 240: Unable to locate CCBATCH record.  Looking for CC Batch No.: 57 "
              "/ Payment No. 0"));
    EXPECT_TRUE(shown("more than once"));
    EXPECT_EQ(textIn(rowOf(3001), "approval"), "AP3001");
    EXPECT_TRUE(
        shown("PSO Billing batch file processing complete.\rTotal number of records "
              "successfully processed: 5"));
    EXPECT_EQ(header(kOutsideBatch)->get("successcnt").integer(), 4);
    EXPECT_EQ(header(kOutsideBatch)->get("failedcnt").integer(), 2);
}

TEST_P(PsoBillingTest, ASettlementIsSettledWithNoAmountAndNoAddressCheck) {
    fixture(true);
    setDataSetRow("datacfg", {{"verify_adr", flag(true)}});
    ASSERT_EQ(write(), 6);
    ASSERT_EQ(evaluate(kHeading + resultLine("SUCCESS", "3001", "ST3001", "N"), false, true), 0);
    EXPECT_TRUE(rowOf(3001).get("settled").logical());
    EXPECT_EQ(textIn(rowOf(3001), "settlapp"), "ST3001");
    const platform::Record payment = paymentRow(3001);
    EXPECT_EQ(moneyIn(payment, "icvamount"), "0.00");
    EXPECT_EQ(textIn(payment, "icvstatus"),
              "PSOBilling settled on 03/05/2024 At 14:07:09 by User: ABC");
    EXPECT_FALSE(orderRow(3001).get("pending").logical());
    EXPECT_EQ(textIn(orderRow(3001), "odrstatus").find("verification code"), std::string::npos);
    EXPECT_TRUE(
        shown("ERROR 450: There were 5 orders that were sent to PSO Billing but were not "
              "returned in the answer file."));
}

TEST_P(PsoBillingTest, InOnePassASettlementApprovalAlsoAuthorizesAndResultsApplyOnce) {
    setInstallationRow("cfg", {{"dfsettlecc", flag(true)}});
    fixture(true);
    ASSERT_EQ(write(), 6);
    const std::string results =
        kHeading + resultLine("SUCCESS", "3001", "ONE3001") + resultLine("FAILURE", "3002", "R05");
    ASSERT_EQ(evaluate(results, true, true), 0);
    const platform::Record r = rowOf(3001);
    EXPECT_TRUE(r.get("settled").logical());
    EXPECT_TRUE(r.get("processed").logical());
    EXPECT_EQ(textIn(r, "approval"), "ONE3001");
    EXPECT_EQ(textIn(paymentRow(3001), "payapprov"), "ONE3001");
    EXPECT_EQ(textIn(paymentRow(3001), "icvstatus"),
              "PSOBilling settled on 03/05/2024 At 14:07:09 by User: ABC");
    const std::string declined = textIn(orderRow(3002), "odrstatus");
    const std::string payment = textIn(paymentRow(3001), "icvstatus");
    ASSERT_EQ(evaluate(results, true, true, outsideFolder() / "again.txt"), 0);
    EXPECT_EQ(textIn(orderRow(3002), "odrstatus"), declined);
    EXPECT_EQ(textIn(paymentRow(3001), "icvstatus"), payment);
    EXPECT_EQ(header(kOutsideBatch)->get("successcnt").integer(), 1);
    EXPECT_EQ(header(kOutsideBatch)->get("failedcnt").integer(), 1);
}

TEST_P(PsoBillingTest, TheResultsAreKeptAsABackupAndThePickedFolderIsRemembered) {
    fixture();
    ASSERT_EQ(write(), 6);
    const fs::path elsewhere = m_config.home / "carried";
    const fs::path results = elsewhere / card_processors::psoResultsFileName(57);
    fs::create_directories(elsewhere);
    writeBytes(elsewhere / ("backup_" + results.filename().string()), "older");
    ASSERT_EQ(evaluate(kHeading + resultLine("SUCCESS", "3001", "AP1"), false, true, results), 0);
    EXPECT_FALSE(fs::exists(results));
    EXPECT_EQ(fileBytes(elsewhere / ("backup_" + results.filename().string())), "older");
    int backups = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(elsewhere)) {
        backups += entry.path().filename().string().rfind("backup_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(backups, 2);
    EXPECT_FALSE(fs::exists(requestFile()));
    EXPECT_EQ(platform::rtrim(platform::textOf(
                  card_processors::batchSetting(session(), "settings_ccbatch", "psob_dir"))),
              elsewhere.string());
}

TEST_P(PsoBillingTest, EmptyAndBadResultsFiles) {
    fixture();
    ASSERT_EQ(write(), 6);
    ASSERT_EQ(evaluate("", false, true), 0);
    EXPECT_FALSE(shown("processing complete"));
    ui().clear();
    ASSERT_EQ(evaluate(kHeading + "\r\n\r\n", false, true, outsideFolder() / "heading.txt"), 0);
    EXPECT_TRUE(shown("PSO Billing batch file processing complete."));
    std::string binary = "SUCCESS\t";
    binary += std::string("\0\x02\x03", 3);
    EXPECT_EQ(evaluate(binary, false, false, outsideFolder() / "binary.txt"), -1);
    EXPECT_TRUE(fs::exists(outsideFolder() / "binary.txt"));
    ui().expectOpenFile(std::nullopt, "Open CC Answer file:");
    EXPECT_EQ(cc_psobilling_evaluate_ans(session(), kOutsideBatch, "processed"), -1);
    EXPECT_EQ(ui().lastMessage(), " Answer file does not exist. Process aborted. ");
    EXPECT_FALSE(rowOf(3001).get("processed").logical());
}

// --- the peer
// --------------------------------------------------------------------------------------

TEST_P(PsoBillingTest, AWholeBatchAgainstTheFakePeerChargesEachCardOnce) {
    fixture();
    const std::string script =
        "340000000000009 answer SUCCESS AP9 Y\n"
        "5500000000000004 answer FAILURE R05\n"
        "4111111111111111 answer success AP7 X\n";
    FakeCardPeer peer("psobilling", outsideFolder(), script, m_config.home / "peer");
    ASSERT_TRUE(peer.running());
    ASSERT_EQ(write(), 6);
    const fs::path results = outsideFolder() / card_processors::psoResultsFileName(57);
    ASSERT_TRUE(eventually([&] { return fs::exists(results); }));
    ui().expectOpenFile(results.string(), "Open CC Answer file:");
    ui().expectYesNo("Print report of these?", false);
    EXPECT_EQ(cc_psobilling_evaluate_ans(session(), kOutsideBatch, "processed"), 0);
    EXPECT_TRUE(rowOf(3001).get("processed").logical());
    EXPECT_TRUE(rowOf(3003).get("failed").logical());
    EXPECT_TRUE(rowOf(3005).get("processed").logical());
    // Only the row without a customer is left: nothing is written again.
    EXPECT_EQ(write(), 0);
    EXPECT_FALSE(fs::exists(requestFile()));
    peer.stop();
    const std::vector<std::string> ledger = peer.ledger();
    EXPECT_EQ(ledger.size(), 6u);
    for (const char* paynum : {" 3001 ", " 3002 ", " 3003 ", " 3004 ", " 3005 ", " 3007 "}) {
        EXPECT_EQ(std::count_if(ledger.begin(), ledger.end(),
                                [&](const std::string& line) {
                                    return line.find(paynum) != std::string::npos;
                                }),
                  1)
            << paynum;
    }
    EXPECT_EQ(leaks({outsideFolder()}), std::vector<std::string>{});
}

TEST_P(PsoBillingTest, NoCardNumberOrCvvLeaksOutsideTheRequestFile) {
    fixture();
    ASSERT_EQ(write(), 6);
    EXPECT_EQ(leaks({outsideFolder()}, {}, {requestFile()}), std::vector<std::string>{});
    const std::string request = fileBytes(requestFile());
    for (const char* cvv : {"\t918\t", "\t627\t", "\t7354\t"}) {
        EXPECT_EQ(request.find(cvv), std::string::npos);
    }
}

QUORVANE_INSTANTIATE_ENGINES(PsoBillingTest);

}  // namespace
}  // namespace quorvane::testing
