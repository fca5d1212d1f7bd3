#pragma once

#include "platform/report/report_layout.h"

namespace quorvane::purchasing {

/// Registers the report layouts of purchasing and vendors.
void registerPurchasingLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::purchasing
