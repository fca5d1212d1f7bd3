#pragma once

#include "core/modules.h"

namespace quorvane::shipping {

/// Registers every module of shipping: the ship methods, the charge bands of a catalog and
/// the tracking numbers of an order.
void registerShippingModules(core::Modules& modules);

}  // namespace quorvane::shipping
