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

/// The fields of `vendor`, for the tables declared with all of them.
std::vector<platform::FieldDef> vendorFields();

}  // namespace quorvane::purchasing
