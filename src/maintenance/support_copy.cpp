#include "maintenance/support_copy.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

namespace quorvane::maintenance {

using platform::Database;
using platform::TableSchema;

namespace {

std::string storedTable(const Database& db, const TableSchema& table) {
    const std::string physical = db.physicalName(table);
    return db.qualified(db.hasDeletedMarks() ? physical + "__all" : physical);
}

/// The data set a chosen folder names: a data set's own folder under the data root, never
/// an archived year or a folder elsewhere.
Database* chosenDataSet(core::Session& session, const std::string& folder) {
    Database* db = session.store().resolveFolder(platform::alltrim(folder));
    if (db == nullptr || db->kind() != platform::DatabaseKind::DataSet ||
        !db->tablePrefix().empty()) {
        return nullptr;
    }
    return db;
}

/// Drops a stored table with its view (its indexes go with it), to be made again from the
/// registry: a copy never carries an older structure or view text along.
void dropTable(Database& db, const TableSchema& table) {
    const std::string physical = db.physicalName(table);
    platform::Transaction tx(db.connection());
    db.connection().exec("DROP VIEW IF EXISTS " + db.qualified(physical));
    db.connection().exec("DROP TABLE IF EXISTS " + storedTable(db, table));
    tx.commit();
}

std::string dataRoot(core::Session& session) {
    return session.dataSet.dataroot.empty()
               ? (session.store().config().home / "data").string()
               : session.dataSet.dataroot;
}

}  // namespace

int64_t copyRowsByName(Database& from, Database& to, const TableSchema& table) {
    if (!from.hasTable(table)) {
        return -1;
    }
    const std::vector<std::string> live = from.liveColumns(table);
    std::string targetColumns;
    std::string sourceColumns;
    for (const platform::FieldDef& field : table.fields()) {
        if (std::find(live.begin(), live.end(), field.columnName()) == live.end()) {
            continue;
        }
        const char* separator = targetColumns.empty() ? "" : ", ";
        targetColumns += separator + field.column();
        sourceColumns += separator;
        sourceColumns += field.type == 'C' ? "substr(" + field.column() + ", 1, " +
                                                 std::to_string(field.width) + ")"
                                           : field.column();
    }
    platform::Connection& connection = to.connection();
    int64_t copied = 0;
    {
        platform::Transaction tx(connection);
        // A settings table made new holds its blank row: the source's rows take its place.
        connection.exec("DELETE FROM " + storedTable(to, table));
        if (!targetColumns.empty()) {
            auto insert = connection.prepare(
                "INSERT INTO " + storedTable(to, table) + " (" + targetColumns + ") SELECT " +
                sourceColumns + " FROM " + storedTable(from, table) +
                " WHERE NOT _deleted ORDER BY _recno");
            (void)insert->step();
            copied = insert->changes();
        }
        tx.commit();
    }
    // The rows came in by SQL: the hidden keys of expression tags are computed here.
    to.reindex(table);
    return copied;
}

int copydata(core::Session& session, const TableList& list, const std::vector<size_t>& shownRows) {
    platform::Ui& ui = session.ui();
    const std::string root = dataRoot(session);
    std::optional<std::string> to = ui.chooseFolder("Copy Data To:", root);
    if (!to || platform::alltrim(*to).empty()) {
        ui.message("Cancel Pressed");
        return 0;
    }
    std::optional<std::string> from = ui.chooseFolder("Get Data From:", root);
    if (!from || platform::alltrim(*from).empty()) {
        ui.message("Cancel Pressed");
        return 0;
    }
    Database* target = chosenDataSet(session, *to);
    Database* source = chosenDataSet(session, *from);
    for (const auto& [db, folder] : {std::pair{target, *to}, std::pair{source, *from}}) {
        if (db == nullptr) {
            ui.message("The folder " + platform::alltrim(folder) + " is not a data set in " +
                       root + ".");
            return 0;
        }
    }
    if (target == source) {
        // Copying a data set onto itself would empty each table before reading it.
        ui.message("The data set to copy to must not be the one to copy from.");
        return 0;
    }
    platform::WaitNotice wait(ui);
    for (size_t index : shownRows) {
        const TableListRow& row = list.row(index);
        const TableSchema& table = *row.file.table;
        wait.show(std::string(kWorkingOnTableText) + row.file.tabname);
        try {
            if (target->hasTable(table)) {
                wait.clear();
                if (!ui.yesno("File " + row.file.tabname + " already exists. Overwrite it?",
                              false)) {
                    continue;
                }
                dropTable(*target, table);
            }
            target->createTable(table);
            (void)copyRowsByName(*source, *target, table);
        } catch (const platform::StoreError& error) {
            wait.clear();
            ui.message(row.file.tabname + ": " + error.what());
        }
    }
    wait.clear();
    ui.message(std::string(kFileCopyCompleteText));
    return 0;
}

}  // namespace quorvane::maintenance
