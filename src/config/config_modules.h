#pragma once

#include "core/modules.h"

namespace quorvane::config {

/// Registers every module of configuration and data sets: the settings editors, Company
/// Setup, the setup wizard and the reference lists.
void registerConfigModules(core::Modules& modules);

}  // namespace quorvane::config
