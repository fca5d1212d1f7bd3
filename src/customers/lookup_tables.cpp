/*
 * Supplies the SQL pieces and work areas that look-ups are built from. Two helpers turn a layout
 * and an open table into the column list and source name of a SELECT; two more replace a named
 * work area by a filled or an empty work table. Both replacers close the old area before they add
 * the new one under the same name, and leave the new table at its top.
 */
#include "customers/lookup_tables.h"

#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"

namespace quorvane::customers::lookup_tables {

std::string columnList(const platform::TableSchema& layout, std::string_view prefix) {
    std::string columns;
    for (const platform::FieldDef& field : layout.fields()) {
        // With the prefix "z." and the columns a and b this gives "z.a, z.b"; a layout without
        // fields gives an empty string.
        columns += (columns.empty() ? "" : ", ") + std::string(prefix) + field.column();
    }
    return columns;
}

std::string sourceOf(const platform::Table& table) {
    return table.database().qualified(table.physicalName());
}

platform::Table& rebuildWorkArea(core::Session& session, std::string_view name,
                                 const std::string& selectSql,
                                 const std::vector<platform::Value>& params) {
    (void)session.closeArea(name);
    platform::Store& store = session.store();
    platform::Table& table = session.addArea(platform::WorkTable::fromQuery(
        store.work(), store.registry().layout(name), selectSql, params, std::string(name)));
    table.goTop();
    return table;
}

platform::Table& emptyWorkArea(core::Session& session, std::string_view name) {
    (void)session.closeArea(name);
    platform::Store& store = session.store();
    platform::Table& table = session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(name), std::string(name)));
    table.goTop();
    return table;
}

}  // namespace quorvane::customers::lookup_tables
