#include "order_dialogs/back_order_warning.h"

namespace quorvane::order_dialogs {

bool bkodmess(core::Session&, order_entry::OrderState&) {
    return true;
}

}  // namespace quorvane::order_dialogs
