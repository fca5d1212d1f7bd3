#include "printing/order_procedures.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::printing {

using platform::Table;
using platform::Value;

namespace {

/// The line table a ship-complete run works on: the work area of that name, else the data
/// set's table of that name opened as the session opens it; nullptr when there is neither.
Table* lineTable(core::Session& session, std::string_view name) {
    if (Table* open = session.area(name); open != nullptr) {
        return open;
    }
    const platform::TableSchema* schema = session.store().registry().find(name);
    if (schema == nullptr || schema->database() != platform::DatabaseKind::DataSet) {
        return nullptr;
    }
    return core::openedTable(session, name, session.dataSet.datadir);
}

bool flag(const Table& table, std::string_view field) {
    const Value& value = table.get(field);
    return value.isLogical() && value.logical();
}

/// Find_SC_Item_to_Update where the item map and the stock records are tables of one
/// database: the stock records of the item's `skus` rows in one statement, in the order the
/// look-up of each would give them (the map's rows, then each one's records, by record
/// number). Stored codes keep no trailing blanks and fit an item code, so the join matches
/// what the look-up by each code finds (a missing code looked up as the empty one).
std::string rootInOneRead(Table& skus, Table& skumast, const std::string& item) {
    if (!inventory::itemCode(item)) {
        return item;
    }
    platform::Database& db = skus.database();
    auto column = [](const Table& table, const char* field) {
        return table.schema().field(field)->column();
    };
    platform::Statement& statement = db.connection().cached(
        "SELECT m." + column(skumast, "sc_rootsku") + " FROM " + db.qualified(skus.physicalName()) +
        " s JOIN " + db.qualified(skumast.physicalName()) + " m ON m." + column(skumast, "sku") +
        " = COALESCE(s." + column(skus, "sku") + ", '') WHERE s." + column(skus, "item") +
        " = ? ORDER BY s._recno, m._recno");
    statement.bind(1, Value(item));
    const platform::FieldDef& rootField = *skumast.schema().field("sc_rootsku");
    std::string found = item;
    while (statement.step()) {
        std::string root =
            platform::rtrim(statement.column(0, rootField.kind(), rootField.decimals).text());
        if (!platform::alltrim(root).empty()) {
            found = std::move(root);
            break;
        }
    }
    statement.reset();
    return found;
}

}  // namespace

ShipBundleRule shipBundleRule(bool shipComplete, size_t lines, size_t shortLines) {
    return {.hold = shipComplete && lines > 1 && shortLines > 0};
}

void ShipBundle(core::Session& session, bool shipComplete, std::string_view table,
                std::optional<int64_t> ordernum) {
    Table* lines = lineTable(session, table);
    if (lines == nullptr || lines->schema().field("backorderd") == nullptr ||
        lines->schema().field("schold") == nullptr ||
        (ordernum && lines->schema().field("ordernum") == nullptr)) {
        return;
    }
    // The table is left where it stood, however the run ends; at its end or beginning, on
    // its first row.
    struct Place {
        Table& table;
        bool atEdge;
        Table::Position here;
        ~Place() {
            if (atEdge) {
                table.goTop();
            } else {
                table.restore(here);
            }
        }
    } place{*lines, lines->eof() || lines->bof(), lines->position()};

    // Stored lines are read and written in one transaction, so the rule is judged on the
    // lines it writes and lands whole; the session's own work table needs none.
    std::optional<platform::Transaction> transaction;
    if (lines->database().kind() != platform::DatabaseKind::Work) {
        transaction.emplace(lines->database().connection());
    }

    struct Line {
        int64_t recno;
        bool backorderd;
        bool schold;
    };
    // The rows are read before any is written: a write may move a row in the table's order
    // (the `backorderd` tag of the line table), and a scan that wrote as it went would then
    // meet a row twice or miss one.
    std::vector<Line> scope;
    size_t shortLines = 0;
    for (lines->goTop(); !lines->eof(); lines->skip()) {
        if (ordernum && lines->get("ordernum").integer() != *ordernum) {
            continue;
        }
        const Line line{lines->recno(), flag(*lines, "backorderd"), flag(*lines, "schold")};
        shortLines += line.backorderd && !line.schold ? 1 : 0;
        scope.push_back(line);
    }

    const ShipBundleRule rule = shipBundleRule(shipComplete, scope.size(), shortLines);
    for (const Line& line : scope) {
        if (rule.changes(line.backorderd, line.schold) && lines->go(line.recno)) {
            lines->replace({{"backorderd", Value(rule.hold)}, {"schold", Value(rule.hold)}});
        }
    }
    if (transaction) {
        transaction->commit();
    }
}

std::string Find_SC_Item_to_Update(core::Session& session, std::string_view item) {
    std::string trimmed = platform::alltrim(item);
    platform::Table* skus = inventory::itemMap(session);
    platform::Table* skumast = inventory::stockRecords(session);
    if (trimmed.empty() || skus == nullptr || skumast == nullptr) {
        return trimmed;
    }
    if (&skus->database() == &skumast->database()) {
        return rootInOneRead(*skus, *skumast, trimmed);
    }
    for (const auto& row : inventory::rowsByKey(*skus, "item", trimmed, {"sku"}, SIZE_MAX)) {
        for (const auto& stock :
             inventory::rowsByKey(*skumast, "sku", row[0].text(), {"sc_rootsku"}, SIZE_MAX)) {
            std::string root = platform::rtrim(stock[0].text());
            if (!platform::alltrim(root).empty()) {
                return root;
            }
        }
    }
    return trimmed;
}

void g_Open_DictKit_DBC(core::Session& session, std::string_view metadataDir,
                        std::string_view metadataName) {
    std::error_code error;
    const std::filesystem::path database(std::string(metadataDir) + std::string(metadataName));
    if (!std::filesystem::is_regular_file(database, error)) {
        return;
    }
    // The toolkit's manager object is what turns the toolkit on; this program has none to
    // make, so a data set with the toolkit's files takes the plain file-maintenance path.
    session.dataSet.gl_dictkit = false;
}

}  // namespace quorvane::printing
