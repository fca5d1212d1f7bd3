#include "receivables/report_layouts.h"

#include "receivables/client_billing_screen.h"

namespace quorvane::receivables {

void registerReceivablesLayouts(platform::ReportCatalog& catalog) {
    // Each part of receivables adds its layouts here, one line each.
    // The client billing report.
    registerClientBillingLayouts(catalog);
}

}  // namespace quorvane::receivables
