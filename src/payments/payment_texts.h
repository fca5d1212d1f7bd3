/*
 * Gives both payment screens one wording for their captions, notices and questions, as
 * compile-time constants with no logic. Each view points at a string literal, which lives as long
 * as the program, so a caller may keep it without copying; joining one to other text needs a
 * std::string first.
 */
#pragma once

#include <string_view>

namespace quorvane::payments {

// The texts both payment screens show (the standard screen and the two-card screen).
inline constexpr std::string_view kPaymentScreenTitle = "Order Payment";
inline constexpr std::string_view kSettledWithIcvCaption = "Order Payment - Settled with IC Verify";
inline constexpr std::string_view kAccountDebitedCaption =
    "Order Payment - Customer Account Debited.";
inline constexpr std::string_view kZeroPaynumText = "Warning! zero paynum ";
inline constexpr std::string_view kOverPaymentCaption = "Over Payment:";
inline constexpr std::string_view kAccountDebitedNote = "Customer account debited";
inline constexpr std::string_view kAccountCreditedNote = "Customer Account was credited";
// Adjacent literals join without a separator, so the blank after "another" is what keeps it apart
// from "of payment"; the two line breaks leave an empty line before the second sentence.
inline constexpr std::string_view kNoBalanceText =
    "There is no account balance available for this customer.\n\nPlease select another method "
    "of payment.";
inline constexpr std::string_view kAdjustPrimaryQuestion =
    "Adjust the primary total to equal the order(s) total - 2nd total amount?";
inline constexpr std::string_view kNoMethodProcessedText =
    "You cannot mark an order as processed without selecting a method of payment.";
inline constexpr std::string_view kNoMethodSettledText =
    "You cannot mark an order as settled without selecting a method of payment.";
inline constexpr std::string_view kNotEnoughFundsText =
    "You cannot process an payment that does not contain enough funds for the order(s). ";
inline constexpr std::string_view kUnderFundedSaveQuestion =
    "This payment is not enough to cover the order(s) total.  Save and mark orders as Pending "
    "HOLD?";
inline constexpr std::string_view kSaveCanceledNotice = " Save canceled. ";
inline constexpr std::string_view kDeclinedHoldQuestion =
    "Credit card was declined.  Place order(s) on pending hold?";
// Used by holdDeclinedOrders as the reason of the hold, so it goes with the orders and is more
// than a screen message.
inline constexpr std::string_view kDeclinedHoldReason = "Credit card was declined by ICVERIFY.";

}  // namespace quorvane::payments
