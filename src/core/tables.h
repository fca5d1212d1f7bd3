#pragma once

#include "platform/store/schema.h"

namespace quorvane::core {

/// Declares the stored tables and work-table layouts of the application core.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::core
