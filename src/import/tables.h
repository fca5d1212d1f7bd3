#pragma once

#include "platform/store/schema.h"

namespace quorvane::import {

/// Declares the stored tables and work-table layouts of the order import engine.
void registerTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::import
