#include "reports/reports_modules.h"

#include <vector>

#include "core/session.h"
#include "platform/store/value.h"
#include "reports/frame/sku_picker.h"
#include "reports/operations/items_sold.h"
#include "reports/operations/items_sold_analysis.h"
#include "reports/operations/month_end.h"
#include "reports/operations/soundscan.h"

namespace quorvane::reports {

void registerReportsModules(core::Modules& modules) {
    // The SKU picker: a screen that needs a set of SKUs reads `useditem` after it closes.
    modules.add("select_skus", [](core::Session& session, const std::vector<platform::Value>&) {
        frame::select_skus(session);
    });
    // The report screens, one line each.
    // The items-sold update (the SKU filter's "Update Items Sold Per Month").
    operations::registerItemsSoldModules(modules);
    // SoundScan (client 34).
    operations::registerSoundScanModules(modules);
    // Items Sold Month-to-Month.
    operations::registerItemsSoldAnalysisModules(modules);
    // Month End (client 34).
    operations::registerMonthEndModules(modules);
}

}  // namespace quorvane::reports
