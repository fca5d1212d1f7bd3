#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/decimal.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {
class OrderState;
}  // namespace quorvane::order_entry

namespace quorvane::order_dialogs {

/// The terms an offer puts on a line after the engine filled it: a quantity, and for a
/// daily special its own price, discount percent and description.
struct OfferTerms {
    int64_t quantity = 1;
    std::optional<platform::Decimal> price;
    std::optional<platform::Decimal> discountPercent;
    std::string description;  // empty: the fill's description stays
};

/// Adds `item` as a line of `ItemTemp` the way line entry does: filled and priced by the
/// engine (addFilledLine), then given the offer's terms, then line entry's stock check of
/// the quantity (quantityCheckStock) with the back-order question for a short line. False,
/// and no line added, when the fill refused the item (after the fill's message).
[[nodiscard]] bool addOfferLine(core::Session& session, order_entry::OrderState& order,
                                std::string_view item, const OfferTerms& terms);

}  // namespace quorvane::order_dialogs
