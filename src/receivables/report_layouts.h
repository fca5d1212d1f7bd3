#pragma once

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::receivables {

/// Registers the report layouts of accounts receivable and document batches.
void registerReceivablesLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables
