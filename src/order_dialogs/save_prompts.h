#pragma once

#include "order_entry/order_state.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

/// The no-payment warning `save_order_no_payment_yesno`: true for "Save and Exit" (the order
/// then goes on pending hold), false for "Return to Order".
[[nodiscard]] bool save_order_no_payment_yesno(core::Session& session,
                                               order_entry::OrderState& order);
/// The hold dialog `hold` over the order's hold fields in memory.
void hold(core::Session& session, order_entry::OrderState& order);
/// The order totals window `order_total_display` of a saved order.
void Order_Total_display(core::Session& session, order_entry::OrderState& order);

}  // namespace quorvane::order_dialogs
