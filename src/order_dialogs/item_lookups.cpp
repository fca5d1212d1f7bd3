#include "order_dialogs/item_lookups.h"

namespace quorvane::order_dialogs {

std::string size_color_lookup(core::Session&, const std::string&) {
    return {};
}

std::optional<std::string> item_lookup(core::Session&, const std::string&) {
    return std::nullopt;
}

void nla_message(core::Session&, const std::string&) {}

void sku_message(core::Session&, const std::string&, const std::string&) {}

}  // namespace quorvane::order_dialogs
