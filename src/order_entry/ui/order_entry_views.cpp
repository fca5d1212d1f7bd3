/*
 * Registers the order screen's view, the single view that order entry adds here.
 */
#include "order_entry/ui/order_entry_views.h"

#include "order_entry/ui/order_screen_view.h"

namespace quorvane::order_entry {

void registerOrderEntryViews(platform::QtScreens& screens) {
    registerOrderScreenView(screens);
}

}  // namespace quorvane::order_entry
