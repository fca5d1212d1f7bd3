/*
 * Pairs the release models with the Qt views that show them, some directly and the others through
 * the add functions of their own headers.
 */
#include "release/ui/release_views.h"

#include "platform/ui/qt/qt_screens.h"
#include "release/ui/bo_release_views.h"
#include "release/ui/holdcode_filter_view.h"
#include "release/ui/misc_batches_views.h"
#include "release/ui/oos_items_view.h"
#include "release/ui/out_of_stock_view.h"
#include "release/ui/release_pending_orders_view.h"

namespace quorvane::release {

void registerReleaseViews(platform::Screens& screens) {
    // The pointer form of the cast gives null instead of throwing, which makes the early return
    // possible.
    auto* qt = dynamic_cast<platform::QtScreens*>(&screens);
    if (qt == nullptr) {
        return;
    }
    qt->addView<ReleasePendingOrders, ReleasePendingOrdersView>();
    qt->addView<SelectHoldCodeFilter, SelectHoldCodeFilterView>();
    qt->addView<OosItems, OosItemsView>();
    addBoReleaseViews(*qt);
    addOutOfStockViews(*qt);
    addMiscBatchesViews(*qt);
}

}  // namespace quorvane::release
