#include "payments/ui/payments_views.h"

#include "payments/ui/payment_dialog_views.h"
#include "payments/ui/wexmoor_views.h"

namespace quorvane::payments {

void registerPaymentsViews(platform::QtScreens& screens) {
    registerPaymentDialogViews(screens);
    wexmoor::registerWexmoorViews(screens);
}

}  // namespace quorvane::payments
