#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::shipping {

/// Declares the stored tables and work-table layouts of shipping.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `shipinfo`, for the tables declared with all of them.
std::vector<platform::FieldDef> shipinfoFields();

/// The fields of `shipzone`, for the tables declared with all of them.
std::vector<platform::FieldDef> shipzoneFields();

/// The index tags of `shipzone`, for the tables declared with all of them.
std::vector<platform::TagDef> shipzoneTags();

}  // namespace quorvane::shipping
