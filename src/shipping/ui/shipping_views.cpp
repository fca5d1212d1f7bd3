#include "shipping/ui/shipping_views.h"

namespace quorvane::shipping {

void registerShippingViews(platform::QtScreens& screens) {
    // Each form of shipping adds its view here, one block each.
    (void)screens;
}

}  // namespace quorvane::shipping
