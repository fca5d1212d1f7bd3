#include "customers/ui/customer_views.h"

namespace quorvane::customers {

void registerCustomerViews(platform::QtScreens& screens) {
    (void)screens;
}

}  // namespace quorvane::customers
