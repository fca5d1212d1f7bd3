#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::printing {

/// Declares the stored tables and work-table layouts of pick tickets, packing slips and print
/// batches.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `psinfo`, for the tables declared with all of them.
std::vector<platform::FieldDef> psinfoFields();

}  // namespace quorvane::printing
