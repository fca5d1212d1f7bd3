#include "customers/ui/customer_views.h"

#include "customers/custview.h"
#include "customers/customer_screen.h"
#include "customers/ui/custview_view.h"
#include "customers/ui/customer_screen_view.h"
#include "customers/ui/lookup_views.h"

namespace quorvane::customers {

void registerCustomerViews(platform::QtScreens& screens) {
    // The customer view.
    screens.addView<CustomerView, CustomerViewView>();
    registerLookupViews(screens);
    // The customer screen.
    screens.addView<CustomerScreen, CustomerScreenView>();
}

}  // namespace quorvane::customers
