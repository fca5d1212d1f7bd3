#pragma once

namespace quorvane::platform {
class QtScreens;
}  // namespace quorvane::platform

namespace quorvane::release {

/// Adds this group's Qt views to the Qt host.
void addBoReleaseViews(platform::QtScreens& screens);

}  // namespace quorvane::release
