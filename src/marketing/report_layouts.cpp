#include "marketing/report_layouts.h"

#include "marketing/back_order_notices.h"
#include "marketing/catalog_edit.h"
#include "marketing/catalog_import.h"
#include "marketing/catalog_reports.h"
#include "marketing/catalog_skus.h"
#include "marketing/export_batches.h"
#include "marketing/email_cleanup.h"

namespace quorvane::marketing {

void registerMarketingLayouts(platform::ReportCatalog& catalog) {
    // Each screen that prints adds its layouts here, one block each.
    // The catalog import's report of SKUs sold under more than one item.
    registerCatalogImportLayouts(catalog);
    // The catalog add/edit screen's list of the catalog's source keys.
    registerCatalogEditLayouts(catalog);
    // The catalog SKU screen: `catsku` and the counts report `catcnt`.
    registerCatalogSkuLayouts(catalog);
    // The e-mail export batches' report of a batch's rows.
    registerExportBatchLayouts(catalog);
    // The back-order notices: the letter `bonote1`, the summary `bonote2` and the labels.
    registerBackOrderNoticeLayouts(catalog);
    // The e-mail correction report `emailerrors`.
    registerEmailCleanupLayouts(catalog);
    // The catalog reports: `CScmprp`, `CatSrank`, `proxysku`, `arearep`, `square_inch_report`.
    registerCatalogReportLayouts(catalog);
}

}  // namespace quorvane::marketing
