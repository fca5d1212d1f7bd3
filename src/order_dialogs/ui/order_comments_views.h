#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::order_dialogs {

/// Registers the views of the comment editors: `odrcomm`, `odrgiftm`, `line_notes` and
/// `line_notes_all`.
void registerOrderCommentViews(platform::QtScreens& screens);

}  // namespace quorvane::order_dialogs
