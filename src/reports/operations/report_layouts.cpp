/*
 * Hands one report catalog to the register function of each operations report in turn, so that
 * every unit adds its own layouts to it. The catalog is the only thing the calls share, and it
 * belongs to the caller.
 */
#include "reports/operations/report_layouts.h"

#include "platform/report/report_layout.h"
#include "reports/operations/back_orders.h"
#include "reports/operations/dashboard_orders_details.h"
#include "reports/operations/error_log_report.h"
#include "reports/operations/general_inventory.h"
#include "reports/operations/inventory_cost.h"
#include "reports/operations/items_sold_analysis.h"
#include "reports/operations/month_end.h"
#include "reports/operations/on_hold_items.h"
#include "reports/operations/open_orders.h"
#include "reports/operations/order_details.h"
#include "reports/operations/order_type_summary.h"
#include "reports/operations/reorder_report.h"
#include "reports/operations/returned_items.h"
#include "reports/operations/soundscan.h"
#include "reports/operations/warehouse_backorders.h"
#include "reports/operations/zero_value.h"

namespace quorvane::reports::operations {

// The dashboard layout is the exception among these calls: its unit returns it as a value, and it
// is added to the catalog directly.
void registerOperationsLayouts(platform::ReportCatalog& catalog) {
    // One line per report unit.
    registerSoundScanLayouts(catalog);
    registerItemsSoldAnalysisLayouts(catalog);
    // Each operations report adds its layouts here, one line each.
    catalog.add(dashboardOrderReportLayout());
    registerMonthEndLayouts(catalog);
    registerInventoryCostLayouts(catalog);
    // Adds `ReOrder_Report`, the layout name that `ReOrderScreen` puts into its run and its print
    // request; the two must stay the same.
    registerReOrderLayouts(catalog);
    registerOpenOrdersLayouts(catalog);
    registerBackOrdersLayouts(catalog);
    registerZeroValueLayouts(catalog);
    registerReturnedItemsLayouts(catalog);
    registerOrderTypeLayouts(catalog);
    registerErrorLogLayouts(catalog);
    registerBatchLinesLayouts(catalog);
    registerGeneralInventoryLayouts(catalog);
    registerOrderDetailsLayouts(catalog);
    registerOnHoldItemsLayouts(catalog);
}

}  // namespace quorvane::reports::operations
