#include "receivables/ui/receivables_views.h"

#include "receivables/account_transactions.h"
#include "receivables/terms.h"
#include "receivables/ui/account_views.h"
#include "receivables/ui/terms_views.h"

namespace quorvane::receivables {

void registerReceivablesViews(platform::QtScreens& screens) {
    // Each form of receivables adds its view here, one block each.
    // Payment terms.
    screens.addView<TermsScreen, TermsView>();
    // Customer accounts.
    screens.addView<AccountGridScreen, AccountGridView>();
    screens.addView<AccountEntryScreen, AccountEntryView>();
}

}  // namespace quorvane::receivables
