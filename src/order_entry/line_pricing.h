#pragma once

#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// Starts a line: the blank line of `ItemTemp` when there is one, else a new one, and
/// stands on it. Returns 0.
int additemtempline(core::Session& session, OrderState& order);
/// Fills the current `ItemTemp` line from the stock record of `item`: false (the line
/// unchanged) when the item is refused. Every line adder goes through it.
[[nodiscard]] bool filllineitemfromsku(core::Session& session, OrderState& order,
                                       std::string_view item);
/// Adds a zero-priced line of `item` after showing `message` (a coupon's free gift).
void add_item_to_order(core::Session& session, OrderState& order, std::string_view item,
                       std::string_view message, bool freeGift);

}  // namespace quorvane::order_entry
