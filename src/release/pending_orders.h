#pragma once

#include <cstdint>
#include <string_view>

#include "core/session.h"

namespace quorvane::release {

/// The work table of a selection of orders for review.
inline constexpr std::string_view kSrchtemp = "srchtemp";
/// The hold codes of the pending orders selected.
inline constexpr std::string_view kHoldCodes = "temp_select_holdcode";
/// The hold code shown for a pending order without one.
inline constexpr std::string_view kNoCode = "No Code";

/// The pending orders (not completed, pending, not cancelled or in error, not of type "E")
/// with their customer's name and phone and the second method of payment of their payment
/// ("N" without one) into `srchtemp`, in the order `ordernum`; their hold codes ("No Code"
/// for none) into `temp_select_holdcode`. Returns the number of orders selected.
[[nodiscard]] int64_t selectPendingOrders(core::Session& session);

}  // namespace quorvane::release
