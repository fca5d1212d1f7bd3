#include "shipping/shipping_modules.h"

#include "shipping/tracking_numbers.h"

namespace quorvane::shipping {

void registerShippingModules(core::Modules& modules) {
    // Each screen or procedure of shipping adds its registration here, one block each.
    // The tracking numbers of an order (the order screen's "Shipping Info").
    registerTrackingNumberModules(modules);
    (void)modules;
}

}  // namespace quorvane::shipping
