#include "exports/ui/exports_views.h"

#include "core/ui/table_grid_view.h"
#include "exports/ui/accounting_views.h"
#include "exports/ui/drop_ship_views.h"
#include "exports/ui/gl_report_views.h"
#include "exports/ui/list_export_views.h"
#include "exports/ui/shipped_orders_views.h"
#include "exports/ui/store_export_views.h"

namespace quorvane::exports {

void registerExportsViews(platform::QtScreens& screens) {
    // Each form of exports adds its view here, one block each.
    // Accounting export processes, batches, the pick list and the QuickBooks settings.
    screens.addView<ExportOrdersPrograms, ExportOrdersProgramsView>();
    screens.addView<ExportOrdersBatches, ExportOrdersBatchesView>();
    screens.addView<OrdersToBeExported, OrdersToBeExportedView>();
    screens.addView<QuickbooksSettings, QuickbooksSettingsView>();
    // Drop-ship vendor files and the drop-ship by vendor report.
    screens.addView<DropShipFilesScreen, DropShipFilesView>();
    screens.addView<DropShipByVendorReport, DropShipByVendorView>();
    // The mailing-list export and the catalog item export.
    screens.addView<MailingListScreen, MailingListView>();
    screens.addView<ExportCatalogSkus, ExportCatalogSkusView>();
    // The store-to-main-site export: batch list, pick, selection, comments, settings.
    registerStoreExportViews(screens);
    // The support login's grid of export processes.
    screens.addView<ExportOrdersProgramsBrowse, core::TableGridView>();
    // The shipped-orders history and pick screens.
    screens.addView<ExportShippedOrdersBatches, ExportShippedOrdersBatchesView>();
    screens.addView<ExportShippedOrdersPick, ExportShippedOrdersPickView>();
    // The G/L Report screen.
    screens.addView<GlReport, GlReportView>();
}

}  // namespace quorvane::exports
