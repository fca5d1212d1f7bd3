#include "marketing/ui/marketing_views.h"

namespace quorvane::marketing {

void registerMarketingViews(platform::QtScreens& screens) {
    // Each form of the marketing masters adds its view here, one block each.
    (void)screens;
}

}  // namespace quorvane::marketing
