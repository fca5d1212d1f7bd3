// A build killed half way and run again: every order ends with one row and one payment, and
// the split of a shared payment and the payments made are never repeated.
//
// Each build runs in a child process of its own: the crash point reads its variable once per
// process, so the test's own process never builds.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_build.h"
#include "card_batches/batch_fixture.h"
#include "platform/crash_point.h"
#include "support/child_processes.h"

namespace quorvane::testing {
namespace {

class BuildCrashTest : public CardBatchTest {
protected:
    /// Builds batch 900 from `ordernums` in a child workstation that dies at `crashAt` (none
    /// when empty); what platform::childOutcome makes of its end.
    int buildInChild(const std::vector<int64_t>& ordernums, const std::string& crashAt) {
        m_sessions.clear();
        m_rig = nullptr;
        m_store.reset();
        const std::string datadir = m_config.home.string() + "/data/maindata";
        const int outcome = testing::runChildUntilCrashPoint(crashAt, [&] {
            // The child's own store for the fixture's reads (the parent's went before the
            // fork).
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            ChildWorkstation ws(m_registry, m_config,
                                platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9), datadir);
            ws.useTempdir();
            ws.session.login.lastid = "ABC";
            select(ws.session, ordernums);
            startBatch(ws.session, 900);
            const int status = card_batches::UpdCCBt(ws.session) == 0 ? 0 : 1;
            ws.session.closeAll();
            return status;
        });
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        m_rig = &newDataSetSession("maindata");
        return outcome;
    }
};

TEST_P(BuildCrashTest, ARerunAfterAKillBuildsEveryOrderOnceAndRepeatsNoPayment) {
    // 230 card orders without a payment, then three that share one.
    std::vector<int64_t> ordernums;
    addCustomer(1);
    for (int64_t n = 1; n <= 230; ++n) {
        addOrder(n, 1, "10.00", orderCard(TestCard{}));
        ordernums.push_back(n);
    }
    sharedPayment(5000, 1, {{301, "100.00"}, {302, "50.00"}, {303, "50.00"}}, "20.00");
    ordernums.push_back(301);

    // Killed after the split of the shared payment, then after the first chunk of orders.
    EXPECT_EQ(buildInChild(ordernums, "build.unlink"), platform::kKilledAtCrashPoint);
    EXPECT_EQ(moneyIn(paymentRow(5000), "payothamt"), "10.00");
    EXPECT_TRUE(batchRows(900).empty());
    EXPECT_EQ(buildInChild(ordernums, "build.chunk"), platform::kKilledAtCrashPoint);
    const size_t firstChunk = batchRows(900).size();
    EXPECT_EQ(firstChunk, 200u);
    std::map<int64_t, int64_t> paidFirst;
    for (int64_t n = 1; n <= 230; ++n) {
        paidFirst[n] = platform::integerOf(orderRow(n).get("paynum"));
    }
    EXPECT_GT(paidFirst[1], 0);
    EXPECT_EQ(paidFirst[230], 0);  // its chunk never committed

    EXPECT_EQ(buildInChild(ordernums, ""), 0);
    EXPECT_EQ(batchRows(900).size(), ordernums.size());
    for (int64_t n : ordernums) {
        EXPECT_EQ(batchRowsOf(900, n).size(), 1u) << n;
    }
    for (int64_t n = 1; n <= 200; ++n) {
        EXPECT_EQ(platform::integerOf(orderRow(n).get("paynum")), paidFirst[n]) << n;
    }
    // One payment per order that had none, the shared one and the two copies of it.
    EXPECT_EQ(rowsWhere("payments", "payothamt", amount("0")).size(), 230u);
    EXPECT_EQ(moneyIn(paymentRow(5000), "payothamt"), "10.00");
    EXPECT_EQ(rowsWhere("payments", "payothamt", amount("5.00")).size(), 2u);
    EXPECT_EQ(moneyIn(batchRow(900, 301), "odr_total"), "90.00");
}

QUORVANE_INSTANTIATE_ENGINES(BuildCrashTest);

}  // namespace
}  // namespace quorvane::testing
