#pragma once

namespace quorvane::platform {
class Screens;
}  // namespace quorvane::platform

namespace quorvane::printing {

/// Registers the Qt views of the print-batch, pack-station and document screens with the Qt
/// host; nothing for another host.
void registerPrintingViews(platform::Screens& screens);

}  // namespace quorvane::printing
