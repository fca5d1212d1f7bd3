#include "payments/payment_save.h"

#include "payments/payment_values.h"

namespace quorvane::payments {

// Not written yet: the save refuses, so nothing is written.
int wexmoor::SavePayments(PaymentValues& values) {
    return payments::SavePayments(values);
}

}  // namespace quorvane::payments
