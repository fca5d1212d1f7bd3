/*
 * Fills the module table so that panels and dialogs can be started by name: the six panel
 * registrations run first, then `logins` and `datasel` are added as small forwarders.
 */
#include "shell/panels.h"

#include <vector>

#include "config/data_sets.h"
#include "core/modules.h"
#include "core/session.h"
#include "shell/logins.h"

namespace quorvane::shell {

void registerPanels(core::Modules& modules) {
    registerSkuInventoryPanel(modules);
    registerImportExportPanel(modules);
    registerShippingPanel(modules);
    registerReportsPanel(modules);
    registerSettingsPanel(modules);
    registerBatchProcessingPanel(modules);
    // Modules of this subsystem and of the data sets that the Settings panel starts.
    modules.add("logins", [](core::Session& session, const std::vector<platform::Value>&) {
        logins(session);
    });
    modules.add(
        "datasel", [](core::Session& session, const std::vector<platform::Value>& arguments) {
            // True only for a first argument that is logical and true; no argument or another type
            // means false, and front() is not touched on an empty list.
            const bool startup =
                !arguments.empty() && arguments.front().isLogical() && arguments.front().logical();
            config::datasel(session, startup);
        });
}

}  // namespace quorvane::shell
