#include "receivables/ui/receivables_views.h"

#include "receivables/client_billing_screen.h"
#include "receivables/terms.h"
#include "receivables/ui/client_billing_views.h"
#include "receivables/ui/terms_views.h"

namespace quorvane::receivables {

void registerReceivablesViews(platform::QtScreens& screens) {
    // Each form of receivables adds its view here, one block each.
    // Payment terms.
    screens.addView<TermsScreen, TermsView>();
    // The client billing report.
    screens.addView<ClientBillingScreen, ClientBillingView>();
}

}  // namespace quorvane::receivables
