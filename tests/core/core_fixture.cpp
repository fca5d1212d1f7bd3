/*
 * Builds a core session over the data set "testdata" for tests, together with a scripted Ui that
 * runs a test's hook before it answers a box. The first call of session() creates the tables
 * through the fixture's own store, then opens a second store on the same registry and config and
 * puts the context and session on top; later calls hand back the same session. What m_notCreated
 * leaves out is read during that first call, so a test fills it beforehand. sessionDataSet() goes
 * through the session's store, while otherDataSet() and addRow() go through the fixture's, which
 * lets one test play two sessions on the same data.
 */
#include "core/core_fixture.h"

#include "core/tables.h"
#include "maintenance/tables.h"
#include "platform/store/store.h"

#include <filesystem>

namespace quorvane::testing {

using platform::DatabaseKind;
using platform::FieldDef;
using platform::TableDef;
using platform::TagDef;

// The hook runs before the scripted answer is fetched, so whatever it changes is already in place
// when the caller acts on that answer. An unset hook is skipped because calling an empty
// std::function throws.
platform::ErrorBoxChoice HookedUi::fileErrorBox(const platform::OpenErrorDetails& details,
                                                const std::function<void()>& print,
                                                bool supportLogin) {
    if (beforeErrorBox) {
        beforeErrorBox(details);
    }
    return ScriptedUi::fileErrorBox(details, print, supportLogin);
}

// Shares beforeErrorBox with fileErrorBox, so a hook that counts its calls counts both kinds of
// box.
platform::ErrorBoxChoice HookedUi::changeFolderBox(const platform::OpenErrorDetails& details,
                                                   const std::function<void()>& print) {
    if (beforeErrorBox) {
        beforeErrorBox(details);
    }
    return ScriptedUi::changeFolderBox(details, print);
}

platform::BoxAnswer HookedUi::systemBox(const platform::SystemBox& box) {
    if (beforeSystemBox) {
        beforeSystemBox(box);
    }
    return ScriptedUi::systemBox(box);
}

void declareSampleTables(platform::SchemaRegistry& registry) {
    registry.add(TableDef{
        .name = "cust",
        .database = DatabaseKind::DataSet,
        .fields = {FieldDef{"custnum", 'N', 10, 0}, FieldDef{"lastname", 'C', 20, 0},
                   FieldDef{"balance", 'N', 10, 2}},
        .tags = {TagDef{.name = "custnum", .expression = "custnum"},
                 TagDef{.name = "lastname", .expression = "upper(lastname)"}},
    });
    registry.add(TableDef{
        .name = "orders",
        .database = DatabaseKind::DataSet,
        .fields = {FieldDef{"ordernum", 'N', 10, 0}, FieldDef{"backodrnum", 'C', 10, 0},
                   FieldDef{"custnum", 'N', 10, 0}},
        .tags = {TagDef{.name = "ordernum", .expression = "ordernum"},
                 TagDef{.name = "backodrnum", .expression = "backodrnum"},
                 TagDef{.name = "custnum", .expression = "custnum"}},
    });
    registry.add(TableDef{
        .name = "giftcert",
        .database = DatabaseKind::DataSet,
        .fields = {FieldDef{"gc_gcnum", 'N', 10, 0}, FieldDef{"gc_amount", 'N', 10, 2}},
        .tags = {TagDef{.name = "gc_gcnum", .expression = "gc_gcnum"}},
    });
    registry.add(TableDef{
        .name = "cfg",
        .database = DatabaseKind::Installation,
        .fields = {FieldDef{"forceout", 'L', 1, 0}, FieldDef{"dfltdata", 'C', 40, 0}},
        .settingsRow = platform::SettingsRow::BlankRow,
    });
    registry.add(TableDef{
        .name = "logins",
        .database = DatabaseKind::Installation,
        .fields = {FieldDef{"loginid", 'C', 10, 0}, FieldDef{"salesname", 'C', 30, 0},
                   FieldDef{"icvernum", 'C', 10, 0}, FieldDef{"logdir", 'C', 100, 0}},
        .tags = {TagDef{.name = "loginid", .expression = "upper(loginid)"}},
    });
}

void CoreTest::TearDown() {
    // The session is built on the context and the context owns the second store, so they go in
    // that order, and both before the base class takes down what it set up.
    m_session.reset();
    m_context.reset();
    StoreTest::TearDown();
}

void CoreTest::declare(platform::SchemaRegistry& registry) {
    // The core's own tables and the dictionary; the sample tables stand in for the rest.
    core::registerTables(registry);
    maintenance::registerTables(registry);
    declareSampleTables(registry);
    declareTables(registry);
}

namespace {

/// The tables of the registry but those named, empty, in the databases of `kinds` (the data
/// set "testdata" made before).
void createTables(platform::Store& store, const platform::SchemaRegistry& registry,
                  const std::set<std::string>& notCreated, const std::set<DatabaseKind>& kinds) {
    for (const platform::TableSchema* table : registry.tables()) {
        // A name in notCreated stays declared in the registry but gets no table, which is how a
        // test meets a missing one.
        if (notCreated.contains(table->name()) || !kinds.contains(table->database())) {
            continue;
        }
        // Stays null for Work tables, which are therefore not created here, and for a data set the
        // store does not return.
        platform::Database* db = nullptr;
        switch (table->database()) {
            case DatabaseKind::DataSet:
                db = store.dataSet("testdata");
                break;
            case DatabaseKind::Recnos:
                db = &store.recnos("testdata");
                break;
            case DatabaseKind::Installation:
                db = &store.installation();
                break;
            case DatabaseKind::Workstation:
                db = &store.workstation();
                break;
            case DatabaseKind::Work:
                break;
        }
        // Tables that exist already are left alone with their rows, so this can run over a store
        // that is partly filled.
        if (db != nullptr && !db->hasTable(*table)) {
            db->createTable(*table);
        }
    }
}

}  // namespace

core::Session& CoreTest::session() {
    if (m_session) {
        return *m_session;
    }
    // Workstation is left out here because its tables are created separately below, whichever
    // branch was taken.
    const std::set<DatabaseKind> stored = {DatabaseKind::DataSet, DatabaseKind::Recnos,
                                           DatabaseKind::Installation};
    if (engine() == platform::Engine::Postgres && !m_store) {
        std::string contents = "core tables of testdata but";
        // The set iterates in sorted order, so the same names give the same text however a test
        // inserted them: "orders" and "cust" give "core tables of testdata but cust orders".
        for (const std::string& name : m_notCreated) {
            contents += " " + name;
        }
        storeOnCopy(contents, [&](platform::Store& s) {
            (void)s.createDataSet("testdata");
            createTables(s, m_registry, m_notCreated, stored);
        });
        // The data set's folder and the workstation's tables are the case's own.
        std::filesystem::create_directories(store().dataSetFolder("testdata"));
    } else {
        (void)dataSet();
        createTables(store(), m_registry, m_notCreated, stored);
    }
    createTables(store(), m_registry, m_notCreated, {DatabaseKind::Workstation});
    // The context gets a store of its own on the same config, opened after the tables have been
    // created through the fixture's store.
    m_context = std::make_unique<platform::Context>(
        std::make_unique<platform::Store>(m_registry, m_config), m_ui, m_clock);
    m_context->setReports(&m_reports);
    m_session = std::make_unique<core::Session>(*m_context);
    core::Session& s = *m_session;
    const platform::StoreConfig& config = s.store().config();
    // Fills in by hand the session state the tests rely on. datadir is relative, while originaldir
    // and tempdir come from the config's paths; the current folder is set last because it is
    // worked out from originaldir.
    s.login.lastid = "JOE";
    s.startup.version = "1.0.0";
    s.dataSet.originaldir = config.home.string();
    s.dataSet.datadir = "data/testdata";
    s.dataSet.tempdir = (config.workstation / "temp").string();
    s.setCurrentFolder(s.store().normaliseFolder(s.dataSet.originaldir));
    return s;
}

platform::Database& CoreTest::sessionDataSet() {
    return *session().store().dataSet("testdata");
}

platform::Database& CoreTest::otherDataSet() {
    // Called for its effect: the tables have to exist before the fixture's view of the data set is
    // handed out.
    session();
    return dataSet();
}

const platform::TableSchema& CoreTest::schema(const std::string& name) const {
    // The result of find is dereferenced directly, so the name has to be one that declare()
    // registered.
    return *m_registry.find(name);
}

// Builds the session on first use, through otherDataSet(). Fields not listed keep what a new
// Record starts with: a "cust" row given just custnum leaves lastname and balance untouched.
void CoreTest::addRow(const std::string& table,
                      const std::vector<std::pair<std::string, platform::Value>>& fields) {
    auto t = otherDataSet().open(schema(table), table);
    platform::Record row(t->schema());
    for (const auto& [name, value] : fields) {
        row.set(name, value);
    }
    t->append(row);
}

}  // namespace quorvane::testing
