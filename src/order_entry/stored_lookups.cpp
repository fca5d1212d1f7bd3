#include "order_entry/stored_lookups.h"

#include <stdexcept>
#include <string>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"

namespace quorvane::order_entry {

namespace {

const platform::FieldDef& fieldOf(const platform::TableSchema& schema, std::string_view name) {
    const platform::FieldDef* def = schema.field(name);
    if (def == nullptr) {
        throw std::logic_error("the table " + schema.name() + " has no field " + std::string(name));
    }
    return *def;
}

}  // namespace

std::vector<std::vector<platform::Value>> storedRows(core::Session& session, std::string_view table,
                                                     const std::vector<FieldMatch>& matches,
                                                     const std::vector<std::string_view>& fields,
                                                     size_t limit) {
    std::vector<std::vector<platform::Value>> rows;
    platform::Database* database = core::folderDatabase(session, session.dataSet.datadir);
    const platform::TableSchema* schema = session.store().registry().find(table);
    if (database == nullptr || schema == nullptr || !database->hasTable(*schema) || limit == 0) {
        return rows;
    }
    std::vector<const platform::FieldDef*> defs;
    std::string sql = "SELECT ";
    for (std::string_view name : fields) {
        const platform::FieldDef& def = fieldOf(*schema, name);
        sql += (defs.empty() ? "" : ", ") + def.column();
        defs.push_back(&def);
    }
    sql += " FROM " + database->qualified(database->physicalName(*schema));
    std::vector<platform::Value> bound;
    for (const FieldMatch& match : matches) {
        const platform::FieldDef& def = fieldOf(*schema, match.first);
        sql += (bound.empty() ? " WHERE " : " AND ") + def.column() + " = ?";
        bound.push_back(match.second.isText()
                            ? platform::Value(platform::rtrim(match.second.text()))
                            : match.second);
    }
    sql += " ORDER BY _recno";
    // Kept by the connection: the totals ask the same look-ups again on every change.
    platform::Statement& statement = database->connection().cached(sql);
    statement.bindAll(bound);
    while (rows.size() < limit && statement.step()) {
        std::vector<platform::Value> row;
        for (size_t i = 0; i < defs.size(); ++i) {
            row.push_back(
                statement.column(static_cast<int>(i), defs[i]->kind(), defs[i]->decimals));
        }
        rows.push_back(std::move(row));
    }
    statement.reset();
    return rows;
}

}  // namespace quorvane::order_entry
