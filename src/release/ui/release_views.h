#pragma once

namespace quorvane::platform {
class Screens;
}  // namespace quorvane::platform

namespace quorvane::release {

/// Registers the Qt views of the release screens with the Qt host; nothing for another host.
void registerReleaseViews(platform::Screens& screens);

}  // namespace quorvane::release
