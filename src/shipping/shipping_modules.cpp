#include "shipping/shipping_modules.h"

#include "shipping/charge_bands.h"
#include "shipping/ship_methods.h"

namespace quorvane::shipping {

void registerShippingModules(core::Modules& modules) {
    // Each screen or procedure of shipping adds its registration here, one block each.
    // The shipping-rate bands of a catalog: shippingrates_ae.
    registerChargeBandModules(modules);
    // The ship-method list and its add/edit screen.
    registerShipMethodModules(modules);
}

}  // namespace quorvane::shipping
