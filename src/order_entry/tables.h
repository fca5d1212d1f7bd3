#pragma once

#include "platform/store/schema.h"

namespace quorvane::order_entry {

/// Declares the stored tables and work-table layouts of order entry.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::order_entry
