#pragma once

#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

class OrderState;

/// Moves the catalog counters (`catgskus`) and the stock counts for the lines of `ItemTemp`
/// that the save of the order changes, against their stored `items` rows; `aemode` is the
/// mode of the save ("ADD" or "EDIT"). Runs inside the save's write transaction; a refused
/// lock or a failed move throws (the whole save rolls back). Returns 0.
int UpdateCatgSKUCounts(core::Session& session, OrderState& order, std::string_view aemode);

}  // namespace quorvane::order_entry
