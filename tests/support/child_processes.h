#pragma once

#include <functional>

namespace quorvane::testing {

/// Runs `work` in `count` child processes at once, each given its index (0, 1, ...), as
/// separate workstations would run it. A child ends with the status `work` returns (2 when
/// it throws). Waits for every child and fails the test for one that does not exit with 0.
void runInChildProcesses(int count, const std::function<int(int index)>& work);

}  // namespace quorvane::testing
