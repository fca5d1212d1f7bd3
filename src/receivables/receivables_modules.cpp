#include "receivables/receivables_modules.h"

#include "receivables/commission_reports.h"
#include "receivables/refund_reports.h"
#include "receivables/refunds_due_screens.h"
#include "receivables/terms.h"

namespace quorvane::receivables {

void registerReceivablesModules(core::Modules& modules) {
    // Each screen or procedure of receivables adds its registration here, one block each.
    // Payment terms (the settings panels' "Terms").
    registerTermsModules(modules);
    // The commission reports (the Reports panel's "Commission Report" and "Prof. Commissions").
    registerCommissionReportModules(modules);
    // The review of refunds due (the Batch Processing panel's Review Refunds).
    registerRefundsDueModules(modules);
    // The refund reports (the Reports panel's Refunds, Over Payments and Refund Reasons).
    registerRefundReportModules(modules);
}

}  // namespace quorvane::receivables
