/*
 * Connects order import to the rest of the program by filing its modules under the names they are
 * called by and adding its printed layouts to the report catalog.
 */
#include "import/import_modules.h"

#include <vector>

#include "import/import_engine.h"
#include "import/import_exceptions.h"
#include "import/import_orders_report.h"
#include "import/import_processes.h"
#include "import/importer_registry.h"
#include "platform/store/value.h"

namespace quorvane::import {

void registerImportModules(core::Modules& modules, const ImporterRegistry& importers) {
    // The Import / Export panel's "Import Orders".
    modules.add("Import_Orders_Programs",
                [&importers](core::Session& session, const std::vector<platform::Value>&) {
                    // The values passed with the module call go unused: the chooser works from the
                    // session's tables and this registry, which is held by reference.
                    Import_Orders_Programs(session, importers);
                });
    // The staged orders' report, from the review grid's "Print Report".
    modules.add("import_orders_report",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    import_orders_report(session);
                });
}

void registerImportLayouts(platform::ReportCatalog& catalog) {
    registerImportProcessLayouts(catalog);
    registerStagedReportLayouts(catalog);
    registerImportExceptionsLayouts(catalog);
}

}  // namespace quorvane::import
