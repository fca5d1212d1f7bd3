#include "marketing/report_layouts.h"

namespace quorvane::marketing {

void registerMarketingLayouts(platform::ReportCatalog& catalog) {
    // Each screen that prints adds its layouts here, one block each.
    (void)catalog;
}

}  // namespace quorvane::marketing
