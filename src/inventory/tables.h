#pragma once

#include "platform/store/schema.h"

namespace quorvane::inventory {

/// Declares the stored tables and work-table layouts of SKUs and inventory.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::inventory
