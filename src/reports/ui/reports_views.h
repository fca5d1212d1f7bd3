#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::reports {

/// Registers the Qt views of the report screens and of the frame's pickers and graph window.
void registerReportsViews(platform::QtScreens& screens);

}  // namespace quorvane::reports
