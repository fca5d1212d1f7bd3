#include "receivables/receivables_modules.h"

#include "receivables/client_billing_screen.h"
#include "receivables/terms.h"

namespace quorvane::receivables {

void registerReceivablesModules(core::Modules& modules) {
    // Each screen or procedure of receivables adds its registration here, one block each.
    // Payment terms (the settings panels' "Terms").
    registerTermsModules(modules);
    // The client billing report (the Reports panel's "Client Billing").
    registerClientBillingModules(modules);
}

}  // namespace quorvane::receivables
