#pragma once

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

/// Registers the report layouts of the sales and marketing reports.
void registerSalesLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::sales
