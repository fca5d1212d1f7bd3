#include "release/ui/bo_release_views.h"

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::release {

void addBoReleaseViews(platform::QtScreens& screens) {
    (void)screens;
}

}  // namespace quorvane::release
