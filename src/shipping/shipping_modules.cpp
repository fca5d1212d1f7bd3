#include "shipping/shipping_modules.h"

#include "shipping/carrier_files.h"
#include "shipping/charge_bands.h"
#include "shipping/fedex_import.h"
#include "shipping/harvey_cps.h"
#include "shipping/quick_mark.h"
#include "shipping/ship_methods.h"
#include "shipping/shipping_report.h"
#include "shipping/starship_screen.h"
#include "shipping/tracking_numbers.h"
#include "shipping/ups_import.h"

namespace quorvane::shipping {

void registerShippingModules(core::Modules& modules) {
    // Each screen or procedure of shipping adds its registration here, one block each.
    // The shipping-rate bands of a catalog: shippingrates_ae.
    registerChargeBandModules(modules);
    // The ship-method list and its add/edit screen.
    registerShipMethodModules(modules);
    // The tracking numbers of an order (the order screen's "Shipping Info").
    registerTrackingNumberModules(modules);
    // The StarShip screen and the compact edition's shipping-manifest screen.
    registerStarShipModules(modules);
    // Create Shipping Files: shipfles.
    registerCarrierFileModules(modules);
    // The quick mark: Quick_Mark_Open.
    registerQuickMarkModules(modules);
    // Harvey CPS: harvey.
    registerHarveyModules(modules);
    // The shipping report: Shipping_Report.
    registerShippingReportModules(modules);
    // The FedEx confirmation import: impfedex.
    registerFedexImportModules(modules);
    // The UPS confirmation import and its Manual Update: impups.
    registerUpsImportModules(modules);
}

}  // namespace quorvane::shipping
