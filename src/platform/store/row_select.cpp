/*
 * Builds one SELECT over a table from field names and equality matches, runs it as a statement
 * cached by the connection and returns the rows as lists of values. Both public functions go
 * through select(), which differs for them in the limit and in the leading record number. Column
 * names come from the schema, and the values to match are bound as parameters.
 */
#include "platform/store/row_select.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"

namespace quorvane::platform {

namespace {

const FieldDef& fieldOf(const TableSchema& schema, std::string_view name) {
    const FieldDef* def = schema.field(name);
    if (def == nullptr) {
        throw std::logic_error("the table " + schema.name() + " has no field " + std::string(name));
    }
    return *def;
}

std::vector<std::vector<Value>> select(Database& database, const TableSchema& schema,
                                       const std::string& physical,
                                       const std::vector<FieldMatch>& matches,
                                       const std::vector<std::string_view>& fields, size_t limit,
                                       bool numbered) {
    std::vector<std::vector<Value>> rows;
    // Nothing is asked of the database for a limit of 0.
    if (limit == 0) {
        return rows;
    }
    std::vector<const FieldDef*> defs;
    std::vector<ValueKind> kinds;
    std::string sql = "SELECT ";
    if (numbered) {
        sql += "_recno";
        // The null stands for the record number, which has no FieldDef; it keeps defs and kinds in
        // step with the columns of the result.
        defs.push_back(nullptr);
        kinds.push_back(ValueKind::Integer);
    }
    for (std::string_view name : fields) {
        const FieldDef& def = fieldOf(schema, name);
        sql += (defs.empty() ? "" : ", ") + def.column();
        defs.push_back(&def);
        kinds.push_back(def.kind());
    }
    std::vector<Value> bound;
    std::string where;
    for (const FieldMatch& match : matches) {
        const FieldDef& def = fieldOf(schema, match.first);
        where += (bound.empty() ? " WHERE " : " AND ") + def.column() + " = ?";
        // Trailing blanks are dropped, so "AB  " is looked for as "AB".
        bound.push_back(match.second.isText() ? Value(rtrim(match.second.text())) : match.second);
    }
    // The limit is not written into the SQL, and the values are question marks, so look-ups that
    // differ in these alone share one cached statement.
    sql += " FROM " + database.qualified(physical) + where + " ORDER BY _recno";
    Statement& statement = database.connection().cached(sql);
    // Every row read is kept, so the engine may hand the whole result over in one piece.
    statement.setResultBound(
        static_cast<int>(std::min<size_t>(limit, std::numeric_limits<int>::max())));
    statement.bindAll(bound);
    // The limit is tested first, so no row beyond it is stepped to.
    while (rows.size() < limit && statement.step()) {
        std::vector<Value> row;
        row.reserve(defs.size());
        for (size_t i = 0; i < defs.size(); ++i) {
            row.push_back(statement.column(static_cast<int>(i), kinds[i],
                                           defs[i] == nullptr ? 0 : defs[i]->decimals));
        }
        rows.push_back(std::move(row));
    }
    // A loop ended by the limit leaves the statement part-way through its result; reset readies it
    // for its next use from the cache.
    statement.reset();
    return rows;
}

}  // namespace

std::vector<std::vector<Value>> selectRows(Database& database, const TableSchema& schema,
                                           const std::string& physical,
                                           const std::vector<FieldMatch>& matches,
                                           const std::vector<std::string_view>& fields,
                                           size_t limit) {
    return select(database, schema, physical, matches, fields, limit, false);
}

std::vector<std::vector<Value>> selectNumberedRows(Database& database, const TableSchema& schema,
                                                   const std::string& physical,
                                                   const std::vector<FieldMatch>& matches,
                                                   const std::vector<std::string_view>& fields) {
    return select(database, schema, physical, matches, fields, std::numeric_limits<size_t>::max(),
                  true);
}

}  // namespace quorvane::platform
