/*
 * Drives payments::ProcessCC_PCCharge against a separate process that plays the card service
 * through files in a folder. A test calls start(), fills the payment values with screen(), starts
 * a scripted peer where one is needed, and queues its form and question answers before the call,
 * because the forms come up inside it. The outcome is then read from the messages shown, the
 * peer's ledger, the stored rows and the files left behind. finish() ends the test body.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "card_processors/pc_charge_exchange.h"
#include "payments/card_exchange.h"
#include "payments/icverify_exchange.h"
#include "payments/pc_charge_fixture.h"
#include "payments/pc_charge_user_entry.h"

extern char** environ;

namespace quorvane::testing {
namespace {

namespace cp = card_processors;
namespace fs = std::filesystem;
using platform::Value;

/// The fake card peer in PC Charge mode on the test's folder, ended with the test.
class Peer {
public:
    // The peer runs as a real process, so the code under test meets it as it would an outside
    // program: through files that appear and vanish at their own pace.
    Peer(const fs::path& folder, const fs::path& script) {
        std::vector<std::string> args = {FAKE_CARD_PEER,  "pccharge",  folder.string(),
                                         script.string(), "--poll-ms", "10"};
        std::vector<char*> argv;
        // The loop takes references on purpose: argv borrows the buffers of the strings in args,
        // so args must stay unchanged until the spawn call has returned.
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        // posix_spawn finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        // A non-fatal check, because a fatal googletest assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_EQ(::posix_spawn(&m_pid, FAKE_CARD_PEER, nullptr, nullptr, argv.data(), environ), 0);
    }
    ~Peer() {
        // The guard matters: kill() with -1 would signal every process this user may signal.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            // Waiting reaps the child and makes sure it is gone, so after m_peer.reset() a test
            // can change the folder without the peer acting on it.
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    // One object owns one process; a copy would kill and wait for the same process id a second
    // time.
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

private:
    // -1 stands for no child, which the destructor leaves alone.
    pid_t m_pid = -1;
};

// Holds the order, the payment values and the peer that the helpers below build, so that a test
// can replace any of them between calls.
class PcChargeSingleTest : public PcChargeTest {
protected:
    /// The payment screen's values for the payment and its order.
    void screen(bool settle) {
        // The values are built on the order, so the old ones go before the order they refer to is
        // replaced.
        m_values.reset();
        m_order = std::make_unique<order_entry::OrderState>(*session);
        m_order->set("ordernum", Value(kOrdernum));
        m_values = std::make_unique<payments::PaymentValues>(*session, *m_order);
        auto pays = data().open(*m_registry.find("payments"), "payments");
        // The payment is whichever row stands first in the table, so a test must not put another
        // one ahead of it.
        pays->goTop();
        m_values->readPayment(pays->record());
        // Set after readPayment(), so the screen's choice stands whatever the stored row brought
        // in.
        m_values->set("settlecc", Value(settle));
    }

    /// Starts the peer with one script line for every card.
    void peer(const std::string& line) {
        // The ledger's name derives from this one: script.txt gives script.txt.ledger, which
        // ledger() reads.
        const fs::path script = m_dir.path() / "script.txt";
        // Written before the peer starts, so it finds the script in place. "answer APPROVED AU55
        // Y" becomes the line "* answer APPROVED AU55 Y".
        writeFile(script, "* " + line + "\n");
        // The new process starts before the assignment ends the old one. A test that changes
        // scripts resets m_peer first, or two peers would share the folder for a moment.
        m_peer = std::make_unique<Peer>(m_folder, script);
    }
    std::string ledger() const { return fileText(m_dir.path() / "script.txt.ledger"); }

    /// The wait form ticking every 10 ms until it closes (at most ten seconds).
    void waitForAnswer() {
        // This just queues the handler; it runs when ProcessCC_PCCharge opens the wait form. The
        // handler plays the timer's part by calling tick() itself.
        screens().expectForm<cp::PcChargeWait>([](cp::PcChargeWait& wait) {
            for (int i = 0; i < 1000 && !wait.closed(); ++i) {
                wait.tick();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // A form still open after the last tick is reported here, so a silent peer fails the
            // test and does not hang it.
            EXPECT_TRUE(wait.closed());
        });
    }
    /// The wait form given up by Escape once the peer took the request.
    void giveUpWaiting() {
        // The question is raised by escape() inside the handler, so its answer has to be queued
        // beforehand.
        ui().expectYesNo("Exit anyway? ", true);
        screens().expectForm<cp::PcChargeWait>([this](cp::PcChargeWait& wait) {
            // Up to 500 waits of 10 ms, about five seconds. Escaping at once would race the peer,
            // and the ledger or SYS.PCC checked by the test might not be there yet.
            for (int i = 0; i < 500 && !ledgerOrSysPcc(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // One tick lets the form look once more after the peer has acted, before Escape ends
            // the wait.
            wait.tick();
            wait.escape();
        });
    }
    // Two signs are needed because the scripts differ: "never" shows in the ledger, while "syspcc"
    // shows as the SYS.PCC file.
    bool ledgerOrSysPcc() const { return !ledger().empty() || fs::exists(m_folder / "SYS.PCC"); }

    /// Nothing of the card stays in the clear, and the security code is gone once answered.
    void expectNoClearCard(bool answered) {
        EXPECT_EQ(filesWithClearCard(), std::vector<std::string>{});
        EXPECT_EQ(rowsWithClearCard(), std::vector<std::string>{});
        // Without an applied answer the security code may still be kept for the payment, so its
        // fields are checked just for answered exchanges.
        if (answered) {
            EXPECT_EQ(paymentText("paycvv2_enc"), "");
            EXPECT_EQ(orderText("cvv2_enc"), "");
            EXPECT_EQ(m_values->text("paycvv2"), "");
        }
    }

    // Declared ahead of m_values because members are destroyed in reverse: the values built on
    // this order go first.
    std::unique_ptr<order_entry::OrderState> m_order;
    std::unique_ptr<payments::PaymentValues> m_values;
    std::unique_ptr<Peer> m_peer;
};

/// One exchange through the peer: the screen's choice, the order, the peer's script and what
/// comes of it. The action and amount sent show in the peer's ledger.
struct ExchangeCase {
    // Shown by SCOPED_TRACE, since the cases share one test and a failure would otherwise not tell
    // which one it belongs to.
    const char* name = "";
    bool settle = false;
    // The installation's default, stored as dfsettlecc. It turns an authorisation into a sale even
    // when settle is false.
    bool settleByDefault = false;
    const char* odrType = "S";
    // Whether the order was processed before; with settle it makes the request a capture (5) in
    // place of a sale (1).
    bool processed = false;
    // The script line without the leading "* ", which peer() adds.
    std::string script;
    bool verifyAddress = false;
    // The expected return value. The test also expects exitForm and the processed state to agree
    // with it.
    bool approved = true;
    // The whole ledger text, so a second request would show as an extra line. The number after
    // "pccharge" is the action: 1 for a sale, 2 for a refund, 4 for an authorisation, 5 for a
    // capture.
    std::string ledger;
    // The expected settlement flag: set by the approved sale, capture and refund, and left clear
    // by a mere authorisation and by failures.
    bool settlement = false;
    // Compared in full and in order, so an additional message fails the case too.
    std::vector<std::string> messages;
};

// Spaces and carriage returns are part of the comparison: the leading space and the two \r must
// match the shown text exactly.
std::string approvedMessage(const std::string& code) {
    return " The credit card was successfully processed.  \r\r Approval Code is: " + code;
}

std::vector<ExchangeCase> exchangeCases() {
    // The message quotes the answer record itself, so it is built with the same answerRecord()
    // helper, plus the line end that closes the record.
    const std::string unknown =
        "PC Charge returned a file in an unknown format.  Response from them was: \r\r" +
        answerRecord("DECLINED", "XX", "", "501") + "\r\n";
    // Follows the unknown-format message and precedes the failure message, so an unknown result
    // shows three messages where a plain decline shows one.
    const std::string review =
        "This order will be placed on 'Pending' hold. Please review file:  PCUSER1.out";
    return {
        {.name = "SettleUnprocessedIsASale",
         .settle = true,
         .script = "answer CAPTURED AP1234 Y",
         .ledger = "pccharge 1 501 1111 12.50 CAPTURED\n",
         .settlement = true,
         .messages = {approvedMessage("AP1234")}},
        {.name = "AuthoriseOnly",
         .script = "answer APPROVED AU55 Y",
         .ledger = "pccharge 4 501 1111 12.50 APPROVED\n",
         .messages = {approvedMessage("AU55")}},
        {.name = "DefaultSettleOverridesAuthorise",
         .settleByDefault = true,
         .script = "answer CAPTURED AP9 Y",
         .ledger = "pccharge 1 501 1111 12.50 CAPTURED\n",
         .settlement = true,
         .messages = {approvedMessage("AP9")}},
        {.name = "SettleProcessedCaptures",
         .settle = true,
         .processed = true,
         .script = "late 200 CAPTURED AP7 Y",
         .ledger = "pccharge 5 501 1111 12.50 CAPTURED\n",
         .settlement = true,
         .messages = {approvedMessage("AP7")}},
        {.name = "RefundCredits",
         .odrType = "R",
         .script = "answer PROCESSED CR1 Y",
         .ledger = "pccharge 2 501 1111 12.50 PROCESSED\n",
         .settlement = true,
         .messages = {approvedMessage("CR1")}},
        {.name = "Declined",
         .script = "answer NOT_CAPTURED DECLINED01 N",
         .verifyAddress = true,
         .approved = false,
         .ledger = "pccharge 4 501 1111 12.50 NOT CAPTURED\n",
         .messages = {" The credit card failed.\rProcessor Reason: DECLINED01\r\r    AVS: No "
                      "match on address or ZIP code."}},
        {.name = "UnknownResult",
         .script = "answer DECLINED XX",
         .approved = false,
         .ledger = "pccharge 4 501 1111 12.50 DECLINED\n",
         .messages = {unknown, review,
                      " The credit card failed.\rProcessor Reason: XX\r\r    AVS: "}},
    };
}

// Runs the table in one body, so each case after the first has to clear what the one before it
// left.
TEST_P(PcChargeSingleTest, ThroughThePeer) {
    bool first = true;
    for (const ExchangeCase& c : exchangeCases()) {
        SCOPED_TRACE(c.name);
        if (!first) {
            // The old peer must be dead before nextCase() and the removal of the ledger, or it
            // could still write into the new case.
            m_peer.reset();
            nextCase();
            fs::remove(m_dir.path() / "script.txt.ledger");
        }
        first = false;
        // Stored before start(), so the session begins with this case's settings and not those of
        // the case before.
        setRow(data(), "datacfg", {{"verify_adr", Value(c.verifyAddress)}});
        setInstallationRow("cfg", {{"dfsettlecc", Value(c.settleByDefault)}});
        start({{"odr_type", Value(c.odrType)}, {"processed", Value(c.processed)}});
        screen(c.settle);
        peer(c.script);
        // Has to be queued before the call, which opens the form itself.
        waitForAnswer();
        EXPECT_EQ(payments::ProcessCC_PCCharge(*m_values), c.approved);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(ledger(), c.ledger);
        EXPECT_EQ(m_values->flag("settlement"), c.settlement);
        EXPECT_EQ(m_values->exitForm, c.approved);
        // Approval may show on the order or on the screen, so either flag is enough; for a failed
        // card both must be clear.
        EXPECT_EQ(m_order->flag("processed") || m_values->flag("processedchk"), c.approved);
        EXPECT_EQ(m_order->whole("paynum"), kPaynum);
        EXPECT_FALSE(fs::exists(requestPath()));
        EXPECT_FALSE(fs::exists(answerPath()));
        // Request and answer are gone from the folder and a single file is kept in the backups,
        // for a declined card as well.
        EXPECT_EQ(backups().size(), 1U);
        // A decline is an answer too, so the security code must be erased in the failed cases as
        // in the approved ones.
        expectNoClearCard(true);
        finish();
    }
}

// Covers two states found in the folder before a request is written: the peer's error file and an
// answer nobody has dealt with.
TEST_P(PcChargeSingleTest, ErrorStateAndLeftoverAnswerRefuseBeforeAnyRequest) {
    start();
    screen(false);
    // The peer signals its error state instead of answering.
    peer("syspcc");
    giveUpWaiting();
    EXPECT_FALSE(payments::ProcessCC_PCCharge(*m_values));
    EXPECT_TRUE(fs::exists(m_folder / "SYS.PCC"));
    // The peer ends first and the first call's request is then removed, so a request file found
    // below could come just from the second call.
    m_peer.reset();
    fs::remove(requestPath());
    // Drops the first call's messages, so the list below holds those of the second call alone.
    ui().clear();
    EXPECT_FALSE(payments::ProcessCC_PCCharge(*m_values));
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "There is a problem with PC Charge(found SYS.PCC file). Usually this "
                              "means that PC Charge is not running. Please restart PC Charge. "
                              "Payment Processing aborted."});
    EXPECT_FALSE(fs::exists(requestPath()));

    fs::remove(m_folder / "SYS.PCC");
    // The answer names this very payment and approves it, yet the call must stop with a warning
    // and leave icvstatus empty.
    writeFile(answerPath(), answerRecord("APPROVED", "A1", "Y", "501"));
    ui().clear();
    EXPECT_FALSE(payments::ProcessCC_PCCharge(*m_values));
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBig),
              std::vector<std::string>{
                  " Warning!  There is a PC Charge ANSWER file (.out) for this user that has not "
                  "been processed. \r You need to resolve the transaction before proceeding. The "
                  "file is: " +
                  answerPath().string()});
    EXPECT_FALSE(fs::exists(requestPath()));
    EXPECT_EQ(paymentText("icvstatus"), "");
    // No answer was applied, so the security code fields are left out of the check.
    expectNoClearCard(false);
    finish();
}

// The counterpart of the refusal above: here a real request for the payment came first, so its
// answer is taken up and the card is charged once.
TEST_P(PcChargeSingleTest, AnswerLeftByAnExchangeCutShortIsAppliedNotSentAgain) {
    start();
    screen(false);
    peer("answer APPROVED AU3 Y");
    // An earlier attempt published the request and ended before it read the answer.
    {
        cp::makePcChargeWorkTables(*session);
        // The request is built from the current payment, order and customer records, so each table
        // is placed on its row by key first.
        for (const auto& [table, tag, key] : {std::tuple{"payments", "paynum", kPaynum},
                                              std::tuple{"orders", "ordernum", kOrdernum},
                                              std::tuple{"cust", "custnum", int64_t{1}}}) {
            platform::Table* open =
                core::openedTable(*session, table, session->dataSet.datadir,
                                  core::ModeClause::Default, tag, {}, core::OpenOrder::OnTag);
            ASSERT_TRUE(open->seek(Value(key), platform::SeekMode::Exact));
        }
        // Folder and user name must equal those of the later call, as that is how it finds
        // PCUSER1.out.
        cp::PcChargeExchange earlier;
        earlier.folder = m_folder.string();
        earlier.userName = kUser;
        std::string emessage;
        // "4" asks for an authorisation, matching screen(false) and the ledger line below.
        ASSERT_TRUE(cp::PCCharge_Create_Request(*session, kPaynum, "4", earlier, emessage));
    }
    for (int i = 0; i < 500 && !fs::exists(answerPath()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(answerPath()));
    // With the peer gone a second request would get no answer. No wait form is queued either, so
    // the call has to finish from the file alone.
    m_peer.reset();

    EXPECT_TRUE(payments::ProcessCC_PCCharge(*m_values));
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "An answer from PC Charge for payment 501 was left by an earlier "
                              "attempt.  It is applied now; the card is not sent again.",
                              approvedMessage("AU3")}));
    // A single line proves that the card went out once, in the earlier attempt.
    EXPECT_EQ(ledger(), "pccharge 4 501 1111 12.50 APPROVED\n");
    EXPECT_EQ(paymentText("payapprov"), "AU3");
    EXPECT_FALSE(m_values->flag("settlement"));
    EXPECT_FALSE(fs::exists(requestPath()));
    EXPECT_FALSE(fs::exists(answerPath()));
    EXPECT_EQ(backups().size(), 1U);
    expectNoClearCard(true);
    finish();
}

// An approval with a foreign payment number must change nothing on this payment, though the file
// is still cleared away.
TEST_P(PcChargeSingleTest, AnotherPaymentsAnswerIsNotAppliedToThisOne) {
    start();
    screen(false);
    peer("other 999 APPROVED AU9");
    waitForAnswer();
    EXPECT_FALSE(payments::ProcessCC_PCCharge(*m_values));
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "The PC Charge answer PCUSER1.out is for payment 999, not for "
                              "payment 501; it is not applied to this payment."});
    // The ledger names 501, the payment of the request, while the answer file carries 999.
    EXPECT_EQ(ledger(), "pccharge 4 501 1111 12.50 APPROVED\n");
    EXPECT_EQ(paymentText("payapprov"), "");
    EXPECT_FALSE(platform::logicalOf(orderField("processed")));
    EXPECT_FALSE(m_values->flag("processedchk"));
    EXPECT_FALSE(m_values->exitForm);
    EXPECT_FALSE(fs::exists(answerPath()));
    const auto filed = backups();
    // Fatal, because filed[0] is read next.
    ASSERT_EQ(filed.size(), 1U);
    // rfind() from position 0 returns 0 just when the name starts with this text; what follows in
    // the name is left open.
    EXPECT_EQ(filed[0].filename().string().rfind("Orphaned_OUT_File_found_while_running_batch", 0),
              0U);
    finish();
}

TEST_P(PcChargeSingleTest, NeverAnsweredLeavesTheRequestToBeResolved) {
    start();
    screen(false);
    peer("never");
    // The peer writes its ledger line even though it does not answer, and that line ends the wait
    // before Escape.
    giveUpWaiting();
    EXPECT_FALSE(payments::ProcessCC_PCCharge(*m_values));
    EXPECT_EQ(ledger(), "pccharge 4 501 1111 12.50 (never answered)\n");
    EXPECT_EQ(paymentText("icvstatus"), "");
    // The masked code stays, in contrast to an answered exchange, where the security code fields
    // are emptied.
    EXPECT_EQ(paymentText("paycvv2"), "***");
    finish();
}

// Three calls in turn: the offer is declined, a bad name is entered, and a name that is too long
// is cut and used.
TEST_P(PcChargeSingleTest, UserNameIsAskedForAndChecked) {
    start();
    // An empty stored name is what makes the call ask for one.
    session->area("local_cfg")->replace("pcch_uname", Value(""));
    screen(false);
    ui().expectYesNo("Enter it now?", false);
    EXPECT_FALSE(payments::ProcessCC_PCCharge(*m_values));

    ui().expectYesNo("Enter it now?", true);
    screens().expectForm<payments::PcChargeUserEntry>([](payments::PcChargeUserEntry& entry) {
        // As part of a file name this would lead out of the exchange folder, so it is refused and
        // the stored name stays empty.
        entry.setName("../etc/passwd");
        entry.ok();
    });
    EXPECT_FALSE(payments::ProcessCC_PCCharge(*m_values));
    EXPECT_EQ(platform::rtrim(session->area("local_cfg")->get("pcch_uname").text()), "");
    // The list covers both calls so far: the first line is from the declined offer, the other two
    // from the refused name.
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  " Aborting the payment processing. ",
                  "The PC Charge user name \"../etc/passwd\" cannot be part of a file name: it may "
                  "not be empty or hold \"/\", \"\\\", \":\", \"..\" or control characters.  "
                  "Correct it on the setup screen.",
                  " Aborting the payment processing. "}));

    ui().expectYesNo("Enter it now?", true);
    screens().expectForm<payments::PcChargeUserEntry>([](payments::PcChargeUserEntry& entry) {
        // 23 characters are typed and the first 15 are kept, which ends the name after "LONGER".
        entry.setName("STATION2-LONGER-THAN-15");
        EXPECT_EQ(entry.name(), "STATION2-LONGER");
        entry.ok();
    });
    // Started this late because the two calls before it send nothing.
    peer("answer APPROVED AU1 Y");
    waitForAnswer();
    EXPECT_TRUE(payments::ProcessCC_PCCharge(*m_values));
    EXPECT_EQ(platform::rtrim(session->area("local_cfg")->get("pcch_uname").text()),
              "STATION2-LONGER");
    EXPECT_EQ(backups().size(), 1U);
    expectNoClearCard(true);
    finish();
}

TEST_P(PcChargeSingleTest, StoredNamesThatCannotNameFilesRefuse) {
    start();
    screen(false);
    // Covers both path separators, the drive colon, ".." alone and inside a name, and two control
    // characters.
    for (const char* name : {"a/b", "a\\b", "c:user", "..", "x..y", "us\ner", "us\ter"}) {
        SCOPED_TRACE(name);
        ui().clear();
        session->area("local_cfg")->replace("pcch_uname", Value(name));
        // No question is queued: a name that is present but unusable is refused outright and not
        // asked for again.
        EXPECT_FALSE(payments::ProcessCC_PCCharge(*m_values));
        const std::vector<std::string> shown = messages();
        ASSERT_EQ(shown.size(), 2U);
        EXPECT_NE(shown[0].find("cannot be part of a file name"), std::string::npos) << shown[0];
        EXPECT_EQ(shown[1], " Aborting the payment processing. ");
        // The refusal comes before anything is written to the folder.
        EXPECT_TRUE(fs::is_empty(m_folder));
    }
    finish();
}

TEST_P(PcChargeSingleTest, MissingFolderIsOfferedAndStored) {
    // Stored before start(), so the session finds no folder from the outset.
    setRow(data(), "settings_ccbatch", {{"pcch_dir", Value("")}});
    start();
    screen(false);
    ui().expectYesNo("Fix it now?", false);
    EXPECT_FALSE(payments::ProcessCC_PCCharge(*m_values));
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "The PC Charge directory is not a valid directory.  Please correct "
                              "this before continuing. Aborting batch."});
    EXPECT_TRUE(fs::is_empty(m_folder));

    ui().expectYesNo("Fix it now?", true);
    // The chosen folder is the one the peer polls, so the approval below also proves that the
    // choice takes effect in the same call.
    ui().expectChooseFolder(m_folder.string());
    peer("answer APPROVED AU2 Y");
    waitForAnswer();
    EXPECT_TRUE(payments::ProcessCC_PCCharge(*m_values));
    EXPECT_EQ(
        platform::rtrim(platform::textOf(firstRowValue(data(), "settings_ccbatch", "pcch_dir"))),
        m_folder.string());
    finish();
}

TEST_P(PcChargeSingleTest, MissingOrderRefuses) {
    start();
    screen(false);
    // Changed after screen() has built the values, so the call meets an order number with no
    // stored order behind it.
    m_order->set("ordernum", Value(int64_t{4242}));
    EXPECT_FALSE(payments::ProcessCC_PCCharge(*m_values));
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Error 1212-PCHG : Order record not set.  Aborting process."});
    EXPECT_FALSE(fs::exists(requestPath()));
    finish();
}

TEST_P(PcChargeSingleTest, TwoSessionsOfOneWorkstationNeverShareTheUser) {
    start();
    screen(false);
    SessionRig& other = newDataSetSession();
    // Kept in a named variable so that the lock lasts through the call below; a temporary would
    // release it at once.
    const payments::ExchangeLock held(*other.session, "pccharge", kUser);
    ASSERT_TRUE(held.held());
    EXPECT_FALSE(payments::ProcessCC_PCCharge(*m_values));
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "Another session of this workstation is exchanging with PC Charge as user "
                  "PCUSER1.  Please try again once it has finished."});
    EXPECT_FALSE(fs::exists(requestPath()));
    // Another user name is free.
    const payments::ExchangeLock second(*other.session, "pccharge", "PCUSER2");
    // Shows that the lock is taken per user name and not for the whole workstation.
    EXPECT_TRUE(second.held());
    finish();
}

// Tests written with TEST_P run only once they are instantiated.
QUORVANE_INSTANTIATE_ENGINES(PcChargeSingleTest);

}  // namespace
}  // namespace quorvane::testing
