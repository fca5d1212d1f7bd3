#pragma once

#include "platform/report/report_layout.h"

namespace quorvane::inventory {

/// Registers the report of the reserved-count rebuild: `reserves_updated`, one line per
/// stock record whose count the rebuild found wrong, in SKU order.
void registerReserveLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::inventory
