#include "payments/payment_dialogs.h"

#include "core/session.h"
#include "payments/payment_values.h"

namespace quorvane::payments {

// Not written yet: each dialog answers as its Cancel does.
platform::Decimal applyPaymentDialog(PaymentValues& values, platform::Decimal suggested) {
    (void)values;
    (void)suggested;
    return {};
}

platform::Decimal paymentAmountEntry(PaymentValues& values, int which,
                                     std::string_view methodTitle) {
    (void)values;
    (void)which;
    (void)methodTitle;
    return {};
}

bool ccaddress(PaymentValues& values) {
    (void)values;
    return false;
}

void showProcessingHistory(PaymentValues& values) {
    (void)values;
}

void refundStatement(PaymentValues& values) {
    (void)values;
}

}  // namespace quorvane::payments
