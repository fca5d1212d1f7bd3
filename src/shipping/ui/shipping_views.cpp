#include "shipping/ui/shipping_views.h"

#include "shipping/charge_bands.h"
#include "shipping/ui/charge_band_views.h"

namespace quorvane::shipping {

void registerShippingViews(platform::QtScreens& screens) {
    // Each form of shipping adds its view here, one block each.
    // The shipping-rate bands of a catalog.
    screens.addView<ChargeBands, ChargeBandsView>();
    (void)screens;
}

}  // namespace quorvane::shipping
