#include "maintenance/ui/maintenance_views.h"

#include "maintenance/ui/file_maintenance_views.h"
#include "maintenance/ui/new_data_directory_views.h"

namespace quorvane::maintenance {

void registerMaintenanceViews(platform::QtScreens& screens) {
    // One line per unit.
    registerFileMaintenanceViews(screens);
    registerNewDataDirectoryViews(screens);
}

}  // namespace quorvane::maintenance
