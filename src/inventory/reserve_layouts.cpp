/*
 * Adds one report layout to the catalog, listing stock records with their old reserved count, the
 * recomputed count and the difference.
 */
#include "inventory/reserve_layouts.h"

#include <utility>

namespace quorvane::inventory {

void registerReserveLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = "reserves_updated";
    layout.title = {platform::TextLine{.text = "Reserved Counts Updated"}};
    const auto number = [](std::string caption, std::string field) {
        return platform::ReportColumn{.caption = std::move(caption),
                                      .field = std::move(field),
                                      .width = 66.0,
                                      .format = {.decimals = 0, .thousands = true}};
    };
    // The field names must match those of the `reserves_updated` work table that the rebuild fills
    // and passes as rows; the widths come to 508 points.
    layout.columns = {
        {.caption = "SKU", .field = "sku", .width = 110.0},
        {.caption = "Description", .field = "defaultdsc", .width = 200.0},
        number("Was", "reserved"),
        number("Now", "new_res"),
        number("Change", "reschange"),
    };
    layout.totals = {{.column = "reschange"}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::inventory
