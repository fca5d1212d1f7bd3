#pragma once

#include "platform/store/schema.h"

namespace quorvane::maintenance {

/// Declares the data-maintenance tables of a data set (the stored index definitions).
void registerMaintenanceTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::maintenance
