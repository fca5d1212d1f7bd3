#include "support/pg_test_databases.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/store/pg_connection.h"
#include "support/temp_dir.h"

namespace quorvane::testing {

namespace {

// FNV-1a: stable across builds and processes, unlike std::hash.
uint64_t fnv1a(std::string_view text) {
    uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string describe(const platform::SchemaRegistry& registry) {
    std::string out;
    for (const platform::TableSchema* table : registry.tables()) {
        const platform::TableDef& def = table->def();
        out += fmt::format("{}|{}|{}|{}|{}|{}\n", def.name, static_cast<int>(def.database),
                           def.createWhenMissing, static_cast<int>(def.settingsRow),
                           def.clientCode, def.layout);
        for (const platform::FieldDef& field : def.fields) {
            out += fmt::format(" f {} {} {} {}\n", field.name, field.type, field.width,
                               field.decimals);
        }
        for (const platform::TagDef& tag : def.tags) {
            out += fmt::format(" t {} {} {} {}\n", tag.name, tag.expression, tag.descending,
                               tag.unique);
        }
    }
    return out;
}

// The libraries that make a template's tables: a rebuilt one gives new templates, so a
// server kept running across builds never hands out tables made by older code.
std::string buildStamp() {
    std::string out;
    for (const char* file : {QUORVANE_TEST_LIBRARY_APP, QUORVANE_TEST_LIBRARY_PLATFORM,
                             QUORVANE_TEST_LIBRARY_SUPPORT}) {
        std::error_code timeError;
        std::error_code sizeError;
        auto time = std::filesystem::last_write_time(file, timeError);
        auto size = std::filesystem::file_size(file, sizeError);
        out += fmt::format("{} {} {}\n", file, timeError ? 0 : time.time_since_epoch().count(),
                           sizeError ? 0 : size);
    }
    return out;
}

bool databaseExists(platform::Connection& server, const std::string& name) {
    return server.queryInt("SELECT 1 FROM pg_database WHERE datname = ?", {platform::Value(name)})
        .has_value();
}

void makeTemplate(platform::Connection& server, const std::string& serverUri,
                  const std::string& name,
                  const std::function<void(const platform::StoreConfig&)>& build) {
    // Built under a name of its own and renamed when whole: a template that exists is
    // complete, whatever became of the program that made it.
    const std::string building = name + "_new";
    server.exec("DROP DATABASE IF EXISTS " + building + " WITH (FORCE)");
    server.exec("CREATE DATABASE " + building);
    try {
        TempDir folder;
        platform::StoreConfig config;
        config.home = folder.path() / "home";
        config.workstation = folder.path() / "ws";
        config.postgresUri = databaseUri(serverUri, building);
        build(config);
        // No one connects to a template, autovacuum included: a copy waits for every
        // session on its template to end.
        server.exec("ALTER DATABASE " + building + " WITH ALLOW_CONNECTIONS false");
        server.exec("ALTER DATABASE " + building + " RENAME TO " + name);
    } catch (...) {
        try {
            server.exec("DROP DATABASE IF EXISTS " + building + " WITH (FORCE)");
        } catch (const std::exception&) {
            // The next program to make this template drops it first.
        }
        throw;
    }
}

/// Case databases whose cases have ended, dropped as the next case's database is made or
/// when the program ends. Right after a case the server processes of its sessions are still
/// ending, and a drop would wait for them (a tenth of a second at a time).
class EndedCases {
public:
    ~EndedCases() { dropAll(); }
    void add(const std::string& serverUri, const std::string& name) {
        m_names.emplace_back(serverUri, name);
    }
    /// Drops the ended cases' databases on `server`, the server of `serverUri`.
    void dropOn(platform::Connection& server, const std::string& serverUri) {
        for (auto it = m_names.begin(); it != m_names.end();) {
            if (it->first != serverUri) {
                ++it;
                continue;
            }
            const std::string name = it->second;
            it = m_names.erase(it);
            server.exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        }
    }

private:
    void dropAll() {
        while (!m_names.empty()) {
            const std::string serverUri = m_names.front().first;
            try {
                platform::PgConnection server(serverUri);
                dropOn(server, serverUri);
            } catch (const std::exception&) {
                // The server goes with the test run; a database left behind harms no case.
                std::erase_if(m_names, [&](const auto& entry) { return entry.first == serverUri; });
            }
        }
    }

    std::vector<std::pair<std::string, std::string>> m_names;  // server, database
};

EndedCases& endedCases() {
    static EndedCases cases;
    return cases;
}

}  // namespace

std::string databaseUri(const std::string& uri, const std::string& database) {
    // A later dbname overrides the one a URI's path or an earlier keyword names.
    if (uri.starts_with("postgresql://") || uri.starts_with("postgres://")) {
        return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "dbname=" + database;
    }
    return uri + " dbname=" + database;
}

std::string templateName(const platform::SchemaRegistry& registry, std::string_view contents) {
    std::string text = describe(registry) + buildStamp();
    text += contents;
    return fmt::format("qtpl_{:016x}", fnv1a(text));
}

CaseDatabase::CaseDatabase(const std::string& serverUri, const std::string& templateName,
                           const std::function<void(const platform::StoreConfig&)>& build)
    : m_serverUri(serverUri) {
    static std::atomic<int> counter{0};
    m_name = fmt::format("qcase_{}_{}", getpid(), ++counter);
    platform::PgConnection server(serverUri);
    if (!databaseExists(server, templateName)) {
        // The lock is the session's: it goes with the connection whatever happens.
        const auto key = static_cast<int64_t>(fnv1a(templateName));
        (void)server.queryInt("SELECT 1 FROM pg_advisory_lock(?::int8)", {platform::Value(key)});
        if (!databaseExists(server, templateName)) {
            makeTemplate(server, serverUri, templateName, build);
        }
        (void)server.queryInt("SELECT 1 FROM pg_advisory_unlock(?::int8)",
                              {platform::Value(key)});
    }
    // A database left by an earlier process of the same number is no one's any more.
    server.exec("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
    server.exec("CREATE DATABASE " + m_name + " TEMPLATE " + templateName +
                " STRATEGY FILE_COPY");
    endedCases().dropOn(server, serverUri);
}

CaseDatabase::~CaseDatabase() {
    endedCases().add(m_serverUri, m_name);
}

}  // namespace quorvane::testing
