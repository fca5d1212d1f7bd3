#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::customers::lookup_tables {

/// The fields of a layout as a SELECT list, each column prefixed by `prefix` ("z.").
[[nodiscard]] std::string columnList(const platform::TableSchema& layout, std::string_view prefix);

/// The SQL name of the undeleted rows of an opened table.
[[nodiscard]] std::string sourceOf(const platform::Table& table);

/// Replaces the work area `name` by a work table of the registry's layout of that name,
/// filled by `selectSql` (its columns the layout's fields in order); the table stands on
/// its first row.
platform::Table& rebuildWorkArea(core::Session& session, std::string_view name,
                                 const std::string& selectSql,
                                 const std::vector<platform::Value>& params);

/// Replaces the work area `name` by an empty work table of the registry's layout.
platform::Table& emptyWorkArea(core::Session& session, std::string_view name);

}  // namespace quorvane::customers::lookup_tables
