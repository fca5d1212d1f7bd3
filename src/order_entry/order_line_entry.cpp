#include "order_entry/order_line_entry.h"

#include "order_entry/line_pricing.h"

namespace quorvane::order_entry {

OrderLineEntry::OrderLineEntry(core::Session& session, OrderState& order)
    : m_session(session), m_order(order) {}

int OrderLineEntry::additemtempline() {
    return order_entry::additemtempline(m_session, m_order);
}

}  // namespace quorvane::order_entry
