#include "marketing/ui/marketing_views.h"

#include "core/ui/table_grid_view.h"
#include "marketing/ad_categories.h"
#include "marketing/catalog_add_skus.h"
#include "marketing/catalog_copy.h"
#include "marketing/catalog_edit.h"
#include "marketing/catalog_list.h"
#include "marketing/catalog_skus.h"
#include "marketing/coupons.h"
#include "marketing/daily_specials.h"
#include "marketing/events.h"
#include "marketing/source_key_edit.h"
#include "marketing/source_key_list.h"
#include "marketing/ui/catalog_add_skus_views.h"
#include "marketing/ui/catalog_copy_views.h"
#include "marketing/ui/catalog_edit_views.h"
#include "marketing/ui/catalog_list_views.h"
#include "marketing/ui/catalog_report_views.h"
#include "marketing/ui/catalog_skus_views.h"
#include "marketing/ui/coupon_views.h"
#include "marketing/ui/daily_specials_views.h"
#include "marketing/ui/export_batches_views.h"
#include "marketing/ui/events_views.h"
#include "marketing/ui/notice_views.h"
#include "marketing/ui/source_key_edit_views.h"
#include "marketing/ui/source_key_list_views.h"
#include "marketing/ui/source_key_lookup_views.h"
#include "marketing/ui/tickler_views.h"

namespace quorvane::marketing {

void registerMarketingViews(platform::QtScreens& screens) {
    // Each form of the marketing masters adds its view here, one block each.
    // Source Key Maintenance.
    screens.addView<SourceKeyMaintenance, SourceKeyMaintenanceView>();
    // The daily specials.
    screens.addView<DailySpecials, DailySpecialsView>();
    // The coupon codes screen.
    screens.addView<CouponCodesAddEdit, CouponCodesView>();
    // The source-key lookup with its browse window, and the SKU price screen.
    screens.addView<SourceKeyLookup, SourceKeyLookupView>();
    screens.addView<SourceKeyBrowse, core::TableGridView>();
    screens.addView<AdvertSkuAe, AdvertSkuAeView>();
    // The source-key add/edit screen, its commission screen and the ad categories.
    screens.addView<SourceKeyEdit, SourceKeyEditView>();
    screens.addView<CommissionInformation, CommissionInformationView>();
    screens.addView<AdCategoryEdit, AdCategoryEditView>();
    // The catalog copy screen and the add-SKUs screen.
    screens.addView<CatalogCopy, CatalogCopyView>();
    screens.addView<CatalogAddSkus, CatalogAddSkusView>();
    // The catalog add/edit screen.
    screens.addView<CatalogEdit, CatalogEditView>();
    // The catalog list.
    screens.addView<CatalogList, CatalogListView>();
    // The catalog SKU screen and its browse window.
    screens.addView<CatalogSkuMaintenance, CatalogSkusView>();
    screens.addView<CatalogSkusBrowse, core::TableGridView>();
    // The e-mail export batch screens, their output screen and the batch details' browse.
    registerExportBatchViews(screens);
    // The tickler list, its add/edit screen and its snooze screen.
    registerTicklerViews(screens);
    // The export events list and its add/edit screen.
    screens.addView<EventsList, EventsListView>();
    screens.addView<EventAddEdit, EventAddEditView>();
    // The back-order notice screens and the e-mail maintenance.
    registerNoticeViews(screens);
    // The catalog reports: comparison, contribution, area and square-inch screens.
    registerCatalogReportViews(screens);
}

}  // namespace quorvane::marketing
