#include "order_dialogs/daily_specials.h"

namespace quorvane::order_dialogs {

DailySpecialsResult dailyspc(core::Session&, order_entry::OrderState&) {
    return {};
}

void promomsg(core::Session&, order_entry::OrderState&) {}

}  // namespace quorvane::order_dialogs
