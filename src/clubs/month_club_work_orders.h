#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clubs/month_club_orders.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

inline constexpr std::string_view kWorkOrdersLayout = "ocwrkord";
inline constexpr std::string_view kWorkOrdersNotPrintedText = " Work Orders where NOT printed.";
inline constexpr std::string_view kPrintWorkOrdersQuestion = "Print Work Orders?";

/// The caption of a ship group's code ("UG" gives "UPS - Gift Member").
[[nodiscard]] std::string shipGroupCaption(std::string_view code);

/// `ocprtwo`: the batch's work orders through `ocwrkord` from the work table `ocwotmp`, for
/// ship type 1 "All", 2 "UPS Only" or 3 "Airborne Only": previewed, then, when confirmed,
/// the orders stamped printed (one transaction) and printed, and the month's `prtwo` set.
/// Leaves `ocwotmp` open. Returns 0.
int ocprtwo(core::Session& session, const ClubMonth& month, int64_t batch, int shipType);

}  // namespace quorvane::clubs
