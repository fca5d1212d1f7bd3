#include "payments/card_exchange.h"

#include "payments/payment_values.h"

namespace quorvane::payments {

// Not written yet: the dialog answers as its Cancel does.
bool Send2ICV(PaymentValues& values) {
    (void)values;
    return false;
}

}  // namespace quorvane::payments
