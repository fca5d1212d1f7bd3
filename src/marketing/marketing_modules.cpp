#include "marketing/marketing_modules.h"

#include "marketing/source_key_list.h"

namespace quorvane::marketing {

void registerMarketingModules(core::Modules& modules) {
    // Each screen or procedure of the marketing masters adds its registration here, one
    // block each.
    (void)modules;

    // Source Key Maintenance: `adverts`.
    registerSourceKeyListModules(modules);
}

}  // namespace quorvane::marketing
