#include "payments/ui/payments_views.h"

#include "core/ui/table_grid_view.h"
#include "payments/payment_screen.h"
#include "payments/ui/payment_dialog_views.h"
#include "payments/ui/payment_screen_view.h"
#include "payments/ui/wexmoor_views.h"

namespace quorvane::payments {

void registerPaymentsViews(platform::QtScreens& screens) {
    registerPaymentDialogViews(screens);
    screens.addView<PaymentScreen, PaymentScreenView>();
    screens.addView<PaymentRecordBrowse, core::TableGridView>();
    wexmoor::registerWexmoorViews(screens);
}

}  // namespace quorvane::payments
