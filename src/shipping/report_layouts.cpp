// The printed layouts of the shipping screens: each carrier interface adds its own from
// its own file.

#include "shipping/report_layouts.h"

#include "shipping/ups_import.h"
#include "platform/report/report_layout.h"

namespace quorvane::shipping {

void registerShippingLayouts(platform::ReportCatalog& catalog) {
    // Each shipping interface adds its layouts here, one line each.
    static_cast<void>(catalog);
    // The UPS Manual Update's report.
    registerUpsImportLayouts(catalog);
}

}  // namespace quorvane::shipping
