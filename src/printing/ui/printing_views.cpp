/*
 * Passes the host to six registration functions. The first two take any platform::Screens; the
 * other four need platform::QtScreens, so a host that fails the cast, which yields null rather
 * than throwing, gets only the first two.
 */
#include "printing/ui/printing_views.h"

#include "platform/ui/qt/qt_screens.h"
#include "printing/ui/batch_details_views.h"
#include "printing/ui/label_views.h"
#include "printing/ui/pack_station_views.h"
#include "printing/ui/print_batches_views.h"
#include "printing/ui/print_confirmation_view.h"
#include "printing/ui/print_filters_views.h"

namespace quorvane::printing {

void registerPrintingViews(platform::Screens& screens) {
    registerPrintBatchesViews(screens);
    registerBatchDetailsViews(screens);
    auto* qt = dynamic_cast<platform::QtScreens*>(&screens);
    if (qt == nullptr) {
        return;
    }
    addLabelViews(*qt);
    addPrintConfirmationViews(*qt);
    addPackStationViews(*qt);
    registerPrintFiltersViews(*qt);
}

}  // namespace quorvane::printing
