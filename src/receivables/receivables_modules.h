#pragma once

#include "core/modules.h"

namespace quorvane::receivables {

/// Registers every module of receivables: the screens and procedures opened by name.
void registerReceivablesModules(core::Modules& modules);

}  // namespace quorvane::receivables
