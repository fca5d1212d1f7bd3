#include "receivables/report_layouts.h"

#include "receivables/invoice_batches.h"

namespace quorvane::receivables {

void registerReceivablesLayouts(platform::ReportCatalog& catalog) {
    // Each part of receivables adds its layouts here, one line each.
    // Invoice batches: the selection and the batch details.
    registerInvoiceBatchLayouts(catalog);
}

}  // namespace quorvane::receivables
