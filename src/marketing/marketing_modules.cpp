#include "marketing/marketing_modules.h"

#include "marketing/ad_categories.h"
#include "marketing/back_order_notices.h"
#include "marketing/catalog_add_skus.h"
#include "marketing/catalog_copy.h"
#include "marketing/catalog_counts.h"
#include "marketing/catalog_edit.h"
#include "marketing/catalog_import.h"
#include "marketing/catalog_list.h"
#include "marketing/catalog_reports.h"
#include "marketing/catalog_skus.h"
#include "marketing/coupons.h"
#include "marketing/daily_specials.h"
#include "marketing/export_batches.h"
#include "marketing/email_cleanup.h"
#include "marketing/events.h"
#include "marketing/source_key_edit.h"
#include "marketing/source_key_list.h"
#include "marketing/source_key_lookup.h"
#include "marketing/source_key_prices.h"
#include "marketing/tickler_popup.h"

namespace quorvane::marketing {

void registerMarketingModules(core::Modules& modules) {
    // Each screen or procedure of the marketing masters adds its registration here, one
    // block each.
    // Source Key Maintenance: `adverts`.
    registerSourceKeyListModules(modules);
    // The daily specials (Company Setup's "Daily Specials").
    registerDailySpecialsModules(modules);
    // The coupon codes screen, under the name the settings panel runs.
    registerCouponModules(modules);
    // The source-key lookup and the SKU price screen of a source key.
    registerSourceKeyLookupModules(modules);
    registerSourceKeyPriceModules(modules);
    // The source-key add/edit screen (with its caller's mode and key prefix) and the ad
    // categories.
    registerSourceKeyEditModules(modules);
    registerAdCategoryModules(modules);
    // The catalog import of the add-SKUs screen (`ImportCatalog`, with the file's path).
    registerCatalogImportModules(modules);
    // The catalog copy screen ("ADD" or "EDIT") and the add-SKUs screen of a catalog.
    registerCatalogCopyModules(modules);
    registerCatalogAddSkusModules(modules);
    // The catalog add/edit screen "catlgae" ("ADD" or "EDIT").
    registerCatalogEditModules(modules);
    // The catalog list (the settings panel's "Catalogs") and the SKUs-active update.
    registerCatalogListModules(modules);
    // The catalog counters rebuild: the working copy's catalog, or the catalogs named.
    registerCatalogCountsModules(modules);
    // The catalog SKU screen `catusku` (over the catalog screens' working copy).
    registerCatalogSkuModules(modules);
    // The e-mail export batch loop of the Batch Processing panel.
    registerExportBatchModules(modules);
    // The tickler pop-up `Call_Ticklers_Form` (start-up, Alt+F8, the customer screen).
    registerTicklerModules(modules);
    // The export events list `events` and its add/edit screen `eventae` ("ADD" or "EDIT").
    registerEventModules(modules);
    // The back-order notices of the Batch Processing panel (`bonotice`).
    registerBackOrderNoticeModules(modules);
    // The e-mail maintenance of the settings panels' "Email Adjustments" (`email`).
    registerEmailCleanupModules(modules);
    // The catalog reports: the comparison of the catalog list, and the contribution, proxy,
    // area and square-inch reports of the catalog SKU screen.
    registerCatalogReportModules(modules);
}

}  // namespace quorvane::marketing
