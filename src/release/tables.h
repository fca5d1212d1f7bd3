#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::release {

/// Declares the stored tables and work-table layouts of order release and back orders.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::release
