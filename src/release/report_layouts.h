#pragma once

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::release {

/// Adds the release jobs' report layouts to the catalog.
void registerReleaseLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::release
