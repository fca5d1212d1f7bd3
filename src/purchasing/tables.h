#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::purchasing {

/// Declares the stored tables and work-table layouts of purchasing and vendors.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `poitems`, for the tables declared with all of them.
std::vector<platform::FieldDef> poitemsFields();

/// The fields of `porders`, for the tables declared with all of them.
std::vector<platform::FieldDef> pordersFields();

/// The fields of `purchase_order_batches_info`, for the tables declared with all of them.
std::vector<platform::FieldDef> purchaseOrderBatchesInfoFields();

/// The fields of `vendor`, for the tables declared with all of them.
std::vector<platform::FieldDef> vendorFields();

/// The index tags of `porders`, for the tables declared with all of them.
std::vector<platform::TagDef> pordersTags();

/// The index tags of `vendor`, for the tables declared with all of them.
std::vector<platform::TagDef> vendorTags();

/// `allitems` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout allitemsLayout();

}  // namespace quorvane::purchasing
