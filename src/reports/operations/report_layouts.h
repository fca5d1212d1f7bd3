#pragma once

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

/// Registers the report layouts of the operations and management reports.
void registerOperationsLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations
