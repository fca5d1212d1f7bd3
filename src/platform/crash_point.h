#pragma once

#include <string_view>

namespace quorvane::platform {

/// The environment variable that names the crash point a test wants the program to die at.
inline constexpr const char* kCrashPointVariable = "QUORVANE_CRASH_POINT";
/// The exit status of a process ended at its crash point.
inline constexpr int kCrashExitStatus = 86;

/// A place where a test may have the program die as a power cut would: when the environment
/// variable QUORVANE_CRASH_POINT equals `name`, the process ends at once with status 86,
/// running no destructor and committing nothing further. A no-op otherwise; the variable is
/// read once per process.
void crashPoint(std::string_view name);

}  // namespace quorvane::platform
