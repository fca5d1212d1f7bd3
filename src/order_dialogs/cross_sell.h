#pragma once

#include <string>

#include "order_entry/order_state.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

/// The "Cross Sell Items" dialog `crosssll` for `item`: adds the chosen items as order lines;
/// true (`csexit`) only when it was left with its "Exit" button.
[[nodiscard]] bool crosssll(core::Session& session, order_entry::OrderState& order,
                            const std::string& item);

}  // namespace quorvane::order_dialogs
