/*
 * Runs two modal amount dialogs over a shared PaymentValues and hands the chosen Decimal back to
 * the caller, with zero meaning that nothing is applied. The account dialog takes a signed amount
 * and checks it against the payment total and the balance when confirmed. The other dialog takes
 * an unsigned amount for payment 1 or 2 and holds a key level of its own for as long as it exists.
 * Typed text in both goes through one parser, and text it rejects leaves the earlier amount in
 * place.
 */
#include "payments/amount_dialogs.h"

#include <optional>

#include "core/field_input.h"
#include "core/session.h"
#include "order_dialogs/save_prompts.h"
#include "payments/payment_dialogs.h"
#include "payments/payment_values.h"
#include "platform/store/value.h"

namespace quorvane::payments {

using platform::Decimal;
using platform::Value;

namespace {

/// A number typed into a field of `whole` digits and two decimals, a leading minus sign
/// allowed when `signed`.
std::optional<Decimal> typedAmount(std::string_view typed, int whole, bool withSign) {
    std::string text = platform::alltrim(typed);
    bool negative = false;
    // The sign is taken off before the mask sees the text and put back by subtracting from zero:
    // "-12.50" is parsed as 12.50 and returned as -12.50.
    if (withSign && !text.empty() && text.front() == '-') {
        negative = true;
        text.erase(0, 1);
    }
    std::optional<Decimal> amount = core::maskedNumber(text, whole, 2);
    if (amount && negative) {
        *amount = Decimal() - *amount;
    }
    return amount;
}

std::string currency(Decimal amount) {
    return platform::alltrim(order_dialogs::OrderTotalsDisplay::money(amount));
}

}  // namespace

// --- the account dialog -------------------------------------------------------------------

AccountPaymentDialog::AccountPaymentDialog(PaymentValues& values, Decimal suggested)
    : m_values(values),
      m_refund(values.text("vc_odr_type") == "R"),
      m_balance(values.number("balance")),
      m_amount(suggested) {}

// The refund wording, here and in the labels below, follows `vc_odr_type` being "R" as read once
// at construction.
std::string AccountPaymentDialog::caption() const {
    return m_refund ? "Credit Refund to Account Balance " : "Apply Payment From Account Balance";
}

std::string AccountPaymentDialog::balanceLabel() const {
    return m_refund ? "    Current Account balance: " : "Available account balance:";
}

std::string AccountPaymentDialog::amountLabel() const {
    return m_refund ? "   Amount to credit account: " : "Amount to apply to this payment:";
}

std::string AccountPaymentDialog::confirmCaption() const {
    return m_refund ? "Apply Credit" : "Apply Payment";
}

// Rounding affects the display only; confirm() compares with the unrounded balance.
std::string AccountPaymentDialog::balanceShown() const {
    return m_balance.round(2).toString(2);
}

std::string AccountPaymentDialog::amountShown() const {
    return m_amount.round(2).toString(2);
}

bool AccountPaymentDialog::setAmountText(std::string_view typed) {
    const std::optional<Decimal> amount = typedAmount(typed, 8, true);
    if (!amount) {
        return false;
    }
    m_amount = *amount;
    return true;
}

// A payment is tested in order and only the first refusal is shown: with 50 due and a balance of
// 30, 60 is refused as above the amount due, 40 as above the balance, and 30 passes. A refusal
// leaves the dialog open with the focus on the amount. A refund skips these tests.
bool AccountPaymentDialog::confirm() {
    if (!m_refund) {
        const char* refusal = nullptr;
        if (m_amount > m_values.number("pymttotal")) {
            refusal = kAmountAboveDueText.data();
        } else if (m_amount > m_balance) {
            refusal = kAmountAboveBalanceText.data();
        } else if (m_amount < Decimal()) {
            refusal = kAmountNegativeText.data();
        }
        if (refusal != nullptr) {
            m_values.session().ui().message(refusal);
            m_values.focus = "amount";
            return false;
        }
    }
    m_confirmed = true;
    close();
    return true;
}

void AccountPaymentDialog::cancel() {
    m_amount = Decimal();
    close();
}

Decimal applyPaymentDialog(PaymentValues& values, Decimal suggested) {
    AccountPaymentDialog dialog(values, suggested);
    values.session().screens().show(dialog);
    // The close box applies nothing, as Cancel does.
    return dialog.confirmed() ? dialog.amount() : Decimal();
}

// --- the amount dialog --------------------------------------------------------------------

PaymentAmountEntry::PaymentAmountEntry(PaymentValues& values, int which,
                                       std::string_view methodTitle)
    : m_values(values),
      m_which(which),
      m_title(platform::alltrim(methodTitle)),
      m_amount(values.number(which == 1 ? "prime_amt" : "payothamt")) {
    // The destructor pops one key level whichever branch runs here, so a resetMainKeys hook has to
    // leave a level for it to pop.
    core::Session& session = values.session();
    if (session.hooks.resetMainKeys) {
        session.hooks.resetMainKeys(session);
    } else {
        session.keys.push();
    }
    m_keysAside = true;
    // F7 is bound after the level is set aside, since the handler captures this dialog and must go
    // when the level is popped.
    if (useOrderTotalEnabled()) {
        (void)session.keys.bind("F7", [this] { useOrderTotal(); });
    }
}

PaymentAmountEntry::~PaymentAmountEntry() {
    if (m_keysAside) {
        (void)m_values.session().keys.pop();
    }
}

std::string PaymentAmountEntry::caption() const {
    return m_which == 1 ? "Primary Payment Amount" : "Secondary Payment Amount";
}

std::string PaymentAmountEntry::question() const {
    return "What is the amount of the " + m_title + "?";
}

std::string PaymentAmountEntry::amountShown() const {
    return currency(m_amount);
}

bool PaymentAmountEntry::setAmountText(std::string_view typed) {
    std::string text(typed);
    // "$1,250.00" is parsed as "1250.00"; up to five whole digits are accepted.
    std::erase(text, '$');
    std::erase(text, ',');
    const std::optional<Decimal> amount = typedAmount(text, 5, false);
    if (!amount) {
        return false;
    }
    m_amount = *amount;
    return true;
}

// Leaving the field with zero keeps the dialog open; enterButton() accepts zero.
void PaymentAmountEntry::leaveField() {
    if (m_amount != Decimal()) {
        close();
    }
}

void PaymentAmountEntry::enterButton() {
    close();
}

void PaymentAmountEntry::useOrderTotal() {
    // Tested again because a call need not come through the F7 binding.
    if (!useOrderTotalEnabled()) {
        return;
    }
    m_amount = m_values.number("pymttotal");
    // This payment takes the whole total, so the secondary amount is cleared.
    m_values.set("payothamt", Value(Decimal()));
    close();
}

void PaymentAmountEntry::cancel() {
    m_amount = Decimal();
    close();
}

bool PaymentAmountEntry::pressKey(std::string_view key) {
    bool taken = false;
    guarded([&] { taken = m_values.session().keys.trigger(key); });
    return taken;
}

// A `which` other than 1 or 2 returns zero after a message, the same result as cancel().
Decimal paymentAmountEntry(PaymentValues& values, int which, std::string_view methodTitle) {
    if (which != 1 && which != 2) {
        // 0 stands for the call without an argument.
        values.session().ui().message(
            std::string(which == 0 ? kNoParameterText : kBadParameterText));
        return {};
    }
    PaymentAmountEntry dialog(values, which, methodTitle);
    values.session().screens().show(dialog);
    return dialog.amount();
}

}  // namespace quorvane::payments
