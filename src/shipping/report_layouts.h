#pragma once

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::shipping {

/// Adds the shipping screens' report layouts to the catalog.
void registerShippingLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::shipping
