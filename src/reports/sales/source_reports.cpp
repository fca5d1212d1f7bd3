/*
 * Registers the launchers and print layouts of five reports, so that the program can open each
 * screen by name and find its layout in the catalog.
 */
#include "reports/sales/source_reports.h"

#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/value.h"
#include "reports/sales/advtrep.h"
#include "reports/sales/itemauth.h"
#include "reports/sales/itemrep.h"
#include "reports/sales/outtmrp.h"
#include "reports/sales/skeyrep.h"

namespace quorvane::reports::sales {

void registerSourceReportModules(core::Modules& modules) {
    using Launcher = void (*)(core::Session&);
    for (const auto& [name, launcher] :
         std::vector<std::pair<const char*, Launcher>>{{"advtrep", &advtrep},
                                                       {"skeyrep", &skeyrep},
                                                       {"itemrep", &itemrep},
                                                       {"outtmrp", &outtmrp},
                                                       {"itemauth", &itemauth}}) {
        // The launcher is captured by value because the closure is kept in modules after the
        // loop's temporary list is gone. Arguments passed to the module are ignored, so a screen
        // cannot be opened with preset options this way.
        modules.add(name, [launcher](core::Session& session, const std::vector<platform::Value>&) {
            launcher(session);
        });
    }
}

void registerSourceReportLayouts(platform::ReportCatalog& catalog) {
    registerAdvtrepLayouts(catalog);
    registerSkeyrepLayouts(catalog);
    registerItemrepLayouts(catalog);
    registerOuttmrpLayouts(catalog);
    registerItemauthLayouts(catalog);
}

}  // namespace quorvane::reports::sales
