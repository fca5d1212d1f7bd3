#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::reports::sales {

/// Declares the stored tables and work-table layouts of the sales and marketing reports.
void registerTables(platform::SchemaRegistry& registry);

/// `tmpodrs` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout tmpodrsLayout();

}  // namespace quorvane::reports::sales
