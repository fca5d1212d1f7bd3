#pragma once

// The card-batch journeys: a user on the Batch Processing panel runs batches from the
// history list through the selection, the selected orders and the batch screen to ICVerify
// or PC Charge (the fake card peer) and back to the review screen. The orders 101.. of
// customers 1.. are each paid by a card of their own (cardNumbered), so the peers' ledgers
// tell the orders apart by the card's last four digits.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_loop.h"
#include "card_batches/batch_review.h"
#include "card_batches/batch_screen.h"
#include "card_batches/card_batches_modules.h"
#include "card_batches/order_selection.h"
#include "card_batches/selected_orders.h"
#include "card_processors/icverify_batch.h"
#include "card_processors/pc_charge_batch_fixture.h"
#include "shell/batch_processing_panel.h"
#include "shell/panels.h"
#include "support/fake_card_peer/peer_process.h"

namespace quorvane::testing {

class BatchJourneyTest : public PcChargeBatchTest {
protected:
    void SetUp() override {
        PcChargeBatchTest::SetUp();
        ::setenv("ICVNUM", "7", 1);
        setInstallationRow("cfg", {{"icvertmout", whole(5)}});
        card_batches::registerCardBatchModules(session().modules);
        shell::registerBatchProcessingPanel(session().modules);
    }
    void TearDown() override {
        m_icverifyPeers.clear();
        ::unsetenv("ICVNUM");
        PcChargeBatchTest::TearDown();
    }

    // --- the data --------------------------------------------------------------------------
    /// Card orders 101.. of customers 1.. of 25.00, order i paid by cardNumbered(i).
    std::vector<int64_t> ordersWithCards(int count) {
        std::vector<int64_t> made;
        for (int i = 0; i < count; ++i) {
            const int64_t ordernum = 101 + i;
            cardOrder(ordernum, ordernum - 100, "25.00", {}, cardNumbered(i));
            made.push_back(ordernum);
        }
        return made;
    }
    /// The order paid by the card whose number ends in `last4`, or 0.
    static int64_t orderOfCard(const std::string& last4) {
        for (int i = 0; i < 6; ++i) {
            if (cardNumbered(i).number.ends_with(last4)) {
                return 101 + i;
            }
        }
        return 0;
    }
    /// A script line of the peer for order `ordernum`'s card.
    static std::string forOrder(int64_t ordernum, const std::string& behaviour) {
        return cardNumbered(static_cast<int>(ordernum - 101)).number + " " + behaviour + "\n";
    }

    // --- the peers -------------------------------------------------------------------------
    /// Starts the ICVerify peer on the data set's ICVerify folder (the one before stops).
    void icverifyPeer(const std::string& script) {
        if (!m_icverifyPeers.empty()) {
            m_icverifyPeers.back()->stop();
        }
        m_icverifyPeers.push_back(std::make_unique<FakeCardPeer>(
            "icverify", icverifyFolder(), script,
            m_config.home / ("icvpeer" + std::to_string(m_icverifyPeers.size() + 1))));
        ASSERT_TRUE(m_icverifyPeers.back()->running());
    }
    /// Every charge any peer of the test made: "<mode> <code> <ref> <last4> <amount> <result>".
    std::vector<std::string> allCharges() {
        std::vector<std::string> lines = ledger();
        for (const std::unique_ptr<FakeCardPeer>& peer : m_icverifyPeers) {
            for (std::string& line : peer->ledger()) {
                lines.push_back(std::move(line));
            }
        }
        return lines;
    }
    /// The charges of the peers by order (the card's last four digits name it).
    std::map<int64_t, std::vector<std::string>> chargesByOrder() {
        std::map<int64_t, std::vector<std::string>> byOrder;
        for (const std::string& line : allCharges()) {
            std::vector<std::string> words;
            for (size_t at = 0; at < line.size();) {
                const size_t end = std::min(line.find(' ', at), line.size());
                words.push_back(line.substr(at, end - at));
                at = end + 1;
            }
            if (words.size() < 4) {
                ADD_FAILURE() << "ledger line " << line;
                continue;
            }
            byOrder[orderOfCard(words[3])].push_back(line);
        }
        return byOrder;
    }
    /// Each order charged at most once over the whole test, and every order marked processed
    /// charged with an approval (`approved` words the peer's approval text starts with).
    void expectChargedAtMostOnce(const std::vector<int64_t>& ordernums,
                                 const std::string& approved) {
        const std::map<int64_t, std::vector<std::string>> charges = chargesByOrder();
        EXPECT_EQ(charges.count(0), 0u) << "a charge of a card of no order";
        for (int64_t ordernum : ordernums) {
            SCOPED_TRACE(ordernum);
            const auto found = charges.find(ordernum);
            const size_t count = found == charges.end() ? 0 : found->second.size();
            EXPECT_LE(count, 1u);
            if (orderRow(ordernum).get("processed").logical()) {
                ASSERT_EQ(count, 1u) << "processed without a charge";
                EXPECT_NE(found->second.front().find(" " + approved), std::string::npos)
                    << found->second.front();
            }
        }
    }

    // --- the forms the user goes through -----------------------------------------------------
    /// The panel: `step` presses its buttons; the panel is left by Exit afterwards.
    void onPanel(std::function<void(shell::BatchProcessingPanel&)> step) {
        screens().expectForm<shell::BatchProcessingPanel>(
            [step = std::move(step)](shell::BatchProcessingPanel& panel) {
                step(panel);
                EXPECT_TRUE(panel.press("cmdExit"));
            });
    }
    /// The panel's Card Batches button, then Exit.
    void fromCardBatches() {
        onPanel(
            [](shell::BatchProcessingPanel& panel) { EXPECT_TRUE(panel.press("cmdCardBatches")); });
    }
    /// Runs the panel's driver through the steps queued; every step must have run.
    void runPanel() {
        try {
            EXPECT_TRUE(session().modules.run(session(), "procmenu"));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        finish();
    }
    void onList(std::function<void(card_batches::BatchHistoryList&)> step) {
        screens().expectForm<card_batches::BatchHistoryList>(std::move(step));
    }
    void leaveList() {
        onList([](card_batches::BatchHistoryList& list) { list.exit(); });
    }
    /// "Authorize A New Batch", the criteria processed, the selected orders `ordernums`
    /// authorised; the batch screen's `step` then runs.
    void newBatch(const std::vector<int64_t>& ordernums,
                  std::function<void(card_batches::CardBatchScreen&)> step) {
        onList([](card_batches::BatchHistoryList& list) { list.authorize(); });
        selectAndSend(ordernums, std::move(step));
    }
    /// As newBatch() once the history list's step pressed "Authorize A New Batch".
    void selectAndSend(const std::vector<int64_t>& ordernums,
                       std::function<void(card_batches::CardBatchScreen&)> step) {
        screens().expectForm<card_batches::SelectOrders>(
            [](card_batches::SelectOrders& select) { select.process(); });
        screens().expectForm<card_batches::SelectedOrders>(
            [this, ordernums](card_batches::SelectedOrders& orders) {
                EXPECT_EQ(orders.title(), "Authorize Credit Card Batch");
                EXPECT_EQ(orders.totalrecs(), static_cast<int64_t>(ordernums.size()));
                EXPECT_EQ(orders.numselected(), static_cast<int64_t>(ordernums.size()));
                ui().expectYesNo("Authorize payments for the selected orders?", true);
                orders.mainAction();
            });
        screens().expectForm<card_batches::CardBatchScreen>(
            card_batches::CardBatchScreen::kStandardForm,
            [this, step = std::move(step)](card_batches::CardBatchScreen& screen) {
                m_batchno = screen.batchno();
                step(screen);
            });
    }
    /// The ICVerify wait: the peer is started on `script` while it shows (so the answer
    /// always comes after the request), and the wait ticks until the answer file is there.
    void expectIcverifyAnswer(const std::string& script) {
        screens().expectForm<card_processors::IcvAnswerWait>(
            [this, script](card_processors::IcvAnswerWait& wait) {
                EXPECT_FALSE(std::filesystem::exists(icverifyAnswer()));
                icverifyPeer(script);
                EXPECT_TRUE(eventually([&] {
                    wait.tick();
                    return wait.closed();
                }));
                EXPECT_FALSE(wait.cancelled());
            });
    }
    /// The ICVerify wait given up by Escape while no answer came.
    void expectIcverifyGiveUp() {
        screens().expectForm<card_processors::IcvAnswerWait>(
            [this](card_processors::IcvAnswerWait& wait) {
                wait.tick();
                ui().expectYesNo("Exit anyway?", true);
                wait.escape();
                EXPECT_TRUE(wait.cancelled());
            });
    }
    /// A PC Charge row's wait given up by Escape once the peer took its request (a charge
    /// more than `chargesBefore` in its ledger).
    void expectPcChargeGiveUp(size_t chargesBefore) {
        screens().expectForm<card_processors::PcChargeWait>(
            [this, chargesBefore](card_processors::PcChargeWait& wait) {
                EXPECT_TRUE(eventually([&] { return ledger().size() > chargesBefore; }));
                wait.tick();
                ui().expectYesNo("Exit anyway? ", true);
                wait.escape();
                EXPECT_TRUE(wait.closed());
            });
    }
    /// The review screen's `step`.
    void onReview(std::function<void(card_batches::BatchReview&)> step) {
        screens().expectForm<card_batches::BatchReview>(std::move(step));
    }
    /// The history list's status words, newest batch first.
    static std::vector<std::string> statuses(const card_batches::BatchHistoryList& list) {
        std::vector<std::string> words;
        for (const card_batches::HistoryRow& row : list.rows()) {
            words.push_back(row.status);
        }
        return words;
    }
    /// The list's row of batch `batchno`, or -1.
    static int rowOf(const card_batches::BatchHistoryList& list, int64_t batchno) {
        for (size_t i = 0; i < list.rows().size(); ++i) {
            if (list.rows()[i].batchno == batchno) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    void finish() {
        SCOPED_TRACE("forms shown: " + ::testing::PrintToString(screens().shown));
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(screens().done()) << ::testing::PrintToString(screens().pending());
    }

    std::filesystem::path icverifyRequest() const { return icverifyFolder() / "icver007.req"; }
    std::filesystem::path icverifyAnswer() const { return icverifyFolder() / "icver007.ans"; }

    std::vector<std::unique_ptr<FakeCardPeer>> m_icverifyPeers;
    /// The batch the last batch screen showed.
    int64_t m_batchno = 0;
};

}  // namespace quorvane::testing
