#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::inventory {

/// Registers the views of the item master's forms.
void registerInventoryViews(platform::QtScreens& screens);

}  // namespace quorvane::inventory
