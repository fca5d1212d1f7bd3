// Placeholder bodies until this module lands; each throws.
#include "order_entry/line_pricing.h"

#include <stdexcept>

namespace quorvane::order_entry {

int additemtempline(core::Session&, OrderState&) {
    throw std::logic_error("line_pricing.cpp: not built yet");
}

bool filllineitemfromsku(core::Session&, OrderState&, std::string_view) {
    throw std::logic_error("line_pricing.cpp: not built yet");
}

void add_item_to_order(core::Session&, OrderState&, std::string_view, std::string_view, bool) {
    throw std::logic_error("line_pricing.cpp: not built yet");
}

}  // namespace quorvane::order_entry
