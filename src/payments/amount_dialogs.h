#pragma once

#include <string>
#include <string_view>

#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::payments {

class PaymentValues;

// --- the account dialog -------------------------------------------------------------------
inline constexpr std::string_view kAmountAboveDueText =
    "Amount to apply cannot be more than amount due.";
inline constexpr std::string_view kAmountAboveBalanceText =
    "Amount to apply cannot be more than the available balance.";
inline constexpr std::string_view kAmountNegativeText = "Amount to apply cannot be negative.";

/// The account dialog (`apply_payment`): the customer's balance and the amount to apply from
/// it to the payment (`ln_amount_to_apply`), or for a refund order the amount to credit to it.
/// The close box counts as Cancel (nothing applied).
class AccountPaymentDialog : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "apply_payment";
    std::string_view formName() const override { return kFormName; }

    AccountPaymentDialog(PaymentValues& values, platform::Decimal suggested);

    /// The order of the payment is a refund (`vc_odr_type` "R").
    [[nodiscard]] bool refund() const { return m_refund; }
    [[nodiscard]] std::string caption() const;
    [[nodiscard]] std::string balanceLabel() const;
    [[nodiscard]] std::string amountLabel() const;
    [[nodiscard]] std::string confirmCaption() const;
    /// The balance and the amount as their picture "99999999.99" shows them.
    [[nodiscard]] std::string balanceShown() const;
    [[nodiscard]] std::string amountShown() const;

    [[nodiscard]] platform::Decimal balance() const { return m_balance; }
    [[nodiscard]] platform::Decimal amount() const { return m_amount; }
    /// Typing into the amount field: false (amount unchanged) for a text the picture does
    /// not take.
    bool setAmountText(std::string_view typed);

    /// The confirm button: for an order that is not a refund, the first failing check shows
    /// its message and the dialog stays open (false); otherwise it closes with the amount.
    bool confirm();
    /// The cancel button (and the close box): the amount becomes 0; closes.
    void cancel();
    /// True once the confirm button closed the dialog.
    [[nodiscard]] bool confirmed() const { return m_confirmed; }

private:
    PaymentValues& m_values;
    bool m_refund = false;
    bool m_confirmed = false;
    platform::Decimal m_balance;
    platform::Decimal m_amount;
};

// --- the amount dialog --------------------------------------------------------------------
inline constexpr std::string_view kAmountEntryHeading = "Enter Payment Amount";
inline constexpr std::string_view kNoParameterText = "A parameter must be passed to this form.";
inline constexpr std::string_view kBadParameterText =
    "Parameter value passed to the form must be a 1 or 2";
inline constexpr std::string_view kUseOrderTotalCaption = "Use Order Total <F7>";

/// The amount dialog (`payment_amount_entry`) for the primary (1) or the second (2) amount
/// of a method of payment. While it is open the screen's hot keys are set aside and only
/// the application-wide ones (and F7 for the primary amount) are in force.
class PaymentAmountEntry : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "payment_amount_entry";
    std::string_view formName() const override { return kFormName; }

    /// `which` 1 or 2 (checked by paymentAmountEntry before the dialog is made).
    PaymentAmountEntry(PaymentValues& values, int which, std::string_view methodTitle);
    ~PaymentAmountEntry() override;
    PaymentAmountEntry(const PaymentAmountEntry&) = delete;
    PaymentAmountEntry& operator=(const PaymentAmountEntry&) = delete;

    [[nodiscard]] int which() const { return m_which; }
    /// "Primary Payment Amount" or "Secondary Payment Amount".
    [[nodiscard]] std::string caption() const;
    /// "What is the amount of the <method>?"
    [[nodiscard]] std::string question() const;
    [[nodiscard]] bool useOrderTotalEnabled() const { return m_which == 1; }

    [[nodiscard]] platform::Decimal amount() const { return m_amount; }
    /// The amount with its currency sign.
    [[nodiscard]] std::string amountShown() const;
    /// Typing into the field: false (amount unchanged) for a text beyond "99999.99".
    bool setAmountText(std::string_view typed);
    /// Leaving the field by Enter or Tab: an amount other than 0 closes the dialog.
    void leaveField();
    /// The "Enter" button: closes with the amount, 0 included.
    void enterButton();
    /// "Use Order Total <F7>": the order(s) total, the second amount set to 0; closes. Does
    /// nothing while it is disabled.
    void useOrderTotal();
    /// "Cancel": the amount becomes 0; closes.
    void cancel();
    /// A hot key pressed in the dialog; true when a binding took it.
    bool pressKey(std::string_view key);

private:
    PaymentValues& m_values;
    int m_which = 1;
    std::string m_title;
    platform::Decimal m_amount;
    bool m_keysAside = false;
};

}  // namespace quorvane::payments
