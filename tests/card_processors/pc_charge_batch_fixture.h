#pragma once

// PC Charge batches on the card-batch data set: the PC Charge settings (user PCUSER1 on the
// workstation row, folder <home>/pcc, processor FDC, merchant MERCHANT42), batch rows made as
// the building leaves them, and the fake card peer in its PC Charge mode on the folder.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_fixture.h"
#include "card_processors/pc_charge_exchange.h"
#include "payments/pc_charge_fixture.h"
#include "support/fake_card_peer/peer_process.h"
#include "support/file_support.h"

namespace quorvane::testing {

/// The workstation's PC Charge user, as the payment tests have it.
inline constexpr const char* kPcUser = kUser;

/// Cards of their own for each order of a batch, so that the peer's script can tell them
/// apart.
inline TestCard cardNumbered(int n) {
    static const char* const kNumbers[] = {"4111111111111111", "5500000000000004",
                                           "340000000000009",  "6011000000000004",
                                           "4012888888881881", "4222222222222220"};
    TestCard card;
    card.number = kNumbers[n % 6];
    return card;
}

class PcChargeBatchTest : public CardBatchTest {
protected:
    void SetUp() override {
        CardBatchTest::SetUp();
        m_folder = m_config.home / "pcc";
        std::filesystem::create_directories(m_folder);
        setDataSetRow("settings_ccbatch", {{"pcch_dir", text(m_folder.string())},
                                           {"pcch_procs", text("FDC")},
                                           {"pcch_tid", text("MERCHANT42")}});
        platform::Database& workstation = session().store().workstation();
        const platform::TableSchema& localCfg = session().store().registry().get("local_cfg");
        {
            auto local = workstation.open(localCfg, "local_cfg_set");
            local->goTop();
            if (local->eof()) {
                (void)local->appendBlank();
            }
            local->replace("pcch_uname", text(kPcUser));
        }
        if (session().area("local_cfg") == nullptr) {
            session().addArea(workstation.open(localCfg, "local_cfg")).goTop();
        }
    }
    void TearDown() override {
        m_peer.reset();
        CardBatchTest::TearDown();
    }

    platform::ScriptedScreens& screens() { return m_rig->screens; }
    std::vector<std::string> messages() const {
        return m_rig->ui.messages(platform::MessageKind::Message);
    }

    /// Batch `batchno` of card orders `ordernums` (customer = order number - 100, the card
    /// cardNumbered(i)), each with its row as the building leaves it, and its header.
    void batchOf(int64_t batchno, const std::vector<int64_t>& ordernums, bool settles = false,
                 const Fields& orderFields = {}) {
        for (size_t i = 0; i < ordernums.size(); ++i) {
            const int64_t ordernum = ordernums[i];
            cardOrder(ordernum, ordernum - 100, "25.00", orderFields,
                      cardNumbered(static_cast<int>(i)));
            addRow(batchno, ordernum, settles);
        }
        addHeader(batchno, {{"ccprocess", text("PC Charge")}, {"settlebtch", flag(settles)}});
    }
    /// The row of an order of the batch (its payment is the order number), with the order's
    /// card as the building copies it.
    void addRow(int64_t batchno, int64_t ordernum, bool settles, const Fields& more = {}) {
        const platform::Record order = orderRow(ordernum);
        Fields card;
        for (const char* name : {"cardnum", "cardnum_enc", "cardnum_hmac", "cardnum_first6",
                                 "cardnum_last4", "cvv2", "cvv2_enc"}) {
            card.emplace_back(name, order.get(name));
        }
        const std::string amount = platform::decimalOf(order.get("odr_total")).abs().toString(2);
        card.emplace_back("codr_total", text(std::string(8 - amount.size(), ' ') + amount));
        add("ccbatch", withFields(withFields(card, {{"ccbatchid", whole(++m_rowId)},
                                                    {"ccbatchnum", whole(batchno)},
                                                    {"ordernum", whole(ordernum)},
                                                    {"custnum", order.get("custnum")},
                                                    {"paynum", order.get("paynum")},
                                                    {"paynumch", text(std::to_string(ordernum))},
                                                    {"mop", text("R")},
                                                    {"exp", text("2912")},
                                                    {"c_odr_num", text(std::to_string(ordernum))},
                                                    {"zip", text("12345")},
                                                    {"addrnum", text("12")},
                                                    {"firstfield", text(settles ? "C1" : "C4")},
                                                    {"clerk", text("~rify~")},
                                                    {"odr_total", order.get("odr_total")},
                                                    {"settlecc", flag(settles)}}),
                                  more));
    }

    /// Starts the peer with a script of "<card> <behaviour>" lines.
    void peer(const std::string& script) {
        m_peer.reset();
        m_peer = std::make_unique<FakeCardPeer>(
            "pccharge", m_folder, script, m_config.home / ("peer" + std::to_string(++m_peers)),
            std::vector<std::string>{"--user", kPcUser});
        ASSERT_TRUE(m_peer->running());
    }
    /// Every charge the peers of the test made, in order.
    std::vector<std::string> ledger() {
        std::vector<std::string> lines;
        for (int n = 1; n <= m_peers; ++n) {
            std::ifstream in(m_config.home / ("peer" + std::to_string(n)) /
                             "pccharge_peer_script.txt.ledger");
            for (std::string line; std::getline(in, line);) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    /// The wait of one row, ticking until the answer is complete (at most ten seconds).
    void expectAnswer() {
        screens().expectForm<card_processors::PcChargeWait>([](card_processors::PcChargeWait& w) {
            for (int i = 0; i < 2000 && !w.closed(); ++i) {
                w.tick();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_TRUE(w.closed());
        });
    }
    /// The wait of one row given up by Escape before any answer came: once the peer took the
    /// request (its ledger line) when `chargesBefore` is given, else at once.
    void expectGiveUp(std::optional<size_t> chargesBefore) {
        ui().expectYesNo("Exit anyway? ", true);
        screens().expectForm<card_processors::PcChargeWait>(
            [this, chargesBefore](card_processors::PcChargeWait& w) {
                if (chargesBefore) {
                    EXPECT_TRUE(eventually([&] { return ledger().size() > *chargesBefore; }));
                }
                w.tick();
                w.escape();
                EXPECT_TRUE(w.closed());
            });
    }

    std::filesystem::path answerPath() const { return m_folder / (std::string(kPcUser) + ".out"); }
    std::filesystem::path requestPath() const { return m_folder / (std::string(kPcUser) + ".inp"); }
    static std::string fileText(const std::filesystem::path& file) { return readFile(file); }
    /// The files filed in outfile_backups, by name.
    std::vector<std::string> backups() const {
        std::vector<std::string> names;
        std::error_code code;
        for (const auto& entry :
             std::filesystem::directory_iterator(m_folder / "outfile_backups", code)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    /// Every file under the installation that holds one of the test's cards in the clear.
    std::vector<std::string> filesWithClearCards() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            const std::string text = fileText(entry.path());
            for (int n = 0; n < 6; ++n) {
                if (text.find(cardNumbered(n).number) != std::string::npos) {
                    found.push_back(entry.path().filename().string());
                }
            }
        }
        return found;
    }
    std::filesystem::path m_folder;
    std::unique_ptr<FakeCardPeer> m_peer;
    int m_peers = 0;
    int64_t m_rowId = 0;
};

}  // namespace quorvane::testing
