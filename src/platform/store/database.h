#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/connection.h"
#include "platform/store/lock_manager.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"

namespace quorvane::platform {

class Store;

/// A stored column as the engine's catalog describes it.
struct LiveColumn {
    std::string name;     // lower case
    std::string sqlType;  // the catalog's type text
};

/// One folder of the system as a database: the installation, a data set, an archive year
/// of a data set (the data set's database with a table prefix), the data set's next
/// numbers, the workstation, or the session's work tables.
class Database {
public:
    Database(Store& store, DatabaseKind kind, std::string folder, Connection& connection,
             std::string schema, std::string tablePrefix, LockBackend* locks);

    DatabaseKind kind() const { return m_kind; }
    /// The folder this database stands for (normalised, absolute).
    const std::string& folder() const { return m_folder; }
    const std::string& schemaName() const { return m_schema; }
    const std::string& tablePrefix() const { return m_prefix; }
    Connection& connection() const { return m_connection; }
    Store& store() const { return m_store; }
    const SchemaRegistry& registry() const;
    LockBackend* lockBackend() const { return m_locks; }
    LockManager& locks() const;
    bool hasDeletedMarks() const { return m_kind != DatabaseKind::Work; }

    /// Stored name of a table here: prefix + lower-case name.
    std::string physicalName(const TableSchema& table) const;
    /// "schema.name", for SQL text (names come from the registry).
    std::string qualified(std::string_view physical) const;

    bool hasTable(const TableSchema& table) const;
    /// The tables of `tables` stored here, in their order, found by one catalog query (for
    /// a caller that would otherwise ask hasTable for each of many).
    std::vector<const TableSchema*> presentTables(
        const std::vector<const TableSchema*>& tables) const;
    /// Creates the table, its view and its indexes, empty. A settings table gets its blank
    /// row. Throws StoreError when it exists.
    void createTable(const TableSchema& table);
    /// Adds the fields and tags the stored table lacks and regenerates its view; keeps every
    /// row. Returns true when something was added.
    bool upgradeTable(const TableSchema& table);
    /// A table that is opened when present and created when missing: created (with a blank
    /// row for a settings table) or upgraded; a settings table without an undeleted row
    /// gets a blank one.
    void ensureTable(const TableSchema& table);
    /// ensureTable for every table of this database's kind that is opened when present and
    /// created when missing, skipping client-specific tables of other client codes.
    void ensureTablesCreatedWhenMissing(int clientCode);

    /// Opens a table. Throws StoreError FileNotFound when it does not exist here,
    /// DamagedIndex when one of its tags has no index, InUse when another session holds it
    /// exclusively (or, for an exclusive opening, has it open).
    std::unique_ptr<Table> open(const TableSchema& table, std::string alias,
                                OpenMode mode = OpenMode::Shared);

    /// Column names of the stored table, in lower case (the live structure).
    std::vector<std::string> liveColumns(const TableSchema& table) const;
    /// Columns of the stored table with their catalog types, in column order.
    std::vector<LiveColumn> liveColumnTypes(const TableSchema& table) const;
    /// Index names of the stored table.
    std::vector<std::string> liveIndexes(const TableSchema& table) const;
    /// Drops and rebuilds every index of the table from the registry, recomputing hidden
    /// key columns.
    void reindex(const TableSchema& table);
    /// Creates the index of one tag again (recomputing its hidden column).
    void buildTag(const TableSchema& table, const CompiledTag& tag);
    /// For filling an empty table with many rows while no session uses it: drops the
    /// indexes of its tags, so that createIndexes() afterwards builds each once over all
    /// the rows instead of keeping it up row by row. Writes keep the hidden key columns, so
    /// nothing is recomputed; a table opened in between must not seek.
    void dropIndexes(const TableSchema& table);
    /// Creates the indexes of the table's tags that are missing.
    void createIndexes(const TableSchema& table);
    /// Removes rows marked deleted and renumbers the rest in their order.
    void pack(const TableSchema& table);
    /// Copies the full table to `<name>_backup` (replacing an older copy).
    void backupTable(const TableSchema& table);

    /// The lock manager's key for a table here (registry id on SQLite, OID on PostgreSQL).
    uint64_t lockKey(const std::string& physical) const;

private:
    void createView(const TableSchema& table, const std::string& physical);
    /// The statements that make a table's view of undeleted rows, and its indexes.
    std::string viewSql(const std::string& physical) const;
    std::vector<std::string> indexSql(const TableSchema& table, const std::string& physical) const;
    std::string indexName(const std::string& physical, const CompiledTag& tag) const;

    Store& m_store;
    DatabaseKind m_kind;
    std::string m_folder;
    Connection& m_connection;
    std::string m_schema;
    std::string m_prefix;
    LockBackend* m_locks;
    mutable std::map<std::string, uint64_t> m_lockKeys;
};

}  // namespace quorvane::platform
