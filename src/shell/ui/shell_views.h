#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::shell {

/// Registers the views of the shell's forms.
void registerShellViews(platform::QtScreens& screens);

}  // namespace quorvane::shell
