#include "card_batches/ui/card_batches_views.h"

#include "card_batches/ui/batch_review_view.h"
#include "platform/ui/qt/qt_screens.h"

namespace quorvane::card_batches {

void registerCardBatchViews(platform::QtScreens& screens) {
    registerBatchReviewViews(screens);
}

}  // namespace quorvane::card_batches
