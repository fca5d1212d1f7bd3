#pragma once

#include "platform/store/schema.h"

namespace quorvane::shipping {

/// Declares the stored tables and work-table layouts of shipping.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::shipping
