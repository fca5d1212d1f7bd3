#include "maintenance/maintenance_modules.h"

#include "maintenance/archive.h"

#include "platform/report/report_layout.h"

namespace quorvane::maintenance {

void registerMaintenanceModules(core::Modules& modules) {
    // One line per unit.
    (void)modules;
    registerArchiveModule(modules);
}

void registerMaintenanceLayouts(platform::ReportCatalog& catalog) {
    // One line per unit.
    (void)catalog;
}

}  // namespace quorvane::maintenance
