#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/decimal.h"
#include "platform/store/record.h"

namespace quorvane::payments {

class PaymentValues;

/// The `tmpords` display line of an order: the number as ReformatBORTNNumber lays it out,
/// the type and the salesperson at their field widths, the order date, "H" for a historical
/// order and the total as "99999.99" (asterisks when it does not fit).
[[nodiscard]] std::string paymentOrderLine(const platform::Record& order);

/// The order list of a new payment, in order-date order: a refund order alone (when
/// active); otherwise every active, unpaid, open, unprocessed, non-historical order of the
/// customer but refunds. Rows start "No " ("NO " for back orders and historical orders);
/// the current order's row is "YES".
void buildNewPaymentOrders(PaymentValues& values);
/// The order list of a stored payment: every active order carrying its number, all "YES",
/// read from `COrdsTmp` for an archived current order, else from `orders`; none for a
/// payment numbered 0.
void buildStoredPaymentOrders(PaymentValues& values);

/// The sums of `odr_total` over the "YES" rows and over all rows of `tmpords`.
struct PaymentOrderTotals {
    platform::Decimal selected;
    platform::Decimal all;
};
[[nodiscard]] PaymentOrderTotals paymentOrderTotals(PaymentValues& values);

/// The opening amounts over `tmpords`: `pymttotal` the "YES" rows' total, `alltotal` all
/// rows' and `cctotalchg` the "YES" total less `payothamt`, as a magnitude unless `keepSign`
/// (a new payment for a refund order).
void setOpeningTotals(PaymentValues& values, bool keepSign);

/// The card on an order: clear number, expiry, type key and security code.
struct OrderCard {
    std::string cardnum;
    std::string exp;
    std::string cardtype;
    std::string cvv2;
};
/// The card of the parent order (the `orders` row numbered `backodrnum`) of a back order or
/// refund; nullopt for another order type or a missing parent.
[[nodiscard]] std::optional<OrderCard> parentOrderCard(PaymentValues& values);
/// A new payment's card: the parent order's card (parentOrderCard) replaces the one held,
/// empty fields too, and the default card (`cdefaultcard`, `cdefaultexp`, `cdefaulttype`)
/// becomes the card now held. Returns the parent's card.
std::optional<OrderCard> takeParentCard(PaymentValues& values);

/// The primary method key a new payment starts with for the default card's type key: "C"
/// (check) for "C", "M" (money order) for "O", "P" and "G" for themselves, else the card
/// method kCardMethodKey.
[[nodiscard]] std::string defaultMethodKey(std::string_view cardTypeKey);

}  // namespace quorvane::payments
