#include "shipping/ui/shipping_views.h"

#include "shipping/tracking_numbers.h"
#include "shipping/ui/tracking_number_views.h"

namespace quorvane::shipping {

void registerShippingViews(platform::QtScreens& screens) {
    // Each form of shipping adds its view here, one block each.
    // The tracking numbers of an order.
    screens.addView<TrackingNumbers, TrackingNumbersView>();
    (void)screens;
}

}  // namespace quorvane::shipping
