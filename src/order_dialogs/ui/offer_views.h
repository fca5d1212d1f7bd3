#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::order_dialogs {

/// Registers the views of the cross-sell offer and maintenance, the daily specials, the
/// promotion window and the look-ups and notices of line entry.
void registerOfferViews(platform::QtScreens& screens);

}  // namespace quorvane::order_dialogs
