#include "order_dialogs/ui/order_dialogs_views.h"

#include "order_dialogs/ui/offer_views.h"

namespace quorvane::order_dialogs {

void registerOrderDialogViews(platform::QtScreens& screens) {
    registerOfferViews(screens);
}

}  // namespace quorvane::order_dialogs
