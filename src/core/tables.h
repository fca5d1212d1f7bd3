#pragma once

#include "platform/store/schema.h"

namespace quorvane::core {

/// Declares the application core's own tables (`recnos`).
void registerCoreTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::core
