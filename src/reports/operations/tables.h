#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::reports::operations {

/// Declares the stored tables and work-table layouts of the operations and management reports.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `skus_sold`, for the tables declared with all of them.
std::vector<platform::FieldDef> skusSoldFields();

/// `tmpitems` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout tmpitemsLayout();

}  // namespace quorvane::reports::operations
