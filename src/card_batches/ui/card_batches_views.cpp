/*
 * Connects the card-batch models to their Qt windows by narrowing the given screens object to the
 * Qt implementation and passing it through each group's registration call.
 */
#include "card_batches/ui/card_batches_views.h"

#include "card_batches/batch_screen.h"
#include "card_batches/selected_orders.h"
#include "card_batches/ui/batch_loop_views.h"
#include "card_batches/ui/batch_review_view.h"
#include "card_batches/ui/batch_screen_view.h"
#include "card_batches/ui/selected_orders_view.h"
#include "card_batches/ui/selection_views.h"
#include "card_processors/ui/hg_options_view.h"
#include "card_processors/ui/icverify_wait_view.h"
#include "platform/ui/qt/qt_screens.h"
#include "platform/ui/screens.h"

namespace quorvane::card_batches {

void registerCardBatchViews(platform::Screens& screens) {
    auto* qt = dynamic_cast<platform::QtScreens*>(&screens);
    // With a screens object that is not the Qt one, nothing is registered and no error is raised.
    if (qt == nullptr) {
        return;
    }
    card_processors::registerIcverifyBatchViews(*qt);
    card_processors::registerHarrowgateViews(*qt);
    registerBatchReviewViews(*qt);
    // One view class serves both forms of the batch screen, so it is registered once under each
    // form key.
    qt->addView<CardBatchScreen, CardBatchScreenView>(CardBatchScreen::kStandardForm);
    qt->addView<CardBatchScreen, CardBatchScreenView>(CardBatchScreen::kWexmoorForm);
    qt->addView<SelectedOrders, SelectedOrdersView>();
    registerBatchLoopViews(*qt);
    registerSelectionViews(*qt);
}

}  // namespace quorvane::card_batches
