#pragma once

#include "platform/store/schema.h"

namespace quorvane::app {

/// Declares every table of the installation, the data sets and the workstation: each
/// subsystem's own declarations, in one place.
void registerAllTables(platform::SchemaRegistry& registry);

}  // namespace quorvane::app
