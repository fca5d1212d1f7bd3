#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::import {

/// Declares the stored tables and work-table layouts of the order import engine.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `import_items`, for the tables declared with all of them.
std::vector<platform::FieldDef> importItemsFields();

/// The fields of `import_items_basic_format`, for the tables declared with all of them.
std::vector<platform::FieldDef> importItemsBasicFormatFields();

/// The fields of `import_orders`, for the tables declared with all of them.
std::vector<platform::FieldDef> importOrdersFields();

/// The fields of `import_orders_basic_format`, for the tables declared with all of them.
std::vector<platform::FieldDef> importOrdersBasicFormatFields();

/// `ImpTempOrds` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout impTempOrdsLayout();

}  // namespace quorvane::import
