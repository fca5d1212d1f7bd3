#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::exports {

/// Declares the stored tables and work-table layouts of exports and accounting interfaces.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `catalogs_sent_to_custs`, for the tables declared with all of them.
std::vector<platform::FieldDef> catalogsSentToCustsFields();

/// The fields of `exp2dvp`, for the tables declared with all of them.
std::vector<platform::FieldDef> exp2dvpFields();

}  // namespace quorvane::exports
