#pragma once

#include "core/modules.h"

namespace quorvane::customers {

/// Registers every module of customers: the customer and order search, the customer screen
/// and the look-ups and ship-to screens other subsystems open by name.
void registerCustomerModules(core::Modules& modules);

}  // namespace quorvane::customers
