#pragma once

#include "platform/store/schema.h"

namespace quorvane::receivables {

/// Declares the stored tables and work-table layouts of accounts receivable and document batches.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::receivables
