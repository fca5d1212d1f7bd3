#pragma once

#include "platform/store/schema.h"

namespace quorvane::printing {

/// Declares the stored tables and work-table layouts of pick tickets, packing slips and print
/// batches.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::printing
