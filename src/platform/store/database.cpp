/*
 * Creates, upgrades, opens and maintains the tables of one database from their TableSchema, with
 * the dialect supplying the engine's SQL. Where deleted marks are kept, rows live in a table whose
 * name ends in "__all" and the plain name is a view over it, so DDL and catalog lookups go through
 * storedName(). ensureTable() is the usual entry: it creates a missing table or adds the columns,
 * hidden keys and indexes an existing one lacks. open() then refuses a table whose indexes are not
 * all present. Changes of several steps run in a Transaction, which work databases skip when
 * creating tables or dropping and creating indexes.
 */
#include "platform/store/database.h"
#include "platform/store/view_sql.h"

#include "platform/store/key_field.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/store/dialect.h"
#include "platform/store/key_expression.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"

namespace quorvane::platform {
namespace {

// Describes a tag's key as if it were a field, so key columns can use the same default literals as
// data columns. A key of any other kind becomes character, at least 1 wide: a keyWidth of 0 gives
// C(1).
FieldDef keyField(const CompiledTag& tag) {
    switch (tag.keyKind) {
        case ValueKind::Integer:
            return FieldDef{tag.column, 'N', 20, 0};
        case ValueKind::Number:
            return FieldDef{tag.column, 'N', 20, 6};
        case ValueKind::Date:
            return FieldDef{tag.column, 'D', 8, 0};
        case ValueKind::DateTime:
            return FieldDef{tag.column, 'T', 8, 0};
        case ValueKind::Logical:
            return FieldDef{tag.column, 'L', 1, 0};
        default:
            return FieldDef{tag.column, 'C', std::max(tag.keyWidth, 1), 0};
    }
}

// The default matters as much as the type: a NOT NULL column can be added to a table that already
// has rows only if those rows get a value.
std::string columnDefinition(const Dialect& dialect, const FieldDef& field) {
    return dialect.columnType(field) + " NOT NULL DEFAULT " + dialect.defaultLiteral(field);
}

// The column type comes from the key's kind; the field description is used here only for the
// default.
std::string keyColumnDefinition(const Dialect& dialect, const CompiledTag& tag) {
    FieldDef f = keyField(tag);
    return dialect.keyColumnType(tag.keyKind) + " NOT NULL DEFAULT " + dialect.defaultLiteral(f);
}

// The aliasing constructor with an empty owner gives a pointer that counts no references and never
// deletes the schema.
std::shared_ptr<const TableSchema> unowned(const TableSchema& schema) {
    // Registry schemas outlive every table opened on them.
    return std::shared_ptr<const TableSchema>(std::shared_ptr<const TableSchema>(), &schema);
}

}  // namespace

FieldDef tagKeyField(const CompiledTag& tag) {
    return keyField(tag);
}

Database::Database(Store& store, DatabaseKind kind, std::string folder, Connection& connection,
                   std::string schema, std::string tablePrefix, LockBackend* locks)
    : m_store(store),
      m_kind(kind),
      m_folder(std::move(folder)),
      m_connection(connection),
      m_schema(std::move(schema)),
      m_prefix(std::move(tablePrefix)),
      m_locks(locks) {}

const SchemaRegistry& Database::registry() const {
    return m_store.registry();
}

LockManager& Database::locks() const {
    return m_store.locks();
}

std::string Database::physicalName(const TableSchema& table) const {
    return m_prefix + table.sqlName();
}

// Gives the plain "schema.table" form, without quotes, which writeTargetOf can trace to a single
// table's counter.
std::string Database::qualified(std::string_view physical) const {
    return m_schema + "." + std::string(physical);
}

namespace {

// Use this name for DDL, indexes and catalog queries; the plain name is a view when deleted marks
// are kept.
std::string storedName(const Database& db, const std::string& physical) {
    return db.hasDeletedMarks() ? physical + "__all" : physical;
}

}  // namespace

bool Database::hasTable(const TableSchema& table) const {
    auto& st = m_connection.cached(m_connection.dialect().tableExistsSql(m_schema));
    st.bind(1, Value(m_schema));
    st.bind(2, Value(storedName(*this, physicalName(table))));
    bool exists = st.step();
    // The statement is shared through the connection's cache, so its run is ended here rather than
    // left open on the catalog.
    st.reset();
    return exists;
}

// One catalog query serves the whole list instead of one for each table, and the result keeps the
// order of `tables`. Names from the catalog are put in lower case, so physical names must be lower
// case to match.
std::vector<const TableSchema*> Database::presentTables(
    const std::vector<const TableSchema*>& tables) const {
    auto& st = m_connection.cached(m_connection.dialect().tableNamesSql(m_schema));
    st.reset();
    st.bind(1, Value(m_schema));
    std::set<std::string> names;
    while (st.step()) {
        names.insert(lower(st.columnText(0)));
    }
    st.reset();
    std::vector<const TableSchema*> present;
    for (const TableSchema* table : tables) {
        if (names.contains(storedName(*this, physicalName(*table)))) {
            present.push_back(table);
        }
    }
    return present;
}

namespace {

// Names a catalog query lists for one stored table (schema and table bound as ?1 and ?2).
std::vector<std::string> catalogNames(const Database& db, const std::string& sql,
                                      const std::string& stored) {
    auto& st = db.connection().cached(sql);
    st.bind(1, Value(db.schemaName()));
    st.bind(2, Value(stored));
    std::vector<std::string> names;
    while (st.step()) {
        names.push_back(lower(st.columnText(0)));
    }
    st.reset();
    return names;
}

}  // namespace

std::vector<std::string> Database::liveColumns(const TableSchema& table) const {
    return catalogNames(*this, m_connection.dialect().columnNamesSql(),
                        storedName(*this, physicalName(table)));
}

std::vector<LiveColumn> Database::liveColumnTypes(const TableSchema& table) const {
    auto& st = m_connection.cached(m_connection.dialect().columnTypesSql());
    st.bind(1, Value(m_schema));
    st.bind(2, Value(storedName(*this, physicalName(table))));
    std::vector<LiveColumn> columns;
    while (st.step()) {
        columns.push_back(LiveColumn{lower(st.columnText(0)), st.columnText(1)});
    }
    st.reset();
    return columns;
}

std::vector<std::string> Database::liveIndexes(const TableSchema& table) const {
    return catalogNames(*this, m_connection.dialect().indexNamesSql(),
                        storedName(*this, physicalName(table)));
}

// Tag BYDATE of table orders gives "orders__bydate". liveIndexes() returns lower-case names, so
// the tag is lowered here to compare equal.
std::string Database::indexName(const std::string& physical, const CompiledTag& tag) const {
    return physical + "__" + lower(tag.def.name);
}

// Builds the table, its view and its indexes as one SQL script, then adds the blank settings row
// if the definition asks for one. Hidden key columns follow the fields, and only tags that need a
// column of their own get one.
void Database::createTable(const TableSchema& table) {
    const Dialect& dialect = m_connection.dialect();
    std::string physical = physicalName(table);
    std::string sql =
        "CREATE TABLE " + qualified(storedName(*this, physical)) + " (" + dialect.recnoColumn();
    if (hasDeletedMarks()) {
        sql += ", _deleted " + columnDefinition(dialect, FieldDef{"_deleted", 'L', 1, 0});
    }
    for (const FieldDef& f : table.fields()) {
        sql += ", " + f.column() + " " + columnDefinition(dialect, f);
    }
    for (const CompiledTag& tag : table.tags()) {
        if (tag.hiddenColumn) {
            sql += ", " + tag.column + " " + keyColumnDefinition(dialect, tag);
        }
    }
    sql += ")" + dialect.createTableSuffix();
    // The table, its view and its indexes go to the engine as one script: a data set of
    // hundreds of tables is made without a round trip per statement.
    if (hasDeletedMarks()) {
        sql += ";\n" + viewSql(physical);
    }
    for (const std::string& index : indexSql(table, physical)) {
        sql += ";\n" + index;
    }

    // Work tables stay out of write transactions: on SQLite a transaction would take the
    // write lock of every attached database for a private table.
    std::optional<Transaction> tx;
    if (m_kind != DatabaseKind::Work) {
        tx.emplace(m_connection);
    }
    m_connection.exec(sql);
    // This has to come after the script: open() throws if the table or any of its indexes is
    // missing. It sees them before the commit because it uses the same connection.
    if (table.def().settingsRow == SettingsRow::BlankRow) {
        open(table, table.name())->appendBlank();
    }
    if (tx) {
        tx->commit();
    }
}

std::string Database::viewSql(const std::string& physical) const {
    return undeletedViewSql(*this, physical);
}

// Returns one statement for each tag, in tag order, which createIndexes relies on. Rows with equal
// keys are ordered by _recno in the key's own direction, so a descending index is the exact
// reverse of an ascending one.
std::vector<std::string> Database::indexSql(const TableSchema& table,
                                            const std::string& physical) const {
    std::vector<std::string> statements;
    for (const CompiledTag& tag : table.tags()) {
        std::string dir = tag.def.descending ? " DESC" : "";
        statements.push_back(m_connection.dialect().createIndexSql(
            m_schema, indexName(physical, tag), storedName(*this, physical),
            tag.column + dir + ", _recno" + dir, false));
    }
    return statements;
}

void Database::createView(const TableSchema& table, const std::string& physical) {
    (void)table;
    m_connection.exec(viewSql(physical));
}

namespace {

// Recomputes hidden key columns of every row (after a new tag or a rebuild).
void recomputeKeys(Database& db, const TableSchema& table,
                   const std::vector<const CompiledTag*>& tags) {
    // Without tags the SET list would be empty and the UPDATE invalid; upgradeTable calls this
    // even when it added no key.
    if (tags.empty()) {
        return;
    }
    Connection& c = db.connection();
    std::string physical = db.physicalName(table);
    std::string stored = db.hasDeletedMarks() ? physical + "__all" : physical;
    std::string select = "SELECT _recno";
    for (const FieldDef& f : table.fields()) {
        select += ", " + f.column();
    }
    select += " FROM " + db.qualified(stored);
    std::string update = "UPDATE " + db.qualified(stored) + " SET ";
    for (size_t i = 0; i < tags.size(); ++i) {
        update += (i ? ", " : "") + tags[i]->column + " = ?";
    }
    update += " WHERE _recno = ?";

    // All keys are computed and held in memory first, and the inner block closes the SELECT before
    // the first UPDATE, so the table is not changed while it is being read. Memory use grows with
    // the number of rows.
    std::vector<std::pair<int64_t, std::vector<Value>>> keys;
    {
        auto st = c.prepare(select);
        // One record is reused for all rows; no value leaks from one row to the next because every
        // field is set again each time.
        Record r(table);
        while (st->step()) {
            for (int i = 0; i < r.size(); ++i) {
                const FieldDef& f = table.fields()[static_cast<size_t>(i)];
                // Column 0 is _recno, so field i is read from column i + 1.
                r.setAt(i, st->column(i + 1, f.kind(), f.decimals));
            }
            std::vector<Value> values;
            for (const CompiledTag* tag : tags) {
                values.push_back(tag->key->evaluate(r));
            }
            keys.emplace_back(st->columnInt(0), std::move(values));
        }
    }
    auto up = c.prepare(update);
    for (const auto& [recno, values] : keys) {
        up->reset();
        up->bindAll(values);
        // The record number is the last parameter: with 2 tags the keys are parameters 1 and 2 and
        // _recno is 3.
        up->bind(static_cast<int>(values.size()) + 1, Value(recno));
        up->step();
    }
}

}  // namespace

// Adds what the live table lacks and returns whether anything was added. It never drops or retypes
// a column, so extra or differently typed columns stay as they are.
bool Database::upgradeTable(const TableSchema& table) {
    const Dialect& dialect = m_connection.dialect();
    std::string physical = physicalName(table);
    // This list is read once, before any change; columns added below are not in it, and the checks
    // do not need them.
    std::vector<std::string> columns = liveColumns(table);
    auto has = [&](const std::string& c) {
        return std::find(columns.begin(), columns.end(), c) != columns.end();
    };
    bool changed = false;
    Transaction tx(m_connection);
    std::string stored = qualified(storedName(*this, physical));
    for (const FieldDef& f : table.fields()) {
        if (!has(f.columnName())) {
            m_connection.exec(
                dialect.addColumnSql(stored, f.column(), columnDefinition(dialect, f)));
            changed = true;
        }
    }
    std::vector<const CompiledTag*> newKeys;
    for (const CompiledTag& tag : table.tags()) {
        if (tag.hiddenColumn && !has(tag.column)) {
            m_connection.exec(
                dialect.addColumnSql(stored, tag.column, keyColumnDefinition(dialect, tag)));
            newKeys.push_back(&tag);
            changed = true;
        }
    }
    // Runs after all missing fields have been added, because it selects every field of the schema
    // and would fail on an absent one.
    recomputeKeys(*this, table, newKeys);
    // At this point `changed` means that a column was added; a missing index alone does not cause
    // the view to be made again.
    if (changed && hasDeletedMarks()) {
        createView(table, physical);
    }
    // Indexes come last, since an index on a hidden key needs its column, and filling the keys
    // first spares the new index an update for each row.
    std::vector<std::string> indexes = liveIndexes(table);
    for (const CompiledTag& tag : table.tags()) {
        if (std::find(indexes.begin(), indexes.end(), indexName(physical, tag)) == indexes.end()) {
            std::string dir = tag.def.descending ? " DESC" : "";
            m_connection.exec(dialect.createIndexSql(m_schema, indexName(physical, tag),
                                                     storedName(*this, physical),
                                                     tag.column + dir + ", _recno" + dir, false));
            changed = true;
        }
    }
    tx.commit();
    return changed;
}

void Database::ensureTable(const TableSchema& table) {
    if (!hasTable(table)) {
        createTable(table);
        // createTable has already added the blank settings row, so the check below is only for
        // tables that existed before.
        return;
    }
    upgradeTable(table);
    if (table.def().settingsRow == SettingsRow::BlankRow) {
        auto t = open(table, table.name());
        // Only an empty table gets the row, so repeated calls do not pile up blank rows.
        if (t->count() == 0) {
            t->appendBlank();
        }
    }
}

void Database::ensureTablesCreatedWhenMissing(int clientCode) {
    for (const TableSchema* t : registry().tables(m_kind)) {
        const TableDef& d = t->def();
        // Client code 0 marks a table for every client: with clientCode 7, tables coded 0 or 7 are
        // handled and one coded 5 is skipped. Tables that already exist are upgraded too, as
        // ensureTable does.
        if (d.createWhenMissing && (d.clientCode == 0 || d.clientCode == clientCode)) {
            ensureTable(*t);
        }
    }
}

std::unique_ptr<Table> Database::open(const TableSchema& table, std::string alias, OpenMode mode) {
    std::string physical = physicalName(table);
    if (!hasTable(table)) {
        throw StoreError(StoreErrorCode::FileNotFound,
                         "File '" + lower(table.name()) + ".dbf' does not exist.");
    }
    // Only the presence of each index is checked, by name; its columns and direction are not
    // compared with the tag.
    std::vector<std::string> indexes = liveIndexes(table);
    for (const CompiledTag& tag : table.tags()) {
        if (std::find(indexes.begin(), indexes.end(), indexName(physical, tag)) == indexes.end()) {
            throw StoreError(StoreErrorCode::DamagedIndex,
                             "Index does not match the table. Delete the index file and "
                             "re-create the index (tag " +
                                 tag.def.name + ").");
        }
    }
    if (alias.empty()) {
        alias = table.name();
    }
    return std::make_unique<Table>(*this, unowned(table), physical, std::move(alias), mode);
}

// Rebuilds one tag from the data: adds its hidden column if missing, computes the keys of all
// rows, then replaces the index. The Transaction covers all these steps.
void Database::buildTag(const TableSchema& table, const CompiledTag& tag) {
    std::string physical = physicalName(table);
    Transaction tx(m_connection);
    if (tag.hiddenColumn) {
        std::vector<std::string> columns = liveColumns(table);
        if (std::find(columns.begin(), columns.end(), tag.column) == columns.end()) {
            m_connection.exec(m_connection.dialect().addColumnSql(
                qualified(storedName(*this, physical)), tag.column,
                keyColumnDefinition(m_connection.dialect(), tag)));
            if (hasDeletedMarks()) {
                createView(table, physical);
            }
        }
        // The keys are recomputed even when the column was already there, so a rebuild also
        // corrects stored keys that no longer match their rows.
        recomputeKeys(*this, table, {&tag});
    }
    m_connection.exec(m_connection.dialect().dropIndexSql(m_schema, indexName(physical, tag)));
    std::string dir = tag.def.descending ? " DESC" : "";
    m_connection.exec(m_connection.dialect().createIndexSql(
        m_schema, indexName(physical, tag), storedName(*this, physical),
        tag.column + dir + ", _recno" + dir, false));
    tx.commit();
}

// After this open() throws DamagedIndex for a table with tags until the indexes exist again, so
// pair it with createIndexes().
void Database::dropIndexes(const TableSchema& table) {
    const std::string physical = physicalName(table);
    // As in createTable: a work table's indexes stay out of write transactions.
    std::optional<Transaction> tx;
    if (m_kind != DatabaseKind::Work) {
        tx.emplace(m_connection);
    }
    for (const CompiledTag& tag : table.tags()) {
        m_connection.exec(m_connection.dialect().dropIndexSql(m_schema, indexName(physical, tag)));
    }
    if (tx) {
        tx->commit();
    }
}

void Database::createIndexes(const TableSchema& table) {
    const std::string physical = physicalName(table);
    const std::vector<std::string> live = liveIndexes(table);
    const std::vector<std::string> statements = indexSql(table, physical);
    std::optional<Transaction> tx;
    if (m_kind != DatabaseKind::Work) {
        tx.emplace(m_connection);
    }
    // `i` follows the tag loop and must advance for skipped tags too. If the first of three
    // indexes is live, statements 1 and 2 are run; advancing only after a creation would run
    // statement 0 again.
    size_t i = 0;
    for (const CompiledTag& tag : table.tags()) {
        const std::string name = indexName(physical, tag);
        if (std::find(live.begin(), live.end(), name) == live.end()) {
            m_connection.exec(statements[i]);
        }
        ++i;
    }
    if (tx) {
        tx->commit();
    }
}

// Each tag is rebuilt in a buildTag call with its own Transaction, and none is opened here around
// the loop. Every tag with a hidden column reads and updates the whole table once more.
void Database::reindex(const TableSchema& table) {
    for (const CompiledTag& tag : table.tags()) {
        buildTag(table, tag);
    }
}

// Removes the rows marked deleted and renumbers the rest from 1 without gaps, keeping their order.
// Record numbers held from before the call may then point to other rows. Without deleted marks it
// does nothing, so gaps in the numbers stay.
void Database::pack(const TableSchema& table) {
    if (!hasDeletedMarks()) {
        return;
    }
    std::string physical = physicalName(table);
    std::string all = qualified(physical + "__all");
    Transaction tx(m_connection);
    m_connection.exec("DELETE FROM " + all + " WHERE _deleted");
    // Two steps, so no intermediate number collides with a row not yet moved.
    m_connection.exec("UPDATE " + all + " SET _recno = -_recno");
    // The numbers are negative by now, so descending order is the original ascending one.
    // Survivors 2, 5 and 9 become -2, -5 and -9, and are then numbered 1, 2 and 3.
    m_connection.exec("UPDATE " + all +
                      " SET _recno = m.rn FROM (SELECT _recno AS old, "
                      "row_number() OVER (ORDER BY _recno DESC) AS rn FROM " +
                      all + ") AS m WHERE " + physical + "__all._recno = m.old");
    // Runs after the renumbering, when the final record numbers are in place; an empty string
    // means the dialect has nothing to run.
    std::string reset = m_connection.dialect().resetRecnoSql(m_schema, physical + "__all");
    if (!reset.empty()) {
        m_connection.exec(reset);
    }
    tx.commit();
}

// Replaces any earlier backup of the table. The copy holds the deleted rows too, but CREATE TABLE
// AS carries over only columns and data, not indexes or defaults.
void Database::backupTable(const TableSchema& table) {
    std::string physical = physicalName(table);
    std::string backup = qualified(physical + "_backup");
    Transaction tx(m_connection);
    m_connection.exec("DROP TABLE IF EXISTS " + backup);
    m_connection.exec("CREATE TABLE " + backup + " AS SELECT * FROM " +
                      qualified(storedName(*this, physical)));
    tx.commit();
}

uint64_t Database::lockKey(const std::string& physical) const {
    // Here the key comes from the table's name alone, without a query.
    if (m_connection.engine() == Engine::Sqlite || m_kind == DatabaseKind::Work) {
        return TableSchema::tableId(physical);
    }
    // The id is looked up once for each physical name and then answered from m_lockKeys for as
    // long as this Database lives.
    auto it = m_lockKeys.find(physical);
    if (it != m_lockKeys.end()) {
        return it->second;
    }
    // The cast to regclass makes PostgreSQL resolve the qualified name to a table, and the cast to
    // oid turns that into the number used as the key.
    auto& st = m_connection.cached("SELECT CAST(CAST(? AS regclass) AS oid)");
    st.bind(1, Value(qualified(storedName(*this, physical))));
    if (!st.step()) {
        st.reset();
        throw StoreError(StoreErrorCode::FileNotFound, "no table " + physical);
    }
    uint64_t oid = static_cast<uint64_t>(st.columnInt(0));
    st.reset();
    m_lockKeys.emplace(physical, oid);
    return oid;
}

}  // namespace quorvane::platform
