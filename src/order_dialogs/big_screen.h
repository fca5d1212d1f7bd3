#pragma once

#include "order_entry/order_screen.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

/// The Big Screen line entry `ordbig`, run as `big_screen_order_entry` over the order screen.
void big_screen_order_entry(core::Session& session, order_entry::OrderScreen& screen);

}  // namespace quorvane::order_dialogs
