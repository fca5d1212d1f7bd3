#include "reports/reports_modules.h"

#include <vector>

#include "core/session.h"
#include "platform/store/value.h"
#include "reports/frame/sku_picker.h"
#include "reports/operations/back_orders.h"
#include "reports/operations/dashboard.h"
#include "reports/operations/dashboard_orders_details.h"
#include "reports/operations/error_log_report.h"
#include "reports/operations/general_inventory.h"
#include "reports/operations/inventory_cost.h"
#include "reports/operations/items_sold.h"
#include "reports/operations/items_sold_analysis.h"
#include "reports/operations/month_end.h"
#include "reports/operations/on_hold_items.h"
#include "reports/operations/open_orders.h"
#include "reports/operations/order_details.h"
#include "reports/operations/order_type_summary.h"
#include "reports/operations/reorder_report.h"
#include "reports/operations/returned_items.h"
#include "reports/operations/soundscan.h"
#include "reports/operations/warehouse_backorders.h"
#include "reports/operations/zero_value.h"
#include "reports/sales/dailyrep.h"
#include "reports/sales/prodrevw.h"
#include "reports/sales/profit_analysis_report.h"
#include "reports/sales/salbyprs.h"
#include "reports/sales/salesprd.h"
#include "reports/sales/source_reports.h"
#include "reports/sales/tax_reports.h"

namespace quorvane::reports {

void registerReportsModules(core::Modules& modules) {
    // The SKU picker: a screen that needs a set of SKUs reads `useditem` after it closes.
    modules.add("select_skus", [](core::Session& session, const std::vector<platform::Value>&) {
        frame::select_skus(session);
    });
    // The report screens, one line each.
    // Quantity Sold by Item, Sales Tax, Tax by Customer.
    sales::registerTaxReportModules(modules);
    sales::registerDailyrepModules(modules);
    sales::registerProfitAnalysisModules(modules);
    // The items-sold update (the SKU filter's "Update Items Sold Per Month").
    operations::registerItemsSoldModules(modules);
    // SoundScan (client 34).
    operations::registerSoundScanModules(modules);
    // Items Sold Month-to-Month.
    operations::registerItemsSoldAnalysisModules(modules);
    // Sales by Source, Source Analysis, Items By Source, Telemarketing, Items Authorized.
    sales::registerSourceReportModules(modules);
    modules.add("salbyprs", [](core::Session& session, const std::vector<platform::Value>&) {
        sales::salbyprs(session);
    });
    modules.add("salesprd", [](core::Session& session, const std::vector<platform::Value>&) {
        sales::salesprd(session);
    });
    modules.add("prodrevw", [](core::Session& session, const std::vector<platform::Value>&) {
        sales::prodrevw(session);
    });
    modules.add("dashboard", [](core::Session& session, const std::vector<platform::Value>&) {
        operations::dashboard(session);
    });
    modules.add("Dashboard_Orders_details",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    operations::Dashboard_Orders_details(session);
                });
    // Month End (client 34).
    operations::registerMonthEndModules(modules);
    // Inventory Cost, Re-Order.
    operations::registerInventoryCostModules(modules);
    operations::registerReOrderModules(modules);
    // Open Orders and Back Orders.
    operations::registerOpenOrdersModules(modules);
    operations::registerBackOrdersModules(modules);
    // Zero Value, Zero Value Reasons.
    operations::registerZeroValueModules(modules);
    // Returned Items.
    operations::registerReturnedItemsModules(modules);
    // Order Type Summary.
    operations::registerOrderTypeModules(modules);
    // Error Log (the support login in debug mode).
    operations::registerErrorLogModules(modules);
    // Warehouse Back Orders and NLA Items.
    operations::registerBatchLinesModules(modules);
    // General Inventory.
    operations::registerGeneralInventoryModules(modules);
    // Order Details By Date, On Hold Items.
    operations::registerOrderDetailsModules(modules);
    operations::registerOnHoldItemsModules(modules);
}

}  // namespace quorvane::reports
