#pragma once

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::reports::sales {

/// The views of `advtrep`, `skeyrep`, `itemrep`, `outtmrp` and `itemauth`.
void registerSourceReportViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::sales
