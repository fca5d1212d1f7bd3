#pragma once

#include "platform/store/schema.h"

namespace quorvane::marketing {

/// Declares the stored tables and work-table layouts of marketing and customer communications.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::marketing
