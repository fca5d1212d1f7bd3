#pragma once

#include <string_view>

namespace quorvane::payments {

class PaymentValues;

inline constexpr std::string_view kUnprocessedOrderFoundText =
    "An order was found attached to this processed payment record that is NOT processed yet.";
inline constexpr std::string_view kRemoveUnprocessedQuestion =
    "Remove this order from this payment record (this is recommended)?";
inline constexpr std::string_view kCheckOrderHoldReason = "Order placed by check";
inline constexpr std::string_view kCheckOrderHoldCode = "CHECK ORDER";
inline constexpr std::string_view kUnderFundedHoldReason = "Payment is under funded";

/// Puts every order of the payment on the screen (`orders` and `COrdsTmp` rows whose
/// `paynum` is the values' own) on pending hold with `reason` and a dated history line,
/// empty parents and cancelled orders left alone. The `orders` rows change in one
/// transaction. Returns 0.
int Place_Orders_On_hold(PaymentValues& values, std::string_view reason);

/// For a processed payment: when a listed order (`tmpords`) is not processed, says so and
/// offers to take every such order off the payment (`paynum` 0 in `COrdsTmp` and, unless
/// archived, in `orders`; the row leaves `tmpords`). Asks nothing when every listed order
/// is processed. Returns 0.
int CheckforNPOrders(PaymentValues& values);

}  // namespace quorvane::payments

namespace quorvane::payments {

inline constexpr std::string_view kSelectPaymentTypeText = "You must select a payment type.";
inline constexpr std::string_view kCommitPaymentQuestion =
    "Commit payment information to order records?";
inline constexpr std::string_view kLoseChangesQuestion = "Lose changes made on this screen?";

/// A payment screen's save procedure: 0 saved, -1 refused.
using PaymentSave = int (*)(PaymentValues&);

/// The Save command of the payment screens (`SaveAndExit`) with the screen's own save:
/// "None" refused, the commit question, the save, the check-order hold of a new payment
/// keyed by check under `datacfg.pend_chks` and the under-funded hold under
/// `datacfg.pymt_umax` (neither for a zero-value order), then the exit flag.
void saveAndExitWith(PaymentValues& values, PaymentSave save);
/// The Cancel command (`ExitScreen`): the exit flag follows the answer to the question.
void exitScreen(PaymentValues& values);

}  // namespace quorvane::payments
