#pragma once

#include "core/modules.h"

namespace quorvane::exports {

/// Registers every module of exports: the screens and procedures opened by name.
void registerExportsModules(core::Modules& modules);

}  // namespace quorvane::exports
