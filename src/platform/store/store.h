#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/schema.h"

namespace quorvane::platform {

/// How long one request for a next-number row waits on SQLite before it counts as refused.
inline constexpr std::chrono::milliseconds kRecnosBusyTimeout{5};

struct StoreConfig {
    std::filesystem::path home;         // installation folder
    std::filesystem::path workstation;  // workstation folder
    /// A PostgreSQL connection URI selects PostgreSQL; empty means SQLite under `home`.
    std::string postgresUri;
    /// Prefix of every PostgreSQL schema name, so tests can share one server.
    std::string schemaPrefix;
    /// SQLite PRAGMA synchronous: 2 FULL (default), 1 NORMAL.
    int sqliteSynchronous = 2;
    std::chrono::milliseconds busyTimeout{10000};

    /// From QUORVANE_HOME, QUORVANE_WORKSTATION and QUORVANE_DATABASE, with the XDG
    /// defaults.
    static StoreConfig fromEnvironment();
};

/// The session's table store: its connections, the folder table and the locks it holds.
class Store {
public:
    /// Opens the connections; creates the installation database and the workstation
    /// database when missing (a fresh installation). Throws StoreError when the engine
    /// cannot be reached.
    Store(const SchemaRegistry& registry, StoreConfig config);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    Engine engine() const;
    const SchemaRegistry& registry() const { return m_registry; }
    const StoreConfig& config() const { return m_config; }
    LockManager& locks() { return m_locks; }
    /// The session's main connection: installation, data sets and work tables.
    Connection& connection() { return *m_main; }

    Database& installation() { return *m_installation; }
    Database& workstation() { return *m_workstation; }
    /// Session-private work tables (folder: the workstation's session temp folder).
    Database& work() { return *m_work; }
    /// The data set `code` (lower-cased); nullptr when it does not exist.
    Database* dataSet(std::string_view code);
    /// Creates an empty data set (database or schema and its next-number store).
    Database& createDataSet(std::string_view code);
    /// Removes the data set `code` whole: its database or schema, its next numbers, its
    /// archive years and its folder. Tables opened on it must be gone first. A data set
    /// that does not exist leaves nothing to do.
    void dropDataSet(std::string_view code);
    /// The data set's next-number database, on a connection of its own.
    Database& recnos(std::string_view code);
    /// An archive year of a data set: the data set's database with the prefix y<year>__.
    Database* yearFolder(std::string_view code, int year);

    /// The folder of a data set: <home>/data/<code>.
    std::filesystem::path dataSetFolder(std::string_view code) const;
    /// A folder path (absolute or relative to home, either slash) as one of the databases;
    /// nullptr when the folder is none of the store's or does not exist.
    Database* resolveFolder(std::string_view folder);
    /// Folder text normalised: forward slashes, no trailing slash, absolute under home.
    std::string normaliseFolder(std::string_view folder) const;

private:
    std::unique_ptr<Connection> openSqlite(const std::filesystem::path& file, bool create,
                                           std::chrono::milliseconds busyTimeout);
    std::string dataSetSchema(std::string_view code) const;

    const SchemaRegistry& m_registry;
    StoreConfig m_config;
    std::unique_ptr<Connection> m_main;
    std::unique_ptr<Connection> m_local;
    std::map<std::string, std::unique_ptr<Connection>, std::less<>> m_recnosConnections;
    std::map<std::string, std::unique_ptr<LockBackend>, std::less<>> m_lockBackends;
    LockManager m_locks;  // after the backends: it releases through them when it goes
    std::unique_ptr<Database> m_installation;
    std::unique_ptr<Database> m_workstation;
    std::unique_ptr<Database> m_work;
    std::map<std::string, std::unique_ptr<Database>, std::less<>> m_dataSets;
    std::map<std::string, std::unique_ptr<Database>, std::less<>> m_recnos;
    std::map<std::string, std::unique_ptr<Database>, std::less<>> m_years;
};

}  // namespace quorvane::platform
