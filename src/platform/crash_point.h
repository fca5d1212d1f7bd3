#pragma once

#include <string_view>

namespace quorvane::platform {

/// The environment variable that names the crash point a test wants the program to die at.
inline constexpr const char* kCrashPointVariable = "QUORVANE_CRASH_POINT";
/// What childOutcome() gives for a process killed at its crash point.
inline constexpr int kKilledAtCrashPoint = -9;

/// A place where a test may have the program die as a power cut would: when the environment
/// variable QUORVANE_CRASH_POINT equals `name`, the process kills itself with SIGKILL,
/// running no destructor and committing nothing further. A no-op otherwise; the variable is
/// read once per process.
void crashPoint(std::string_view name);

/// A child's end as its wait status tells it: its exit status when it exited,
/// kKilledAtCrashPoint when SIGKILL ended it, -1 for any other end.
[[nodiscard]] int childOutcome(int waitStatus);

}  // namespace quorvane::platform
