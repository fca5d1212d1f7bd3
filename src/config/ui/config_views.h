#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::config {

/// Registers the views of the configuration and data-set forms.
void registerConfigViews(platform::QtScreens& screens);

}  // namespace quorvane::config
