#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::marketing {

/// Declares the stored tables and work-table layouts of marketing and customer communications.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `adverts`, for the tables declared with all of them.
std::vector<platform::FieldDef> advertsFields();

/// The fields of `catalogs`, for the tables declared with all of them.
std::vector<platform::FieldDef> catalogsFields();

/// The fields of `catgskus`, for the tables declared with all of them.
std::vector<platform::FieldDef> catgskusFields();

/// The fields of `coupons`, for the tables declared with all of them.
std::vector<platform::FieldDef> couponsFields();

/// The fields of `dailyspc`, for the tables declared with all of them.
std::vector<platform::FieldDef> dailyspcFields();

/// The fields of `embhinfo`, for the tables declared with all of them.
std::vector<platform::FieldDef> embhinfoFields();

/// The index tags of `adverts`, for the tables declared with all of them.
std::vector<platform::TagDef> advertsTags();

/// `adverts` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout advertsLayout();

}  // namespace quorvane::marketing
