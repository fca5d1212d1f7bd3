/*
 * Helpers for building SQL selections over open tables and for placing their results in a work
 * area. Table and field names are resolved through the open table's schema, so a wrong field name
 * throws before any statement is run. The column helpers produce select-list text together with
 * the matching field definitions or bound values, and selectIntoWorkTable turns such a query into
 * a table standing on its first row.
 */
#include "core/work_selections.h"

#include <stdexcept>
#include <utility>

#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"

namespace quorvane::core {

platform::Table& storedTable(Session& session, std::string_view name) {
    platform::Table* table = openedTable(session, name, session.dataSet.datadir);
    if (table == nullptr) {
        throw std::runtime_error("the table " + std::string(name) + " cannot be opened");
    }
    return *table;
}

// Unlike storedTable this does not throw, so the caller must test the result for null.
platform::Table* dataSetTable(Session& session, std::string_view name, std::string_view tag) {
    return openedTable(session, name, session.dataSet.datadir, ModeClause::Default, tag, {},
                       OpenOrder::OnTag);
}

std::string sqlSource(const platform::Table& table) {
    return table.database().qualified(table.physicalName());
}

const platform::FieldDef& fieldOf(const platform::Table& table, std::string_view name) {
    const platform::FieldDef* field = table.schema().field(name);
    if (field == nullptr) {
        throw std::logic_error("the table " + table.alias() + " has no field " + std::string(name));
    }
    return *field;
}

std::optional<int64_t> firstRecnoWhere(platform::Table& table, std::string_view field,
                                       int64_t key) {
    // Only the key is bound; the column name comes from the schema, not from the caller's text.
    platform::Statement& statement = table.database().connection().cached(
        "SELECT _recno FROM " + sqlSource(table) + " WHERE " + fieldOf(table, field).column() +
        " = ? ORDER BY _recno");
    statement.bind(1, platform::Value(key));
    std::optional<int64_t> recno;
    if (statement.step()) {
        recno = statement.columnInt(0);
    }
    // The statement is cached and will be used again, so it is reset once the value has been read.
    statement.reset();
    return recno;
}

std::string columnOf(const platform::Table& table, std::string_view shortName,
                     std::string_view field) {
    return std::string(shortName) + "." + fieldOf(table, field).column();
}

// Each "?" returned goes with one value appended to `params`, so calls must be made in the order
// the columns stand in the statement. Fields of type N, L and C give 0, ? and '', with a single
// bound false.
std::string blankColumnSql(const platform::FieldDef& field, std::vector<platform::Value>& params) {
    switch (field.type) {
        case 'L':
            params.emplace_back(false);
            return "?";
        case 'D':
            params.emplace_back(platform::Date());
            return "?";
        case 'T':
            params.emplace_back(platform::DateTime());
            return "?";
        case 'N':
        case 'I':
        case 'Y':
        case 'F':
        case 'B':
            return "0";
        default:
            return "''";
    }
}

// `fields` and `select` grow in step, so the n-th definition describes the n-th column, as in
// "c.lastname, c.firstname, c.phone, o.ordernum".
CustomerOrderColumns customerOrderColumns(const platform::Table& cust,
                                          const platform::Table& orders) {
    CustomerOrderColumns columns;
    for (std::string_view name : {"lastname", "firstname", "phone"}) {
        const platform::FieldDef& field = fieldOf(cust, name);
        columns.fields.push_back(field);
        columns.select += (columns.select.empty() ? "c." : ", c.") + field.column();
    }
    for (const platform::FieldDef& field : orders.schema().fields()) {
        columns.fields.push_back(field);
        columns.select += ", o." + field.column();
    }
    return columns;
}

// The columns of `select` must come in the order of the layout's fields. The order is set before
// goTop(), because it decides which row is first.
platform::Table& selectIntoWorkTable(Session& session,
                                     std::shared_ptr<const platform::TableSchema> layout,
                                     const std::string& select,
                                     const std::vector<platform::Value>& params,
                                     std::string_view order) {
    platform::Table& table = session.addArea(
        platform::WorkTable::fromQuery(session.store().work(), std::move(layout), select, params));
    (void)table.setOrder(order);
    table.goTop();
    return table;
}

}  // namespace quorvane::core
