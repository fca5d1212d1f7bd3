#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::order_dialogs {

/// Registers the views of the order_dialogs forms.
void registerOrderDialogViews(platform::QtScreens& screens);

}  // namespace quorvane::order_dialogs
