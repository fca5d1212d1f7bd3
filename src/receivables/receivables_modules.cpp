#include "receivables/receivables_modules.h"

#include "receivables/invoice_batches.h"
#include "receivables/refund_letter_batches.h"
#include "receivables/statement_batches.h"
#include "receivables/commission_reports.h"
#include "receivables/terms.h"

namespace quorvane::receivables {

void registerReceivablesModules(core::Modules& modules) {
    // Each screen or procedure of receivables adds its registration here, one block each.
    // Payment terms (the settings panels' "Terms").
    registerTermsModules(modules);
    // Invoice batches (the Batch Processing panel's invoice batches button).
    registerInvoiceBatchModules(modules);
    // Refund-letter batches (client 64, the Batch Processing panel's button).
    registerRefundLetterModules(modules);
    // Statement batches and the invoice/statement choice (the invoice batch list's menu).
    registerStatementModules(modules);
    // The commission reports (the Reports panel's "Commission Report" and "Prof. Commissions").
    registerCommissionReportModules(modules);
}

}  // namespace quorvane::receivables
