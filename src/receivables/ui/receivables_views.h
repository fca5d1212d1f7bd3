#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::receivables {

/// Registers the views of receivables' forms.
void registerReceivablesViews(platform::QtScreens& screens);

}  // namespace quorvane::receivables
