#pragma once

#include <optional>
#include <string_view>

#include "core/session.h"
#include "platform/store/value.h"

namespace quorvane::core {

/// Sets a memory variable as Session::setMemvar does and gives back the value it held
/// before (nullopt when there was none): a read followed by a write of one variable, made
/// with a single lookup.
std::optional<platform::Value> exchangeMemvar(Session& session, std::string_view name,
                                              platform::Value value, bool secret = false);

}  // namespace quorvane::core
