#include "card_batches/ui/card_batches_views.h"

#include "card_batches/ui/batch_loop_views.h"
#include "card_batches/ui/selection_views.h"
#include "platform/ui/qt/qt_screens.h"

namespace quorvane::card_batches {

void registerCardBatchViews(platform::QtScreens& screens) {
    registerBatchLoopViews(screens);
    registerSelectionViews(screens);
}

}  // namespace quorvane::card_batches
