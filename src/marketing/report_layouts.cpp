#include "marketing/report_layouts.h"

#include "marketing/catalog_import.h"

namespace quorvane::marketing {

void registerMarketingLayouts(platform::ReportCatalog& catalog) {
    // Each screen that prints adds its layouts here, one block each.
    (void)catalog;
    // The catalog import's report of SKUs sold under more than one item.
    registerCatalogImportLayouts(catalog);
}

}  // namespace quorvane::marketing
