#include "receivables/receivables_modules.h"

#include "receivables/commission_reports.h"
#include "receivables/terms.h"

namespace quorvane::receivables {

void registerReceivablesModules(core::Modules& modules) {
    // Each screen or procedure of receivables adds its registration here, one block each.
    // Payment terms (the settings panels' "Terms").
    registerTermsModules(modules);
    // The commission reports (the Reports panel's "Commission Report" and "Prof. Commissions").
    registerCommissionReportModules(modules);
}

}  // namespace quorvane::receivables
