/*
 * Gathers the registration functions of five source and item report views into one call, which
 * passes the same screen registry to each of them in turn.
 */
#include "reports/sales/ui/source_report_views.h"

#include "reports/sales/ui/advtrep_view.h"
#include "reports/sales/ui/itemauth_view.h"
#include "reports/sales/ui/itemrep_view.h"
#include "reports/sales/ui/outtmrp_view.h"
#include "reports/sales/ui/skeyrep_view.h"

namespace quorvane::reports::sales {

void registerSourceReportViews(platform::QtScreens& screens) {
    registerAdvtrepView(screens);
    registerSkeyrepView(screens);
    registerItemrepView(screens);
    registerOuttmrpView(screens);
    registerItemauthView(screens);
}

}  // namespace quorvane::reports::sales
