#include "receivables/ui/receivables_views.h"

namespace quorvane::receivables {

void registerReceivablesViews(platform::QtScreens& screens) {
    // Each form of receivables adds its view here, one block each.
    (void)screens;
}

}  // namespace quorvane::receivables
