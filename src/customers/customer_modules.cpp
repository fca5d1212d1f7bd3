#include "customers/customer_modules.h"

#include "customers/city_lookup.h"
#include "customers/county_lookup.h"
#include "customers/cust_not_found.h"
#include "customers/customer_comments.h"
#include "customers/customer_details.h"
#include "customers/customer_filter.h"
#include "customers/customer_import.h"
#include "customers/customer_screen.h"
#include "customers/customer_search.h"
#include "customers/custview.h"
#include "customers/demographics.h"
#include "customers/duplicate_check.h"
#include "customers/duplicates_on_entry.h"
#include "customers/filter_dialogs.h"
#include "customers/merge_screens.h"
#include "customers/ncoa_update.h"
#include "customers/purchase_types.h"
#include "customers/ship_to.h"

namespace quorvane::customers {

void registerCustomerModules(core::Modules& modules) {
    // The customer view and its order count.
    registerCustomerViewModule(modules);
    // The look-ups: customer not found, duplicates on entry, city and county choices.
    registerCustNotFound(modules);
    registerDuplicatesOnEntry(modules);
    registerCityLookup(modules);
    registerCountyLookup(modules);
    // Ship-to recipients.
    registerShipToModules(modules);
    // The customer and order search.
    registerCustomerSearch(modules);
    // The customer screen.
    registerCustomerScreen(modules);
    // Demographics and customer purchase types.
    registerDemographicModules(modules);
    registerPurchaseTypeModules(modules);
    // The comments list, the add/edit form and the pop-up note.
    registerCustomerComments(modules);
    // The customer details screen.
    registerCustomerDetails(modules);
    // The customer and order filter and its criteria dialogs.
    registerCustomerFilter(modules);
    registerFilterDialogs(modules);
    // The customer merge: the individual merge and the merge screen.
    registerCustomerMergeModules(modules);
    // The batch duplicate check.
    registerDuplicateCheck(modules);
    // The customer import.
    registerCustomerImport(modules);
    // The NCOA address update and its settings.
    registerNcoaModules(modules);
}

}  // namespace quorvane::customers
