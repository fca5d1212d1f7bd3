#include "maintenance/ui/maintenance_views.h"

namespace quorvane::maintenance {

void registerMaintenanceViews(platform::QtScreens& screens) {
    // One line per unit.
    (void)screens;
}

}  // namespace quorvane::maintenance
