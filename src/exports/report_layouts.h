#pragma once

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::exports {

/// Registers the report layouts of exports and accounting interfaces.
void registerExportsLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::exports
