#include "marketing/marketing_modules.h"

#include "marketing/source_key_lookup.h"
#include "marketing/source_key_prices.h"

namespace quorvane::marketing {

void registerMarketingModules(core::Modules& modules) {
    // Each screen or procedure of the marketing masters adds its registration here, one
    // block each.
    (void)modules;
    // The source-key lookup and the SKU price screen of a source key.
    registerSourceKeyLookupModules(modules);
    registerSourceKeyPriceModules(modules);
}

}  // namespace quorvane::marketing
