#include "payments/payments_modules.h"

namespace quorvane::payments {

void registerPaymentsModules(core::Modules& modules) {
    (void)modules;
}

}  // namespace quorvane::payments
