#pragma once

#include <cstdint>
#include <optional>

#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// The order's shipping charge into `charge` (which keeps its value under a scheme the
/// data set does not know); with a ship method, `shipvia` becomes it first. Changes
/// `shipvia` and, when below 1, `catnum`.
void CalcShippingTotal(core::Session& session, OrderState& order, platform::Decimal& charge,
                       std::optional<int64_t> shipMethod = std::nullopt);

}  // namespace quorvane::order_entry
