#include "platform/crash_point.h"

#include <cstdlib>
#include <string>

namespace quorvane::platform {

void crashPoint(std::string_view name) {
    static const std::string armed = [] {
        const char* value = std::getenv(kCrashPointVariable);
        return value == nullptr ? std::string() : std::string(value);
    }();
    if (!armed.empty() && armed == name) {
        std::_Exit(kCrashExitStatus);
    }
}

}  // namespace quorvane::platform
