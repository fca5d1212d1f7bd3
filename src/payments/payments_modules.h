#pragma once

#include "core/modules.h"

namespace quorvane::payments {

/// Registers every module of payments: the payment screens.
void registerPaymentsModules(core::Modules& modules);

}  // namespace quorvane::payments
