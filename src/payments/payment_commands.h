#pragma once

#include <string>
#include <string_view>

#include "platform/store/decimal.h"

namespace quorvane::platform {
class Ui;
}

namespace quorvane::payments {

class PaymentScreen;
class PaymentValues;

// The payment screen's procedures behind Save, Cancel and Process and the holds they place.
// Each sets the values' exit flag (`ll_exit_form`) when the screen is to close.

inline constexpr std::string_view kSelectPaymentTypeText = "You must select a payment type.";
inline constexpr std::string_view kCommitPaymentQuestion =
    "Commit payment information to order records?";
inline constexpr std::string_view kCheckOrderReason = "Order placed by check";
inline constexpr std::string_view kCheckOrderHoldCode = "CHECK ORDER";
inline constexpr std::string_view kUnderFundedReason = "Payment is under funded";
inline constexpr std::string_view kLoseChangesQuestion = "Lose changes made on this screen?";
inline constexpr std::string_view kPendingOrderText =
    "This payment is for an order that is on pending hold - unpend the order before processing.";
inline constexpr std::string_view kArchivedOrderNotice = " Archived order, cannot process! ";
inline constexpr std::string_view kMarkProcessedQuestion = "Mark orders as 'Processed'?";
inline constexpr std::string_view kNoCardNumberText = "You must enter a credit number first.";
inline constexpr std::string_view kNoCardExpiryText = "You must enter a credit expiration first.";
inline constexpr std::string_view kZeroTotalText =
    "Payment total is zero.  There is nothing to process.";
inline constexpr std::string_view kUnprocessedOrderText =
    "An order was found attached to this processed payment record that is NOT processed yet.";
inline constexpr std::string_view kRemoveUnprocessedQuestion =
    "Remove this order from this payment record (this is recommended)?";

/// Save: refuses "None", asks kCommitPaymentQuestion, saves, then places the check-order and
/// under-funded holds; the exit flag once saved.
void SaveAndExit(PaymentScreen& screen);
/// Cancel: after kLoseChangesQuestion the exit flag (Yes) or none (No); writes nothing.
void ExitScreen(PaymentScreen& screen);
/// Process: refusals (pending, archived), the over/under question, privilege level 5, then
/// the non-card marking and save or the card exchange. -1 when refused before any work,
/// else 0.
int ProcessPayments(PaymentScreen& screen);
/// The over/under question of Process for the net `net`, shown as `shownNet`: true when the
/// net is zero or the user agrees to mark the payment authorized anyway.
[[nodiscard]] bool markAuthorizedAnyway(platform::Ui& ui, platform::Decimal net,
                                        const std::string& shownNet);
/// Puts every order of the payment (found by `orders.paynum`; not empty parents, not
/// cancelled) and its `COrdsTmp` row on pending hold for `reason`, with a dated history
/// line. The stored orders are written in one transaction. Returns 0.
int Place_Orders_On_hold(PaymentValues& values, std::string_view reason);
/// A processed payment with unprocessed listed orders: offers to take them off the payment
/// (`paynum` 0 in `COrdsTmp` and, unless archived, in `orders`) and out of `tmpords`.
/// Returns 0.
int CheckforNPOrders(PaymentValues& values);
/// Disables the entries, the order list, Process, Save and the amount collected. Returns 0.
int ViewDispOnly(PaymentScreen& screen);

}  // namespace quorvane::payments
