#include "receivables/receivables_modules.h"

#include "receivables/invoice_batches.h"
#include "receivables/terms.h"

namespace quorvane::receivables {

void registerReceivablesModules(core::Modules& modules) {
    // Each screen or procedure of receivables adds its registration here, one block each.
    // Payment terms (the settings panels' "Terms").
    registerTermsModules(modules);
    // Invoice batches (the Batch Processing panel's invoice batches button).
    registerInvoiceBatchModules(modules);
}

}  // namespace quorvane::receivables
