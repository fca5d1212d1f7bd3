#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::inventory {

/// Declares the stored tables and work-table layouts of SKUs and inventory.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `invadj`, for the tables declared with all of them.
std::vector<platform::FieldDef> invadjFields();

/// The fields of `inventory`, for the tables declared with all of them.
std::vector<platform::FieldDef> inventoryFields();

/// The fields of `size_color_groups`, for the tables declared with all of them.
std::vector<platform::FieldDef> sizeColorGroupsFields();

/// The fields of `skumast`, for the tables declared with all of them.
std::vector<platform::FieldDef> skumastFields();

/// The fields of `skus`, for the tables declared with all of them.
std::vector<platform::FieldDef> skusFields();

/// The index tags of `inventory`, for the tables declared with all of them.
std::vector<platform::TagDef> inventoryTags();

/// The index tags of `skumast`, for the tables declared with all of them.
std::vector<platform::TagDef> skumastTags();

/// `bom` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout bomLayout();

/// `skumast` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout skumastLayout();

/// `warehouses` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout warehousesLayout();

}  // namespace quorvane::inventory
