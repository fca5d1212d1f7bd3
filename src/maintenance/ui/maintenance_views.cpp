/*
 * Hands the caller's `QtScreens` to each unit's registration function, so one call ties the
 * maintenance models to their Qt views. A new unit needs its include as well as its line in the
 * function.
 */
#include "maintenance/ui/maintenance_views.h"

#include "maintenance/ui/archive_views.h"
#include "maintenance/ui/data_update_views.h"
#include "maintenance/ui/file_maintenance_views.h"
#include "maintenance/ui/new_data_directory_views.h"
#include "maintenance/ui/reporting_copy_views.h"
#include "maintenance/ui/structure_warning_view.h"

namespace quorvane::maintenance {

void registerMaintenanceViews(platform::QtScreens& screens) {
    // One line per unit.
    registerStructureWarningView(screens);
    registerDataUpdateViews(screens);
    registerArchiveViews(screens);
    registerFileMaintenanceViews(screens);
    registerNewDataDirectoryViews(screens);
    registerReportingCopyViews(screens);
}

}  // namespace quorvane::maintenance
