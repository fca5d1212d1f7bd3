#pragma once

#include "order_entry/order_state.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

/// The back-order warning `bkodmess` for the current `ItemTemp` line: true when the user
/// chose to back-order it.
[[nodiscard]] bool bkodmess(core::Session& session, order_entry::OrderState& order);

}  // namespace quorvane::order_dialogs
