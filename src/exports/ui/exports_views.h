#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::exports {

/// Registers the views of exports' forms.
void registerExportsViews(platform::QtScreens& screens);

}  // namespace quorvane::exports
