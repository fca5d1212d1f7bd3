#pragma once

#include "platform/store/schema.h"

namespace quorvane::clubs {

/// Declares the stored tables and work-table layouts of clubs.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::clubs
