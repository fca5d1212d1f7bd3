#include "order_dialogs/save_prompts.h"

namespace quorvane::order_dialogs {

bool save_order_no_payment_yesno(core::Session&, order_entry::OrderState&) {
    return false;
}

void hold(core::Session&, order_entry::OrderState&) {}

void Order_Total_display(core::Session&, order_entry::OrderState&) {}

}  // namespace quorvane::order_dialogs
