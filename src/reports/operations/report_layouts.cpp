#include "reports/operations/report_layouts.h"

#include "platform/report/report_layout.h"
#include "reports/operations/dashboard_orders_details.h"
#include "reports/operations/general_inventory.h"
#include "reports/operations/items_sold_analysis.h"
#include "reports/operations/month_end.h"
#include "reports/operations/soundscan.h"
#include "reports/operations/warehouse_backorders.h"

namespace quorvane::reports::operations {

void registerOperationsLayouts(platform::ReportCatalog& catalog) {
    // One line per report unit.
    registerSoundScanLayouts(catalog);
    registerItemsSoldAnalysisLayouts(catalog);
    // Each operations report adds its layouts here, one line each.
    catalog.add(dashboardOrderReportLayout());
    registerMonthEndLayouts(catalog);
    registerBatchLinesLayouts(catalog);
    registerGeneralInventoryLayouts(catalog);
}

}  // namespace quorvane::reports::operations
