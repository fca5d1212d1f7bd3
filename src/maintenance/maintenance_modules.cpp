#include "maintenance/maintenance_modules.h"

#include "maintenance/file_maintenance.h"
#include "maintenance/new_data_directory.h"

#include "platform/report/report_layout.h"

namespace quorvane::maintenance {

void registerMaintenanceModules(core::Modules& modules) {
    // One line per unit.
    registerFileMaintenance(modules);
    registerNewDataDirectory(modules);
}

void registerMaintenanceLayouts(platform::ReportCatalog& catalog) {
    // One line per unit.
    (void)catalog;
}

}  // namespace quorvane::maintenance
