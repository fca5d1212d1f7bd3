#pragma once

#include "core/modules.h"

namespace quorvane::reports {

/// Registers every module of the sales, marketing and operations reports: the report
/// screens the Reports panel opens by name, and the pickers they share.
void registerReportsModules(core::Modules& modules);

}  // namespace quorvane::reports
