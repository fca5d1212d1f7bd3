#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::customers {

/// Declares the stored tables and work-table layouts of customers.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `cust`, for the tables declared with all of them.
std::vector<platform::FieldDef> custFields();

/// The fields of `custcmts`, for the tables declared with all of them.
std::vector<platform::FieldDef> custcmtsFields();

/// The fields of `customer_purchase_types`, for the tables declared with all of them.
std::vector<platform::FieldDef> customerPurchaseTypesFields();

/// The fields of `itemtemp`, for the tables declared with all of them.
std::vector<platform::FieldDef> itemtempFields();

/// The fields of `zipcodes`, for the tables declared with all of them.
std::vector<platform::FieldDef> zipcodesFields();

/// The index tags of `cust`, for the tables declared with all of them.
std::vector<platform::TagDef> custTags();

/// The index tags of `itemtemp`, for the tables declared with all of them.
std::vector<platform::TagDef> itemtempTags();

/// `cust` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout custLayout();

}  // namespace quorvane::customers
