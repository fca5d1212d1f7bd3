// A new batch's marking killed before and after its commit: either every order of the run
// carries the batch's marks and the header is there, or nothing of the batch is; the run
// lock dies with the process.
//
// Each marking runs in a child process of its own: the crash point reads its variable once
// per process, so this process never marks.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crash_point.h"
#include "printing/print_marks.h"
#include "printing/print_marks_fixture.h"
#include "support/child_processes.h"

namespace quorvane::printing {
namespace {

using platform::Date;

class PrintMarksCrashTest : public PrintMarksTest {
protected:
    /// Takes the run lock and marks the orders as batch `number` in a child workstation that
    /// dies at the crash point `crashAt` (none when empty); what platform::childOutcome makes
    /// of its end.
    int markInChild(const std::vector<int64_t>& ordernums, int64_t number,
                    const std::string& crashAt) {
        m_sessions.clear();
        m_rig = nullptr;
        m_store.reset();
        const std::string datadir = m_config.home.string() + "/data/maindata";
        const int outcome = testing::runChildUntilCrashPoint(crashAt, [&] {
            testing::ChildWorkstation ws(m_registry, m_config,
                                         platform::DateTime(Date(2024, 3, 5), 14, 7, 9), datadir);
            PrintRunLock lock(ws.session);
            int status = 3;
            if (lock.take()) {
                runTable(ws.session, ordernums);
                status = markNewBatch(ws.session, batch(number)).marked ==
                                 static_cast<int64_t>(ordernums.size())
                             ? 0
                             : 1;
            }
            ws.session.closeAll();
            return status;
        });
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        return outcome;
    }
};

TEST_P(PrintMarksCrashTest, AKilledMarkingLeavesTheWholeBatchOrNothing) {
    struct Case {
        const char* crashAt;
        bool committed;
    };
    const std::vector<Case> cases = {
        {"print_marks.new_batch_before_commit", false},
        {"print_marks.new_batch_committed", true},
    };
    int64_t number = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crashAt);
        emptyTable("orders");
        emptyTable("items");
        for (int64_t n = 1; n <= 6; ++n) {
            order(n, static_cast<int>(n % 3));
        }
        EXPECT_EQ(markInChild({1, 2, 3, 4, 5, 6}, number, c.crashAt),
                  platform::kKilledAtCrashPoint);
        core::Session& s = session();
        EXPECT_EQ(findPsInfo(s, number) != nullptr, c.committed);
        std::vector<int64_t> sequence;
        for (const auto& [ordernum, marks] : storedMarks()) {
            EXPECT_EQ(marks.psbatchnum, c.committed ? number : 0) << ordernum;
            sequence.push_back(marks.psbatchseq);
        }
        std::sort(sequence.begin(), sequence.end());
        EXPECT_EQ(sequence, c.committed ? (std::vector<int64_t>{1, 2, 3, 4, 5, 6})
                                        : (std::vector<int64_t>(6, 0)));
        // The lock died with the child; a new run takes what the killed one did not commit.
        PrintRunLock lock(s);
        EXPECT_TRUE(lock.take());
        lock.release();
        const int64_t next = number + 1;
        EXPECT_EQ(markInChild({1, 2, 3, 4, 5, 6}, next, ""), c.committed ? 1 : 0);
        core::Session& after = session();
        EXPECT_EQ(findPsInfo(after, next) != nullptr, !c.committed);
        for (const auto& [ordernum, marks] : storedMarks()) {
            EXPECT_EQ(marks.psbatchnum, c.committed ? number : next) << ordernum;
        }
        number += 10;
    }
}

QUORVANE_INSTANTIATE_ENGINES(PrintMarksCrashTest);

}  // namespace
}  // namespace quorvane::printing
