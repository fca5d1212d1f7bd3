// An archive run killed after the n-th order is moved, before that order's transaction
// commits: every order is live or archived whole, and a second run ends as an uninterrupted
// run does. Every run is made in a child process, so that this process never reads the
// crash point before a child is armed with it.
#include "maintenance/archive.h"

#include <gtest/gtest.h>

#include "maintenance/archive_fixture.h"
#include "platform/crash_point.h"
#include "support/child_processes.h"

namespace quorvane::testing {
namespace {

class ArchiveCrashTest : public ArchiveTest {
protected:
    /// A run in a child workstation that dies at `crashAt` (none when empty); the orders it
    /// archived, or the child's end.
    int archiveInChild(const std::string& crashAt, int perCommit) {
        m_sessions.clear();
        m_store.reset();
        const int outcome = runChildUntilCrashPoint(crashAt, [&] {
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            SessionRig& rig = session();
            const int64_t moved = archiveOnce(rig, kCutoff, perCommit);
            // The count, as the exit status, unless the script was not followed.
            return rig.ui.remainingExpectations().empty() ? static_cast<int>(moved) : 100;
        });
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        return outcome;
    }
};

/// A run killed after the n-th order is moved and before it is committed.
struct KillCase {
    const char* name;
    int killAt;
    int perCommit;
    int archivedBefore;  // orders archived when the run died
};

const std::vector<KillCase> kKills = {
    {"FirstOrder", 1, 1, 0},
    {"ThirdOrder", 3, 1, 2},
    {"LastOrder", 10, 1, 9},
    {"InASecondGroup", 7, 4, 4},
};

TEST_P(ArchiveCrashTest, AKilledRunLeavesEveryOrderWholeAndASecondRunEndsTheSame) {
    for (const KillCase& k : kKills) {
        SCOPED_TRACE(k.name);
        if (&k != &kKills.front()) {
            // Each case starts from the fixture's orders, in a data set of its own.
            m_code = "kill" + std::to_string(k.killAt);
            fill(fullDataSet(m_code));
        }
        const std::string point = std::string(maintenance::kArchiveCrashPointPrefix) +
                                  std::to_string(k.killAt);
        EXPECT_EQ(archiveInChild(point, k.perCommit), platform::kKilledAtCrashPoint);
        std::map<int64_t, int> places = placeOfEveryOrder();
        const auto archived = std::count_if(places.begin(), places.end(),
                                            [](const auto& p) { return p.second > 0; });
        EXPECT_EQ(archived, k.archivedBefore);

        EXPECT_EQ(archiveInChild("", 1), 10 - k.archivedBefore);
        expectFinalPlaces();
        expectCustomerTotals();
        EXPECT_EQ(numbers(year(2021), "payments", "paynum"), (std::vector<int64_t>{501}));
        EXPECT_EQ(numbers(year(2023), "payments", "paynum"), (std::vector<int64_t>{504, 505}));
        EXPECT_EQ(numbers(data(), "ordrhist", "year"), (std::vector<int64_t>{2021, 2022, 2023}));
    }
}

QUORVANE_INSTANTIATE_ENGINES(ArchiveCrashTest);

}  // namespace
}  // namespace quorvane::testing
