#pragma once

#include "platform/store/schema.h"

namespace quorvane::platform {

/// The field a tag's hidden key column is stored as (its type, width and decimals).
FieldDef tagKeyField(const CompiledTag& tag);

}  // namespace quorvane::platform
