/*
 * Looks after the two staging tables of an order import and reads two switches from the import
 * settings. The open tables are areas of the session, shared by the functions here. A run checks
 * with stagingTablesPresent, takes both tables with openStagingTables and only then clears them
 * with emptyStagingTables, which passes over a table that is not open. CloseImportTables releases
 * them, together with the exception tables.
 */
#include "import/staging.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::import {

namespace {

constexpr std::string_view kProgram = "IMPORT_ORDERS";
constexpr std::string_view kSettings = "settings_import_orders";

/// A flag of the settings row, read from the live table: false when the field or the row
/// is missing.
bool settingFlag(core::Session& session, std::string_view field) {
    platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
    const platform::TableSchema* schema = session.store().registry().find(kSettings);
    if (data == nullptr || schema == nullptr || !data->hasTable(*schema)) {
        return false;
    }
    // The registered schema may name a column the stored table does not have, and selecting it
    // would fail, so the live columns are checked first.
    const std::vector<std::string> live = data->liveColumns(*schema);
    if (std::find(live.begin(), live.end(), field) == live.end()) {
        return false;
    }
    // The first row is the settings row; the value is bound, as logicals are on both engines.
    const std::string table = data->qualified(data->physicalName(*schema));
    // The count is 1 when the lowest-numbered row has the flag set, else 0. An empty table has no
    // MIN(_recno), so nothing matches and the flag reads false.
    const std::string sql = "SELECT COUNT(*) FROM " + table +
                            " WHERE _recno = (SELECT MIN(_recno) FROM " + table + ") AND " +
                            schema->field(field)->column() + " = ?";
    return data->connection().queryInt(sql, {platform::Value(true)}).value_or(0) > 0;
}

}  // namespace

// Deletes every row by SQL, behind the Table object's back, so goTop has to follow to move the
// cursor off a row that no longer exists.
void zapStoredTable(platform::Table& table) {
    platform::Database& db = table.database();
    db.connection().exec("DELETE FROM " + db.qualified(table.physicalName() + "__all"));
    table.goTop();
}

bool stagingTablesPresent(core::Session& session, StagingWording wording) {
    platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
    const platform::SchemaRegistry& registry = session.store().registry();
    bool present = data != nullptr;
    for (std::string_view name : {kImportOrders, kImportItems}) {
        const platform::TableSchema* schema = registry.find(name);
        // The && chain keeps a null data or schema from being dereferenced, and the user gets one
        // message even if both tables are missing.
        present = present && schema != nullptr && data->hasTable(*schema);
    }
    if (!present) {
        session.ui().message(std::string(wording == StagingWording::StandardFormat
                                             ? kStandardStagingTablesMissing
                                             : kStagingTablesMissing));
    }
    return present;
}

// Both tables end up held exclusively or neither stays open. One already held exclusively is kept
// as it is.
bool openStagingTables(core::Session& session) {
    for (std::string_view name : {kImportItems, kImportOrders}) {
        platform::Table* open = session.area(name);
        if (open != nullptr && open->mode() == platform::OpenMode::Exclusive) {
            continue;
        }
        // Held shared (a report looking at the last run): taken again exclusively.
        (void)session.closeArea(name);
        core::OpenAliasTable(session, name, session.dataSet.datadir, core::ModeClause::EXCLUSIVE,
                             "ordernum", name, std::string(kProgram));
        open = session.area(name);
        // Success is judged by the area's actual mode. On failure everything is closed, including
        // a table taken in the first pass.
        if (open == nullptr || open->mode() != platform::OpenMode::Exclusive) {
            CloseImportTables(session);
            return false;
        }
    }
    return true;
}

void emptyStagingTables(core::Session& session) {
    for (std::string_view name : {kImportItems, kImportOrders}) {
        if (platform::Table* table = session.area(name); table != nullptr) {
            zapStoredTable(*table);
        }
    }
}

// Also serves as the clean-up of a failed open, so it is called when only some of these areas are
// open.
void CloseImportTables(core::Session& session) {
    for (std::string_view name :
         {kImportOrders, kImportItems, std::string_view("import_exceptions_orders"),
          std::string_view("import_exceptions_items")}) {
        (void)session.closeArea(name);
    }
}

// Queries the settings on each call rather than caching, so a changed setting counts from the next
// call; separateDropShipItems does the same.
bool useTypeSelection(core::Session& session) {
    return settingFlag(session, "usetypesel");
}

bool separateDropShipItems(core::Session& session) {
    return settingFlag(session, "sep_ds_itm");
}

}  // namespace quorvane::import
