#pragma once

#include "platform/report/report_layout.h"

namespace quorvane::marketing {

/// Registers the printed reports of the marketing screens (the catalog screens' reports
/// among them).
void registerMarketingLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::marketing
