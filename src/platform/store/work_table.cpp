#include "platform/store/work_table.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"

namespace quorvane::platform {
namespace {

// Making a work table anew changes the engine's catalog: on PostgreSQL a commit that waits
// for its flush, on SQLite every prepared statement of the connection prepared again. So a
// work table that goes is kept, under its name and with its layout, for the next one of the
// same name and layout on the same connection, which empties it and starts its record
// numbers afresh: the same empty table as a new one.
struct SpareKey {
    const Connection* connection = nullptr;
    std::string physical;
    auto operator<=>(const SpareKey&) const = default;
};

struct Spare {
    std::string layout;       // layoutOf() of the table kept
    const WorkTable* owner;   // the table in use; nullptr once kept for the next one
    int64_t rowsDeleted = 0;  // emptied by DELETE since the table was made
};

std::mutex g_sparesMutex;
std::map<SpareKey, Spare>& spares() {
    static std::map<SpareKey, Spare> kept;
    return kept;
}

/// What the table's columns, key columns and indexes are made of.
std::string layoutOf(const TableSchema& schema) {
    std::string text;
    for (const FieldDef& f : schema.fields()) {
        text += f.name + ' ' + f.type + std::to_string(f.width) + '.' + std::to_string(f.decimals) +
                ';';
    }
    for (const CompiledTag& t : schema.tags()) {
        text += t.def.name + ' ' + t.def.expression + (t.def.descending ? " D" : "") +
                (t.def.unique ? " U" : "") + ' ' + t.column + (t.hiddenColumn ? " H;" : ";");
    }
    return text;
}

SpareKey keyOf(Database& work, const TableSchema& layout) {
    return {&work.connection(), work.physicalName(layout)};
}

void forget(const SpareKey& key) {
    const std::lock_guard<std::mutex> guard(g_sparesMutex);
    spares().erase(key);
}

/// Takes the kept table of the key when its layout is `layout`: the rows its tables have
/// emptied by DELETE so far.
std::optional<int64_t> takeSpare(const SpareKey& key, const std::string& layout) {
    const std::lock_guard<std::mutex> guard(g_sparesMutex);
    auto it = spares().find(key);
    if (it == spares().end() || it->second.owner != nullptr || it->second.layout != layout) {
        return std::nullopt;
    }
    const int64_t rowsDeleted = it->second.rowsDeleted;
    spares().erase(it);
    return rowsDeleted;
}

void own(const SpareKey& key, std::string layout, const WorkTable* owner) {
    const std::lock_guard<std::mutex> guard(g_sparesMutex);
    spares()[key] = Spare{std::move(layout), owner, 0};
}

/// Keeps the table of the key for the next one when `owner` still holds it.
bool release(const SpareKey& key, const WorkTable* owner, int64_t rowsDeleted) {
    const std::lock_guard<std::mutex> guard(g_sparesMutex);
    auto it = spares().find(key);
    if (it == spares().end() || it->second.owner != owner) {
        return false;
    }
    it->second.owner = nullptr;
    it->second.rowsDeleted = rowsDeleted;
    return true;
}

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
    forget(keyOf(work, layout));
    work.connection().exec("DROP TABLE IF EXISTS " + work.qualified(work.physicalName(layout)));
}

}  // namespace

WorkTable::WorkTable(Database& work, std::shared_ptr<const TableSchema> layout, std::string alias)
    : Table(work, layout, work.physicalName(*layout), alias.empty() ? layout->name() : alias,
            OpenMode::Exclusive) {
    // Only this connection sees the table, so what it read stays true until it writes.
    keepTopReads();
}

void WorkTable::zap() {
    if (!knownEmpty()) {
        removeRows();
    }
    emptied();
}

void WorkTable::removeRows() {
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
}

WorkTable::~WorkTable() {
    try {
        // Nothing a work table held outlives it: the table kept for the next one is empty.
        if (!knownEmpty()) {
            removeRows();
        }
        if (!release(keyOf(database(), schema()), this, m_rowsDeleted)) {
            dropIfExists(database(), schema());
        }
    } catch (...) {
        // A work table that cannot be dropped goes with the connection.
    }
}

std::unique_ptr<WorkTable> WorkTable::create(Database& work,
                                             std::shared_ptr<const TableSchema> layout,
                                             std::string alias) {
    auto schema = named(std::move(layout), alias);
    const SpareKey key = keyOf(work, *schema);
    std::string shape = layoutOf(*schema);
    std::optional<int64_t> rowsDeleted;
    // A kept table is checked first: its connection may be another one at the same place.
    if (std::optional<int64_t> before = takeSpare(key, shape); before && work.hasTable(*schema)) {
        Connection& connection = work.connection();
        const std::string stored = work.qualified(key.physical);
        // Counted first: a table left too full to empty by DELETE is made anew at once.
        Statement& rows = connection.cached("SELECT count(*) FROM " + stored);
        const int64_t total = *before + (rows.step() ? rows.columnInt(0) : 0);
        rows.reset();
        if (!connection.dialect().truncatesWorkTable(total)) {
            Statement& remove = connection.cached("DELETE FROM " + stored);
            (void)remove.step();
            if (connection.engine() == Engine::Postgres) {
                Statement& restart = connection.cached(
                    "SELECT setval(pg_get_serial_sequence(?, '_recno'), 1, false)");
                restart.bind(1, Value(stored));
                (void)restart.step();
                restart.reset();
            }
            rowsDeleted = total;
        }
    }
    if (!rowsDeleted) {
        dropIfExists(work, *schema);
        work.createTable(*schema);
    }
    auto table = std::make_unique<WorkTable>(work, schema, schema->name());
    table->emptied();
    table->m_rowsDeleted = rowsDeleted.value_or(0);
    own(key, std::move(shape), table.get());
    return table;
}

std::unique_ptr<WorkTable> WorkTable::createIndexing(Database& work,
                                                     std::shared_ptr<const TableSchema> layout,
                                                     const std::vector<std::string>& indexed,
                                                     std::string alias) {
    TableDef def = layout->def();
    std::vector<TagDef> unindexed;
    std::erase_if(def.tags, [&](const TagDef& tag) {
        const bool kept = std::ranges::find(indexed, tag.name) != indexed.end() ||
                          layout->field(tag.expression) == nullptr;
        if (!kept) {
            unindexed.push_back(tag);
        }
        return !kept;
    });
    std::unique_ptr<WorkTable> table =
        create(work, std::make_shared<const TableSchema>(std::move(def)), std::move(alias));
    for (const TagDef& tag : unindexed) {
        table->addFieldTag(tag.name, tag.expression, tag.descending);
    }
    return table;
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
