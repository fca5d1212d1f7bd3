#include "customers/customer_modules.h"

#include "customers/custview.h"

namespace quorvane::customers {

void registerCustomerModules(core::Modules& modules) {
    // The customer view and its order count.
    registerCustomerViewModule(modules);
}

}  // namespace quorvane::customers
