#include "exports/exports_modules.h"

#include "exports/accounting/export_orders_screens.h"
#include "exports/shipped_orders/shipped_orders_screens.h"

namespace quorvane::exports {

void registerExportsModules(core::Modules& modules) {
    // Each screen or procedure of exports adds its registration here, one block each.
    // Accounting export processes and batches (the Import / Export panel's accounting button).
    registerAccountingExportModules(modules);
    // The shipped-orders export (client 68).
    registerShippedOrdersModules(modules);
}

}  // namespace quorvane::exports
