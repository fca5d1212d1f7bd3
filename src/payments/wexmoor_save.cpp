/*
 * Checks both parts of a two-card payment and then hands it to the shared writer. The checks run
 * in a fixed order and stop at the first refusal, so the user sees one message at a time.
 * SavePayments() gives -1 for such a refusal and otherwise passes on the writer's result; its
 * callers take 0 as success.
 */
#include "payments/payment_save.h"

#include <string>

#include "core/session.h"
#include "order_entry/order_state.h"
#include "payments/payment_save_steps.h"
#include "payments/payment_values.h"

namespace quorvane::payments {

namespace {

/// The two-card screen's own checks, in their order; false after the message.
bool checkParts(PaymentValues& values) {
    core::Session& session = values.session();
    platform::Ui& ui = session.ui();
    const bool primaryCard = values.text("tmpmop") == kCardMethodName;
    const bool secondCard = values.text("tmpothmop") == kCardMethodName;
    // Trimmed first, so a number of blanks counts as missing.
    if (primaryCard && platform::alltrim(values.text("cardnum")).empty()) {
        ui.message("You must enter a credit card number and expiration for the primary payment.");
        values.focus = "cardnum";
        return false;
    }
    if (primaryCard && emptyExpiry(values.text("exp"))) {
        ui.message("You must enter an expiration date for the credit card of the primary payment.");
        values.focus = "exp";
        return false;
    }
    // No focus is named for the second card: its number is typed in the details dialog, and the
    // main screen has no field to go back to.
    if (secondCard && platform::alltrim(values.text("ccnum_2")).empty()) {
        ui.message("You must enter a credit card number and expiration for the secondary payment.");
        return false;
    }
    if (secondCard && emptyExpiry(values.text("ccexp_2"))) {
        ui.message(
            "You must enter an expiration date for the credit card of the secondary payment.");
        return false;
    }
    if (!checkCardType(values, "tmpcctype", "cardtype", "tmpmop", kCardTypeNoneText)) {
        return false;
    }
    if (!checkCardType(values, "tmpcctype2", "cctype_2", "tmpothmop",
                       "You cannot leave the Card Type as 'NONE' if you select Credit Card as "
                       "your secondary payment method.")) {
        return false;
    }
    // A second method without an amount is only questioned, not refused; saying no stops the save.
    const std::string second = platform::alltrim(values.text("tmpothmop"));
    if (!second.empty() && second != kNoMethod && values.number("payothamt").isZero() &&
        !ui.yesno("A payment amount has not been chosen for the secondary payment.  Continue "
                  "saving?",
                  true)) {
        return false;
    }
    return true;
}

}  // namespace

int wexmoor::SavePayments(PaymentValues& values) {
    // An archived order is not written, yet the result is 0, so callers carry on as after a
    // successful save.
    if (values.order().flag("archived")) {
        return 0;
    }
    if (!checkParts(values)) {
        return -1;
    }
    return writePayment(values, PaymentSaveKind::TwoCard);
}

}  // namespace quorvane::payments
