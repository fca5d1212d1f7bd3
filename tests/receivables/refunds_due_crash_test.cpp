// Mark Refunded over 30 orders of 12 payments killed before and inside each payment's
// transaction, then run again with the choice the killed run had (as a workstation whose
// list was built before the kill): every payment is marked once and every order carries one
// history line.
//
// Each run is a child process of its own: the crash point reads its variable once per
// process, so the test's own process never marks.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crash_point.h"
#include "receivables/refunds_due.h"
#include "receivables/refunds_due_fixture.h"
#include "receivables/refunds_due_screens.h"
#include "support/child_processes.h"

namespace quorvane::testing {
namespace {

using Texts = std::vector<std::string>;

/// How many orders each payment 701, 702, ... covers: 30 in all.
constexpr int kOrdersOfPayment[] = {3, 1, 2, 3, 1, 4, 2, 3, 1, 2, 3, 5};
constexpr int kPayments = static_cast<int>(std::size(kOrdersOfPayment));

class RefundsDueCrashTest : public RefundsDueTest {
protected:
    /// The 30 orders (2001 ...) and their 12 payments, every refund due.
    void prepare() {
        emptyTable("orders");
        emptyTable("payments");
        std::vector<RefundPayment> payments;
        std::vector<RefundOrder> orders;
        int64_t ordernum = 2000;
        for (int p = 0; p < kPayments; ++p) {
            payments.push_back({701 + p, true});
            for (int n = 0; n < kOrdersOfPayment[p]; ++n) {
                orders.push_back({++ordernum, 1 + (ordernum % 4), 701 + p, "A", "Opened"});
            }
        }
        seed(payments, orders);
        m_choice.clear();
        for (const RefundOrder& order : orders) {
            m_choice.push_back({order.ordernum, order.paynum});
        }
    }

    /// Runs `work` on a session of a child workstation that dies at `crashAt` (none when
    /// empty); what platform::childOutcome makes of its end.
    int inChild(const std::string& crashAt, const std::function<int(core::Session&)>& work) {
        m_sessions.clear();
        m_rig = nullptr;
        m_outside = nullptr;
        m_store.reset();
        const int outcome = runChildUntilCrashPoint(crashAt, [&] {
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            core::Session& s = begin();
            const int status = work(s);
            s.closeAll();
            return status;
        });
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        return outcome;
    }

    /// Mark Refunded on the review over the panel's list, every order chosen.
    int markOnTheReview(const std::string& crashAt, const std::string& message) {
        return inChild(crashAt, [&](core::Session& s) {
            if (receivables::selectRefundsDue(s) != 30) {
                return 3;
            }
            receivables::ReviewRefundsDue review(s);
            ui().expectYesNo("Mark selected orders as refunded?", true);
            review.markRefunded();
            return messages() == Texts{message} && ui().failures().empty() ? 0 : 1;
        });
    }

    /// The killed run's choice marked again: payments before `done` passed over.
    int markTheSameChoice(int done) {
        return inChild("", [&](core::Session& s) {
            const receivables::RefundsMarked marked = receivables::markRefunded(s, m_choice);
            int lined = 0;
            for (int p = done; p < kPayments; ++p) {
                lined += kOrdersOfPayment[p];
            }
            return marked.orders == lined && marked.payments == kPayments - done &&
                           marked.alreadyMarked == done && marked.inUse.empty()
                       ? 0
                       : 1;
        });
    }

    /// Payments before `done` marked whole, the others untouched.
    void expectState(int done) {
        Texts expected;
        Texts stored;
        size_t at = 0;
        for (int p = 0; p < kPayments; ++p) {
            const int64_t paynum = 701 + p;
            expected.push_back(std::to_string(paynum) + (p < done ? " F 03/05/2024" : " T -"));
            stored.push_back(std::to_string(paynum) + " " + paymentState(paynum));
            for (int n = 0; n < kOrdersOfPayment[p]; ++n, ++at) {
                const int64_t ordernum = m_choice[at].ordernum;
                expected.push_back(std::to_string(ordernum) + " Opened" +
                                   (p < done ? std::string("\r") + kLine : std::string()));
                stored.push_back(std::to_string(ordernum) + " " + history(ordernum));
            }
        }
        EXPECT_EQ(stored, expected);
    }

    std::vector<receivables::RefundChoice> m_choice;
};

TEST_P(RefundsDueCrashTest, ARerunAfterAKillMarksEveryPaymentOnceWithOneLinePerOrder) {
    for (int k = 1; k <= kPayments; ++k) {
        for (const char* where : {".before", ".inside"}) {
            const std::string point = "mark_refunded.payment" + std::to_string(k) + where;
            SCOPED_TRACE(point);
            prepare();
            EXPECT_EQ(markOnTheReview(point, ""), platform::kKilledAtCrashPoint);
            // The payments before k whole, payment k and the later ones untouched.
            expectState(k - 1);
            EXPECT_EQ(markTheSameChoice(k - 1), 0);
            expectState(kPayments);
            // Nothing is left for the panel's list.
            EXPECT_EQ(receivables::selectRefundsDue(begin()), 0);
        }
    }
    // A whole run marks all thirty orders at once.
    prepare();
    EXPECT_EQ(markOnTheReview("", "        30 orders marked as refunded."), 0);
    expectState(kPayments);
    EXPECT_EQ(markTheSameChoice(kPayments), 0);
    expectState(kPayments);
}

QUORVANE_INSTANTIATE_ENGINES(RefundsDueCrashTest);

}  // namespace
}  // namespace quorvane::testing
