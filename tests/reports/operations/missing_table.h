#pragma once

#include <string>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"

namespace quorvane::testing {

/// Drops a table of a data set (its view and its stored rows), as in a data set that never
/// had it.
inline void dropDataSetTable(platform::Database& db, const platform::TableSchema& table) {
    const std::string name = db.qualified(db.physicalName(table));
    db.connection().exec("DROP VIEW " + name);
    db.connection().exec("DROP TABLE " + name + "__all");
}

}  // namespace quorvane::testing
