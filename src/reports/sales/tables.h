#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::reports::sales {

/// Declares the stored tables and work-table layouts of the sales and marketing reports.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::reports::sales
