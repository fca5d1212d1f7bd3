#include "reports/sales/report_layouts.h"

#include "platform/report/report_layout.h"

namespace quorvane::reports::sales {

void registerSalesLayouts(platform::ReportCatalog& catalog) {
    // Each sales report adds its layouts here, one line each.
    (void)catalog;
}

}  // namespace quorvane::reports::sales
