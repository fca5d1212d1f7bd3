#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::maintenance {

/// Registers the Qt views of the data-set maintenance screens.
void registerMaintenanceViews(platform::QtScreens& screens);

}  // namespace quorvane::maintenance
