// The printed layouts of the shipping screens: each carrier interface adds its own from
// its own file.

#include "shipping/report_layouts.h"

#include "platform/report/report_layout.h"
#include "shipping/harvey_cps.h"
#include "shipping/quick_mark.h"
#include "shipping/shipping_report.h"
#include "shipping/starship_export.h"
#include "shipping/ups_import.h"

namespace quorvane::shipping {

void registerShippingLayouts(platform::ReportCatalog& catalog) {
    // Each shipping interface adds its layouts here, one line each.
    registerStarShipLayouts(catalog);
    registerQuickMarkLayouts(catalog);
    registerHarveyLayouts(catalog);
    registerShippingReportLayouts(catalog);
    // The UPS Manual Update's report.
    registerUpsImportLayouts(catalog);
}

}  // namespace quorvane::shipping
