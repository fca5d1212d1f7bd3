#include "order_dialogs/refund_reasons.h"

namespace quorvane::order_dialogs {

bool refcomm(core::Session&, order_entry::OrderState&) {
    return false;
}

bool zerocomm(core::Session&, order_entry::OrderState&) {
    return false;
}

}  // namespace quorvane::order_dialogs
