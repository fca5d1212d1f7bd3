#include "receivables/receivables_modules.h"

#include "receivables/account_transactions.h"
#include "receivables/terms.h"

namespace quorvane::receivables {

void registerReceivablesModules(core::Modules& modules) {
    // Each screen or procedure of receivables adds its registration here, one block each.
    // Payment terms (the settings panels' "Terms").
    registerTermsModules(modules);
    // Customer accounts (the customer details screen's "Payment On Account").
    registerAccountModules(modules);
}

}  // namespace quorvane::receivables
