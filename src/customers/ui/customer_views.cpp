#include "customers/ui/customer_views.h"

#include "customers/customer_screen.h"
#include "customers/customer_search.h"
#include "customers/custview.h"
#include "customers/ncoa_update.h"
#include "customers/ship_to.h"
#include "customers/ui/customer_screen_view.h"
#include "customers/ui/customer_search_view.h"
#include "customers/ui/customer_import_views.h"
#include "customers/ui/custview_view.h"
#include "customers/ui/lookup_views.h"
#include "customers/ui/ncoa_views.h"
#include "customers/ui/ship_to_views.h"

namespace quorvane::customers {

void registerCustomerViews(platform::QtScreens& screens) {
    // The customer view.
    screens.addView<CustomerView, CustomerViewView>();
    registerLookupViews(screens);
    // Ship-to recipients.
    screens.addView<ShipToSearch, ShipToSearchView>();
    screens.addView<ShipToScreen, ShipToScreenView>();
    screens.addView<ShipToOrdersLookup, ShipToOrdersLookupView>();
    // The customer and order search.
    screens.addView<CustomerSearch, CustomerSearchView>();
    // The customer screen.
    screens.addView<CustomerScreen, CustomerScreenView>();
    // The customer import.
    registerCustomerImportViews(screens);
    // The NCOA address update and its settings.
    screens.addView<NcoaCustomerUpdate, NcoaCustomerUpdateView>();
    screens.addView<NcoaUpdateSettings, NcoaUpdateSettingsView>();
}

}  // namespace quorvane::customers
