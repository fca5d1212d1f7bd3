#include "release/ui/misc_batches_views.h"

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::release {

void addMiscBatchesViews(platform::QtScreens& screens) {
    (void)screens;
}

}  // namespace quorvane::release
