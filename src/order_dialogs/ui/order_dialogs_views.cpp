#include "order_dialogs/ui/order_dialogs_views.h"

#include "order_dialogs/ui/save_prompts_views.h"
#include "order_dialogs/ui/status_views.h"
#include "order_dialogs/ui/order_details_views.h"
#include "order_dialogs/ui/order_history_view.h"

namespace quorvane::order_dialogs {

void registerOrderDialogViews(platform::QtScreens& screens) {
    registerSavePromptViews(screens);
    registerStatusViews(screens);
    screens.addView<OrderHistory, OrderHistoryView>();
    registerOrderDetailsViews(screens);
}

}  // namespace quorvane::order_dialogs
