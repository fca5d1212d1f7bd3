#pragma once

#include "core/modules.h"

namespace quorvane::printing {

/// Registers the modules of pick tickets, packing slips and the shared order procedures.
void registerPrintingModules(core::Modules& modules);

}  // namespace quorvane::printing
