#pragma once

#include "core/modules.h"

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::maintenance {

/// Registers the modules of data-set maintenance: the archive, file maintenance, new and
/// copied data sets, reporting copies and data updates.
void registerMaintenanceModules(core::Modules& modules);

/// Registers the report layouts of data-set maintenance.
void registerMaintenanceLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::maintenance
