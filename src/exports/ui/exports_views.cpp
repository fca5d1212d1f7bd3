#include "exports/ui/exports_views.h"

#include "exports/ui/drop_ship_views.h"

namespace quorvane::exports {

void registerExportsViews(platform::QtScreens& screens) {
    // Each form of exports adds its view here, one line each.
    screens.addView<DropShipFilesScreen, DropShipFilesView>();
    screens.addView<DropShipByVendorReport, DropShipByVendorView>();
}

}  // namespace quorvane::exports
