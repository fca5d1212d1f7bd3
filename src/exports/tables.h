#pragma once

#include "platform/store/schema.h"

namespace quorvane::exports {

/// Declares the stored tables and work-table layouts of exports and accounting interfaces.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::exports
