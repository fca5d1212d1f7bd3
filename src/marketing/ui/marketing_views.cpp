#include "marketing/ui/marketing_views.h"

#include "marketing/coupons.h"
#include "marketing/ui/coupon_views.h"

namespace quorvane::marketing {

void registerMarketingViews(platform::QtScreens& screens) {
    // Each form of the marketing masters adds its view here, one block each.
    // The coupon codes screen.
    screens.addView<CouponCodesAddEdit, CouponCodesView>();
}

}  // namespace quorvane::marketing
