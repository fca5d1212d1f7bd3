/*
 * Builds the store configurations and stores that parameterised tests run on, once per engine
 * named in the environment. SetUp only prepares m_config; the store itself comes later, from
 * store() on first use or from storeOnCopy, and both run declare() on the shared registry first.
 * On PostgreSQL a case is kept apart either by a schema prefix of its own or by a database of its
 * own, and TearDown clears up both.
 */
#include "support/store_fixture.h"

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

#include "platform/store/connection.h"
#include "platform/store/pg_connection.h"
#include "support/sqlite_templates.h"

namespace quorvane::testing {

std::vector<Engine> testEngines() {
    const char* env = std::getenv("QUORVANE_TEST_ENGINES");
    std::string list = env != nullptr && *env != '\0' ? env : "sqlite";
    std::vector<Engine> engines;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item == "sqlite") {
            engines.push_back(Engine::Sqlite);
        } else if (item == "postgres") {
            engines.push_back(Engine::Postgres);
        }
    }
    return engines;
}

std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

platform::StoreConfig testStoreConfig(Engine engine, const std::filesystem::path& folder) {
    platform::StoreConfig config;
    config.home = folder / "home";
    config.workstation = folder / "ws";
    std::filesystem::create_directories(config.home);
    std::filesystem::create_directories(config.workstation);
    if (engine == Engine::Postgres) {
        const char* uri = std::getenv("QUORVANE_TEST_PG_URI");
        if (uri == nullptr || *uri == '\0') {
            ADD_FAILURE() << "PostgreSQL tests need QUORVANE_TEST_PG_URI (scripts/test sets it)";
            throw std::runtime_error("no PostgreSQL test server");
        }
        // The process id keeps test programs apart and the counter keeps calls within one apart:
        // process 4711 gets "t4711_1_", then "t4711_2_". The closing underscore matters to
        // dropTestSchemas, which matches by prefix: without it "t4711_1" would also match the
        // schemas of "t4711_12".
        static std::atomic<int> counter{0};
        config.postgresUri = uri;
        config.schemaPrefix =
            "t" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_";
    }
    return config;
}

void dropTestSchemas(const platform::StoreConfig& config) {
    // Every name starts with an empty prefix, so without this check the query would list all
    // schemas of the database. storeOnCopy clears the prefix, which makes this a no-op for its
    // cases.
    if (config.postgresUri.empty() || config.schemaPrefix.empty()) {
        return;
    }
    platform::PgConnection connection(config.postgresUri);
    auto st = connection.prepare("SELECT nspname FROM pg_namespace WHERE starts_with(nspname, ?)");
    st->bind(1, platform::Value(config.schemaPrefix));
    std::vector<std::string> names;
    while (st->step()) {
        names.push_back(st->columnText(0));
    }
    for (const auto& name : names) {
        connection.exec("DROP SCHEMA IF EXISTS \"" + name + "\" CASCADE");
    }
}

void StoreTest::SetUp() {
    m_config = testStoreConfig(GetParam(), m_dir.path());
}

void StoreTest::TearDown() {
    // The store goes first, so that it no longer uses the schemas or the case's database when they
    // are dropped.
    m_store.reset();
    dropTestSchemas(m_config);
    m_caseDatabase.reset();
}

platform::Store& StoreTest::store() {
    if (!m_store) {
        declare(m_registry);
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
    }
    return *m_store;
}

void StoreTest::storeOnCopy(const std::string& contents,
                            const std::function<void(platform::Store&)>& build) {
    declare(m_registry);
    if (engine() == Engine::Sqlite) {
        m_store = storeOnSqliteCopy(m_registry, m_config, contents, build);
        return;
    }
    const platform::SchemaRegistry& registry = m_registry;
    m_caseDatabase = std::make_unique<CaseDatabase>(
        m_config.postgresUri, templateName(m_registry, contents),
        [&](const platform::StoreConfig& config) {
            platform::Store s(registry, config);
            build(s);
        });
    // The copy holds the template's schemas, named without a prefix.
    m_config.postgresUri = m_caseDatabase->uri();
    // Later calls of secondStore() read this same configuration, so they open the copy too.
    m_config.schemaPrefix.clear();
    m_store = std::make_unique<platform::Store>(m_registry, m_config);
}

std::unique_ptr<platform::Store> StoreTest::secondStore() {
    // Makes sure the registry is declared and the data exists before another store opens on them.
    store();
    return std::make_unique<platform::Store>(m_registry, m_config);
}

platform::Database& StoreTest::dataSet() {
    if (auto* db = store().dataSet("testdata")) {
        return *db;
    }
    return store().createDataSet("testdata");
}

}  // namespace quorvane::testing
