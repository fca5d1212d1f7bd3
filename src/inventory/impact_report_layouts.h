#pragma once

#include "platform/report/report_layout.h"

namespace quorvane::inventory {

/// Declares the inventory impact report's layout `Inventory_Report_SKUSORT`: the movements
/// of each SKU under its counts, a footer with its total and variance.
void registerImpactReportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::inventory
