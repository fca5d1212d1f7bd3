// Placeholder bodies until this module lands; each throws.
#include "order_entry/order_shipping.h"

#include <stdexcept>

namespace quorvane::order_entry {

void CalcShippingTotal(core::Session&, OrderState&, platform::Decimal&, std::optional<int64_t>) {
    throw std::logic_error("order_shipping.cpp: not built yet");
}

}  // namespace quorvane::order_entry
