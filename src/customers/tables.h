#pragma once

#include "platform/store/schema.h"

namespace quorvane::customers {

/// Declares the stored tables and work-table layouts of customers.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::customers
