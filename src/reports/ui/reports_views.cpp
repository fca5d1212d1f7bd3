#include "reports/ui/reports_views.h"

#include "reports/frame/ui/source_key_picker_views.h"
#include "reports/operations/ui/operations_views.h"

namespace quorvane::reports {

void registerReportsViews(platform::QtScreens& screens) {
    frame::registerReportFrameViews(screens);
    // The report screens' views, one line each.
    operations::registerOperationsViews(screens);
}

}  // namespace quorvane::reports
