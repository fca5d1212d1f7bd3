#include "payments/ui/payments_views.h"

namespace quorvane::payments {

void registerPaymentsViews(platform::QtScreens& screens) {
    (void)screens;
}

}  // namespace quorvane::payments
