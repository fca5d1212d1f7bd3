#pragma once

#include "order_entry/order_state.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

/// What the daily-specials dialog did.
struct DailySpecialsResult {
    /// At least one special was added as an order line.
    bool added = false;
    /// The dialog was left with its "Exit" button (`dsexit`).
    bool dsexit = false;
};

/// The "Daily Specials" dialog `dailyspc`.
[[nodiscard]] DailySpecialsResult dailyspc(core::Session& session, order_entry::OrderState& order);
/// The promotion message `promomsg` of the order's source key.
void promomsg(core::Session& session, order_entry::OrderState& order);

}  // namespace quorvane::order_dialogs
