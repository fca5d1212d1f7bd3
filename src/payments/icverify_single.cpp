#include "payments/card_exchange.h"

#include "core/session.h"
#include "payments/payment_values.h"

namespace quorvane::payments {

// Not written yet: the exchange refuses before any file is made.
bool ProcessCC_ICV(PaymentValues& values) {
    values.session().ui().message("ICVerify processing is not available yet.");
    return false;
}

int Check_Address_Verification(PaymentValues& values) {
    (void)values;
    return 0;
}

int UpdateBKCounts(PaymentValues& values) {
    (void)values;
    return 0;
}

int wexmoor::ProcessPayments(PaymentValues& values) {
    values.session().ui().message("Card processing is not available yet.");
    return -1;
}

}  // namespace quorvane::payments
