#pragma once

namespace quorvane::platform {
class ReportCatalog;
}

namespace quorvane::receivables {

/// Registers every report layout of receivables.
void registerReceivablesLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables
