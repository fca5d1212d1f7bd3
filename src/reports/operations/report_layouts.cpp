#include "reports/operations/report_layouts.h"

#include "reports/operations/soundscan.h"

namespace quorvane::reports::operations {

void registerOperationsLayouts(platform::ReportCatalog& catalog) {
    // One line per report unit.
    registerSoundScanLayouts(catalog);
}

}  // namespace quorvane::reports::operations
