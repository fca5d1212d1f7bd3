#include "shipping/shipping_modules.h"

#include "shipping/ship_methods.h"

namespace quorvane::shipping {

void registerShippingModules(core::Modules& modules) {
    // Each screen or procedure of shipping adds its registration here, one block each.
    // The ship-method list and its add/edit screen.
    registerShipMethodModules(modules);
    (void)modules;
}

}  // namespace quorvane::shipping
