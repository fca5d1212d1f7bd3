// Placeholder bodies until this module lands; each throws.
#include "order_entry/order_counters.h"

#include <stdexcept>

namespace quorvane::order_entry {

int UpdateCatgSKUCounts(core::Session&, OrderState&, std::string_view) {
    throw std::logic_error("order_counters.cpp: not built yet");
}

}  // namespace quorvane::order_entry
