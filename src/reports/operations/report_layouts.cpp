#include "reports/operations/report_layouts.h"

#include "platform/report/report_layout.h"
#include "reports/operations/dashboard_orders_details.h"
#include "reports/operations/items_sold_analysis.h"
#include "reports/operations/month_end.h"
#include "reports/operations/on_hold_items.h"
#include "reports/operations/order_details.h"
#include "reports/operations/soundscan.h"

namespace quorvane::reports::operations {

void registerOperationsLayouts(platform::ReportCatalog& catalog) {
    // One line per report unit.
    registerSoundScanLayouts(catalog);
    registerItemsSoldAnalysisLayouts(catalog);
    // Each operations report adds its layouts here, one line each.
    catalog.add(dashboardOrderReportLayout());
    registerMonthEndLayouts(catalog);
    registerOrderDetailsLayouts(catalog);
    registerOnHoldItemsLayouts(catalog);
}

}  // namespace quorvane::reports::operations
