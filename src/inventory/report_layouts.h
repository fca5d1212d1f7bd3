#pragma once

#include "platform/report/report_layout.h"

namespace quorvane::inventory {

/// Registers the item master's printed reports: "items_on_reserve" (the open order lines
/// that hold a SKU's stock, over `SKU_Foo`) and "onorder_by_item" (the open purchase-order
/// lines of a SKU, over `open_po_items`), and the report of the reserved-count rebuild,
/// "reserves_updated" (one line per stock record whose count it found wrong, in SKU order),
/// and the count sheets and the receiving report (registerCountSheetLayouts).
void registerInventoryLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::inventory
