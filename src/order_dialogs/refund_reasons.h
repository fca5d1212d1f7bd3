#pragma once

#include "order_entry/order_state.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

/// The refund-reason dialog `refcomm`: false when it was left without a reason.
[[nodiscard]] bool refcomm(core::Session& session, order_entry::OrderState& order);
/// The zero-value reason dialog `zerocomm`: false when it was left without a reason.
[[nodiscard]] bool zerocomm(core::Session& session, order_entry::OrderState& order);

}  // namespace quorvane::order_dialogs
