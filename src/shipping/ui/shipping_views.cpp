#include "shipping/ui/shipping_views.h"

#include "shipping/ship_methods.h"
#include "shipping/ui/ship_method_views.h"

namespace quorvane::shipping {

void registerShippingViews(platform::QtScreens& screens) {
    // Each form of shipping adds its view here, one block each.
    // The ship-method list and its add/edit screen.
    screens.addView<ShipMethodList, ShipMethodListView>();
    screens.addView<ShipMethodEdit, ShipMethodEditView>();
    (void)screens;
}

}  // namespace quorvane::shipping
