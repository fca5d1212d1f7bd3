/*
 * Connects the report screens to their Qt views through one entry point. The registry that the
 * caller passes in goes by reference to one registration function per report group, and each group
 * adds its own views to it. Nothing is returned or kept here, so the registry is the sole result.
 */
#include "reports/ui/reports_views.h"

#include "reports/frame/ui/source_key_picker_views.h"
#include "reports/operations/ui/back_orders_views.h"
#include "reports/operations/ui/dashboard_views.h"
#include "reports/operations/ui/error_log_report_views.h"
#include "reports/operations/ui/inventory_cost_views.h"
#include "reports/operations/ui/inventory_report_views.h"
#include "reports/operations/ui/on_hold_items_views.h"
#include "reports/operations/ui/open_orders_views.h"
#include "reports/operations/ui/operations_views.h"
#include "reports/operations/ui/order_details_views.h"
#include "reports/operations/ui/order_type_summary_views.h"
#include "reports/operations/ui/reorder_report_views.h"
#include "reports/operations/ui/returned_items_views.h"
#include "reports/operations/ui/zero_value_views.h"
#include "reports/sales/ui/mop_report_views.h"
#include "reports/sales/ui/prodrevw_view.h"
#include "reports/sales/ui/salbyprs_view.h"
#include "reports/sales/ui/salesprd_view.h"
#include "reports/sales/ui/source_report_views.h"
#include "reports/sales/ui/tax_report_views.h"

namespace quorvane::reports {

void registerReportsViews(platform::QtScreens& screens) {
    // Covers what the report screens share, the frame's pickers and graph window, ahead of the
    // reports themselves.
    frame::registerReportFrameViews(screens);
    // The report screens' views, one line each.
    sales::registerTaxReportViews(screens);
    sales::registerMopReportViews(screens);
    // A call may stand for several screens: this one leads to five further registration functions,
    // while registerSalesprdView below adds a single view.
    sales::registerSourceReportViews(screens);
    sales::registerSalbyprsView(screens);
    sales::registerSalesprdView(screens);
    sales::registerProdrevwView(screens);
    // From here on the calls go to the operations namespace. A new report group needs both its
    // header above and a line in this function, or its views are not registered by this call.
    operations::registerDashboardViews(screens);
    operations::registerOperationsViews(screens);
    operations::registerInventoryCostViews(screens);
    operations::registerReOrderViews(screens);
    operations::registerOpenOrdersViews(screens);
    operations::registerBackOrdersViews(screens);
    operations::registerZeroValueViews(screens);
    operations::registerReturnedItemsViews(screens);
    operations::registerOrderTypeViews(screens);
    operations::registerErrorLogViews(screens);
    operations::registerInventoryReportViews(screens);
    operations::registerOrderDetailsViews(screens);
    operations::registerOnHoldItemsViews(screens);
}

}  // namespace quorvane::reports
