// A workstation killed once its account charge's request is published: its own program, so no
// earlier exchange of the test process has read the crash point before the child is forked.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/crash_point.h"
#include "platform/store/store.h"
#include "receivables/account_card_charge.h"
#include "receivables/account_charge_fixture.h"
#include "support/child_processes.h"

namespace quorvane::receivables {
namespace {

namespace fs = std::filesystem;
using platform::MessageKind;
using testing::FakeCardPeer;
using testing::money;

class AccountChargeKillTest : public testing::AccountChargeTest {};

TEST_P(AccountChargeKillTest, AKillAfterThePublishedRequestPostsTheChargeOnceOnTheRerun) {
    FakeCardPeer peer("icverify", m_folder, "* late 200 Y4321\n", scratch());
    ASSERT_TRUE(testing::eventually([&] { return peer.running(); }));
    m_sessions.clear();
    m_rig = nullptr;
    m_store.reset();
    const std::string datadir = m_config.home.string() + "/data/maindata";
    const int outcome = testing::runChildUntilCrashPoint("account_charge_published", [&] {
        testing::ChildWorkstation workstation(
            m_registry, m_config, platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9),
            datadir);
        core::Session& s = workstation.session;
        s.login.lastid = "AB";
        auto [methods, cards] = accountEntryLists(s);
        AccountEntryScreen screen(s, 55, methods, cards);
        (void)screen.setAmountText("25.90");
        screen.leaveAmount();
        screen.chooseMethod(1);
        screen.setCardNumber(testing::kAccountCard);
        (void)screen.leaveCardNumber();
        screen.setExpires("12/27");
        workstation.ui.expectYesNo(std::string(kProcessWithIcvQuestion), true);
        (void)screen.postTransaction(true);
        return 1;  // not reached: the child dies once the request is out
    });
    m_store = std::make_unique<platform::Store>(m_registry, m_config);
    ASSERT_EQ(outcome, platform::kKilledAtCrashPoint);
    ASSERT_TRUE(fs::exists(note()));
    EXPECT_EQ(permissions(note()), 0600);
    // ICVerify took the request and charged the card; nothing is posted yet.
    ASSERT_TRUE(testing::eventually([&] { return fs::exists(answer()); }));
    EXPECT_EQ(peer.ledger().size(), 1u);
    EXPECT_EQ(rows("payment_on_account"), 0);
    EXPECT_EQ(balance(), money("100.00"));

    // The rerun posts the answer of the killed charge, under its number, and sends nothing.
    EXPECT_FALSE(chargeCredit("60.00"));
    EXPECT_EQ(accountRows(), (std::vector<std::string>{"CREDIT|25.90|||R|AB|4321||||"}));
    EXPECT_EQ(field("payment_on_account", "custnum", platform::Value(55), "transnum"),
              platform::Value(1));
    EXPECT_EQ(balance(), money("125.90"));
    EXPECT_FALSE(fs::exists(note()));
    EXPECT_FALSE(fs::exists(answer()));
    EXPECT_FALSE(fs::exists(request()));
    EXPECT_EQ(peer.ledger().size(), 1u);

    // Another run finds nothing left over: its own charge goes out and posts once.
    EXPECT_TRUE(chargeCredit("60.00"));
    EXPECT_EQ(rows("payment_on_account"), 2);
    EXPECT_EQ(balance(), money("185.90"));
    EXPECT_EQ(peer.ledger().size(), 2u);
    expectNoClearCardNumber();
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(AccountChargeKillTest);

}  // namespace
}  // namespace quorvane::receivables
