#include "payments/card_exchange.h"

#include "core/session.h"
#include "payments/payment_values.h"

namespace quorvane::payments {

// Not written yet: the exchange refuses before any file is made.
bool ProcessCC_PCCharge(PaymentValues& values) {
    values.session().ui().message("PC Charge processing is not available yet.");
    return false;
}

}  // namespace quorvane::payments
