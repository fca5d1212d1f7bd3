#pragma once

#include "core/modules.h"

namespace quorvane::marketing {

/// Registers every module of the marketing masters: source keys, their SKU prices and
/// lookup, coupon codes and the daily specials.
void registerMarketingModules(core::Modules& modules);

}  // namespace quorvane::marketing
