#pragma once

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::printing {

/// The documents of a print batch: `PickTicket`, `packslp1`, `PackSlp2`,
/// `VJ_drop_ship_form` and `giftcard`. The order screen prints its packing slip and picking
/// ticket from the same layouts.
void registerPrintBatchLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::printing
