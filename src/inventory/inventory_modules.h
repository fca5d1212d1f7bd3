#pragma once

#include "core/modules.h"

namespace quorvane::inventory {

/// Registers every module of the item master: the screens and procedures the panels and
/// other subsystems open by name.
void registerInventoryModules(core::Modules& modules);

}  // namespace quorvane::inventory
