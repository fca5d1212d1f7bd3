#include "shipping/shipping_modules.h"

namespace quorvane::shipping {

void registerShippingModules(core::Modules& modules) {
    // Each screen or procedure of shipping adds its registration here, one block each.
    (void)modules;
}

}  // namespace quorvane::shipping
