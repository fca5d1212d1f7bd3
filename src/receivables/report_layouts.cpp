#include "receivables/report_layouts.h"

#include "receivables/account_reports.h"
#include "receivables/overdue_orders_report.h"
#include "receivables/invoice_batches.h"
#include "receivables/client_billing_screen.h"

namespace quorvane::receivables {

void registerReceivablesLayouts(platform::ReportCatalog& catalog) {
    // Each report of receivables adds its layouts here, one line each.
    registerAccountReportLayouts(catalog);
    registerOverdueOrdersLayouts(catalog);
    // Invoice batches: the selection and the batch details.
    registerInvoiceBatchLayouts(catalog);
    // The client billing report.
    registerClientBillingLayouts(catalog);
}

}  // namespace quorvane::receivables
