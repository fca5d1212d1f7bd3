#include "printing/report_layouts.h"

#include "platform/report/report_layout.h"
#include "printing/print_batch_layouts.h"
#include "printing/print_summary_layouts.h"

namespace quorvane::printing {

void registerPrintingLayouts(platform::ReportCatalog& catalog) {
    // Each area of printing declares its layouts in a file of its own and adds one call here.
    registerPrintBatchLayouts(catalog);
    registerPrintSummaryLayouts(catalog);
}

}  // namespace quorvane::printing
