#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::order_dialogs {

/// Declares the stored tables and work-table layouts of the order dialogs, status and review.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::order_dialogs
