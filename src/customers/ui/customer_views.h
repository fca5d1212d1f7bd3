#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::customers {

/// Registers the views of the customer forms.
void registerCustomerViews(platform::QtScreens& screens);

}  // namespace quorvane::customers
