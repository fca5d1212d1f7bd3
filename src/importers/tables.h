#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::importers {

/// Declares the stored tables and work-table layouts of the channel and client importers.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::importers
