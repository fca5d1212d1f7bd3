#include "marketing/marketing_modules.h"

#include "marketing/coupons.h"

namespace quorvane::marketing {

void registerMarketingModules(core::Modules& modules) {
    // Each screen or procedure of the marketing masters adds its registration here, one
    // block each.
    // The coupon codes screen, under the name the settings panel runs.
    registerCouponModules(modules);
}

}  // namespace quorvane::marketing
