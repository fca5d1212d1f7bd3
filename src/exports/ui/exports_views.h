#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::exports {

/// Registers the Qt view of every form of exports and accounting interfaces.
void registerExportsViews(platform::QtScreens& screens);

}  // namespace quorvane::exports
