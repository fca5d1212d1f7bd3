#include "customers/ui/customer_views.h"

#include "customers/customer_comments.h"
#include "customers/customer_details.h"
#include "customers/customer_screen.h"
#include "customers/customer_search.h"
#include "customers/custview.h"
#include "customers/merge_screens.h"
#include "customers/ncoa_update.h"
#include "customers/ship_to.h"
#include "customers/ui/customer_comments_views.h"
#include "customers/ui/customer_details_view.h"
#include "customers/ui/customer_filter_views.h"
#include "customers/ui/customer_import_views.h"
#include "customers/ui/customer_screen_view.h"
#include "customers/ui/customer_search_view.h"
#include "customers/ui/custview_view.h"
#include "customers/ui/demographics_views.h"
#include "customers/ui/duplicate_check_views.h"
#include "customers/ui/lookup_views.h"
#include "customers/ui/merge_views.h"
#include "customers/ui/ncoa_views.h"
#include "customers/ui/purchase_types_views.h"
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
    // Demographics and customer purchase types.
    registerDemographicViews(screens);
    registerPurchaseTypeViews(screens);
    // The comments list, the add/edit form and the pop-up note.
    screens.addView<CustomerComments, CustomerCommentsView>();
    screens.addView<CommentForm, CommentFormView>();
    screens.addView<CommentNote, CommentNoteView>();
    // The customer details screen and its read-only windows.
    screens.addView<CustomerDetails, CustomerDetailsView>();
    screens.addView<DetailsGrid, DetailsGridView>(DetailsGrid::kRecordForm);
    screens.addView<DetailsGrid, DetailsGridView>(DetailsGrid::kRfmForm);
    // The customer and order filter and its criteria dialogs.
    registerCustomerFilterViews(screens);
    // The customer merge: the side-by-side screen and the individual entry.
    screens.addView<CustomerMergeScreen, CustomerMergeView>();
    screens.addView<IndividualMergeEntry, IndividualMergeEntryView>();
    // The batch duplicate check: its criteria and preferences screens.
    registerDuplicateCheckViews(screens);
    // The customer import.
    registerCustomerImportViews(screens);
    // The NCOA address update and its settings.
    screens.addView<NcoaCustomerUpdate, NcoaCustomerUpdateView>();
    screens.addView<NcoaUpdateSettings, NcoaUpdateSettingsView>();
}

}  // namespace quorvane::customers
