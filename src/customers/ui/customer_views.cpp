#include "customers/ui/customer_views.h"

#include "customers/ui/lookup_views.h"

namespace quorvane::customers {

void registerCustomerViews(platform::QtScreens& screens) {
    (void)screens;
    registerLookupViews(screens);
}

}  // namespace quorvane::customers
