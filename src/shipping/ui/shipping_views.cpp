#include "shipping/ui/shipping_views.h"

#include "core/ui/table_grid_view.h"

#include "shipping/carrier_files.h"
#include "shipping/charge_bands.h"
#include "shipping/fedex_import.h"
#include "shipping/ship_methods.h"
#include "shipping/tracking_numbers.h"
#include "shipping/ui/carrier_file_views.h"
#include "shipping/ui/charge_band_views.h"
#include "shipping/ui/import_views.h"
#include "shipping/ui/ship_method_views.h"
#include "shipping/ui/quick_mark_views.h"
#include "shipping/ui/starship_views.h"
#include "shipping/ui/tracking_number_views.h"
#include "core/ui/table_grid_view.h"

namespace quorvane::shipping {

void registerShippingViews(platform::QtScreens& screens) {
    // Each form of shipping adds its view here, one block each.
    // The shipping-rate bands of a catalog.
    screens.addView<ChargeBands, ChargeBandsView>();
    // The ship-method list and its add/edit screen.
    screens.addView<ShipMethodList, ShipMethodListView>();
    screens.addView<ShipMethodEdit, ShipMethodEditView>();
    // The tracking numbers of an order.
    screens.addView<TrackingNumbers, TrackingNumbersView>();
    // The StarShip and shipping-manifest screens, the manifest's Map Fields and Settings -
    // Starship.
    screens.addView<StarShipScreen, StarShipView>();
    screens.addView<ShipManifestScreen, ShipManifestView>();
    screens.addView<StarShipSettings, StarShipSettingsView>();
    screens.addView<ManifestFieldsEdit, ManifestFieldsEditView>();
    screens.addView<StarShipStagedRows, core::TableGridView>();
    // The quick mark, Harvey CPS and the shipping report.
    screens.addView<QuickMarkOpen, QuickMarkOpenView>();
    screens.addView<QuickMarkSelect, QuickMarkSelectView>();
    screens.addView<QuickMarkBatch, QuickMarkBatchView>();
    screens.addView<QuickMarkDetailsBrowse, core::TableGridView>();
    screens.addView<QuickMarkRun, QuickMarkRunView>();
    screens.addView<HarveyCps, HarveyCpsView>();
    screens.addView<ShippingReport, ShippingReportView>();
    // Create Shipping Files.
    screens.addView<ShipFilesScreen, ShipFilesView>();
    // The FedEx and UPS confirmation imports, their staged rows and not-found list.
    screens.addView<FedexImport, FedexImportView>();
    screens.addView<UpsImport, UpsImportView>();
    screens.addView<StagedRowsBrowse, core::TableGridView>();
    screens.addView<NotFoundBrowse, core::TableGridView>();
}

}  // namespace quorvane::shipping
