#pragma once

#include "order_entry/order_state.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

/// The "Order Details" dialog `order_details` over the shown order: true when it
/// un-archived the order (`vl_unarchived`), so the screen loads it again.
[[nodiscard]] bool order_details(core::Session& session, order_entry::OrderState& order);

}  // namespace quorvane::order_dialogs
