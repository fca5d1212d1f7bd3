#pragma once

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

/// Registers the report layouts of the operations reports and the dashboard.
void registerOperationsLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations
