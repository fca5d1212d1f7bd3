#include "marketing/marketing_modules.h"

namespace quorvane::marketing {

void registerMarketingModules(core::Modules& modules) {
    // Each screen or procedure of the marketing masters adds its registration here, one
    // block each.
    (void)modules;
}

}  // namespace quorvane::marketing
