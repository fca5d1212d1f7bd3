/*
 * Sets up whole installations for tests and opens sessions on them. createInstallation either
 * fills the store in place or, when none exists yet, takes a copy of a template described by a
 * text; after that, tests add data sets, logins and rows through the fixture's store, while each
 * session gets a second store on the same configuration. m_sparesLeft carries the number of unused
 * spare data sets from the copy to fullDataSet. Sessions must be let go before the fixture's
 * store.
 */
#include "support/installation_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "core/passwords.h"
#include "app/schema_catalog.h"
#include "maintenance/new_data_set.h"
#include "platform/crypto/password_hash.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "support/child_processes.h"
#include "support/session_start.h"

namespace quorvane::testing {

namespace {

// Moves to the first row, or appends a blank one when the table is empty, and writes the fields
// there. Called again, it changes the same row instead of adding another. `table` must be a
// registered name, as the result of find is used unchecked.
void setFirstRow(platform::Database& database, const platform::SchemaRegistry& registry,
                 const std::string& table,
                 const std::vector<std::pair<std::string, platform::Value>>& fields) {
    auto t = database.open(*registry.find(table), table);
    t->goTop();
    if (t->eof()) {
        (void)t->appendBlank();
    }
    t->replace(fields);
}

// The numbers run from 1 to the count of spares; copyInstallation makes the names and fullDataSet
// uses them up from the highest down.
std::string spareCode(int number) {
    return "spare_" + std::to_string(number);
}

/// What an installation holds in its databases: the installation tables with the data
/// dictionary and the `switches` row, and the data sets with their tables.
void fillInstallation(platform::Store& s, const platform::SchemaRegistry& registry,
                      const std::vector<std::string>& dataSets, int clientCode) {
    // A fixed moment, the same as the clock of a SessionRig, so the stored times do not depend on
    // when a template was made.
    const platform::DateTime now(platform::Date(2024, 3, 5), 14, 7, 9);
    (void)maintenance::createInstallationTables(s.installation(), clientCode, now);
    for (const std::string& code : dataSets) {
        platform::Database& db =
            s.dataSet(code) != nullptr ? *s.dataSet(code) : s.createDataSet(code);
        (void)maintenance::createDataSetTables(db, clientCode);
    }
    setFirstRow(s.installation(), registry, "switches", {{"clinum", platform::Value(clientCode)}});
}

}  // namespace

// The work runs in other processes, so variables it changes in the test keep their old values
// here; results come back through its status or the data. References got earlier from newSession()
// or store() are dead after this call.
void InstallationTest::inChildWorkstations(
    int count, const std::function<int(ChildWorkstation& workstation, int index)>& work,
    platform::DateTime now, const std::string& dataSet) {
    // Sessions go before the store, as in TearDown. Database connections must not be carried into
    // child processes, so all are closed before the first child starts.
    m_sessions.clear();
    m_store.reset();
    const std::string datadir = m_config.home.string() + "/data/" + dataSet;
    runInChildProcesses(count, [&](int index) {
        ChildWorkstation workstation(m_registry, m_config, now, datadir);
        return work(workstation, index);
    });
    // A new store on the same configuration, so the test reads what the children wrote.
    m_store = std::make_unique<platform::Store>(m_registry, m_config);
}

void InstallationTest::TearDown() {
    // Sessions hold locks and connections of the store's data; they go first.
    m_sessions.clear();
    StoreTest::TearDown();
}

void InstallationTest::declare(platform::SchemaRegistry& registry) {
    app::registerAllTables(registry);
}

void InstallationTest::createInstallation(const std::vector<std::string>& dataSets,
                                          int clientCode) {
    if (!m_store) {
        copyInstallation(dataSets, clientCode);
        return;
    }
    platform::Store& s = store();
    // This way makes no spares, so m_sparesLeft is left alone and fullDataSet builds its tables
    // one by one.
    fillInstallation(s, m_registry, dataSets, clientCode);
    (void)maintenance::createWorkstationTables(s.workstation(), clientCode);
}

void InstallationTest::copyInstallation(const std::vector<std::string>& dataSets,
                                        int clientCode) {
    // Spares are PostgreSQL schemas taken by a rename; on SQLite fullDataSet makes its data
    // sets in place.
    const int spares = engine() == Engine::Postgres ? m_spareDataSets : 0;
    // The text names everything the template's content depends on, so different installations do
    // not share one. Client 0 with 2 spares and "maindata" gives "installation client 0 spares 2
    // data sets maindata". The order of the codes counts too.
    std::string contents =
        fmt::format("installation client {} spares {} data sets", clientCode, spares);
    for (const std::string& code : dataSets) {
        contents += " " + code;
    }
    // Holds the locals by reference, so it may run only while this function does.
    const auto build = [&](platform::Store& s) {
        fillInstallation(s, m_registry, dataSets, clientCode);
        for (int n = 1; n <= spares; ++n) {
            (void)maintenance::createDataSetTables(s.createDataSet(spareCode(n)), 0);
        }
    };
    storeOnCopy(contents, build);
    m_sparesLeft = spares;
    // What the databases cannot hold is made for each case: the workstation's tables and the
    // data sets' folders.
    (void)maintenance::createWorkstationTables(m_store->workstation(), clientCode);
    for (const std::string& code : dataSets) {
        std::filesystem::create_directories(m_store->dataSetFolder(code));
    }
}

platform::Database& InstallationTest::fullDataSet(const std::string& code,
                                                  const std::set<std::string>& leaveOut) {
    platform::Store& s = store();
    // Zero on SQLite, for an installation made in place and once the spares are used up; the
    // tables are then created below.
    if (m_sparesLeft > 0) {
        // The store names a data set's schema after its code, as it finds it by the name.
        const std::string& prefix = m_config.schemaPrefix;
        // With 2 spares left and the code "Shop", the schema ending in ds_spare_2 becomes ds_shop,
        // and the count drops to 1 after its use in the name.
        s.connection().exec("ALTER SCHEMA " + prefix + "ds_" + spareCode(m_sparesLeft--) +
                            " RENAME TO " + prefix + "ds_" + platform::lower(code));
        std::filesystem::create_directories(s.dataSetFolder(code));
        platform::Database& db = s.createDataSet(code);
        // A spare comes with its full set of tables, so those to leave out are dropped afterwards.
        // CASCADE also removes what depends on the table, which would otherwise stop the drop.
        for (const std::string& name : leaveOut) {
            const platform::TableSchema& table = m_registry.get(name);
            s.connection().exec("DROP TABLE " + db.qualified(db.physicalName(table) + "__all") +
                                " CASCADE");
        }
        return db;
    }
    platform::Database& db = s.createDataSet(code);
    // The next-number tables live in a database of their own, so the same loop runs for both, and
    // kind() picks the tables that belong to each.
    for (platform::Database* target : {&db, &s.recnos(code)}) {
        // One transaction: each table made alone would re-read every attached schema.
        platform::Transaction tx(target->connection());
        for (const platform::TableSchema* table : m_registry.tables(target->kind())) {
            // Passes over tables special to one client, those named in `leaveOut`, which must be
            // in lower case to match, and those already there.
            if (table->def().clientCode != 0 || leaveOut.contains(platform::lower(table->name())) ||
                target->hasTable(*table)) {
                continue;
            }
            target->createTable(*table);
        }
        tx.commit();
    }
    return db;
}

SessionRig& InstallationTest::newDataSetSession(const std::string& code) {
    SessionRig& rig = newSession();
    // Set after newSession has run startSession, so the start-up cannot replace it.
    rig.session->dataSet.datadir = store().config().home.string() + "/data/" + code;
    return rig;
}

SessionRig& InstallationTest::newSession() {
    // Called for its effect: the fixture's store is there before the session opens its own on the
    // same data.
    store();
    auto rig = std::make_unique<SessionRig>();
    // The context is built on parts of the rig and given pointers to others. The rig therefore
    // stays on the heap, and when m_sessions grows only the unique_ptr moves, so the returned
    // reference stays good.
    rig->context = std::make_unique<platform::Context>(
        std::make_unique<platform::Store>(m_registry, m_config), rig->ui, rig->clock);
    rig->context->setReports(&rig->reports);
    rig->context->setScreens(&rig->screens);
    rig->session = std::make_unique<core::Session>(*rig->context);
    startSession(*rig->session);
    m_sessions.push_back(std::move(rig));
    return *m_sessions.back();
}

void InstallationTest::addLogin(const std::string& id, const std::string& password, int privilege,
                                bool supervisor, bool active) {
    std::string stored;
    std::string hash;
    // A marker is stored scrambled in `password` with an empty hash; a real password leaves
    // `password` empty and fills only `password_hash`.
    if (password == core::kNoPasswordMarker || password == core::kNewPasswordMarker) {
        stored = core::Scramble(password);
    } else {
        hash = core::storedPasswordHash(password, platform::PasswordHashCost::minimum());
    }
    appendRow(store().installation(), "logins",
              {{"sales_id", platform::Value(id)},
               {"salesname", platform::Value("User " + id)},
               {"password", platform::Value(stored)},
               {"password_hash", platform::Value(hash)},
               {"privilege", platform::Value(privilege)},
               {"supervisor", platform::Value(supervisor)},
               {"active", platform::Value(active)}});
}

void InstallationTest::setInstallationRow(
    const std::string& table, const std::vector<std::pair<std::string, platform::Value>>& fields) {
    setFirstRow(store().installation(), m_registry, table, fields);
}

void InstallationTest::appendRow(
    platform::Database& database, const std::string& table,
    const std::vector<std::pair<std::string, platform::Value>>& fields) {
    const platform::TableSchema& schema = *m_registry.find(table);
    auto t = database.open(schema, table);
    // The record is built from the open table's schema, so columns not named in `fields` keep the
    // record's starting values.
    platform::Record row(t->schema());
    for (const auto& [name, value] : fields) {
        row.set(name, value);
    }
    (void)t->append(row);
}

void InstallationTest::emptyTables(platform::Database& database,
                                   const std::vector<const char*>& tables) {
    for (const char* table : tables) {
        // The delete goes straight to the "__all" table by SQL, past the table layer, and so
        // reaches rows marked as deleted.
        database.connection().exec(
            "DELETE FROM " +
            database.qualified(database.physicalName(*m_registry.find(table)) + "__all"));
    }
}

platform::Value InstallationTest::firstRowValue(platform::Database& database,
                                                const std::string& table,
                                                const std::string& field) {
    const platform::TableSchema& schema = *m_registry.find(table);
    auto t = database.open(schema, table);
    t->goTop();
    // An empty table gives an empty string, whatever the type of the field.
    return t->eof() ? platform::Value(std::string()) : t->get(field);
}

platform::Value InstallationTest::loginField(const std::string& id, const std::string& field) {
    auto logins = store().installation().open(*m_registry.find("logins"), "logins");
    // The seek searches by the current order, so the order on sales_id must be set first. These
    // are EXPECT_ checks because ASSERT_ cannot be used in a function that returns a value.
    EXPECT_TRUE(logins->setOrder("sales_id"));
    EXPECT_TRUE(logins->seek(platform::Value(id), platform::SeekMode::Exact)) << id;
    return logins->get(field);
}

}  // namespace quorvane::testing
