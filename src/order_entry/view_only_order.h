#pragma once

#include <cstdint>
#include <string_view>

#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

inline constexpr std::string_view kNoCustomerToViewText = "Unable to locate customer no.";

/// Opens an order in the order screen `order1` without allowing changes (`glvieworder`), the
/// customer's name, company, address, phone and purchase type loaded from `cust` first. A
/// customer not found shows kNoCustomerToViewText and opens nothing. Returns true when the
/// order screen was run.
bool viewOrderReadOnly(core::Session& session, const platform::Value& custnum, int64_t ordernum);
/// As viewOrderReadOnly, the order screen in its "EDIT" mode with changes allowed: the
/// remembered card data cleared and the customer loaded first; kNoCustomerToViewText and
/// nothing opened when the customer is not found.
bool editOrderOfCustomer(core::Session& session, const platform::Value& custnum, int64_t ordernum);

}  // namespace quorvane::order_entry
