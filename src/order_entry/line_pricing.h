#pragma once

#include <string_view>

#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// Starts a line: the blank line of `ItemTemp` when there is one, else a new one (entry
/// order after the last, quantity 1 or -1 on a refund, the source-key discount of an empty
/// item, `it_salesid` the user), and stands on it as the only selected line. Returns 0.
int additemtempline(core::Session& session, OrderState& order);
/// Fills the current `ItemTemp` line from the stock record of `item`: false when the item
/// is refused (not one active stock record, or a drop-ship mix), after its message; the
/// line and the memory copy are then as they were. Every line adder goes through it.
[[nodiscard]] bool filllineitemfromsku(core::Session& session, OrderState& order,
                                       std::string_view item);
/// The source-key step of the current line: the source key's SKU price when it has one,
/// then the percent discount made of `percent` (when no SKU price applies, or always with
/// `datacfg.use_ad_dis`), the coupon's item percent and, for client 53, the customer's club
/// percent. Sets `n_source_key_discount`. Returns 0.
int checkforadvertskudiscount(core::Session& session, OrderState& order, std::string_view item,
                              platform::Decimal percent);
/// The coupon's free gift of a standard order: adds the gift line when the order has none
/// and its coupon carries a gift today; says so when a gift line stands already.
void add_free_gift_for_coupon_code(core::Session& session, OrderState& order);
/// Adds a zero-priced line of `item` after showing `message` (a coupon's free gift when
/// `freeGift`), filled through filllineitemfromsku; an item that cannot be filled adds no
/// line. The line that was current before stays current.
void add_item_to_order(core::Session& session, OrderState& order, std::string_view item,
                       std::string_view message, bool freeGift);

/// A line adder's whole step (cross-sell, specials, surcharge): starts a line and fills it
/// from `item`. False, and no line added (a blank line reused is left as it was), when the
/// fill refused the item. The new line stays current.
[[nodiscard]] bool addFilledLine(core::Session& session, OrderState& order, std::string_view item);

/// The order screen's entry of a typed item on the current line (the item field left):
/// an empty text clears the line's description and price and sets it taxable (removing a
/// line that had an item is the screen's typo step); the line's own item changes nothing;
/// any other item is filled and, when accepted, the coupon's free-gift rule runs. The line
/// and the SKU work table then stand on the entered item again, for what the screen runs
/// next: the surcharge line (AddSurChargeSKU) and the totals. False when the fill refused
/// the item.
[[nodiscard]] bool enterLineItem(core::Session& session, OrderState& order, std::string_view typed);
/// The Big Screen's (and F8's) entry of an item chosen from the look-up for the current
/// line: a line list without lines gets a blank line first; then the same fill and
/// free-gift rule as the order screen. False when the fill refused the item.
[[nodiscard]] bool chooseLineItem(core::Session& session, OrderState& order, std::string_view item);

}  // namespace quorvane::order_entry
