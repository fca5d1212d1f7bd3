#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::order_dialogs {

/// Registers the views of the reason screens: `refcomm`, `zerocomm`, `refcomm_more_reasons`,
/// `refund_reasons_by_item_ae` and `refund_reasons`.
void registerRefundReasonViews(platform::QtScreens& screens);

}  // namespace quorvane::order_dialogs
