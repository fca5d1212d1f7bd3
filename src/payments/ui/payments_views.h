#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::payments {

/// Registers the views of the payments forms.
void registerPaymentsViews(platform::QtScreens& screens);

}  // namespace quorvane::payments
