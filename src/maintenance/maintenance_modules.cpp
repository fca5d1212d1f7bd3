/*
 * Gathers the registrations of the maintenance units behind two calls, one for modules and one for
 * report layouts. A new unit takes part once its own register function is called here; only the
 * structure update adds layouts, so the second call has a single line.
 */
#include "maintenance/maintenance_modules.h"

#include "maintenance/access_copy.h"
#include "maintenance/archive.h"
#include "maintenance/data_updates.h"
#include "maintenance/file_maintenance.h"
#include "maintenance/new_data_directory.h"
#include "maintenance/reporting_copy.h"
#include "maintenance/structure_update.h"

#include "platform/report/report_layout.h"

namespace quorvane::maintenance {

void registerMaintenanceModules(core::Modules& modules) {
    // One line per unit.
    registerStructureUpdateModules(modules);
    registerDataUpdateModules(modules);
    registerAccessCopyModules(modules);
    registerArchiveModule(modules);
    registerFileMaintenance(modules);
    registerNewDataDirectory(modules);
    registerReportingCopy(modules);
}

void registerMaintenanceLayouts(platform::ReportCatalog& catalog) {
    // One line per unit.
    registerStructureUpdateLayouts(catalog);
}

}  // namespace quorvane::maintenance
