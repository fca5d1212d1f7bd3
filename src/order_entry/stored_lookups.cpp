#include "order_entry/stored_lookups.h"

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"

namespace quorvane::order_entry {

std::vector<std::vector<platform::Value>> storedRows(core::Session& session, std::string_view table,
                                                     const std::vector<FieldMatch>& matches,
                                                     const std::vector<std::string_view>& fields,
                                                     size_t limit) {
    platform::Database* database = core::folderDatabase(session, session.dataSet.datadir);
    const platform::TableSchema* schema = session.store().registry().find(table);
    if (database == nullptr || schema == nullptr || !database->hasTable(*schema) || limit == 0) {
        return {};
    }
    // Kept by the connection: the totals ask the same look-ups again on every change.
    return platform::selectRows(*database, *schema, database->physicalName(*schema), matches,
                                fields, limit);
}

}  // namespace quorvane::order_entry
