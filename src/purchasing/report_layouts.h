#pragma once

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::purchasing {

/// Registers the report layouts of purchasing: each part of purchasing adds its own call.
void registerPurchasingLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::purchasing
