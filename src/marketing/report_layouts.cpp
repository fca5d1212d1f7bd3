#include "marketing/report_layouts.h"

#include "marketing/catalog_skus.h"

namespace quorvane::marketing {

void registerMarketingLayouts(platform::ReportCatalog& catalog) {
    // Each screen that prints adds its layouts here, one block each.
    (void)catalog;
    // The catalog SKU screen: `catsku` and the counts report `catcnt`.
    registerCatalogSkuLayouts(catalog);
}

}  // namespace quorvane::marketing
