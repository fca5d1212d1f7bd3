#include "customers/customer_modules.h"

#include "customers/customer_search.h"

namespace quorvane::customers {

void registerCustomerModules(core::Modules& modules) {
    registerCustomerSearch(modules);
}

}  // namespace quorvane::customers
