// A card batch killed at each step of its sending and evaluating, then finished as a user
// would: the fake peer's ledger shows every order charged at most once, and every order
// marked charged with its charge. The batch runs in the driver program (batch_crash_driver),
// which its crash point kills with SIGKILL.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "card_processors/answer_evaluation.h"
#include "card_processors/ncharge.h"
#include "card_processors/harrowgate_fixture.h"
#include "card_processors/pc_charge_batch_fixture.h"
#include "config/datacfg_secrets.h"
#include "support/https_peer.h"
#include "platform/crash_point.h"

extern char** environ;

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
namespace cp = card_processors;

/// One case: the processor, the crash point, and what recovery is to leave.
struct CrashCase {
    const char* processor;
    const char* point;
    /// The orders of the batch that may stay uncharged after recovery (a row marked sent
    /// whose request never went out stays unresolved; it is never sent again).
    int mayStayUncharged = 0;
    /// The batch is built by the run from its orders (two of them sharing one payment).
    bool built = false;
};

const std::vector<CrashCase>& crashCases() {
    static const std::vector<CrashCase> cases = {
        {"ICVerify", "build.unlink", 0, true},
        {"ICVerify", "build.chunk", 0, true},
        {"PC Charge", "build.unlink", 0, true},
        {"PC Charge", "build.chunk", 0, true},
        {"ICVerify", "screen.header"},
        {"ICVerify", "icv.staged"},
        {"ICVerify", "icv.marked"},
        {"ICVerify", "icv.published"},
        {"ICVerify", "eval.pair"},
        {"ICVerify", "eval.last_chunk"},
        {"ICVerify", "eval.filed"},
        {"PC Charge", "pcc.marked", 1},
        {"PC Charge", "pcc.published"},
        {"PC Charge", "pcc.answered"},
        {"PC Charge", "pcc.recorded"},
        {"NCharge", "screen.header"},
        {"NCharge", "ncharge.sales_marked", 3},
        {"NCharge", "ncharge.sales_posted"},
        {"NCharge", "screen.stamped"},
        {"NCharge", "eval.pair"},
        {"NCharge", "eval.last_chunk"},
        {"External Processor", "screen.header"},
        {"External Processor", "outside.staged"},
        {"External Processor", "outside.marked"},
        {"External Processor", "outside.published"},
        {"External Processor", "screen.stamped"},
        {"External Processor", "eval.pair"},
        {"External Processor", "eval.last_chunk"},
        {"External Processor", "eval.filed"},
        {"External Processor", "screen.evaluated"},
    };
    return cases;
}

class CrashMatrixTest : public PcChargeBatchTest {
protected:
    void SetUp() override {
        PcChargeBatchTest::SetUp();
        ::setenv("ICVNUM", "7", 1);
        setInstallationRow("cfg", {{"icvertmout", whole(5)}, {"dfsettlecc", flag(false)}});
        std::filesystem::create_directories(outsideFolder());
        setDataSetRow("datacfg",
                      {{"ext_cc_dir", text(outsideFolder().string())}, {"co_name", text("ACME")}});
    }
    std::filesystem::path outsideFolder() const { return m_config.home / "outside"; }
    void TearDown() override {
        ::unsetenv("ICVNUM");
        ::unsetenv("QUORVANE_NCHARGE_CA");
        ::unsetenv("QUORVANE_NCHARGE_CONNECT_TO");
        PcChargeBatchTest::TearDown();
    }

    /// Runs the driver; its exit status (-1 when it did not exit).
    int drive(const std::string& phase, const std::string& processor, int64_t batchno,
              const std::string& crashPoint, const std::vector<int64_t>& selected) {
        std::string orders;
        for (int64_t ordernum : selected) {
            orders += (orders.empty() ? "" : ",") + std::to_string(ordernum);
        }
        std::vector<std::string> args = {
            BATCH_CRASH_DRIVER,
            phase,
            processor,
            std::to_string(batchno),
            m_config.home.string(),
            m_config.workstation.string(),
            m_config.postgresUri.empty() ? "-" : m_config.postgresUri,
            m_config.schemaPrefix.empty() ? "-" : m_config.schemaPrefix,
            orders.empty() ? "-" : orders};
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::string(*e).rfind(std::string(platform::kCrashPointVariable) + "=", 0) != 0) {
                env.emplace_back(*e);
            }
        }
        if (!crashPoint.empty()) {
            env.push_back(std::string(platform::kCrashPointVariable) + "=" + crashPoint);
        }
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& var : env) {
            envp.push_back(var.data());
        }
        envp.push_back(nullptr);
        // The driver's messages go to a log of its own, shown when a step fails.
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 2, driverLog().c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        pid_t pid = -1;
        const int spawned =
            ::posix_spawn(&pid, BATCH_CRASH_DRIVER, &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) {
            return -1;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return platform::childOutcome(status);
    }

    fs::path driverLog() const { return m_config.home / "batch_crash_driver.log"; }

    /// The charges of each reference (payment, or row id for a file processor) in the ledger
    /// of the peer of `mode`.
    std::map<int64_t, int> chargesByPayment(const FakeCardPeer& peer, const std::string& mode) {
        std::map<int64_t, int> charges;
        for (const std::string& line : peer.ledger()) {
            std::istringstream words(line);
            std::string peerMode;
            std::string code;
            int64_t reference = 0;
            words >> peerMode >> code >> reference;
            if (peerMode == mode) {
                ++charges[reference];
            }
        }
        return charges;
    }

    /// The orders of one case's batch: three card orders, each paid by its own payment of
    /// the order's number, rows built; or, for a batch the run builds, a card order and two
    /// orders sharing one card payment, not built.
    std::vector<int64_t> caseBatch(int64_t batchno, const CrashCase& c) {
        const std::vector<int64_t> orders = {batchno * 10 + 1, batchno * 10 + 2, batchno * 10 + 3};
        if (c.built) {
            cardOrder(orders[0], orders[0] - 100, "25.00", {}, cardNumbered(0));
            sharedPayment(orders[1], orders[1] - 100, {{orders[1], "10.00"}, {orders[2], "15.00"}},
                          "0", "C", cardNumbered(1));
            return orders;
        }
        batchOf(batchno, orders);
        update("ccbhinfo", "ccbatchno", whole(batchno), {{"ccprocess", text(c.processor)}});
        if (std::string(c.processor) == "NCharge") {
            for (int64_t ordernum : orders) {
                update("ccbatch", "ordernum", whole(ordernum), {{"firstfield", text("C1")}});
            }
        }
        return orders;
    }

    /// The NCharge settings of the data set, its folder made.
    void ncharge() {
        m_ncharge = m_config.home / "ncharge";
        fs::create_directories(m_ncharge);
        setDataSetRow("datacfg", {{"nchargedir", text(m_ncharge.string())},
                                  {"ncserver", text("ncserver")},
                                  {"ncpostlink", text("/post")},
                                  {"ncsite_id", text("SITE")},
                                  {"nctimeout", whole(60)}});
        (void)cp::batchSetting(session(), "datacfg", "ncserver");  // opens the settings
        platform::Table* datacfg = session().area("datacfg");
        ASSERT_NE(datacfg, nullptr);
        datacfg->goTop();
        ASSERT_TRUE(config::storeDatacfgSecret(session(), *datacfg, "ncstring", "sig"));
    }

    /// A gateway that approves every row of the batch, reached by the driver.
    std::unique_ptr<HttpsPeer> gateway(int64_t batchno) {
        std::string reply = "batchsuccess=1\r\n";
        int i = 0;
        for (const platform::Record& row : batchRows(batchno)) {
            const std::string n = std::to_string(++i);
            reply += n + "_transid=" + std::to_string(row.get("ccbatchid").integer()) + "\r\n" + n +
                     "_success=1\r\n" + n + "_status=1\r\n";
        }
        auto peer =
            std::make_unique<HttpsPeer>(std::vector<HttpsPeerReply>{HttpsPeerReply::answer(reply)});
        EXPECT_TRUE(peer->started());
        peer->requireSignature("sig");
        ::setenv("QUORVANE_NCHARGE_CA", peer->caFile().c_str(), 1);
        ::setenv("QUORVANE_NCHARGE_CONNECT_TO", peer->connectTo().c_str(), 1);
        return peer;
    }

    /// The sales each payment was charged in the gateway's posts.
    std::map<int64_t, int> gatewayCharges(const HttpsPeer& peer, int64_t batchno) {
        std::map<int64_t, int64_t> paynumOfRow;
        for (const platform::Record& row : batchRows(batchno)) {
            paynumOfRow[row.get("ccbatchid").integer()] = row.get("paynum").integer();
        }
        std::map<int64_t, int> charges;
        for (const HttpsPeerRequest& request : peer.requests()) {
            std::istringstream fields(request.body);
            for (std::string field; std::getline(fields, field, '&');) {
                const size_t at = field.find("_TRANSID=");
                if (at != std::string::npos) {
                    ++charges[paynumOfRow[std::stoll(field.substr(at + 9))]];
                }
            }
        }
        return charges;
    }

    fs::path m_ncharge;
};

TEST_P(CrashMatrixTest, AKillAtAnyStepChargesNoOrderTwiceAndMarksNoneThatWasNotCharged) {
    FakeCardPeer icverify("icverify", icverifyFolder(), "* answer Y111111\n",
                          m_config.home / "icverify_peer");
    ASSERT_TRUE(icverify.running());
    FakeCardPeer external("external", outsideFolder(), "* answer 1 A123\n",
                          m_config.home / "external_peer");
    ASSERT_TRUE(external.running());
    peer("* answer APPROVED AU1 Y\n");
    ncharge();
    int64_t batchno = 60;
    for (const CrashCase& c : crashCases()) {
        SCOPED_TRACE(std::string(c.processor) + " at " + c.point);
        ++batchno;
        const std::vector<int64_t> orders = caseBatch(batchno, c);
        const std::vector<int64_t> selected = c.built ? orders : std::vector<int64_t>{};
        const bool ncharge = std::string(c.processor) == "NCharge";
        std::unique_ptr<HttpsPeer> gatewayPeer = ncharge ? gateway(batchno) : nullptr;
        EXPECT_EQ(drive("run", c.processor, batchno, c.point, selected),
                  platform::kKilledAtCrashPoint)
            << readFile(driverLog());
        EXPECT_EQ(drive("recover", c.processor, batchno, "", selected), 0) << readFile(driverLog());
        // Recovery twice over changes nothing more.
        EXPECT_EQ(drive("recover", c.processor, batchno, "", selected), 0) << readFile(driverLog());

        const bool pcCharge = std::string(c.processor) == "PC Charge";
        const bool file = std::string(c.processor) == "External Processor";
        const std::map<int64_t, int> charges =
            ncharge ? gatewayCharges(*gatewayPeer, batchno)
            : file  ? chargesByPayment(external, "external")
                    : chargesByPayment(pcCharge ? *m_peer : icverify,
                                       pcCharge ? "pccharge" : "icverify");
        int uncharged = 0;
        for (int64_t ordernum : orders) {
            SCOPED_TRACE(ordernum);
            // A shared payment split by the build gave the order a payment of its own; the
            // file processor's peer names the row.
            const auto found =
                charges.find(file ? batchRow(batchno, ordernum).get("ccbatchid").integer()
                                  : orderRow(ordernum).get("paynum").integer());
            const int count = found == charges.end() ? 0 : found->second;
            EXPECT_LE(count, 1);
            const bool marked = orderRow(ordernum).get("processed").logical() ||
                                batchRow(batchno, ordernum).get("processed").logical();
            if (marked) {
                EXPECT_EQ(count, 1);
            }
            EXPECT_EQ(orderRow(ordernum).get("processed").logical(),
                      batchRow(batchno, ordernum).get("processed").logical());
            uncharged += count == 0 ? 1 : 0;
            if (count == 1) {
                EXPECT_TRUE(marked) << "charged but not marked";
            }
        }
        EXPECT_LE(uncharged, c.mayStayUncharged);
        // Nothing is left waiting in either exchange folder.
        const std::string outside = "ACME_cc_batchno-" + std::to_string(batchno);
        for (const fs::path& waiting :
             {icverifyFolder() / "icver007.ans", icverifyFolder() / "icver007.req", answerPath(),
              outsideFolder() / (outside + ".req"), outsideFolder() / (outside + ".ans"),
              cp::nchargeReplyFile(m_ncharge, false, batchno)}) {
            EXPECT_FALSE(fs::exists(waiting)) << waiting;
        }
    }
}

QUORVANE_INSTANTIATE_ENGINES(CrashMatrixTest);

/// The crash matrix of an FTP processor: client 53's Harrowgate request sent through the FTP
/// stand-in to the peer behind it, which charges each record it takes and answers by the
/// response file; the driver's run sends and then evaluates, as a user would.
class HarrowgateCrashMatrixTest : public CrashMatrixTest {
protected:
    void SetUp() override {
        CrashMatrixTest::SetUp();
        useClient(53);
        m_server = m_config.home / "ftproot" / "hgauth";
        fs::create_directories(m_server / "in");
        fs::create_directories(m_server / "out");
        ::setenv("QUORVANE_HARROWGATE_FTP_ROOT", (m_config.home / "ftproot").c_str(), 1);
        const fs::path card = m_config.home / "hgcard";
        fs::create_directories(card);
        setDataSetRow("datacfg", withFields(harrowgateDatacfg(card),
                                            {{"ext_cc_dir", text(card.string())}}));
        storeHarrowgateSecret(session(), "ftppssword", kAuthPassword);
        storeHarrowgateSecret(session(), "pgppssword", kInstallPassphrase);
    }
    void TearDown() override {
        ::unsetenv("QUORVANE_HARROWGATE_FTP_ROOT");
        CrashMatrixTest::TearDown();
    }

    /// No request waits in the peer's folder and the peer holds no request or response of its
    /// own (its working files sit beside its ledger), for at most half a minute.
    void waitUntilPeerIdle(const fs::path& ledger) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const auto busy = [&] {
            std::error_code ec;
            return fs::exists(m_server / "in" / "QV.HG01.AUTH", ec) ||
                   fs::exists(ledger.string() + ".request", ec) ||
                   fs::exists(ledger.string() + ".response", ec) ||
                   fs::exists(m_server / "out" / "QV.HG01.RESP.PGP.peer-tmp", ec);
        };
        while (busy() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    fs::path m_server;
};

TEST_P(HarrowgateCrashMatrixTest, AKillAtAnyStepChargesNoOrderTwiceAndMarksNoneThatWasNotCharged) {
    struct Case {
        const char* point;
        int mayStayUncharged;
    };
    // A kill after the marks and before the send loses the send: those rows are never sent
    // again and are released unresolved.
    const std::vector<Case> cases = {
        {"screen.header", 0},   {"outside.staged", 0}, {"outside.marked", 3},
        {"outside.published", 3}, {"hg.sent", 0},      {"eval.pair", 0},
        {"eval.last_chunk", 0},
    };
    HarrowgateKeys& keys = harrowgateKeys();
    FakeCardPeer harrowgate(
        "harrowgate", m_server / "in", "* answer A\n", m_config.home / "harrowgate_peer",
        {"--out", (m_server / "out").string(), "--gpg-home", keys.peer.path().string(),
         "--passphrase", kPeerPassphrase, "--recipient", "quorvane@test", "--taken",
         (m_server / "taken").string()});
    ASSERT_TRUE(harrowgate.running());
    int64_t batchno = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        ++batchno;
        // The peer may still be answering the last case's request: wait until it is idle, so
        // that a late response of that batch is not taken for this one's.
        waitUntilPeerIdle(harrowgate.ledgerFile());
        fs::remove(m_server / "out" / "QV.HG01.RESP.PGP");
        fs::remove(m_server / "taken");
        const size_t chargedBefore = harrowgate.ledger().size();
        const std::vector<int64_t> orders = {batchno * 10 + 1, batchno * 10 + 2, batchno * 10 + 3};
        batchOf(batchno, orders);
        update("ccbhinfo", "ccbatchno", whole(batchno), {{"ccprocess", text("Harrowgate")}});
        EXPECT_EQ(drive("run", "Harrowgate", batchno, c.point, {}), platform::kKilledAtCrashPoint)
            << readFile(driverLog());
        EXPECT_EQ(drive("recover", "Harrowgate", batchno, "", {}), 0) << readFile(driverLog());
        EXPECT_EQ(drive("recover", "Harrowgate", batchno, "", {}), 0) << readFile(driverLog());

        std::vector<std::string> charged = harrowgate.ledger();
        charged.erase(charged.begin(), charged.begin() + static_cast<long>(chargedBefore));
        int uncharged = 0;
        for (size_t i = 0; i < orders.size(); ++i) {
            SCOPED_TRACE(orders[i]);
            const std::string account = cardNumbered(static_cast<int>(i)).number.substr(0, 10);
            const auto count = std::count_if(charged.begin(), charged.end(), [&](const auto& line) {
                return line.find(" " + account + " ") != std::string::npos;
            });
            EXPECT_LE(count, 1);
            const bool marked = orderRow(orders[i]).get("processed").logical() ||
                                batchRow(batchno, orders[i]).get("processed").logical();
            EXPECT_EQ(marked, count == 1);
            EXPECT_EQ(orderRow(orders[i]).get("processed").logical(),
                      batchRow(batchno, orders[i]).get("processed").logical());
            uncharged += count == 0 ? 1 : 0;
        }
        EXPECT_LE(uncharged, c.mayStayUncharged);
        EXPECT_FALSE(fs::exists(m_config.home / "hgcard" / "QV.HG01.RESP"));
    }
}

QUORVANE_INSTANTIATE_ENGINES(HarrowgateCrashMatrixTest);

}  // namespace
}  // namespace quorvane::testing
