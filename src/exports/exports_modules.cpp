#include "exports/exports_modules.h"

#include "exports/accounting/export_orders_screens.h"
#include "exports/accounting/gl_report.h"

namespace quorvane::exports {

void registerExportsModules(core::Modules& modules) {
    // Each screen or procedure of exports adds its registration here, one block each.
    // Accounting export processes and batches (the Import / Export panel's accounting button).
    registerAccountingExportModules(modules);
    // The G/L Report screen (the Reports panel's "G/L Report").
    modules.add("gl_report", [](core::Session& session, const std::vector<platform::Value>&) {
        GlReport screen(session);
        session.screens().show(screen);
    });
}

}  // namespace quorvane::exports
