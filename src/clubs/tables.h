#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::clubs {

/// Declares the stored tables and work-table layouts of clubs.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `clubinfo`, for the tables declared with all of them.
std::vector<platform::FieldDef> clubinfoFields();

/// The fields of `clubitem`, for the tables declared with all of them.
std::vector<platform::FieldDef> clubitemFields();

/// The fields of `clubs`, for the tables declared with all of them.
std::vector<platform::FieldDef> clubsFields();

}  // namespace quorvane::clubs
