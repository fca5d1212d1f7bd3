#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::config {

/// Declares the stored tables and work-table layouts of configuration and data sets.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `cfg`, for the tables declared with all of them.
std::vector<platform::FieldDef> cfgFields();

/// The fields of `datacfg`, for the tables declared with all of them.
std::vector<platform::FieldDef> datacfgFields();

/// The fields of `pmtmthds`, for the tables declared with all of them.
std::vector<platform::FieldDef> pmtmthdsFields();

/// `pmtmthds` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout pmtmthdsLayout();

/// `salestax_by_county` as a layout: its fields and tags, for the tables declared with exactly
/// those.
platform::TableLayout salestaxByCountyLayout();

}  // namespace quorvane::config
