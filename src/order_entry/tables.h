#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::order_entry {

/// Declares the stored tables and work-table layouts of order entry.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `items`, for the tables declared with all of them.
std::vector<platform::FieldDef> itemsFields();

/// The fields of `orders`, for the tables declared with all of them.
std::vector<platform::FieldDef> ordersFields();

/// The index tags of `items`, for the tables declared with all of them.
std::vector<platform::TagDef> itemsTags();

/// The index tags of `orders`, for the tables declared with all of them.
std::vector<platform::TagDef> ordersTags();

/// `COrdsTmp` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout cordsTmpLayout();

/// `fdxtemp` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout fdxtempLayout();

/// `items` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout itemsLayout();

/// `orders` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout ordersLayout();

}  // namespace quorvane::order_entry
