#include "marketing/ui/marketing_views.h"

#include "marketing/coupons.h"
#include "marketing/daily_specials.h"
#include "marketing/source_key_list.h"
#include "marketing/ui/coupon_views.h"
#include "marketing/ui/daily_specials_views.h"
#include "marketing/ui/source_key_list_views.h"

namespace quorvane::marketing {

void registerMarketingViews(platform::QtScreens& screens) {
    // Each form of the marketing masters adds its view here, one block each.
    // Source Key Maintenance.
    screens.addView<SourceKeyMaintenance, SourceKeyMaintenanceView>();
    // The daily specials.
    screens.addView<DailySpecials, DailySpecialsView>();
    // The coupon codes screen.
    screens.addView<CouponCodesAddEdit, CouponCodesView>();
}

}  // namespace quorvane::marketing
