#include "order_entry/stored_lookups.h"

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"

namespace quorvane::order_entry {

namespace {

/// Whether the table is stored. One this session holds open in a work area over the same
/// stored table is there without asking the server; the look-ups of a club run or a save
/// ask this many times over a member's or an order's work.
bool present(core::Session& session, platform::Database& database,
             const platform::TableSchema& schema) {
    const platform::Table* open = session.area(schema.name());
    if (open != nullptr && &open->database() == &database &&
        open->physicalName() == database.physicalName(schema)) {
        return true;
    }
    return database.hasTable(schema);
}

}  // namespace

std::vector<std::vector<platform::Value>> storedRows(core::Session& session, std::string_view table,
                                                     const std::vector<FieldMatch>& matches,
                                                     const std::vector<std::string_view>& fields,
                                                     size_t limit) {
    platform::Database* database = core::folderDatabase(session, session.dataSet.datadir);
    const platform::TableSchema* schema = session.store().registry().find(table);
    if (database == nullptr || schema == nullptr || !present(session, *database, *schema) || limit == 0) {
        return {};
    }
    // Kept by the connection: the totals ask the same look-ups again on every change.
    return platform::selectRows(*database, *schema, database->physicalName(*schema), matches,
                                fields, limit);
}

}  // namespace quorvane::order_entry
