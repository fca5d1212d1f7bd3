#include "reports/reports_modules.h"

#include <vector>

#include "core/session.h"
#include "platform/store/value.h"
#include "reports/frame/sku_picker.h"
#include "reports/operations/dashboard.h"
#include "reports/operations/dashboard_orders_details.h"

namespace quorvane::reports {

void registerReportsModules(core::Modules& modules) {
    // The SKU picker: a screen that needs a set of SKUs reads `useditem` after it closes.
    modules.add("select_skus", [](core::Session& session, const std::vector<platform::Value>&) {
        frame::select_skus(session);
    });
    // The report screens, one line each.
    modules.add("dashboard", [](core::Session& session, const std::vector<platform::Value>&) {
        operations::dashboard(session);
    });
    modules.add("Dashboard_Orders_details",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    operations::Dashboard_Orders_details(session);
                });
}

}  // namespace quorvane::reports
