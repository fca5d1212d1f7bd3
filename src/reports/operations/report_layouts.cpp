#include "reports/operations/report_layouts.h"

#include "reports/operations/items_sold_analysis.h"
#include "reports/operations/month_end.h"
#include "reports/operations/soundscan.h"

namespace quorvane::reports::operations {

void registerOperationsLayouts(platform::ReportCatalog& catalog) {
    // One line per report unit.
    registerSoundScanLayouts(catalog);
    registerItemsSoldAnalysisLayouts(catalog);
    registerMonthEndLayouts(catalog);
}

}  // namespace quorvane::reports::operations
