#pragma once

#include <string_view>

#include "platform/store/decimal.h"

namespace quorvane::payments {

class PaymentValues;

/// The account dialog (`apply_payment`) opened with `suggested` (`ln_amount_to_apply`):
/// the amount to apply from (or, for a refund order, credit to) the customer's account; 0
/// for nothing applied (Cancel too).
[[nodiscard]] platform::Decimal applyPaymentDialog(PaymentValues& values,
                                                   platform::Decimal suggested);

/// The amount dialog (`payment_amount_entry`) for the primary (`which` 1) or second (2)
/// amount of the method named `methodTitle` (`pc_mop_title`): the amount entered. "Use
/// Order Total <F7>" also sets the values' `payothamt` to 0.
[[nodiscard]] platform::Decimal paymentAmountEntry(PaymentValues& values, int which,
                                                   std::string_view methodTitle);

/// The card picker (`ccaddress`): records the payment's card in `cc_info` and lets the user
/// pick one of the customer's cards; true when one was picked (its number, expiry and card
/// type are then the values').
bool ccaddress(PaymentValues& values);

/// The processing history viewer ("IC Verify Processing Status") of the current
/// `payments` row.
void showProcessingHistory(PaymentValues& values);

/// The overpayment statement (`refund1`) over the first row of `tmpords`.
void refundStatement(PaymentValues& values);

}  // namespace quorvane::payments
