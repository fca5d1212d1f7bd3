#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::order_entry {

/// Registers the views of the order_entry forms.
void registerOrderEntryViews(platform::QtScreens& screens);

}  // namespace quorvane::order_entry
