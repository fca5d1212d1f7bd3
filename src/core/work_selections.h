#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::core {

/// A stored table of the data set as a selection reads it: the one open under its name,
/// else opened from the data-set folder. Throws std::runtime_error when it cannot be opened.
[[nodiscard]] platform::Table& storedTable(Session& session, std::string_view name);
/// A table of the current data set, opened by openedTable from its folder in the default
/// mode and put on `tag` (OpenOrder::OnTag); nullptr as openedTable.
[[nodiscard]] platform::Table* dataSetTable(Session& session, std::string_view name,
                                            std::string_view tag = {});

/// The SQL name of an open table (its undeleted rows).
[[nodiscard]] std::string sqlSource(const platform::Table& table);

/// A field of an open table as the registry declares it; throws std::logic_error when the
/// table has no such field.
[[nodiscard]] const platform::FieldDef& fieldOf(const platform::Table& table,
                                                std::string_view name);

/// The record number of the first undeleted row of an open table whose numeric field
/// `field` holds `key`; none when no row does.
[[nodiscard]] std::optional<int64_t> firstRecnoWhere(platform::Table& table,
                                                     std::string_view field, int64_t key);

/// The SQL column of a field of an open table, prefixed with a table's short name in a
/// statement ("o" gives "o.ordernum").
[[nodiscard]] std::string columnOf(const platform::Table& table, std::string_view shortName,
                                   std::string_view field);

/// A blank value of a field in a select list: a literal, or a bound value (added to
/// `params`) where the engines spell the blank of the type differently.
[[nodiscard]] std::string blankColumnSql(const platform::FieldDef& field,
                                         std::vector<platform::Value>& params);

/// A selection's layout and select list: the customer's name and phone, then every field
/// of the order (the customer as `c`, the order as `o`).
struct CustomerOrderColumns {
    std::vector<platform::FieldDef> fields;
    std::string select;
};
[[nodiscard]] CustomerOrderColumns customerOrderColumns(const platform::Table& cust,
                                                        const platform::Table& orders);

/// Fills a session work table of the given layout with the rows of a query (values bound),
/// puts it in a work area under its name, sets its order and goes to its first row.
platform::Table& selectIntoWorkTable(Session& session,
                                     std::shared_ptr<const platform::TableSchema> layout,
                                     const std::string& select,
                                     const std::vector<platform::Value>& params,
                                     std::string_view order);

}  // namespace quorvane::core
