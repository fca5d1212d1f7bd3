#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::card_batches {

/// Declares the stored tables and work-table layouts of card batches.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `ccbatch`, for the tables declared with all of them.
std::vector<platform::FieldDef> ccbatchFields();

/// The fields of `ccbhinfo`, for the tables declared with all of them.
std::vector<platform::FieldDef> ccbhinfoFields();

/// The index tags of `ccbatch`, for the tables declared with all of them.
std::vector<platform::TagDef> ccbatchTags();

}  // namespace quorvane::card_batches
