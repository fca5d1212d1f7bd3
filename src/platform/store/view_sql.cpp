/*
 * Builds the SQL that defines a view over the rows not marked deleted, and runs it for the views
 * the catalog query lists. repairViews() first reads all names, then remakes each view through
 * undeletedViewSql() inside one transaction.
 */
#include "platform/store/view_sql.h"

#include <vector>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/transaction.h"

namespace quorvane::platform {

std::string undeletedViewSql(const Database& db, const std::string& physical) {
    // For `items` the view is `items` and the stored rows are in `items__all`.
    const std::string all = physical + "__all";
    const std::string source = db.connection().engine() == Engine::Sqlite
                                   ? sqliteViewSource(db.qualified(all), all)
                                   : pgViewSource(db.qualified(all), all);
    return "DROP VIEW IF EXISTS " + db.qualified(physical) + ";\nCREATE VIEW " +
           db.qualified(physical) + " AS SELECT * FROM " + source + " WHERE NOT _deleted";
}

void repairViews(Database& db) {
    if (!db.hasDeletedMarks()) {
        return;
    }
    Connection& c = db.connection();
    std::vector<std::string> names;
    {
        // The block ends the catalog query before the first DROP VIEW, so the catalog is not
        // changed under an open read.
        auto st = c.prepare(c.engine() == Engine::Sqlite ? sqliteViewsToRebuildSql(db.schemaName())
                                                         : pgViewsToRebuildSql(db.schemaName()));
        st->bind(1, Value(db.schemaName()));
        while (st->step()) {
            names.push_back(st->columnText(0));
        }
    }
    if (names.empty()) {
        return;
    }
    Transaction tx(c);
    for (const std::string& physical : names) {
        c.exec(undeletedViewSql(db, physical));
    }
    tx.commit();
}

}  // namespace quorvane::platform
