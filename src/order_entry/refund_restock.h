#pragma once

#include <cstdint>
#include <string_view>

#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// The texts of the surcharge line.
inline constexpr std::string_view kSurchargeNotFoundText =
    "Warning 6765!  Sur Charge SKU was not found!";
inline constexpr std::string_view kSurchargeAddedText =
    "A surcharge needs to be added for one of your SKU's.  We will add the surcharge SKU for "
    "you.";
/// Followed by the surcharge's SKU.
inline constexpr std::string_view kSurchargeNoItemText =
    "Warning 6764 - Sur Charge SKU was not found in SKUS. SKU:";

/// Adds the surcharge line for the current line of `ItemTemp`, whose item's stock record the
/// SKU work table `SKU` holds: on a standard order, for a new line (line number 0) whose
/// stock record names a surcharge item and that has none yet (`schrgadded` off); otherwise
/// nothing. The line is marked so that it never gets a second one; the surcharge line is
/// added through the one fill of every line adder (addFilledLine: no line when the fill
/// refuses the item), then takes the line's quantity, the surcharge's list price and
/// default description. A surcharge SKU without an item row leaves an empty line. The line
/// that caused it stays the selected and current one. Shows its notices; returns 0.
int AddSurChargeSKU(core::Session& session, OrderState& order);

/// Puts the goods of a refund line back on hand (`direction` any text but "SUB") or takes
/// them off again ("SUB"), the quantity taken as its absolute value, for the item or each
/// component of its kit, floored at 0, with an applied `invadj` row of type 1 (receipt) and
/// an inventory-log row for each stock record. The whole line moves in one savepoint of the
/// caller's transaction (a transaction of its own when there is none): after a failure
/// nothing of it is moved, its message is shown (queued inside a write) and its error-log
/// row written, and the result is -1. A direction that is not text gives "Wrong type of
/// paramter ..." and -1. Returns 0 when restocked.
int Adjust_Inventory_For_Refund(core::Session& session, OrderState& order,
                                const platform::Value& direction, int64_t ordernum,
                                std::string_view item, int64_t quantity);

}  // namespace quorvane::order_entry
