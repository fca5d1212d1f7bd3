#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::printing {

/// Declares the stored tables and work-table layouts of pick tickets, packing slips and print
/// batches.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `psinfo`, for the tables declared with all of them.
std::vector<platform::FieldDef> psinfoFields();

/// `invoice_batches_info` as a layout: its fields and tags, for the tables declared with exactly
/// those.
platform::TableLayout invoiceBatchesInfoLayout();

}  // namespace quorvane::printing
