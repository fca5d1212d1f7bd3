#pragma once

#include "core/modules.h"

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::import {

class ImporterRegistry;

/// Registers the modules of order import: `Import_Orders_Programs` (the process chooser,
/// whose batch windows run the programs of `importers`, which must outlive `modules`) and
/// `import_orders_report`.
void registerImportModules(core::Modules& modules, const ImporterRegistry& importers);

/// Registers the printed layouts of order import.
void registerImportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::import
