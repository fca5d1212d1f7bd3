#include "receivables/report_layouts.h"

#include "receivables/account_reports.h"
#include "receivables/overdue_orders_report.h"

namespace quorvane::receivables {

void registerReceivablesLayouts(platform::ReportCatalog& catalog) {
    // Each report of receivables adds its layouts here, one line each.
    registerAccountReportLayouts(catalog);
    registerOverdueOrdersLayouts(catalog);
}

}  // namespace quorvane::receivables
