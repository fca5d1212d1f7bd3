// A release killed before or inside an order's transaction, then run again: every order is
// released once and whole, no back order is split twice and no payment is made twice.
//
// Each run is a child process of its own: the crash point reads its variable once per
// process, so the test's own process never releases.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crash_point.h"
#include "release/bo_release.h"
#include "release/bo_release_fixture.h"
#include "support/child_processes.h"

namespace quorvane::testing {
namespace {

using platform::Value;

const platform::Date kJan(2024, 1, 10);
const int64_t kOrders[] = {backOrder(1000001), backOrder(1000002), backOrder(1000003),
                           backOrder(1000004)};

class BoReleaseCrashTest : public BoReleaseTest {
protected:
    void seed() {
        clearTables({"cust"});
        appendRow(data(), "cust", {{"custnum", Value(7)}, {"lastname", Value("Baker")}});
        setInstallationRow("switches", {{"auth_bkodr", Value(true)}});
        openOrderSession();
        setRow("cfg", {{"usebkodrs", Value(true)}});
    }

    /// Orders 1 and 4 released whole, 2 and 3 split (their C line stays back-ordered).
    void prepareOrders() {
        prepare({{"A", 100}, {"C", 0}}, {},
                {{kOrders[0], kJan, {{11, "A", 1}}},
                 {kOrders[1], kJan, {{21, "A", 1}, {22, "C", 1}}},
                 {kOrders[2], kJan, {{31, "A", 1}, {32, "C", 1}}},
                 {kOrders[3], kJan, {{41, "A", 1}}}});
    }

    /// Runs the release on all SKUs in a child workstation that dies at `crashAt` (none when
    /// empty); what platform::childOutcome makes of its end.
    int releaseInChild(const std::string& crashAt) {
        m_sessions.clear();
        m_rig = nullptr;
        m_store.reset();
        const int outcome = testing::runChildUntilCrashPoint(crashAt, [&] {
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            core::Session& s = openOrderSession();
            ui().expectYesNo("orders have been processed. Display Processing Log?", false);
            const int status = release::bkorels(s, scripted(1)) == 0 && ui().failures().empty() &&
                                       ui().remainingExpectations().empty()
                                   ? 0
                                   : 1;
            s.closeAll();
            return status;
        });
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        (void)openOrderSession();
        return outcome;
    }

    /// Order n (0-based) as it stands: untouched, or released under `batch`.
    static Texts orderLines(int n, bool released) {
        const std::string num = std::to_string(kOrders[n]);
        const std::string a = std::to_string((n + 1) * 10 + 1) + " " + num + " A ";
        if (n == 0 || n == 3) {
            return {a + (released ? "FF" : "TF")};
        }
        const std::string c = std::to_string((n + 1) * 10 + 2);
        if (!released) {
            return {a + "TF", c + " " + num + " C TF"};
        }
        return {a + "FF", "new " + std::to_string(backOrder(1000001 + n, 2)) + " C TF"};
    }

    static std::string orderRow(int n, int64_t batch) {
        const std::string num = std::to_string(kOrders[n]);
        if (batch == 0) {
            return num + " F '' 0.00 FF -";
        }
        return num + " T '" + std::to_string(batch) + "' " + (n == 0 || n == 3 ? "0.00" : "10.00") +
               " TT -";
    }

    static std::string logRow(int n, int64_t batch) {
        const int64_t num = kOrders[n];
        const std::string head = std::to_string(num) + " " + std::to_string(batch) + " 03/05/2024 ";
        if (n == 0 || n == 3) {
            return head + "TF 0 |" + note1(num) + note2(num) + kWholeNote;
        }
        const int64_t split = backOrder(1000001 + n, 2);
        return head + "TT " + std::to_string(split) + " |" + note1(num) + note2(num) +
               note3(split) + kSplitNote;
    }

    /// The stored state when orders before `done` were released under batch 1 and the
    /// others under `laterBatch` (0: not released).
    void expectState(int done, int64_t laterBatch) {
        Texts lines;
        Texts orders;
        Texts log;
        Texts newOrders;
        for (int n = 0; n < 4; ++n) {
            const int64_t batch = n < done ? 1 : laterBatch;
            for (const std::string& line : orderLines(n, batch != 0)) {
                (line.rfind("new", 0) == 0 ? newOrders : lines).push_back(line);
            }
            orders.push_back(orderRow(n, batch));
            if (batch != 0) {
                log.push_back(logRow(n, batch));
            }
        }
        lines.insert(lines.end(), newOrders.begin(), newOrders.end());
        for (int n : {1, 2}) {
            if ((n < done ? 1 : laterBatch) != 0) {
                orders.push_back(std::to_string(backOrder(1000001 + n, 2)) + " F '' 10.00 FF paid");
            }
        }
        EXPECT_EQ(storedLines(), lines);
        EXPECT_EQ(storedOrders(), orders);
        EXPECT_EQ(logRows(), log);
        EXPECT_EQ(paymentCount(), static_cast<int64_t>(orders.size()) - 4);
    }
};

TEST_P(BoReleaseCrashTest, ARerunAfterAKillReleasesEveryOrderOnceAndWhole) {
    seed();
    for (int k = 1; k <= 4; ++k) {
        for (const char* where : {".before", ".inside"}) {
            const std::string point = "bkorels.order" + std::to_string(k) + where;
            SCOPED_TRACE(point);
            prepareOrders();
            EXPECT_EQ(releaseInChild(point), platform::kKilledAtCrashPoint);
            // Orders before k whole, order k and the later ones untouched.
            expectState(k - 1, 0);
            EXPECT_EQ(releaseInChild(""), 0);
            expectState(k - 1, k == 1 ? 1 : 2);
        }
    }
    // A rerun after a complete release finds nothing more to do and changes nothing.
    EXPECT_EQ(releaseInChild(""), 1);
    expectState(3, 2);
}

QUORVANE_INSTANTIATE_ENGINES(BoReleaseCrashTest);

}  // namespace
}  // namespace quorvane::testing
