#pragma once

#include <cstdint>

#include "core/session.h"

namespace quorvane::receivables {

/// The orders (not cancelled) whose payment has a refund due, with their customer's name
/// and phone, into `srchtemp` in the order `ordernum`. Returns the number selected.
[[nodiscard]] int64_t selectRefundsDue(core::Session& session);

}  // namespace quorvane::receivables
