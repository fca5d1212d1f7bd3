#pragma once

#include "platform/report/report_layout.h"

namespace quorvane::purchasing {

/// Adds the report layouts of purchasing to the catalog.
void registerPurchasingLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::purchasing
