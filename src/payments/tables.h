#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::payments {

/// Declares the stored tables and work-table layouts of payments.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `payments`, for the tables declared with all of them.
std::vector<platform::FieldDef> paymentsFields();

/// `payments` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout paymentsLayout();

}  // namespace quorvane::payments
