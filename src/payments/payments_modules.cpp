#include "payments/payments_modules.h"

#include "payments/wexmoor_screen.h"

namespace quorvane::payments {

void registerPaymentsModules(core::Modules& modules) {
    modules.add("payment_wexmoor", &wexmoor::paymentWexmoorModule);
}

}  // namespace quorvane::payments
