/*
 * Supplies the shared set-up for the maintenance tests: a registry filled with real and sample
 * tables, a ready session, and helpers that create, look up and read tables. A test gets its store
 * and data set from the base fixture, which asks `declare` for the tables. The session runs on a
 * second store over the same registry and configuration, so what it does can be checked from
 * outside through the fixture's store. Creating the tables takes one of two routes, depending on
 * the engine and on whether the store exists yet.
 */
#include "maintenance/maintenance_fixture.h"

#include <stdexcept>
#include <string>

#include "core/tables.h"
#include "maintenance/new_data_set.h"
#include "maintenance/tables.h"
#include "platform/store/store.h"

namespace quorvane::testing {

using platform::DatabaseKind;
using platform::FieldDef;
using platform::TableDef;
using platform::TagDef;

namespace {

// A sample stands in for a table only where the registry does not declare it already.
void addSample(platform::SchemaRegistry& registry, platform::TableDef def) {
    if (registry.find(def.name) == nullptr) {
        registry.add(std::move(def));
    }
}

}  // namespace

void declareMaintenanceSampleTables(platform::SchemaRegistry& registry) {
    // The tag `lastname` indexes the upper-cased name, so a seek for "BROWN" finds a row stored as
    // "brown".
    addSample(registry,
              TableDef{
                  .name = "cust",
                  .database = DatabaseKind::DataSet,
                  .fields = {FieldDef{"custnum", 'N', 10, 0}, FieldDef{"lastname", 'C', 20, 0},
                             FieldDef{"balance", 'N', 10, 2}, FieldDef{"notes", 'M', 10, 0}},
                  .tags = {TagDef{.name = "custnum", .expression = "custnum"},
                           TagDef{.name = "lastname", .expression = "upper(lastname)"}},
              });
    addSample(registry,
              TableDef{
                  .name = "datacfg",
                  .database = DatabaseKind::DataSet,
                  .fields = {FieldDef{"company", 'C', 30, 0}, FieldDef{"sqlver", 'L', 1, 0}},
                  .settingsRow = platform::SettingsRow::BlankRow,
              });
    // An upgrade of a data set made before this table was declared has to add it, which the
    // upgrade test checks through `createWhenMissing`.
    addSample(registry, TableDef{
                            .name = "applog",
                            .database = DatabaseKind::DataSet,
                            .fields = {FieldDef{"logdate", 'D', 8, 0}, FieldDef{"msg", 'C', 50, 0}},
                            .tags = {TagDef{.name = "logdate", .expression = "dtos(logdate)"}},
                            .createWhenMissing = true,
                        });
    // Without `createWhenMissing`, an upgrade for client 68 leaves this table absent, while a new
    // data set for client 68 gets it. `kbt_log` below differs in just that flag.
    addSample(registry, TableDef{
                            .name = "kbt_orders",
                            .database = DatabaseKind::DataSet,
                            .fields = {FieldDef{"ordernum", 'N', 10, 0}},
                            .clientCode = 68,
                        });
    addSample(registry, TableDef{
                            .name = "kbt_log",
                            .database = DatabaseKind::DataSet,
                            .fields = {FieldDef{"ordernum", 'N', 10, 0}},
                            .createWhenMissing = true,
                            .clientCode = 68,
                        });
    addSample(registry,
              TableDef{
                  .name = "cfg",
                  .database = DatabaseKind::Installation,
                  .fields = {FieldDef{"forceout", 'L', 1, 0}, FieldDef{"dfltdata", 'C', 40, 0}},
                  .settingsRow = platform::SettingsRow::BlankRow,
              });
    addSample(registry,
              TableDef{
                  .name = "manual",
                  .database = DatabaseKind::Installation,
                  .fields = {FieldDef{"number", 'N', 5, 0}, FieldDef{"title", 'C', 60, 0}},
                  .tags = {TagDef{.name = "number", .expression = "number"}},
              });
    addSample(registry,
              TableDef{
                  .name = "local_cfg",
                  .database = DatabaseKind::Workstation,
                  .fields = {FieldDef{"tempdir", 'C', 200, 0}, FieldDef{"last_atv", 'T', 8, 0}},
              });
    addSample(registry,
              TableDef{
                  .name = "srchtemp",
                  .database = DatabaseKind::Work,
                  .fields = {FieldDef{"custnum", 'N', 10, 0}, FieldDef{"selected", 'L', 1, 0}},
              });
}

void MaintenanceTest::TearDown() {
    // The session was built on the context, so it goes first. The context owns a store of its own,
    // which is released before the base fixture takes down its part.
    m_session.reset();
    m_context.reset();
    StoreTest::TearDown();
}

void MaintenanceTest::declare(platform::SchemaRegistry& registry) {
    // The samples come last because `addSample` gives way to a table already declared. The other
    // way round, a sample such as `cust` would be in place before the real declarations arrive.
    core::registerTables(registry);
    maintenance::registerTables(registry);
    declareMaintenanceSampleTables(registry);
}

core::Session& MaintenanceTest::session() {
    if (m_session) {
        return *m_session;
    }
    (void)dataSet();
    // The data set has to exist before this second store is made, which is why `dataSet()` is
    // called above for its effect alone.
    m_context = std::make_unique<platform::Context>(
        std::make_unique<platform::Store>(m_registry, m_config), m_ui, m_clock);
    m_session = std::make_unique<core::Session>(*m_context);
    core::Session& s = *m_session;
    const platform::StoreConfig& config = s.store().config();
    s.login.lastid = "JOE";
    s.startup.version = "1.0.0";
    // `datadir` is relative to the home folder, while `originaldir` and `tempdir` are full paths.
    // The current folder is derived from `originaldir`, so it is set after it.
    s.dataSet.originaldir = config.home.string();
    s.dataSet.datadir = "data/testdata";
    s.dataSet.tempdir = (config.workstation / "temp").string();
    s.setCurrentFolder(s.store().normaliseFolder(s.dataSet.originaldir));
    return s;
}

const platform::TableSchema& MaintenanceTest::schema(const std::string& name) {
    (void)store();
    // The registry is filled when the store is first made, so the call above has to come before
    // this lookup.
    const platform::TableSchema* table = m_registry.find(name);
    if (table == nullptr) {
        throw std::logic_error("no table " + name + " in the test registry");
    }
    return *table;
}

// The create functions return the number of tables made, or -1 when they refuse a database, so
// zero passes here as well.
void MaintenanceTest::createAllTables(int clientCode) {
    if (engine() == Engine::Sqlite && !m_store) {
        // Before the store is made the tables are a copy of a template made once per program.
        storeOnCopy(
            "maintenance tables client " + std::to_string(clientCode), [&](platform::Store& s) {
                // This throws because an ASSERT inside the lambda would leave just the lambda. The
                // client code is part of the template's name, so the templates of client 0 and
                // client 68 stay apart.
                if (maintenance::createDataSetTables(s.createDataSet("testdata"), clientCode) < 0 ||
                    maintenance::createInstallationTables(s.installation(), clientCode, kNow) < 0) {
                    throw std::runtime_error("the maintenance tables could not be made");
                }
            });
        // The workstation's tables are not in the template, so they are made here on the copied
        // store.
        ASSERT_GE(maintenance::createWorkstationTables(store().workstation(), clientCode), 0);
        return;
    }
    ASSERT_GE(maintenance::createDataSetTables(dataSet(), clientCode), 0);
    ASSERT_GE(maintenance::createInstallationTables(store().installation(), clientCode, kNow), 0);
    ASSERT_GE(maintenance::createWorkstationTables(store().workstation(), clientCode), 0);
}

void MaintenanceTest::execOnDataSet(const std::string& sql) {
    dataSet().connection().exec(sql);
}

std::string MaintenanceTest::storedTable(const std::string& table) {
    platform::Database& db = dataSet();
    // The suffix `__all` names the stored table; the plain physical name belongs to the view over
    // it.
    return db.qualified(db.physicalName(schema(table)) + "__all");
}

std::vector<platform::Record> MaintenanceTest::rows(platform::Table& table) {
    std::vector<platform::Record> out;
    // Follows the order and the deleted-row setting the table has at the time, and leaves it at
    // end of file. Callers that want deleted rows turn on `setShowDeleted` first.
    for (table.goTop(); !table.eof(); table.skip()) {
        out.push_back(table.record());
    }
    return out;
}

}  // namespace quorvane::testing
