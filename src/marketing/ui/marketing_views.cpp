#include "marketing/ui/marketing_views.h"

#include "marketing/daily_specials.h"
#include "marketing/ui/daily_specials_views.h"

namespace quorvane::marketing {

void registerMarketingViews(platform::QtScreens& screens) {
    // Each form of the marketing masters adds its view here, one block each.
    (void)screens;

    // The daily specials.
    screens.addView<DailySpecials, DailySpecialsView>();
}

}  // namespace quorvane::marketing
