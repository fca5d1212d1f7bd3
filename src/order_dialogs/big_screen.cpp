#include "order_dialogs/big_screen.h"

namespace quorvane::order_dialogs {

void big_screen_order_entry(core::Session&, order_entry::OrderScreen&) {}

}  // namespace quorvane::order_dialogs
