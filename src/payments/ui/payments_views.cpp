/*
 * Pairs payments form models with the views that draw them in the given QtScreens. The payment
 * screen, record browse and PC Charge user forms are added directly, while the remaining groups
 * come from their own registration functions.
 */
#include "payments/ui/payments_views.h"

#include "card_processors/ui/pc_charge_wait_view.h"
#include "core/ui/table_grid_view.h"
#include "payments/payment_screen.h"
#include "payments/ui/payment_dialog_views.h"
#include "payments/ui/payment_screen_view.h"
#include "payments/ui/pc_charge_user_view.h"
#include "payments/ui/wexmoor_views.h"

namespace quorvane::payments {

void registerPaymentsViews(platform::QtScreens& screens) {
    registerPaymentDialogViews(screens);
    screens.addView<PaymentScreen, PaymentScreenView>();
    screens.addView<PaymentRecordBrowse, core::TableGridView>();
    wexmoor::registerWexmoorViews(screens);
    card_processors::registerPcChargeViews(screens);
    screens.addView<PcChargeUserEntry, PcChargeUserEntryView>();
}

}  // namespace quorvane::payments
