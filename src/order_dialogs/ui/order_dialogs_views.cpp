/*
 * Hands the views of these dialogs to the screen registry in one call, so that a caller needs none
 * of the single view headers. Seven groups bring a register function of their own, while the order
 * history and the big screen are added directly, model type paired with view type.
 */
#include "order_dialogs/ui/order_dialogs_views.h"

#include "order_dialogs/ui/back_order_warning_view.h"
#include "order_dialogs/ui/big_screen_view.h"
#include "order_dialogs/ui/offer_views.h"
#include "order_dialogs/ui/order_comments_views.h"
#include "order_dialogs/ui/order_details_views.h"
#include "order_dialogs/ui/order_history_view.h"
#include "order_dialogs/ui/refund_reasons_views.h"
#include "order_dialogs/ui/save_prompts_views.h"
#include "order_dialogs/ui/status_views.h"

namespace quorvane::order_dialogs {

void registerOrderDialogViews(platform::QtScreens& screens) {
    registerSavePromptViews(screens);
    registerStatusViews(screens);
    screens.addView<OrderHistory, OrderHistoryView>();
    registerOrderDetailsViews(screens);
    registerBackOrderWarningView(screens);
    registerOrderCommentViews(screens);
    registerRefundReasonViews(screens);
    registerOfferViews(screens);
    screens.addView<BigScreen, BigScreenView>();
}

}  // namespace quorvane::order_dialogs
