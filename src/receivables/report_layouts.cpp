#include "receivables/report_layouts.h"

#include "receivables/account_reports.h"
#include "receivables/client_billing_screen.h"
#include "receivables/commission_reports.h"
#include "receivables/invoice_batches.h"
#include "receivables/overdue_orders_report.h"
#include "receivables/refund_letter_batches.h"
#include "receivables/refund_reports.h"
#include "receivables/statement_batches.h"

namespace quorvane::receivables {

void registerReceivablesLayouts(platform::ReportCatalog& catalog) {
    // Each report of receivables adds its layouts here, one line each.
    registerAccountReportLayouts(catalog);
    registerOverdueOrdersLayouts(catalog);
    // Invoice batches: the selection and the batch details.
    registerInvoiceBatchLayouts(catalog);
    // The client billing report.
    registerClientBillingLayouts(catalog);
    // Refund letters and statements with their batch reports.
    registerRefundLetterLayouts(catalog);
    registerStatementLayouts(catalog);
    // The commission reports.
    registerCommissionReportLayouts(catalog);
    // The refund reports.
    registerRefundReportLayouts(catalog);
}

}  // namespace quorvane::receivables
