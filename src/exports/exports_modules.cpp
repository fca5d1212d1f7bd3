#include "exports/exports_modules.h"

#include "exports/accounting/export_orders_screens.h"

namespace quorvane::exports {

void registerExportsModules(core::Modules& modules) {
    // Each screen or procedure of exports adds its registration here, one block each.
    // Accounting export processes and batches (the Import / Export panel's accounting button).
    registerAccountingExportModules(modules);
}

}  // namespace quorvane::exports
