#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::shell {

/// Declares the stored tables and work-table layouts of the application shell and its users.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::shell
