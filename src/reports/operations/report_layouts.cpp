#include "reports/operations/report_layouts.h"

#include "platform/report/report_layout.h"
#include "reports/operations/dashboard_orders_details.h"

namespace quorvane::reports::operations {

void registerOperationsLayouts(platform::ReportCatalog& catalog) {
    // Each operations report adds its layouts here, one line each.
    catalog.add(dashboardOrderReportLayout());
}

}  // namespace quorvane::reports::operations
