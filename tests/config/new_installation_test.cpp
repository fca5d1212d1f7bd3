/*
 * Checks what prepareInstallation() does to an empty store and to one already in use. On an empty
 * store it creates the tables of the installation, the workstation and two data sets, then adds
 * the first rows and a single supervisor login. On an existing one it adds a lacking column but
 * leaves logins and data sets alone. The tests look at the databases directly through the store
 * once the call has returned.
 */
#include "config/new_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "config/data_sets.h"
#include "core/passwords.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::Value;

class NewInstallationTest : public testing::InstallationTest {
protected:
    // Looks up the schema by name and opens the table under that same name as its alias. The name
    // must be in the registry, because the result of find() is dereferenced unchecked.
    std::unique_ptr<platform::Table> open(platform::Database& db, const std::string& name) {
        return db.open(*m_registry.find(name), name);
    }
};

TEST_P(NewInstallationTest, AFreshInstallationGetsItsTablesDataSetsAndOneSupervisor) {
    testing::SessionRig& rig = newSession();
    // Set before the call, since the code ends up in switches.clinum and decides which tables a
    // data set gets.
    rig.session->startup.versioncode = 64;
    prepareInstallation(*rig.session);

    platform::Database& inst = store().installation();
    for (const char* name : {"cfg", "switches", "datasets", "logins"}) {
        EXPECT_TRUE(inst.hasTable(*m_registry.find(name))) << name;
    }
    EXPECT_EQ(open(inst, "cfg")->count(), 1);
    auto switches = open(inst, "switches");
    ASSERT_EQ(switches->count(), 1);
    switches->goTop();
    EXPECT_EQ(switches->get("clinum"), Value(64));
    EXPECT_TRUE(store().workstation().hasTable(*m_registry.find("local_cfg")));

    for (const char* code : {"maindata", "demodata"}) {
        platform::Database* db = store().dataSet(code);
        ASSERT_NE(db, nullptr) << code;
        for (const platform::TableSchema* table :
             m_registry.tables(platform::DatabaseKind::DataSet)) {
            // Client code 0 marks a table that is expected here whatever the version code, and 64
            // matches the code set above. Tables with another code are passed over, so this loop
            // says nothing about whether they exist.
            if (table->def().clientCode == 0 || table->def().clientCode == 64) {
                EXPECT_TRUE(db->hasTable(*table)) << code << " " << table->name();
            }
        }
        EXPECT_EQ(open(*db, "cust")->count(), 0);
    }

    auto datasets = open(inst, "datasets");
    (void)datasets->setOrder("datasetnum");
    std::vector<std::string> sets;
    for (datasets->goTop(); !datasets->eof(); datasets->skip()) {
        // Joins number, trimmed name and colour into one string, for example "1 MAIN DATA
        // 16711680", so one comparison covers all rows and their order.
        sets.push_back(datasets->get("datasetnum").display() + " " +
                       platform::rtrim(datasets->get("setname").text()) + " " +
                       datasets->get("backcolor").text());
        EXPECT_TRUE(datasets->get("active").logical());
        // This holds although cust has no rows yet, as checked above: an empty customer table is
        // enough.
        EXPECT_TRUE(holdsCustomers(*rig.session, datasets->get("directory").text()));
    }
    EXPECT_EQ(sets, (std::vector<std::string>{"1 MAIN DATA 16711680", "2 SAMPLE DATA 16711680"}));

    auto logins = open(inst, "logins");
    ASSERT_EQ(logins->count(), 1);
    logins->goTop();
    EXPECT_EQ(logins->get("sales_id"), Value("SUP"));
    EXPECT_EQ(logins->get("salesname"), Value("Supervisor"));
    EXPECT_EQ(logins->get("privilege"), Value(9));
    EXPECT_TRUE(logins->get("supervisor").logical());
    EXPECT_TRUE(logins->get("active").logical());
    // The stored password unscrambles to *NEW* and the hash is empty. This pair marks a login
    // without a password yet, and typing *NEW* itself is refused as well.
    EXPECT_EQ(core::UnScramble(logins->get("password").text()), "*NEW*");
    EXPECT_EQ(logins->get("password_hash"), Value(""));
    // The first login must choose a password: no password opens it.
    for (const char* typed : {"", "*NEW*", "SUP", "password"}) {
        EXPECT_FALSE(core::loginPasswordAccepted(typed, logins->get("password").text(),
                                                 logins->get("password_hash").text()))
            << typed;
    }
}

TEST_P(NewInstallationTest, AFreshInstallationShowsItsWaitAndCountsEveryTable) {
    testing::SessionRig& rig = newSession();
    prepareInstallation(*rig.session);
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message).size(), 0u);
    ASSERT_FALSE(rig.ui.shown().empty());
    // The wait is the first thing shown, and no wait is left on the screen once the call has
    // returned.
    EXPECT_EQ(rig.ui.shown().front().kind, platform::ShownKind::Wait);
    EXPECT_EQ(rig.ui.shown().front().text, kCreatingInstallationText);
    EXPECT_EQ(rig.ui.currentWait(), std::nullopt);
    // The bar ends full, having counted the tables of the workstation, the installation and
    // both data sets with their next numbers (those of the client code 0).
    auto count = [this](platform::DatabaseKind kind) {
        long long n = 0;
        for (const platform::TableSchema* table : m_registry.tables(kind)) {
            n += table->def().clientCode == 0 ? 1 : 0;
        }
        return n;
    };
    // Both data sets count in full. With 10 installation, 3 workstation, 40 data set and 2
    // next-number tables, the total would be 10 + 3 + 2 * (40 + 2) = 97.
    const long long tables = count(platform::DatabaseKind::Installation) +
                             count(platform::DatabaseKind::Workstation) +
                             2 * (count(platform::DatabaseKind::DataSet) +
                                  count(platform::DatabaseKind::Recnos));
    EXPECT_EQ(rig.ui.lastWaitProgress(), (std::pair{tables, tables}));
}

// Takes a column away from logins by hand, then expects it back with the existing login untouched.
TEST_P(NewInstallationTest, AnExistingInstallationGainsWhatItsTablesLack) {
    createInstallation();
    addLogin("ABC", "secret");
    platform::Database& inst = store().installation();
    const platform::TableSchema& logins = *m_registry.find("logins");
    // The plain name is a view over the __all table that hides deleted rows. The view goes first,
    // because an engine can refuse to drop a column a view still uses, and it is created again
    // afterwards so that logins can be read as before.
    inst.connection().exec("DROP VIEW " + inst.qualified(inst.physicalName(logins)));
    inst.connection().exec("ALTER TABLE " + inst.qualified(inst.physicalName(logins) + "__all") +
                           " DROP COLUMN " + logins.field("case4save")->column());
    inst.connection().exec(
        "CREATE VIEW " + inst.qualified(inst.physicalName(logins)) + " AS SELECT * FROM " +
        inst.qualified(inst.physicalName(logins) + "__all") + " WHERE NOT _deleted");
    // Asks the database for its actual columns, not the schema, which lists case4save either way.
    auto has = [&] {
        std::vector<std::string> columns = inst.liveColumns(logins);
        return std::find(columns.begin(), columns.end(), "case4save") != columns.end();
    };
    // Without this check the test could pass even if the column had never been removed.
    ASSERT_FALSE(has());

    testing::SessionRig& rig = newSession();
    prepareInstallation(*rig.session);
    EXPECT_TRUE(has());
    auto rows = open(inst, "logins");
    // Still one row, so no supervisor is added beside an existing login.
    ASSERT_EQ(rows->count(), 1);
    rows->goTop();
    EXPECT_EQ(rows->get("sales_id"), Value("ABC"));
    // The starting data set rows and the sample data belong to a fresh installation only, so
    // neither appears here.
    EXPECT_EQ(open(inst, "datasets")->count(), 0);
    EXPECT_EQ(store().dataSet("demodata"), nullptr);
}

QUORVANE_INSTANTIATE_ENGINES(NewInstallationTest);

}  // namespace
}  // namespace quorvane::config
