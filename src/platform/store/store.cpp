/*
 * Opens the program's databases and maps folder names to them. The constructor opens a local
 * SQLite file and a main connection, which is a PostgreSQL session when postgresUri is set and
 * otherwise an in-memory SQLite database with files attached to it. Data sets, their recnos
 * databases and their year folders are opened on first request and kept in maps, so later calls
 * get the same object. Database objects use connections and lock backends that the store owns, so
 * they are destroyed before those connections, both in the destructor and when a data set is
 * dropped.
 */
#include "platform/store/store.h"
#include "platform/store/view_sql.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/store/dialect.h"
#include "platform/store/pg_connection.h"
#include "platform/store/sqlite_connection.h"
#include "platform/store/store_error.h"

namespace quorvane::platform {
namespace fs = std::filesystem;

namespace {

// Tries four sources in turn, counting an empty variable as unset. The first names the folder
// itself; the others name a base to which quorvane/leaf is added. With only HOME=/home/u set, the
// home folder becomes /home/u/.local/share/quorvane/home.
fs::path envPath(const char* name, const char* xdg, const char* xdgDefault, const char* leaf) {
    if (const char* v = std::getenv(name); v != nullptr && *v != '\0') {
        return fs::path(v);
    }
    fs::path base;
    if (const char* x = std::getenv(xdg); x != nullptr && *x != '\0') {
        base = x;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = fs::path(home) / xdgDefault;
    } else {
        base = fs::temp_directory_path();
    }
    return base / "quorvane" / leaf;
}

// A code becomes both a folder name and part of an unquoted schema name, so it is held to 1 to 40
// lower-case letters, digits and underscores. That shuts out slashes, dots and quotes.
bool isCode(std::string_view code) {
    if (code.empty() || code.size() > 40) {
        return false;
    }
    for (char c : code) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

// Returns the trimmed, lower-case form, which callers must use from then on, since the maps are
// keyed by it.
std::string requireCode(std::string_view code) {
    std::string c = lower(alltrim(code));
    if (!isCode(c)) {
        throw StoreError(StoreErrorCode::InvalidPath, "Invalid path or file name: data/" + c);
    }
    return c;
}

}  // namespace

StoreConfig StoreConfig::fromEnvironment() {
    StoreConfig c;
    c.home = envPath("QUORVANE_HOME", "XDG_DATA_HOME", ".local/share", "home");
    c.workstation =
        envPath("QUORVANE_WORKSTATION", "XDG_STATE_HOME", ".local/state", "workstation");
    // A variable that is set but empty leaves the URI empty, which selects SQLite.
    if (const char* db = std::getenv("QUORVANE_DATABASE"); db != nullptr) {
        c.postgresUri = db;
    }
    return c;
}

std::unique_ptr<Connection> Store::openSqlite(const fs::path& file, bool create,
                                              std::chrono::milliseconds busyTimeout) {
    SqliteOptions options;
    options.create = create;
    options.synchronous = m_config.sqliteSynchronous;
    options.busyTimeout = busyTimeout;
    return std::make_unique<SqliteConnection>(file, options);
}

Store::Store(const SchemaRegistry& registry, StoreConfig config)
    : m_registry(registry), m_config(std::move(config)) {
    // Made absolute before first use, so a later change of working directory cannot move the
    // store, and the paths serve as stable keys for lock backends.
    m_config.home = fs::absolute(m_config.home).lexically_normal();
    m_config.workstation = fs::absolute(m_config.workstation).lexically_normal();
    fs::create_directories(m_config.home);
    // Creates the workstation folder as well, which local.db needs before it can be opened.
    fs::create_directories(m_config.workstation / "temp");

    m_local = openSqlite(m_config.workstation / "local.db", true, m_config.busyTimeout);
    // The map owns the backend; the Database gets a bare pointer to it.
    auto& wsLocks = m_lockBackends[(m_config.workstation / "local.db").string()];
    wsLocks = std::make_unique<OfdLockBackend>((m_config.workstation / "local.db.lock").string());
    m_workstation = std::make_unique<Database>(*this, DatabaseKind::Workstation,
                                               normaliseFolder(m_config.workstation.string()),
                                               *m_local, "main", "", wsLocks.get());

    std::string installSchema;
    LockBackend* installLocks = nullptr;
    if (m_config.postgresUri.empty()) {
        SqliteOptions options;
        options.synchronous = m_config.sqliteSynchronous;
        options.busyTimeout = m_config.busyTimeout;
        options.wal = false;  // the main database is in memory; attached files use WAL
        // An empty main database serves as a host: the installation and each data set are attached
        // as schemas, so one connection reaches them all.
        auto main = std::make_unique<SqliteConnection>(":memory:", options);
        main->attach(m_config.home / "install.db", "install", true);
        // The attach above needs the SqliteConnection type, so it comes before the pointer moves
        // into m_main as a plain Connection.
        m_main = std::move(main);
        installSchema = "install";
        auto& l = m_lockBackends[(m_config.home / "install.db").string()];
        l = std::make_unique<OfdLockBackend>((m_config.home / "install.db.lock").string());
        installLocks = l.get();
    } else {
        m_main = std::make_unique<PgConnection>(m_config.postgresUri);
        installSchema = m_config.schemaPrefix + "install";
        m_main->exec("CREATE SCHEMA IF NOT EXISTS " + installSchema);
        auto& l = m_lockBackends["postgres"];
        // The lock backend has a session of its own, apart from the one that runs statements.
        // dataSet and recnos later find it under the key "postgres".
        l = std::make_unique<PgLockBackend>(std::make_unique<PgConnection>(m_config.postgresUri));
        installLocks = l.get();
    }
    m_installation = std::make_unique<Database>(*this, DatabaseKind::Installation,
                                                normaliseFolder(m_config.home.string()), *m_main,
                                                installSchema, "", installLocks);
    // Work tables live on the main connection, in the dialect's work schema, so statements can
    // combine them with data set tables. This database gets no lock backend.
    m_work = std::make_unique<Database>(*this, DatabaseKind::Work,
                                        normaliseFolder((m_config.workstation / "temp").string()),
                                        *m_main, m_main->dialect().workSchema(), "", nullptr);
}

Store::~Store() {
    // Tables opened on these databases must be gone before the connections close.
    m_years.clear();
    // Only the Database objects are dropped here; the connections they use are left to the member
    // destructors, which run after this body.
    m_recnos.clear();
    m_dataSets.clear();
    m_work.reset();
    m_installation.reset();
    m_workstation.reset();
}

Engine Store::engine() const {
    return m_main->engine();
}

// With prefix "t_", code "sales" gives "t_ds_sales" on PostgreSQL. SQLite needs no prefix, as its
// schema names exist only within this store's own connection.
std::string Store::dataSetSchema(std::string_view code) const {
    std::string schema = "ds_" + std::string(code);
    return m_config.postgresUri.empty() ? schema : m_config.schemaPrefix + schema;
}

// Normalises the code but does not check it; callers validate it through isCode or requireCode.
fs::path Store::dataSetFolder(std::string_view code) const {
    return m_config.home / "data" / lower(alltrim(code));
}

// Returns null for a malformed code or a data set that does not exist, and never creates one. The
// pointer stays owned by m_dataSets and is good until the set is dropped or the store is
// destroyed.
Database* Store::dataSet(std::string_view code) {
    std::string c = lower(alltrim(code));
    if (!isCode(c)) {
        return nullptr;
    }
    if (auto it = m_dataSets.find(c); it != m_dataSets.end()) {
        return it->second.get();
    }
    std::string schema = dataSetSchema(c);
    LockBackend* locks = nullptr;
    if (m_config.postgresUri.empty()) {
        fs::path file = dataSetFolder(c) / "data.db";
        // Checked first so that a missing data set yields null, where attach would throw
        // InvalidPath.
        if (!fs::exists(file)) {
            return nullptr;
        }
        // The cast holds because the constructor makes m_main a SqliteConnection whenever
        // postgresUri is empty.
        static_cast<SqliteConnection&>(*m_main).attach(file, schema, false);
        auto& l = m_lockBackends[file.string()];
        l = std::make_unique<OfdLockBackend>(file.string() + ".lock");
        locks = l.get();
    } else {
        if (!m_main->queryInt("SELECT 1 FROM pg_namespace WHERE nspname = ?", {Value(schema)})) {
            return nullptr;
        }
        locks = m_lockBackends["postgres"].get();
    }
    auto db = std::make_unique<Database>(*this, DatabaseKind::DataSet,
                                         normaliseFolder(dataSetFolder(c).string()), *m_main,
                                         schema, "", locks);
    // Runs once per opening, before the database is handed out; later calls return from the map
    // above.
    repairViews(*db);
    return m_dataSets.emplace(c, std::move(db)).first->second.get();
}

Database& Store::createDataSet(std::string_view code) {
    std::string c = requireCode(code);
    if (Database* existing = dataSet(c)) {
        return *existing;
    }
    fs::create_directories(dataSetFolder(c));
    if (m_config.postgresUri.empty()) {
        SqliteOptions options;
        options.synchronous = m_config.sqliteSynchronous;
        // Opened only so that the file exists. It closes at the end of this block, and dataSet
        // below then attaches the file to the main connection.
        SqliteConnection create(dataSetFolder(c) / "data.db", options);
        (void)create;
    } else {
        m_main->exec("CREATE SCHEMA IF NOT EXISTS " + dataSetSchema(c));
    }
    Database* db = dataSet(c);
    if (db == nullptr) {
        throw StoreError(StoreErrorCode::InvalidPath, "data set " + c + " could not be made");
    }
    // Opens the recnos database now, so that it is set up along with the data set. It must follow
    // dataSet, because recnos throws for a set that cannot be found.
    recnos(c);
    return *db;
}

void Store::dropDataSet(std::string_view code) {
    const std::string c = requireCode(code);
    // This also opens a set not used so far, so on SQLite there is an attached schema to detach
    // below. A set that does not exist is left as a quiet no-op.
    Database* db = dataSet(c);
    if (db == nullptr) {
        return;
    }
    // Copied, because db is destroyed when its map entry is erased.
    const std::string schema = db->schemaName();
    // Year keys look like "sales/2024". The slash in the prefix keeps dropping "sales" from also
    // matching "sales2/2024".
    std::erase_if(m_years, [&c](const auto& year) { return year.first.starts_with(c + "/"); });
    m_recnos.erase(c);
    // Follows the erase of the recnos Database, which holds a reference to this connection.
    m_recnosConnections.erase(c);
    m_dataSets.erase(c);
    if (m_config.postgresUri.empty()) {
        static_cast<SqliteConnection&>(*m_main).detach(schema);
    } else {
        m_main->exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
    }
    std::error_code error;
    // The error_code form does not throw on a file system failure, which is reported as a
    // StoreError instead. By then the schema and the cached objects are already gone.
    fs::remove_all(dataSetFolder(c), error);
    if (error) {
        throw StoreError(StoreErrorCode::InvalidPath,
                         "could not remove " + dataSetFolder(c).string() + ": " + error.message());
    }
}

Database& Store::recnos(std::string_view code) {
    std::string c = requireCode(code);
    if (auto it = m_recnos.find(c); it != m_recnos.end()) {
        return *it->second;
    }
    if (dataSet(c) == nullptr) {
        throw StoreError(StoreErrorCode::InvalidPath,
                         "Invalid path or file name: " + dataSetFolder(c).string());
    }
    std::string schema;
    LockBackend* locks = nullptr;
    // On either engine the recnos database gets its own connection, so its transactions begin and
    // end independently of those on m_main.
    std::unique_ptr<Connection> connection;
    if (m_config.postgresUri.empty()) {
        fs::path file = dataSetFolder(c) / "recnos.db";
        // Opening sets the journal mode, which waits for a workstation that is opening or
        // closing the file at the same moment as long as any other write does. After that
        // each request for a row is one short try; the caller counts and repeats them.
        connection = openSqlite(file, true, m_config.busyTimeout);
        static_cast<SqliteConnection&>(*connection).setBusyTimeout(kRecnosBusyTimeout);
        schema = "main";
        auto& l = m_lockBackends[file.string()];
        l = std::make_unique<OfdLockBackend>(file.string() + ".lock");
        locks = l.get();
    } else {
        connection = std::make_unique<PgConnection>(m_config.postgresUri);
        schema = dataSetSchema(c);
        locks = m_lockBackends["postgres"].get();
    }
    // Taken before the pointer moves into the map; the move passes on ownership and leaves the
    // object where it is, so the reference stays valid.
    Connection& conn = *connection;
    m_recnosConnections.emplace(c, std::move(connection));
    auto db = std::make_unique<Database>(*this, DatabaseKind::Recnos,
                                         normaliseFolder(dataSetFolder(c).string()), conn, schema,
                                         "", locks);
    return *m_recnos.emplace(c, std::move(db)).first->second;
}

// A year is not a database of its own: it shares the data set's connection, schema and locks, and
// its tables are told apart by a name prefix, "y2024__" for 2024. Null means an unknown data set
// or a year outside 1900 to 9999; whether the folder exists is not checked.
Database* Store::yearFolder(std::string_view code, int year) {
    Database* ds = dataSet(code);
    if (ds == nullptr || year < 1900 || year > 9999) {
        return nullptr;
    }
    // dropDataSet finds a set's years by the part up to the slash, so both must keep this form.
    std::string key = lower(alltrim(code)) + "/" + std::to_string(year);
    if (auto it = m_years.find(key); it != m_years.end()) {
        return it->second.get();
    }
    auto db = std::make_unique<Database>(
        *this, DatabaseKind::DataSet,
        normaliseFolder((dataSetFolder(code) / std::to_string(year)).string()), ds->connection(),
        ds->schemaName(), "y" + std::to_string(year) + "__", ds->lockBackend());
    return m_years.emplace(key, std::move(db)).first->second.get();
}

std::string Store::normaliseFolder(std::string_view folder) const {
    std::string f(folder);
    // Must come before fs::path is built, since on POSIX a backslash is an ordinary character in a
    // file name.
    for (char& ch : f) {
        if (ch == '\\') {
            ch = '/';
        }
    }
    fs::path p(f);
    if (p.is_relative()) {
        p = m_config.home / p;
    }
    // Resolves "." and ".." by text alone, without touching the disk. With home /srv/q,
    // "data\Sales\" ends up as /srv/q/data/Sales; letter case is kept.
    std::string out = p.lexically_normal().string();
    // lexically_normal keeps a trailing slash, which would defeat comparisons. The size test
    // leaves the root "/" intact.
    while (out.size() > 1 && out.back() == '/') {
        out.pop_back();
    }
    return out;
}

Database* Store::resolveFolder(std::string_view folder) {
    std::string f = normaliseFolder(folder);
    std::string home = normaliseFolder(m_config.home.string());
    std::string ws = normaliseFolder(m_config.workstation.string());
    // Folder names are compared without regard to case, though normaliseFolder preserves it.
    auto same = [](const std::string& a, const std::string& b) { return lower(a) == lower(b); };
    if (same(f, home)) {
        return m_installation.get();
    }
    if (same(f, ws)) {
        return m_workstation.get();
    }
    // Both names lead to the one work database.
    if (same(f, ws + "/temp") || same(f, ws + "/temp2")) {
        return m_work.get();
    }
    std::string dataRoot = home + "/data/";
    if (lower(f).starts_with(lower(dataRoot))) {
        std::string rest = f.substr(dataRoot.size());
        size_t slash = rest.find('/');
        // Without a slash the count is npos, so the whole rest is the code. "sales/2024" splits
        // into "sales" and "2024".
        std::string code = lower(rest.substr(0, slash));
        if (slash == std::string::npos) {
            return dataSet(code);
        }
        std::string year = rest.substr(slash + 1);
        // Four digits exactly, so stoi can neither throw nor overflow. "0123" passes here but
        // yearFolder turns it down, and a deeper path such as "2024/x" falls through to null.
        if (year.size() == 4 && year.find_first_not_of("0123456789") == std::string::npos) {
            return yearFolder(code, std::stoi(year));
        }
    }
    return nullptr;
}

}  // namespace quorvane::platform
