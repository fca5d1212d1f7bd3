#include "order_dialogs/ui/order_dialogs_views.h"

namespace quorvane::order_dialogs {

void registerOrderDialogViews(platform::QtScreens& screens) {
    (void)screens;
}

}  // namespace quorvane::order_dialogs
