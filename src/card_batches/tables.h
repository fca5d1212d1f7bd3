#pragma once

#include "platform/store/schema.h"

namespace quorvane::card_batches {

/// Declares the stored tables and work-table layouts of card batches.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::card_batches
