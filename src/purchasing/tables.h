#pragma once

#include "platform/store/schema.h"

namespace quorvane::purchasing {

/// Declares the stored tables and work-table layouts of purchasing and vendors.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::purchasing
