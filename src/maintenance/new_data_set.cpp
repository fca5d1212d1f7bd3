#include "maintenance/new_data_set.h"

#include "maintenance/data_dictionary.h"

#include <string>

#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::maintenance {

using platform::Database;
using platform::DatabaseKind;
using platform::TableSchema;

namespace {

bool forClient(const TableSchema& table, int clientCode) {
    return table.def().clientCode == 0 || table.def().clientCode == clientCode;
}

/// A data set's own database, as opposed to one of its archive years (same kind, with a
/// table prefix).
bool isOwnDataSet(const Database& db) {
    return db.kind() == DatabaseKind::DataSet && db.tablePrefix().empty();
}

/// The data set's code: the last part of its folder, which the store names after it.
std::string dataSetCode(const Database& dataSet) {
    const std::string& folder = dataSet.folder();
    size_t slash = folder.find_last_of('/');
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

bool upgradeOne(Database& db, const TableSchema& table) {
    bool changed = db.upgradeTable(table);
    if (table.def().settingsRow == platform::SettingsRow::BlankRow) {
        auto open = db.open(table, table.name());
        if (open->count() == 0) {
            open->appendBlank();
            changed = true;
        }
    }
    return changed;
}

int createTables(Database& db, int clientCode, const TableStep& step) {
    // One transaction for the whole set: a new data set is made completely or not at all,
    // and the engine commits (and flushes) once instead of once per table.
    platform::Transaction tx(db.connection());
    int created = 0;
    for (const TableSchema* table : db.registry().tables(db.kind())) {
        if (!forClient(*table, clientCode)) {
            continue;
        }
        if (db.hasTable(*table)) {
            (void)upgradeOne(db, *table);
        } else {
            db.createTable(*table);
            ++created;
        }
        if (step) {
            step();
        }
    }
    tx.commit();
    return created;
}

bool upgradeKind(Database& db, int clientCode) {
    bool changed = false;
    bool mayCreate = db.tablePrefix().empty();
    for (const TableSchema* table : db.registry().tables(db.kind())) {
        if (db.hasTable(*table)) {
            changed = upgradeOne(db, *table) || changed;
        } else if (mayCreate && table->def().createWhenMissing && forClient(*table, clientCode)) {
            db.createTable(*table);
            changed = true;
        }
    }
    return changed;
}

int countFor(const Database& db, int clientCode) {
    int count = 0;
    for (const TableSchema* table : db.registry().tables(db.kind())) {
        count += forClient(*table, clientCode) ? 1 : 0;
    }
    return count;
}

}  // namespace

int createDataSetTables(Database& dataSet, int clientCode, const TableStep& step) {
    if (!isOwnDataSet(dataSet)) {
        return -1;
    }
    int created = createTables(dataSet, clientCode, step);
    return created +
           createTables(dataSet.store().recnos(dataSetCode(dataSet)), clientCode, step);
}

int tablesToCreate(Database& db, int clientCode) {
    int count = countFor(db, clientCode);
    if (isOwnDataSet(db)) {
        count += countFor(db.store().recnos(dataSetCode(db)), clientCode);
    }
    return count;
}

int createInstallationTables(Database& installation, int clientCode, platform::DateTime now,
                             const TableStep& step) {
    if (installation.kind() != DatabaseKind::Installation) {
        return -1;
    }
    int created = createTables(installation, clientCode, step);
    (void)refreshDataDictionary(installation, now, false);
    return created;
}

int createWorkstationTables(Database& workstation, int clientCode, const TableStep& step) {
    if (workstation.kind() != DatabaseKind::Workstation) {
        return -1;
    }
    return createTables(workstation, clientCode, step);
}

bool upgradeTables(Database& database, int clientCode, platform::DateTime now) {
    if (database.kind() == DatabaseKind::Work) {
        return false;
    }
    bool changed = upgradeKind(database, clientCode);
    if (database.kind() == DatabaseKind::Installation) {
        changed = refreshDataDictionary(database, now, true) || changed;
    }
    if (isOwnDataSet(database)) {
        changed =
            upgradeKind(database.store().recnos(dataSetCode(database)), clientCode) || changed;
    }
    return changed;
}

}  // namespace quorvane::maintenance
