#include "maintenance/ui/maintenance_views.h"

#include "maintenance/ui/archive_views.h"

namespace quorvane::maintenance {

void registerMaintenanceViews(platform::QtScreens& screens) {
    // One line per unit.
    (void)screens;
    registerArchiveViews(screens);
}

}  // namespace quorvane::maintenance
