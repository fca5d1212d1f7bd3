#pragma once

#include "platform/report/report_layout.h"

namespace quorvane::core {

/// Registers the core's printed reports: "fileerr" (a table or folder that could not be
/// opened) and "errmess" (a fatal error), both printed from their values alone.
void registerCoreLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::core
