#include "order_dialogs/order_details.h"

namespace quorvane::order_dialogs {

bool order_details(core::Session&, order_entry::OrderState&) {
    return false;
}

}  // namespace quorvane::order_dialogs
