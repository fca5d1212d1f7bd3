#pragma once

#include "core/modules.h"

namespace quorvane::order_entry {

/// Registers every module of order entry: the order screen and its commands.
void registerOrderEntryModules(core::Modules& modules);

}  // namespace quorvane::order_entry
