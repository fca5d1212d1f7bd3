#pragma once

#include "platform/store/schema.h"

namespace quorvane::config {

/// Declares the stored tables and work-table layouts of configuration and data sets.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::config
