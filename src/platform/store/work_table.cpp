#include "platform/store/work_table.h"

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"

namespace quorvane::platform {
namespace {

// A work table is stored under its alias, so one layout can serve several tables at once.
std::shared_ptr<const TableSchema> named(std::shared_ptr<const TableSchema> layout,
                                         const std::string& alias) {
    if (alias.empty() || upper(alias) == upper(layout->name())) {
        return layout;
    }
    TableDef def = layout->def();
    def.name = alias;
    def.database = DatabaseKind::Work;
    return std::make_shared<const TableSchema>(std::move(def));
}

void dropIfExists(Database& work, const TableSchema& layout) {
    work.connection().exec("DROP TABLE IF EXISTS " + work.qualified(work.physicalName(layout)));
}

}  // namespace

WorkTable::WorkTable(Database& work, std::shared_ptr<const TableSchema> layout, std::string alias)
    : Table(work, layout, work.physicalName(*layout), alias.empty() ? layout->name() : alias,
            OpenMode::Exclusive) {}

void WorkTable::zap() {
    Connection& connection = database().connection();
    const std::string table = database().qualified(physicalName());
    if (connection.dialect().truncatesWorkTable(m_rowsDeleted)) {
        connection.exec("TRUNCATE TABLE " + table);
        m_rowsDeleted = 0;
    } else {
        Statement& remove = connection.cached("DELETE FROM " + table);
        (void)remove.step();
        m_rowsDeleted += remove.changes();
    }
    goTop();
}

WorkTable::~WorkTable() {
    try {
        dropIfExists(database(), schema());
    } catch (...) {
        // A work table that cannot be dropped goes with the connection.
    }
}

std::unique_ptr<WorkTable> WorkTable::create(Database& work,
                                             std::shared_ptr<const TableSchema> layout,
                                             std::string alias) {
    auto schema = named(std::move(layout), alias);
    dropIfExists(work, *schema);
    work.createTable(*schema);
    return std::make_unique<WorkTable>(work, schema, schema->name());
}

std::unique_ptr<WorkTable> WorkTable::fromQuery(Database& work,
                                                std::shared_ptr<const TableSchema> layout,
                                                const std::string& selectSql,
                                                const std::vector<Value>& params,
                                                std::string alias) {
    auto schema = named(std::move(layout), alias);
    dropIfExists(work, *schema);
    work.createTable(*schema);
    std::string cols;
    for (const FieldDef& f : schema->fields()) {
        cols += (cols.empty() ? "" : ", ") + f.column();
    }
    auto st =
        work.connection().prepare("INSERT INTO " + work.qualified(work.physicalName(*schema)) +
                                  " (" + cols + ") " + selectSql);
    st->bindAll(params);
    st->step();
    bool hidden = false;
    for (const CompiledTag& t : schema->tags()) {
        hidden = hidden || t.hiddenColumn;
    }
    if (hidden) {
        work.reindex(*schema);
    }
    return std::make_unique<WorkTable>(work, schema, schema->name());
}

}  // namespace quorvane::platform
