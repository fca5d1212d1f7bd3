#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::maintenance {

/// Declares the stored tables and work-table layouts of data maintenance and the archive.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::maintenance
