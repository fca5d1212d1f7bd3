// The payment screen's Process of a card through the fake ICVerify: the confirmation, the
// save before the request, the answer recorded, the screen closed on approval and left
// open after a decline.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "payment_screen_fixture.h"
#include "payments/card_confirmation.h"
#include "payments/payment_commands.h"
#include "payments/payment_screen.h"
#include "support/fake_card_peer/peer_process.h"
#include "support/store_fixture.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using payments::PaymentScreen;
using platform::Value;

class PaymentScreenCardTest : public PaymentScreenTest {
protected:
    void SetUp() override {
        PaymentScreenTest::SetUp();
        ::setenv("ICVNUM", "7", 1);
    }
    void TearDown() override {
        ::unsetenv("ICVNUM");
        PaymentScreenTest::TearDown();
    }

    /// The session with ICVerify set up on a folder of the installation.
    core::Session& cardSession() {
        core::Session& s = start();
        m_folder = fs::path(s.dataSet.originaldir) / "icverify";
        fs::create_directories(m_folder);
        datacfg(s, {{"icverdir", text(m_folder.string())},
                    {"icvclerk", text("rify")},
                    {"nosavedfcc", Value(true)}});
        setRow(s, "cfg", s.dataSet.originaldir, {{"icvertmout", whole(20)}});
        return s;
    }

    fs::path m_folder;
};

TEST_P(PaymentScreenCardTest, AnApprovedCardClosesTheScreenADeclinedOneLeavesItOpen) {
    struct Case {
        const char* name;
        const char* answer;
        bool approved;
    };
    for (const Case& c : {Case{"Approved", "* answer Y123456A\n", true},
                          Case{"Declined", "* answer N000000A\n", false}}) {
        SCOPED_TRACE(c.name);
        core::Session& s = cardSession();
        addOrder(s, 1001, "25.50");
        current(s, 1001);
        PaymentScreen* screen = open(s, "ADD");
        ASSERT_NE(screen, nullptr);
        FakeCardPeer peer("icverify", m_folder, c.answer,
                          fs::path(s.dataSet.originaldir) / "peer" / c.name);
        screens().expectForm<payments::CardConfirmation>(
            [](payments::CardConfirmation& dialog) { dialog.process(); });
        if (!c.approved) {
            // The save that records the decline asks; the screen asks again as it closes.
            ui().expectYesNo(std::string(payments::kDeclinedHoldQuestion), false);
        }
        screen->processButton();
        const int64_t paynum = platform::integerOf(stored(s, "orders", "ordernum", 1001, "paynum"));
        ASSERT_GT(paynum, 0);
        EXPECT_EQ(peer.ledger().size(), 1U);
        EXPECT_EQ(screen->closed(), c.approved);
        EXPECT_EQ(platform::logicalOf(stored(s, "payments", "paynum", paynum, "payvalidcc")),
                  c.approved);
        EXPECT_EQ(platform::logicalOf(stored(s, "orders", "ordernum", 1001, "processed")),
                  c.approved);
        EXPECT_EQ(screen->values().flag("vl_declined_cc"), !c.approved);
        if (!c.approved) {
            // Leaving after the decline offers the pending hold.
            ui().expectYesNo(std::string(payments::kLoseChangesQuestion), true);
            ui().expectYesNo(std::string(payments::kDeclinedHoldQuestion), true);
            screen->cancelButton();
            EXPECT_TRUE(platform::logicalOf(stored(s, "orders", "ordernum", 1001, "pending")));
        }
        EXPECT_TRUE(screen->closed());
        finish();
        emptyCustomerTables();
    }
}

QUORVANE_INSTANTIATE_ENGINES(PaymentScreenCardTest);

}  // namespace
}  // namespace quorvane::testing
