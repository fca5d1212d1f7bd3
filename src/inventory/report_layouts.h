#pragma once

#include <string>

#include "platform/report/report_layout.h"

namespace quorvane::inventory {

/// A column of an item master report: caption, field and width in points.
[[nodiscard]] platform::ReportColumn reportColumn(std::string caption, std::string field,
                                                  double width);
/// A line of a report's title or header.
[[nodiscard]] platform::TextLine reportLine(std::string text);

/// Registers the item master's printed reports: "items_on_reserve" (the open order lines
/// that hold a SKU's stock, over `SKU_Foo`) and "onorder_by_item" (the open purchase-order
/// lines of a SKU, over `open_po_items`), and the report of the reserved-count rebuild,
/// "reserves_updated" (one line per stock record whose count it found wrong, in SKU order),
/// and the layouts of the item master's report screens.
void registerInventoryLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::inventory
