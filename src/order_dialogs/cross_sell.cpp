#include "order_dialogs/cross_sell.h"

namespace quorvane::order_dialogs {

bool crosssll(core::Session&, order_entry::OrderState&, const std::string&) {
    return false;
}

}  // namespace quorvane::order_dialogs
