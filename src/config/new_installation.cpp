/*
 * Makes a new installation ready for use, or brings an existing one up to date, depending on
 * whether the `cfg` table exists. The fresh path creates the data sets first, then the workstation
 * and data-set tables, and last the installation's tables and starting rows inside one
 * transaction. That order matters: `cfg` appears only with the final commit, so an interrupted run
 * is recognised as fresh and goes through the same steps again.
 */
#include "config/new_installation.h"

#include "config/data_sets.h"
#include "core/passwords.h"
#include "maintenance/new_data_set.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

#include <vector>

namespace quorvane::config {

using platform::Value;

namespace {

constexpr const char* kDataSetCodes[] = {"maindata", "demodata"};

// The table name must be in the registry, as the lookup result is used without a test. Columns not
// listed in `fields` stay as a new Record has them.
void appendRow(platform::Database& db, std::string_view table,
               const std::vector<std::pair<std::string, Value>>& fields) {
    const platform::TableSchema& schema = *db.registry().find(table);
    auto open = db.open(schema, schema.name());
    platform::Record row(open->schema());
    for (const auto& [name, value] : fields) {
        row.set(name, value);
    }
    (void)open->append(row);
}

}  // namespace

void prepareInstallation(core::Session& session) {
    platform::Store& store = session.store();
    platform::Database& installation = store.installation();
    const platform::DateTime now = session.clock().now();
    // A folder set earlier is kept; otherwise the store's home folder is used. The `cfg` table is
    // later opened from this folder, so it has to be filled on both paths below.
    if (session.dataSet.originaldir.empty()) {
        session.dataSet.originaldir = store.config().home.string();
    }
    if (installation.hasTable(*store.registry().find("cfg"))) {
        (void)maintenance::upgradeTables(installation, session.startup.versioncode, now);
        // A workstation joining a shared installation has none of its own tables yet.
        (void)maintenance::createWorkstationTables(store.workstation(),
                                                   session.startup.versioncode);
        return;
    }

    // Seconds of work on a server: the wait text and a bar that counts the tables.
    platform::WaitNotice wait(session.ui(), kCreatingInstallationText);
    const int client = session.startup.versioncode;
    // Data sets are databases of their own (on SQLite attached files, which cannot be
    // attached inside a transaction); making them again on a second run keeps their rows.
    std::vector<platform::Database*> dataSets;
    for (const char* code : kDataSetCodes) {
        // A data set left by an earlier, interrupted run is found here and used again; one is
        // created just where the lookup gives null.
        platform::Database* db = store.dataSet(code);
        dataSets.push_back(db != nullptr ? db : &store.createDataSet(code));
    }
    // The sum has to be complete before the first table is made, because the progress bar gets the
    // same total at each step.
    int total = maintenance::tablesToCreate(store.workstation(), client) +
                maintenance::tablesToCreate(installation, client);
    for (platform::Database* db : dataSets) {
        total += maintenance::tablesToCreate(*db, client);
    }
    int done = 0;
    // The count goes up before it is reported, so with 40 tables the first step shows 1 of 40 and
    // the last 40 of 40. The lambda holds references to local variables and must not be kept
    // beyond this function.
    const maintenance::TableStep step = [&wait, &done, total] { wait.progress(++done, total); };
    (void)maintenance::createWorkstationTables(store.workstation(), client, step);
    for (platform::Database* db : dataSets) {
        (void)maintenance::createDataSetTables(*db, client, step);
    }

    // Opened after the data sets are in place and covering everything down to the commit: the
    // installation's tables, the `switches` row, the `datasets` rows and the login.
    platform::Transaction tx(installation.connection());
    (void)maintenance::createInstallationTables(installation, client, now, step);
    appendRow(installation, "switches", {{"clinum", Value(session.startup.versioncode)}});
    int64_t number = 0;
    for (const auto& [name, folder] : {std::pair{kMainDataName, mainDataFolder(session)},
                                       std::pair{kSampleDataName, sampleDataFolder(session)}}) {
        // The number is raised before use, so the main data becomes data set 1 and the sample data
        // 2.
        appendRow(installation, "datasets",
                  {{"datasetnum", Value(++number)},
                   {"setname", Value(name)},
                   {"directory", Value(folder)},
                   {"active", Value(true)},
                   {"backcolor", Value(kDefaultBackColor)}});
    }
    // The password column gets a Scrambled marker instead of a real password, and the hash stays
    // empty, so the row carries no usable default.
    appendRow(installation, "logins",
              {{"sales_id", Value("SUP")},
               {"salesname", Value("Supervisor")},
               {"privilege", Value(9)},
               {"supervisor", Value(true)},
               {"active", Value(true)},
               {"password", Value(core::Scramble(core::kNewPasswordMarker))},
               {"password_hash", Value(std::string())}});
    tx.commit();
}

}  // namespace quorvane::config
