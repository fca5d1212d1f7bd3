#pragma once

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::printing {

/// Adds the report layouts of pick tickets, packing slips, invoices, labels, print batches and
/// the pack station to the catalog.
void registerPrintingLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::printing
