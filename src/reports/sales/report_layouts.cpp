#include "reports/sales/report_layouts.h"

#include "platform/report/report_layout.h"
#include "reports/sales/mop_layouts.h"
#include "reports/sales/salesperson_layouts.h"
#include "reports/sales/source_reports.h"
#include "reports/sales/tax_reports.h"

namespace quorvane::reports::sales {

void registerSalesLayouts(platform::ReportCatalog& catalog) {
    // Each sales report adds its layouts here, one line each.
    registerTaxReportLayouts(catalog);
    registerMopLayouts(catalog);
    (void)catalog;
    // Sales by Source, Source Analysis, Items By Source, Telemarketing, Items Authorized.
    registerSourceReportLayouts(catalog);
    registerSalespersonLayouts(catalog);
}

}  // namespace quorvane::reports::sales
