#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::testing {

/// Runs `work` in `count` child processes at once, each given its index (0, 1, ...), as
/// separate workstations would run it. A child ends with the status `work` returns (2 when
/// it throws). Waits for every child and fails the test for one that does not exit with 0.
void runInChildProcesses(int count, const std::function<int(int index)>& work);

/// Runs `work` in one forked child that dies at the crash point `crashAt` (none when empty):
/// the child ends with the status `work` returns (2, with the exception's text on stderr,
/// when it throws; no exit handlers run). Waits for it and returns what
/// platform::childOutcome makes of its end. The caller lets go of its store before and makes
/// it again after, so that only the child holds the data meanwhile.
[[nodiscard]] int runChildUntilCrashPoint(const std::string& crashAt,
                                          const std::function<int()>& work);

/// Runs the program `args[0]` with the arguments after it, its standard output written to
/// `output` and its error output added to `log`. A program that has not ended within three
/// minutes is ended (SIGTERM) and fails the test, so that a hang fails the case instead of
/// the whole test run. What platform::childOutcome makes of its end; -1 when it could not be
/// started or was ended.
[[nodiscard]] int runProgram(std::vector<std::string> args, const std::filesystem::path& output,
                             const std::filesystem::path& log);

/// A point in the work of a forked child at which the child is killed, as a workstation that
/// dies in the middle of a write. Made before the fork; the child calls reached() at the
/// point, which tells the parent and waits; the parent calls killAt(child), which waits for
/// that, kills the child (SIGKILL) and reaps it.
class KillPoint {
public:
    KillPoint();
    ~KillPoint();
    KillPoint(const KillPoint&) = delete;
    KillPoint& operator=(const KillPoint&) = delete;

    /// In the child: the point is reached; never returns.
    void reached();
    /// In the parent: true once the child reached the point and was killed there; false, the
    /// test failed, when it ended before reaching it or the kill did not take.
    [[nodiscard]] bool killAt(pid_t child);

private:
    int m_read = -1;
    int m_write = -1;
};

}  // namespace quorvane::testing
