#pragma once

#include <string>
#include <string_view>

namespace quorvane::platform {

class Database;

/// The statements that make (again) the view of undeleted rows `physical` over its stored
/// table `<physical>__all` in `db`. On SQLite the view's body names its table unqualified,
/// which the engine binds to the view's own database, so a data set copied or restored
/// under another name still opens; PostgreSQL binds the table when the view is made.
[[nodiscard]] std::string undeletedViewSql(const Database& db, const std::string& physical);

/// Makes again, from the stored tables, every view of undeleted rows of `db` that is
/// missing or reads another schema's table (a data set copied or restored under another
/// name, or written when views named their schema), in one transaction. Nothing when all
/// are sound or `db` keeps no deleted marks.
void repairViews(Database& db);

// The engines' forms of the view's body table and of the catalog query of the views to make
// again: SQL listing the names (column 0) of the views of schema `?1` whose stored table
// "<name>__all" has no view or one that reads another schema.
[[nodiscard]] std::string sqliteViewSource(std::string_view qualified, std::string_view bare);
[[nodiscard]] std::string sqliteViewsToRebuildSql(const std::string& schema);
[[nodiscard]] std::string pgViewSource(std::string_view qualified, std::string_view bare);
[[nodiscard]] std::string pgViewsToRebuildSql(const std::string& schema);

}  // namespace quorvane::platform
