#pragma once

#include "order_entry/order_state.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

/// The entry of order lines into `ItemTemp`, shared by the order screen and the Big Screen:
/// item, quantity, price, discount and gift wrap of the current line, each checked and
/// priced through the engine's line fill, with the totals recomputed after each change.
class OrderLineEntry {
public:
    OrderLineEntry(core::Session& session, OrderState& order);

    /// Adds or reuses a blank line and makes it current; 0, or -1 when none can be added.
    [[nodiscard]] int additemtempline();

private:
    core::Session& m_session;
    OrderState& m_order;
};

}  // namespace quorvane::order_entry
