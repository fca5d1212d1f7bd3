#pragma once

#include <string_view>

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::shipping {

/// The list of exported orders that the StarShip, manifest and Harvey CPS exports preview
/// (registered with StarShip's layouts).
inline constexpr std::string_view kCpsExportLayout = "CpsExport";

/// Adds the shipping screens' report layouts to the catalog.
void registerShippingLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::shipping
