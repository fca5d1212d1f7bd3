#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::card_processors {

/// Declares the stored tables and work-table layouts of the card processor interfaces.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::card_processors
