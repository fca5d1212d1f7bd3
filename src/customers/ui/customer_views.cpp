#include "customers/ui/customer_views.h"

#include "customers/customer_search.h"
#include "customers/ui/customer_search_view.h"

namespace quorvane::customers {

void registerCustomerViews(platform::QtScreens& screens) {
    screens.addView<CustomerSearch, CustomerSearchView>();
}

}  // namespace quorvane::customers
