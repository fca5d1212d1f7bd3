#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::shipping {

/// Registers the views of shipping's forms.
void registerShippingViews(platform::QtScreens& screens);

}  // namespace quorvane::shipping
