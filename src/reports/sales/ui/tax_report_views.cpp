/*
 * Pairs three tax report models with their view classes in the screen registry; the types alone
 * make each pairing, with no form name passed.
 */
#include "reports/sales/ui/tax_report_views.h"

#include "platform/ui/qt/qt_screens.h"
#include "reports/sales/ui/itsoldrp_view.h"
#include "reports/sales/ui/saltaxrp_view.h"
#include "reports/sales/ui/taxcstrp_view.h"

namespace quorvane::reports::sales {

void registerTaxReportViews(platform::QtScreens& screens) {
    screens.addView<Itsoldrp, ItsoldrpView>();
    screens.addView<Saltaxrp, SaltaxrpView>();
    screens.addView<Taxcstrp, TaxcstrpView>();
}

}  // namespace quorvane::reports::sales
