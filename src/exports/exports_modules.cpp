#include "exports/exports_modules.h"

#include "exports/accounting/export_orders_screens.h"
#include "exports/accounting/gl_report.h"
#include "exports/drop_ship/drop_ship_by_vendor.h"
#include "exports/drop_ship/drop_ship_files.h"
#include "exports/lists/catalog_item_export_screen.h"
#include "exports/lists/mailing_list_screen.h"
#include "exports/shipped_orders/shipped_orders_screens.h"
#include "exports/store_to_main_site/store_export_screens.h"

namespace quorvane::exports {

void registerExportsModules(core::Modules& modules) {
    // Each screen or procedure of exports adds its registration here, one block each.
    // Accounting export processes and batches (the Import / Export panel's accounting button).
    registerAccountingExportModules(modules);
    // Drop-ship vendor files (the Import / Export panel's drop-ship button) and its report.
    modules.add("drop_ship_vendor_files_creation",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    drop_ship_vendor_files_creation(session);
                });
    modules.add("drop_ship_by_vendor",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    drop_ship_by_vendor(session);
                });
    // The G/L Report screen (the Reports panel's "G/L Report").
    modules.add("gl_report", [](core::Session& session, const std::vector<platform::Value>&) {
        GlReport screen(session);
        session.screens().show(screen);
    });
    // The shipped-orders export (client 68).
    registerShippedOrdersModules(modules);
    // The mailing-list export (the Import / Export panel's mail button).
    modules.add("export", [](core::Session& session, const std::vector<platform::Value>&) {
        exportCustomers(session);
    });
    // The catalog item export (the Import / Export panel's item-export button).
    modules.add("sku2prxy", [](core::Session& session, const std::vector<platform::Value>&) {
        sku2prxy(session);
    });
    // The store-to-main-site export (the Import / Export panel's store export button).
    registerStoreExportModules(modules);
}

}  // namespace quorvane::exports
