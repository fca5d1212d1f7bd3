#include "purchasing/report_layouts.h"

#include "purchasing/po_sending.h"

namespace quorvane::purchasing {

void registerPurchasingLayouts(platform::ReportCatalog& catalog) {
    // The purchase order document and its fax copy.
    registerPoDocumentLayouts(catalog);
}

}  // namespace quorvane::purchasing
