#include "card_batches/ui/card_batches_views.h"

#include "card_batches/ui/batch_review_view.h"
#include "card_processors/ui/icverify_wait_view.h"
#include "platform/ui/qt/qt_screens.h"
#include "platform/ui/screens.h"

namespace quorvane::card_batches {

void registerCardBatchViews(platform::Screens& screens) {
    if (auto* qt = dynamic_cast<platform::QtScreens*>(&screens)) {
        card_processors::registerIcverifyBatchViews(*qt);
        registerBatchReviewViews(*qt);
    }
}

}  // namespace quorvane::card_batches
