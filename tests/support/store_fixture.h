#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "support/pg_test_databases.h"
#include "support/temp_dir.h"

namespace quorvane::testing {

using platform::Engine;

/// The engines this run tests, from QUORVANE_TEST_ENGINES ("sqlite", "postgres" or both,
/// comma-separated; default sqlite). PostgreSQL needs QUORVANE_TEST_PG_URI; when it is
/// asked for and missing, every PostgreSQL case fails (it is never skipped quietly).
std::vector<Engine> testEngines();
std::string engineName(const ::testing::TestParamInfo<Engine>& info);

/// A store configuration on a fresh folder: SQLite files under it, or the test server
/// with schema names unique to this test.
platform::StoreConfig testStoreConfig(Engine engine, const std::filesystem::path& folder);
/// Drops the PostgreSQL schemas a test configuration made (nothing for SQLite).
void dropTestSchemas(const platform::StoreConfig& config);

/// Base of store tests on both engines: a fresh folder, a registry the test fills in
/// declare(), and a store made on first use.
class StoreTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Tables the test needs; called once before the store is made.
    virtual void declare(platform::SchemaRegistry& registry) { (void)registry; }

    platform::Store& store();
    /// Makes the store on a copy of the template that `contents` names, filled by `build`
    /// through a store of its own on the template: on PostgreSQL a database of the case's
    /// own, the template made once per server and build (dropped in TearDown); on SQLite the
    /// template's files copied into the case's home, the template made once per test
    /// program. Only before the store is made.
    void storeOnCopy(const std::string& contents,
                     const std::function<void(platform::Store&)>& build);
    /// A second store on the same data, as another session would have.
    std::unique_ptr<platform::Store> secondStore();
    /// The data set "testdata", created on first use.
    platform::Database& dataSet();

    Engine engine() const { return GetParam(); }
    TempDir m_dir;
    platform::SchemaRegistry m_registry;
    platform::StoreConfig m_config;
    std::unique_ptr<platform::Store> m_store;
    std::unique_ptr<CaseDatabase> m_caseDatabase;
};

}  // namespace quorvane::testing

#define QUORVANE_INSTANTIATE_ENGINES(Suite)                                           \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                          \
                             ::testing::ValuesIn(::quorvane::testing::testEngines()), \
                             ::quorvane::testing::engineName)
