#include "customers/customer_modules.h"

namespace quorvane::customers {

void registerCustomerModules(core::Modules& modules) {
    (void)modules;
}

}  // namespace quorvane::customers
