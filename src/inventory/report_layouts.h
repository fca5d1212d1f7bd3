#pragma once

#include "platform/report/report_layout.h"

namespace quorvane::inventory {

/// Registers the item master's printed reports: "items_on_reserve" (the open order lines
/// that hold a SKU's stock, over `SKU_Foo`) and "onorder_by_item" (the open purchase-order
/// lines of a SKU, over `open_po_items`).
void registerInventoryLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::inventory
