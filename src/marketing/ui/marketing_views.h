#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::marketing {

/// Registers the views of the marketing masters' forms.
void registerMarketingViews(platform::QtScreens& screens);

}  // namespace quorvane::marketing
