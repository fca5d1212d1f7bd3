#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::release {

/// Declares the stored tables and work-table layouts of order release and back orders.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `srchtemp`, for the tables declared with all of them.
std::vector<platform::FieldDef> srchtempFields();

/// The index tags of `srchtemp`, for the tables declared with all of them.
std::vector<platform::TagDef> srchtempTags();

}  // namespace quorvane::release
