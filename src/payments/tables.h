#pragma once

#include "platform/store/schema.h"

namespace quorvane::payments {

/// Declares the stored tables and work-table layouts of payments.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::payments
