#include "order_entry/ui/order_entry_views.h"

namespace quorvane::order_entry {

void registerOrderEntryViews(platform::QtScreens& screens) {
    (void)screens;
}

}  // namespace quorvane::order_entry
