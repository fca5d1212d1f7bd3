#include "inventory/ui/inventory_views.h"

namespace quorvane::inventory {

void registerInventoryViews(platform::QtScreens& screens) {
    // Each form of the item master adds its view here, one block each.
    (void)screens;
}

}  // namespace quorvane::inventory
