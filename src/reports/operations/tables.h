#pragma once

#include "platform/store/schema.h"

namespace quorvane::reports::operations {

/// Declares the stored tables and work-table layouts of the operations and management reports.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::reports::operations
