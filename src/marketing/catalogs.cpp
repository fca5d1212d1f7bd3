/*
 * Backs the catalog screens and order pricing with lookups and small writes over the session's
 * tables, which are opened on demand in shared mode. Lookups that find no table or row fall back
 * to a plain value (0, nullopt, the default catalog or a list holding only "None") instead of
 * failing. Items are found through the key catalogItemKey builds, so stored rows and lookups must
 * agree on that layout. The two writes bypass the table object with SQL of their own: the counter
 * change runs inside the caller's transaction, while the source key switch takes record locks and
 * opens its own serial write.
 */
#include "marketing/catalogs.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "marketing/source_keys.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/key_expression.h"
#include "platform/store/lock_manager.h"
#include "platform/store/transaction.h"
#include "printing/order_procedures.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::marketing {

using platform::Table;
using platform::Value;

namespace {

// May give null, which every caller tests before touching the table.
Table* sharedDataSetTable(core::Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::SHARED);
}

/// How long a change of a catalog's source keys waits for rows another workstation holds.
constexpr platform::LockRetry kKeysLockRetry{.attempts = 100,
                                             .pause = std::chrono::milliseconds(20)};

// A value that is not numeric counts as 0, which catalogForSourceKey reads as "no catalog" on a
// source key.
int64_t wholeOf(const Value& value) {
    return value.isNumeric() ? value.integer() : 0;
}

}  // namespace

CatalogScreensState& catalogScreens(core::Session& session) {
    return session.part<CatalogScreensState>();
}

// Catalog 42 and item " AB1 " give eight blanks followed by "42AB1". The fixed width keeps number
// and item from running together: without it, catalog 4 with item "2AB1" would give the same key.
std::string catalogItemKey(int64_t catnum, std::string_view item) {
    return platform::padLeft(std::to_string(catnum), kCatalogKeyNumberWidth) +
           platform::alltrim(item);
}

void addToCatalogCounters(Table& catgskus, int64_t recno,
                          const std::vector<std::pair<std::string, platform::Decimal>>& changes) {
    if (changes.empty()) {
        return;
    }
    platform::Database& db = catgskus.database();
    const platform::TableSchema& schema = catgskus.schema();
    // With deleted marks the statement names the `__all` relation, otherwise the table itself;
    // either way the row is picked by `_recno` alone.
    std::string sql = "UPDATE " +
                      db.qualified(db.hasDeletedMarks() ? catgskus.physicalName() + "__all"
                                                        : catgskus.physicalName()) +
                      " SET ";
    std::vector<Value> params;
    // An unknown field throws while the text is still being built, so no counter of the row has
    // moved by then.
    for (const auto& [field, change] : changes) {
        const platform::FieldDef* def = schema.field(field);
        if (def == nullptr) {
            throw std::out_of_range("catgskus has no field " + field);
        }
        // An empty `params` marks the first assignment, which takes no comma. Two changes give "a
        // = a + ?, b = b + ?", with the values in the same order.
        sql += (params.empty() ? "" : ", ") + def->column() + " = " + def->column() + " + ?";
        params.push_back(def->decimals == 0 ? Value(change.wholePart()) : Value(change));
    }
    sql += " WHERE _recno = ?";
    // Bound last because the WHERE placeholder follows all those of SET.
    params.emplace_back(recno);
    platform::Statement& statement = db.connection().cached(sql);
    statement.bindAll(params);
    (void)statement.step();
    // The cached statement outlives this call, so it is reset for its next use.
    statement.reset();
}

// Item "AB1" is followed by 15 blanks, so the description starts at the 19th character.
std::string catalogEntryLine(std::string_view item, std::string_view desc) {
    return platform::padRight(platform::rtrim(item), kCatalogItemWidth) + std::string(desc);
}

void buildCatarr(core::Session& session) {
    struct Entry {
        Value title;
        Value catnum;
        platform::Date reldate;
    };
    std::vector<Entry> entries;
    if (Table* catalogs = sharedDataSetTable(session, "catalogs"); catalogs != nullptr) {
        platform::KeptPlace kept(*catalogs);
        (void)catalogs->setOrder("");
        for (catalogs->goTop(); !catalogs->eof(); catalogs->skip()) {
            entries.push_back({catalogs->get("cattitle"), catalogs->get("catnum"),
                               catalogs->get("reldate").date()});
        }
    }
    // The rows were read in stored order, and only a stable sort keeps that order among catalogs
    // of equal date.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.reldate > b.reldate; });
    core::Session::LookupArrays::Rows rows;
    for (Entry& entry : entries) {
        rows.push_back({std::move(entry.title), std::move(entry.catnum)});
    }
    // Added after the sort, so it stays last and is present even when the table did not open.
    rows.push_back({Value("None"), Value(0)});
    session.arrays.catarr = std::move(rows);
}

int64_t catalogForSourceKey(core::Session& session, std::string_view key) {
    // The setting picks one route only: when it is on and the key is missing or carries no
    // catalog, the code is not tried and the default applies.
    if (config::rowLogical(session, "datacfg", "setcatbyno")) {
        if (std::optional<platform::Record> advert = findSourceKey(session, key)) {
            if (int64_t catnum = wholeOf(advert->get("ad_catnum")); catnum > 0) {
                return catnum;
            }
        }
    } else if (std::string code = platform::alltrim(key).substr(0, 2); !code.empty()) {
        // Blanks are trimmed before the cut, so " SP1234" seeks "SP". A blank key skips the seek
        // and takes the default.
        if (Table* catalogs = sharedDataSetTable(session, "catalogs"); catalogs != nullptr) {
            platform::KeptPlace kept(*catalogs);
            if (catalogs->setOrder("catcode") &&
                catalogs->seek(Value(code), platform::SeekMode::Exact)) {
                return wholeOf(catalogs->get("catnum"));
            }
        }
    }
    return wholeOf(config::rowValue(session, "datacfg", "dftcatnum"));
}

platform::Decimal catalogPrice(core::Session& session, int64_t catnum, std::string_view item) {
    const std::string root = printing::Find_SC_Item_to_Update(session, item);
    if (root.empty()) {
        return {};
    }
    Table* catgskus = sharedDataSetTable(session, "catgskus");
    if (catgskus == nullptr) {
        return {};
    }
    platform::KeptPlace kept(*catgskus);
    if (!catgskus->setOrder("catnumitem") ||
        !catgskus->seek(Value(catalogItemKey(catnum, root)), platform::SeekMode::Exact)) {
        return {};
    }
    platform::Decimal price = platform::decimalOf(catgskus->get("cat_price"));
    return price > platform::Decimal() ? price : platform::Decimal();
}

// A missing item gives nullopt, but an item whose description is blank gives an empty string, so
// callers can tell the two apart.
std::optional<std::string> itemDescription(core::Session& session, std::string_view item) {
    Table* skus = inventory::itemMap(session);
    if (skus == nullptr) {
        return std::nullopt;
    }
    // An item table on a SQL server keeps the description in `descrip` alone.
    const bool keepsDescrip = skus->schema().field("descrip") != nullptr;
    auto rows = inventory::rowsByKey(*skus, "item", item,
                                     keepsDescrip ? std::vector<std::string_view>{"desc", "descrip"}
                                                  : std::vector<std::string_view>{"desc"},
                                     1);
    if (rows.empty()) {
        return std::nullopt;
    }
    std::string desc = platform::rtrim(rows.front()[0].text());
    // The second column was requested only when `descrip` exists, so `keepsDescrip` must be tested
    // before index 1 is read.
    return desc.empty() && keepsDescrip ? platform::rtrim(rows.front()[1].text()) : desc;
}

std::optional<std::string> groupDescription(core::Session& session, std::string_view root) {
    Table* groups = sharedDataSetTable(session, "size_color_groups");
    if (groups == nullptr) {
        return std::nullopt;
    }
    auto rows = inventory::rowsByKey(*groups, "sc_rootsku", root, {"sc_rootdsc"}, 1);
    if (rows.empty()) {
        return std::nullopt;
    }
    return platform::rtrim(rows.front()[0].text());
}

bool setCatalogSourceKeysActive(core::Session& session, int64_t catnum, bool active) {
    Table* adverts = sharedDataSetTable(session, "adverts");
    if (adverts == nullptr) {
        return true;
    }
    platform::Database& db = adverts->database();
    const platform::TableSchema& schema = adverts->schema();
    // A set UPDATE writes no hidden key column: it is right only while no tag key reads
    // the field it changes.
    const int activeField = schema.fieldIndex("active");
    for (const platform::CompiledTag& tag : schema.tags()) {
        const std::vector<int>& reads = tag.key->fields();
        if (tag.hiddenColumn && std::find(reads.begin(), reads.end(), activeField) != reads.end()) {
            throw std::logic_error("a tag of adverts reads active: its keys need the table");
        }
    }
    const std::string all = db.qualified(adverts->physicalName() + "__all");
    const std::string activeColumn = schema.field("active")->column();
    // The second placeholder takes the opposite of the wanted state: switching on selects the rows
    // now off, so rows already right are neither locked nor rewritten. `__all` is read directly,
    // hence the explicit test on `_deleted`.
    const std::string byCatalog = " WHERE " + schema.field("ad_catnum")->column() + " = ? AND " +
                                  activeColumn + " = ? AND NOT _deleted";
    std::vector<int64_t> recnos;
    {
        // The inner block ends the reading statement before locks are taken and the write begins.
        std::unique_ptr<platform::Statement> rows =
            db.connection().prepare("SELECT _recno FROM " + all + byCatalog);
        rows->bindAll({Value(catnum), Value(!active)});
        while (rows->step()) {
            recnos.push_back(rows->columnInt(0));
        }
    }
    if (recnos.empty()) {
        return true;
    }
    platform::LockManager& locks = session.locks();
    const platform::LockTable lockTable = adverts->lockTable();
    if (!locks.lockRecords(lockTable, recnos, kKeysLockRetry)) {
        return false;
    }
    // Releases the locks on every way out, exceptions included. It holds references, so it must be
    // declared after the objects it names, and it runs once the serial write has ended.
    struct Unlock {
        platform::LockManager& locks;
        const platform::LockTable& table;
        const std::vector<int64_t>& recnos;
        ~Unlock() { locks.unlockRecords(table, recnos); }
    } unlock{locks, lockTable, recnos};
    const bool ran = platform::runSerialWrite(*adverts, [&] {
        std::unique_ptr<platform::Statement> update =
            db.connection().prepare("UPDATE " + all + " SET " + activeColumn + " = ?" + byCatalog);
        // Values follow the text: new state, catalog, old state. Switching catalog 7 on binds
        // true, 7, false.
        update->bindAll({Value(active), Value(catnum), Value(!active)});
        (void)update->step();
    });
    if (ran) {
        // The UPDATE went past the table object, so its current row is read again; at end of file
        // there is no row to reread.
        if (Table* shown = session.area("adverts"); shown != nullptr && !shown->eof()) {
            shown->refresh();
        }
    }
    return ran;
}

int64_t nextCatalogNumber(core::Session& session) {
    return core::GetRecNo(session, "catalogs", "catnum");
}

}  // namespace quorvane::marketing
