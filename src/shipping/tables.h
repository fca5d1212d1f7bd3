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

/// `shiptemp` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout shiptempLayout();

/// `shipzone` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout shipzoneLayout();

}  // namespace quorvane::shipping
