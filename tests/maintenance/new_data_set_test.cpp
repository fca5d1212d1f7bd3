/*
 * Checks that creating and upgrading tables gives a database the structure its registry declares.
 * `declared` works out the expected columns and indexes from the registry, `live` reads the actual
 * ones from the database, and `expectDeclaredTables` compares the two for the tables of one
 * database kind. The tests cover new data sets for several clients, repeated runs, refused
 * databases and the upgrade of an older data set. A second fixture does the same with the
 * program's full registry in place of the samples.
 */
#include "maintenance/new_data_set.h"

#include <algorithm>

#include "app/schema_catalog.h"
#include "core/tables.h"
#include "maintenance/tables.h"
#include "maintenance/maintenance_fixture.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::testing {
namespace {

using platform::Database;
using platform::DatabaseKind;
using platform::FieldDef;
using platform::TableDef;
using platform::TableSchema;
using platform::TagDef;
using platform::Value;

/// A stored table's columns and indexes, each sorted: a field added later stands last.
struct Structure {
    std::vector<std::string> columns;
    std::vector<std::string> indexes;

    friend bool operator==(const Structure&, const Structure&) = default;
};

// Lets a failed comparison print the columns, a bar and then the indexes in place of raw bytes.
std::ostream& operator<<(std::ostream& os, const Structure& s) {
    for (const auto& c : s.columns) {
        os << c << " ";
    }
    os << "| ";
    for (const auto& i : s.indexes) {
        os << i << " ";
    }
    return os;
}

Structure live(const Database& db, const TableSchema& table) {
    Structure s{db.liveColumns(table), db.liveIndexes(table)};
    std::sort(s.columns.begin(), s.columns.end());
    std::sort(s.indexes.begin(), s.indexes.end());
    return s;
}

/// What the registry declares: the hidden columns, every field, every expression tag's key
/// column; an index per tag.
Structure declared(const Database& db, const TableSchema& table) {
    // For the sample `cust` this gives `_recno`, the four field columns and the key column of the
    // tag on `upper(lastname)`, plus `_deleted` where the database keeps deleted marks. It has two
    // indexes, named after the physical table, two underscores and the tag in lower case.
    Structure s;
    s.columns.push_back("_recno");
    if (db.hasDeletedMarks()) {
        s.columns.push_back("_deleted");
    }
    for (const FieldDef& f : table.fields()) {
        s.columns.push_back(f.columnName());
    }
    for (const platform::CompiledTag& tag : table.tags()) {
        // A tag on a plain field uses that field's column, which is listed already; adding it
        // again would break the comparison.
        if (tag.hiddenColumn) {
            s.columns.push_back(tag.column);
        }
        s.indexes.push_back(db.physicalName(table) + "__" + platform::lower(tag.def.name));
    }
    std::sort(s.columns.begin(), s.columns.end());
    std::sort(s.indexes.begin(), s.indexes.end());
    return s;
}

/// Every table of a database's kind: present with the declared structure when it is for
/// the client, absent otherwise.
void expectDeclaredTables(const Database& db, int clientCode) {
    for (const TableSchema* table : db.registry().tables(db.kind())) {
        SCOPED_TRACE(table->name());
        int client = table->def().clientCode;
        // Code 0 in the declaration means the table is for every client. `kbt_log` with code 68 is
        // wanted for client 68 and must be absent for clients 0 and 72.
        bool wanted = client == 0 || client == clientCode;
        // Stops at the first table that is wrongly there or missing, since the structure of an
        // absent table can't be compared.
        ASSERT_EQ(db.hasTable(*table), wanted);
        if (wanted) {
            EXPECT_EQ(live(db, *table), declared(db, *table));
        }
    }
}

/// The structure of every table of a database's kind that is there.
std::map<std::string, Structure> snapshot(const Database& db) {
    std::map<std::string, Structure> out;
    for (const TableSchema* table : db.registry().tables(db.kind())) {
        if (db.hasTable(*table)) {
            out.emplace(table->name(), live(db, *table));
        }
    }
    return out;
}

// The name has to be declared in the database's registry, as the lookup is used without a check.
int64_t rowCount(Database& db, const std::string& table) {
    return db.open(*db.registry().find(table), table)->count();
}

class NewDataSetTest : public MaintenanceTest {};

/// The tables a new data set of a client gets: those of the data set and of its next
/// numbers, for every client or for that one.
int declaredFor(const platform::SchemaRegistry& registry, int clientCode,
                std::initializer_list<DatabaseKind> kinds = {DatabaseKind::DataSet,
                                                             DatabaseKind::Recnos}) {
    // The default kinds match what `createDataSetTables` returns: its count takes in the
    // next-number tables, which live in a database of their own.
    int n = 0;
    for (DatabaseKind kind : kinds) {
        for (const TableSchema* table : registry.tables(kind)) {
            int client = table->def().clientCode;
            // The conditional applies to the whole "or": a table counts one if it is for every
            // client or for this one, and zero otherwise.
            n += client == 0 || client == clientCode ? 1 : 0;
        }
    }
    return n;
}

struct ClientCase {
    const char* code;  // the data set made for the case
    int clientCode;
};

const ClientCase kClientCases[] = {
    {"plain", 0},
    {"kbt", 68},    // and the client's own tables
    {"other", 72},  // another client's tables stay out
};

TEST_P(NewDataSetTest, NewDataSetGetsEveryTableAndTagOfItsClient) {
    for (const ClientCase& c : kClientCases) {
        SCOPED_TRACE(c.code);
        Database& ds = store().createDataSet(c.code);
        // The returned count is compared first; the two checks after it look at the tables
        // themselves, in the data set and in its next-number database.
        EXPECT_EQ(maintenance::createDataSetTables(ds, c.clientCode),
                  declaredFor(m_registry, c.clientCode));
        expectDeclaredTables(ds, c.clientCode);
        expectDeclaredTables(store().recnos(c.code), c.clientCode);
        EXPECT_EQ(rowCount(ds, "datacfg"), 1) << "a settings table starts with its blank row";
        EXPECT_EQ(rowCount(ds, "cust"), 0);
    }
    // Makes sure the client cases differ at all: `kbt_orders` and `kbt_log` count for 68 and not
    // for 0.
    EXPECT_GT(declaredFor(m_registry, 68), declaredFor(m_registry, 0));
}

TEST_P(NewDataSetTest, CreatingOrUpgradingAgainChangesNothing) {
    Database& ds = dataSet();
    ASSERT_EQ(maintenance::createDataSetTables(ds, 68), declaredFor(m_registry, 68));
    auto before = snapshot(ds);
    auto recnosBefore = snapshot(store().recnos("testdata"));
    // A second run finds its tables in place and reports 0 made, and the upgrade reports no
    // change. The row count at the end shows that the settings table did not get a second blank
    // row.
    EXPECT_EQ(maintenance::createDataSetTables(ds, 68), 0);
    EXPECT_FALSE(maintenance::upgradeTables(ds, 68));
    EXPECT_EQ(snapshot(ds), before);
    EXPECT_EQ(snapshot(store().recnos("testdata")), recnosBefore);
    EXPECT_EQ(rowCount(ds, "datacfg"), 1);
}

TEST_P(NewDataSetTest, InstallationAndWorkstationGetTheirTables) {
    Database& install = store().installation();
    Database& ws = store().workstation();
    EXPECT_EQ(maintenance::createInstallationTables(install, 0, kNow),
              declaredFor(m_registry, 0, {DatabaseKind::Installation}));
    EXPECT_EQ(maintenance::createWorkstationTables(ws, 0),
              declaredFor(m_registry, 0, {DatabaseKind::Workstation}));
    expectDeclaredTables(install, 0);
    expectDeclaredTables(ws, 0);
    EXPECT_EQ(rowCount(install, "cfg"), 1);
    // The expected size of the dictionary is one row per field over these four kinds. There is no
    // client filter here, so the field of `kbt_orders` counts too although the tables were made
    // for client 0. Work tables such as `srchtemp` are left out.
    int64_t fields = 0;
    for (DatabaseKind kind : {DatabaseKind::Installation, DatabaseKind::DataSet,
                              DatabaseKind::Recnos, DatabaseKind::Workstation}) {
        for (const TableSchema* table : m_registry.tables(kind)) {
            fields += static_cast<int64_t>(table->fields().size());
        }
    }
    EXPECT_EQ(rowCount(install, "table_structures"), fields) << "the dictionary comes with it";
    auto installBefore = snapshot(install);
    auto wsBefore = snapshot(ws);
    EXPECT_EQ(maintenance::createInstallationTables(install, 0, kNow), 0);
    EXPECT_EQ(maintenance::createWorkstationTables(ws, 0), 0);
    EXPECT_FALSE(maintenance::upgradeTables(install, 0));
    EXPECT_FALSE(maintenance::upgradeTables(ws, 0));
    EXPECT_EQ(snapshot(install), installBefore);
    EXPECT_EQ(snapshot(ws), wsBefore);
    EXPECT_EQ(rowCount(install, "cfg"), 1);
}

// A refused call returns -1 and must leave the database untouched. The data set is made first
// because the year folder belongs to it.
TEST_P(NewDataSetTest, RefusesADatabaseOfAnotherKindOrAnArchiveYear) {
    (void)dataSet();
    Database* year = store().yearFolder("testdata", 2019);
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(maintenance::createDataSetTables(*year, 0), -1);
    EXPECT_EQ(maintenance::createDataSetTables(store().installation(), 0), -1);
    EXPECT_EQ(maintenance::createInstallationTables(dataSet(), 0, kNow), -1);
    EXPECT_EQ(maintenance::createWorkstationTables(store().installation(), 0), -1);
    EXPECT_FALSE(maintenance::upgradeTables(*year, 0)) << "an archive year gets no new tables";
    // `applog` is the telling table here: it is created when missing, so an upgrade that accepted
    // the archive year would have added it.
    EXPECT_FALSE(year->hasTable(schema("applog")));
    EXPECT_FALSE(dataSet().hasTable(schema("cust")));
}

TEST_P(NewDataSetTest, OlderDataSetGainsItsMissingFieldAndTagAndKeepsEveryRow) {
    // The data set as an older version made it: `cust` without `balance` and without the
    // tag `lastname`, the settings row deleted, the log table not yet known.
    {
        // This registry plays the older program: the real core and maintenance tables, a shorter
        // `cust` and an unchanged `datacfg`, but none of the other samples.
        platform::SchemaRegistry older;
        core::registerTables(older);
        maintenance::registerTables(older);
        older.add(TableDef{
            .name = "cust",
            .database = DatabaseKind::DataSet,
            .fields = {FieldDef{"custnum", 'N', 10, 0}, FieldDef{"lastname", 'C', 20, 0},
                       FieldDef{"notes", 'M', 10, 0}},
            .tags = {TagDef{.name = "custnum", .expression = "custnum"}},
        });
        older.add(schema("datacfg").def());
        // Uses the fixture's configuration, so the data set made here is the one `dataSet()` opens
        // below. The enclosing block closes this store before that happens.
        platform::Store olderStore(older, m_config);
        Database& ds = olderStore.createDataSet("testdata");
        ASSERT_EQ(maintenance::createDataSetTables(ds, 0), declaredFor(older, 0));
        auto cust = ds.open(*older.find("cust"), "cust");
        // The names differ in case on purpose, so that the new upper-case tag has something to
        // convert.
        for (auto [num, name] : {std::pair{1, "smith"}, {2, "Jones"}, {3, "brown"}}) {
            platform::Record r(cust->schema());
            r.set("custnum", Value(num));
            r.set("lastname", Value(name));
            r.set("notes", Value(std::string("note ") + name));
            cust->append(r);
        }
        // Record 2 is "Jones". It is marked deleted to show that the upgrade keeps such rows and
        // their marks.
        ASSERT_TRUE(cust->go(2));
        cust->deleteRecord();
        auto datacfg = ds.open(*older.find("datacfg"), "datacfg");
        datacfg->goTop();
        datacfg->deleteRecord();
    }

    Database& ds = dataSet();
    EXPECT_TRUE(maintenance::upgradeTables(ds, 0));
    expectDeclaredTables(ds, 0);
    // The log table now exists, because `rowCount` can open it, and it starts without rows.
    EXPECT_EQ(rowCount(ds, "applog"), 0);
    EXPECT_EQ(rowCount(ds, "datacfg"), 1) << "a settings table without a row gets a blank one";

    auto cust = ds.open(schema("cust"), "cust");
    // Needed to see all three rows; with deleted rows hidden, Jones would be missing from the
    // list.
    cust->setShowDeleted(true);
    std::vector<platform::Record> all = rows(*cust);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].get("lastname"), Value("smith"));
    EXPECT_EQ(all[1].get("notes"), Value("note Jones"));
    EXPECT_TRUE(all[1].deleted());
    EXPECT_EQ(all[2].get("custnum"), Value(3));
    // Rows older than the field read as zero in it.
    EXPECT_EQ(all[2].get("balance"), Value(platform::Decimal()));
    cust->setShowDeleted(false);
    ASSERT_TRUE(cust->setOrder("lastname"));
    // Finding "brown" by its upper-case key shows that the upgrade filled the new tag for rows
    // that were already there.
    EXPECT_TRUE(cust->seek(Value("BROWN")));
    EXPECT_EQ(cust->get("custnum"), Value(3));
    EXPECT_FALSE(cust->seek(Value("JONES"))) << "the deleted row stays deleted";

    // Nothing is left to do for client 0. The same data set upgraded for client 68 then changes
    // once more, as that client has a table to be created when missing.
    EXPECT_FALSE(maintenance::upgradeTables(ds, 0));
    EXPECT_FALSE(ds.hasTable(schema("kbt_log")));
    EXPECT_TRUE(maintenance::upgradeTables(ds, 68));
    EXPECT_TRUE(ds.hasTable(schema("kbt_log"))) << "created when missing, for its client";
    EXPECT_FALSE(ds.hasTable(schema("kbt_orders"))) << "not created when missing";
}

QUORVANE_INSTANTIATE_ENGINES(NewDataSetTest);

/// Every table the program declares, created on the engine.
class FullRegistryTest : public StoreTest {
protected:
    // Replaces the sample declarations, so this fixture sees the tables as the program itself
    // declares them.
    void declare(platform::SchemaRegistry& registry) override { app::registerAllTables(registry); }
};

TEST_P(FullRegistryTest, EveryDeclaredTableIsCreatedOnceWithItsStructure) {
    Database& ds = dataSet();
    Database& install = store().installation();
    Database& ws = store().workstation();
    const int clientCode = 0;
    EXPECT_EQ(maintenance::createDataSetTables(ds, clientCode),
              declaredFor(m_registry, clientCode));
    EXPECT_EQ(maintenance::createInstallationTables(install, clientCode, kNow),
              declaredFor(m_registry, clientCode, {DatabaseKind::Installation}));
    EXPECT_EQ(maintenance::createWorkstationTables(ws, clientCode),
              declaredFor(m_registry, clientCode, {DatabaseKind::Workstation}));
    expectDeclaredTables(ds, clientCode);
    expectDeclaredTables(store().recnos("testdata"), clientCode);
    expectDeclaredTables(install, clientCode);
    expectDeclaredTables(ws, clientCode);
    // A floor for the count, so that the equal numbers above can't come from a registry that is
    // nearly empty.
    EXPECT_GT(declaredFor(m_registry, clientCode), 100);
    // The tables every data set and installation is opened with are there for every client.
    for (const char* name : {"cust", "orders", "items", "payments", "datacfg", "skus", "skumast",
                             "demograf", "settings_ccbatch", "errorlog"}) {
        EXPECT_TRUE(ds.hasTable(*m_registry.find(name))) << name;
    }
    for (const char* name : {"cfg", "logins", "datasets", "switches", "table_indexes"}) {
        EXPECT_TRUE(install.hasTable(*m_registry.find(name))) << name;
    }
    EXPECT_TRUE(ws.hasTable(*m_registry.find("local_cfg")));
    EXPECT_TRUE(store().recnos("testdata").hasTable(*m_registry.find("recnos")));

    // Repeats the create and upgrade calls on the full registry; any difference between declared
    // and stored structure would show up as a change here.
    auto before = snapshot(ds);
    EXPECT_EQ(maintenance::createDataSetTables(ds, clientCode), 0);
    EXPECT_FALSE(maintenance::upgradeTables(ds, clientCode));
    EXPECT_FALSE(maintenance::upgradeTables(install, clientCode));
    EXPECT_EQ(snapshot(ds), before);
}

QUORVANE_INSTANTIATE_ENGINES(FullRegistryTest);

}  // namespace
}  // namespace quorvane::testing
