#pragma once

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::exports {

/// Registers the report layouts of exports and accounting interfaces.
void registerExportsLayouts(platform::ReportCatalog& catalog);
/// Registers the layouts of the drop-ship files: the vendor's packing slip
/// `packing_slip_plain_paper_standard` (over `itemp`) and the report `drop_ship_by_vendor`
/// (over `temp_dropship`).
void registerDropShipLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::exports
