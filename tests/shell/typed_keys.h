#pragma once

#include <string>

#include "platform/store/value.h"

namespace quorvane::shell {

/// The key name by which the session's key bindings know a typed character ("A", "7",
/// "SPACE").
inline std::string keyName(char c) {
    return c == ' ' ? std::string("SPACE") : platform::upper(std::string(1, c));
}

}  // namespace quorvane::shell
