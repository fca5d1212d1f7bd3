#include "reports/sales/report_layouts.h"

#include "platform/report/report_layout.h"
#include "reports/sales/salesperson_layouts.h"

namespace quorvane::reports::sales {

void registerSalesLayouts(platform::ReportCatalog& catalog) {
    // Each sales report adds its layouts here, one line each.
    (void)catalog;
    registerSalespersonLayouts(catalog);
}

}  // namespace quorvane::reports::sales
