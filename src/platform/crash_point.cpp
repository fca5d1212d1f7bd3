/*
 * Kills the process at a named point on request, and turns a child's wait status into one number
 * that tells such a death from an ordinary exit.
 */
#include "platform/crash_point.h"

#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace quorvane::platform {

void crashPoint(std::string_view name) {
    static const std::string armed = [] {
        const char* value = std::getenv(kCrashPointVariable);
        return value == nullptr ? std::string() : std::string(value);
    }();
    // An unset and an empty variable both leave this empty, so neither matches even an empty name.
    if (!armed.empty() && armed == name) {
        ::kill(::getpid(), SIGKILL);
        std::_Exit(EXIT_FAILURE);  // not reached: SIGKILL cannot be caught
    }
}

int childOutcome(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    if (WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL) {
        return kKilledAtCrashPoint;
    }
    return -1;
}

}  // namespace quorvane::platform
