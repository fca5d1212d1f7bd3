#include "marketing/skus_active.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "inventory/sku_work_tables.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Table;
using platform::Value;

namespace {

/// How long the rows to write are waited for, all of them at once, before the write gives
/// up with its message: another workstation may keep one for as long as its screen is open.
constexpr platform::LockRetry kRowsLockRetry{.attempts = 100,
                                             .pause = std::chrono::milliseconds(20)};
constexpr std::string_view kTempcats = "tempcats";
constexpr std::string_view kSkusSku = "SKUS_SKU";

Table* opened(core::Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::SHARED);
}

std::string column(const Table& table, std::string_view field) {
    const platform::FieldDef* def = table.schema().field(field);
    if (def == nullptr) {
        throw std::logic_error(table.schema().name() + " is declared without " +
                               std::string(field));
    }
    return def->column();
}

std::string liveName(const Table& table) {
    return table.database().qualified(table.physicalName());
}

/// An item of an active catalog, in item order, and whether a catalog carries it as a
/// size/colour group.
struct CatalogItem {
    std::string item;
    bool group = false;
};

/// Builds `tempcats` (the distinct items of the rows of active catalogs, in item order) and
/// returns its items, each marked when a row of an active catalog stands for a group.
std::vector<CatalogItem> buildTempcats(core::Session& session) {
    std::vector<CatalogItem> items;
    Table* catalogs = opened(session, "catalogs");
    Table* catgskus = opened(session, "catgskus");
    session.closeArea(kTempcats);
    platform::Store& store = session.store();
    auto layout = store.registry().layout(std::string(kTempcats));
    if (catalogs == nullptr || catgskus == nullptr) {
        return items;
    }
    const std::string item = "g." + column(*catgskus, "item");
    const std::string from =
        " FROM " + liveName(*catgskus) + " g WHERE " + item + " <> '' AND EXISTS (SELECT 1 FROM " +
        liveName(*catalogs) + " c WHERE c." + column(*catalogs, "catnum") + " = g." +
        column(*catgskus, "catnum") + " AND c." + column(*catalogs, "active") + " = ?)";
    const std::string selected = session.selected();
    Table& work = session.addArea(platform::WorkTable::fromQuery(
        store.work(), layout, "SELECT DISTINCT " + item + from + " ORDER BY " + item, {Value(true)},
        std::string(kTempcats)));
    session.select(selected);
    std::set<std::string> groups;
    {
        platform::Database& db = catgskus->database();
        std::unique_ptr<platform::Statement> statement =
            db.connection().prepare("SELECT DISTINCT " + item + from + " AND g." +
                                    column(*catgskus, "sc_rootsku") + " <> ''");
        statement->bind(1, Value(true));
        while (statement->step()) {
            groups.insert(platform::rtrim(statement->columnText(0)));
        }
    }
    for (work.goTop(); !work.eof(); work.skip()) {
        std::string code = platform::rtrim(platform::textOf(work.get("item")));
        const bool group = groups.contains(code);
        items.push_back({std::move(code), group});
    }
    return items;
}

/// A row of the item map as read.
struct ItemRow {
    int64_t recno = 0;
    std::string item;
    std::string sku;
    bool active = false;
};

/// The rows of the item map (the data set's table, or the local copy in SQL mode).
std::vector<ItemRow> readItemRows(Table& skus) {
    std::vector<ItemRow> rows;
    platform::KeptPlace kept(skus);
    (void)skus.setOrder("");
    for (skus.goTop(); !skus.eof(); skus.skip()) {
        rows.push_back({skus.recno(), platform::rtrim(platform::textOf(skus.get("item"))),
                        platform::rtrim(platform::textOf(skus.get("sku"))),
                        platform::logicalOf(skus.get("active"))});
    }
    return rows;
}

/// The size/colour root of each SKU whose first stock record names one.
std::map<std::string, std::string> readStockRoots(Table* skumast) {
    std::map<std::string, std::string> roots;
    if (skumast == nullptr) {
        return roots;
    }
    platform::KeptPlace kept(*skumast);
    (void)skumast->setOrder("");
    std::set<std::string> seen;
    for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
        std::string sku = platform::rtrim(platform::textOf(skumast->get("sku")));
        if (!seen.insert(sku).second) {
            continue;
        }
        std::string root = platform::rtrim(platform::textOf(skumast->get("sc_rootsku")));
        if (!root.empty()) {
            roots.emplace(std::move(sku), std::move(root));
        }
    }
    return roots;
}

/// Which rows end active: the items (each exactly one row) and the group roots whose
/// children are made active.
struct EndState {
    std::set<std::string> items;
    std::set<std::string> roots;
    std::map<std::string, std::string> stockRoots;

    bool active(const std::string& item, const std::string& sku) const {
        if (items.contains(item)) {
            return true;
        }
        const auto root = stockRoots.find(sku);
        return root != stockRoots.end() && roots.contains(root->second);
    }
};

/// Goes through the catalog items in order, asking the warning for each that is not one
/// row; a No stops there, that item and the rest left inactive.
EndState decideEndState(core::Session& session, const std::vector<CatalogItem>& items,
                        const std::vector<ItemRow>& rows,
                        std::map<std::string, std::string> stockRoots) {
    std::map<std::string, int> rowsOfItem;
    std::set<std::string> rootsWithChildren;
    for (const ItemRow& row : rows) {
        ++rowsOfItem[row.item];
        if (const auto root = stockRoots.find(row.sku); root != stockRoots.end()) {
            rootsWithChildren.insert(root->second);
        }
    }
    EndState end;
    end.stockRoots = std::move(stockRoots);
    for (const CatalogItem& entry : items) {
        const auto count = rowsOfItem.find(entry.item);
        const int found = count == rowsOfItem.end() ? 0 : count->second;
        const bool foundThroughChildren =
            entry.group && found == 0 && rootsWithChildren.contains(entry.item);
        if (found != 1 && !foundThroughChildren &&
            !session.ui().yesno(std::string(kSkuNotInSkusWarning) + entry.item + "\n\n" +
                                std::string(kContinueSkusActiveText))) {
            break;
        }
        if (found == 1) {
            end.items.insert(entry.item);
        }
        if (entry.group) {
            end.roots.insert(entry.item);
        }
    }
    return end;
}

/// Table mode: the changed rows locked first, then written in one serial write of `skus`
/// against the rows as they are stored by then.
void writeTables(core::Session& session, Table& skus, const EndState& end,
                 const std::vector<ItemRow>& planned, const SkusActiveOptions& options) {
    std::vector<int64_t> changing;
    for (const ItemRow& row : planned) {
        if (row.active != end.active(row.item, row.sku)) {
            changing.push_back(row.recno);
        }
    }
    if (changing.empty()) {
        return;
    }
    platform::LockManager& locks = session.locks();
    const platform::LockTable lockTable = skus.lockTable();
    if (!locks.lockRecords(lockTable, changing, kRowsLockRetry)) {
        session.ui().message(std::string(kSkusActiveBusyText));
        return;
    }
    struct Unlock {
        platform::LockManager& locks;
        const platform::LockTable& table;
        const std::vector<int64_t>& recnos;
        ~Unlock() { locks.unlockRecords(table, recnos); }
    } unlock{locks, lockTable, changing};
    platform::KeptPlace kept(skus);
    bool written = false;
    const bool ran = platform::unlessRecordLocked([&] {
        written = platform::runSerialWrite(skus, [&] {
            // Read again under the write: the end state is a rule, so rows another
            // workstation changed since the plan are written as the rule has them.
            const std::vector<ItemRow> rows = readItemRows(skus);
            (void)skus.setOrder("");
            size_t position = 0;
            for (const ItemRow& row : rows) {
                const bool active = end.active(row.item, row.sku);
                if (row.active == active) {
                    continue;
                }
                if (options.beforeWrite) {
                    options.beforeWrite(position);
                }
                ++position;
                if (skus.go(row.recno)) {
                    skus.replace("active", Value(active));
                }
            }
        });
    });
    if (!ran || !written) {
        session.ui().message(std::string(kSkusActiveBusyText));
    }
}

/// SQL mode: the rows of each changed SKU fetched into `SKUS_SKU` and written back, all in one
/// server transaction holding the server's item tables; the local copy is fetched again after.
void writeServer(core::Session& session, const EndState& end, const std::vector<ItemRow>& planned,
                 const SkusActiveOptions& options) {
    // Fetched by SKU, each row of `SKUS_SKU` is written back by its SKU and item, so an
    // item of two rows never has one write reach both; a row without a SKU is fetched by
    // its item.
    std::set<std::pair<bool, std::string>> changing;
    for (const ItemRow& row : planned) {
        if (row.active != end.active(row.item, row.sku)) {
            changing.emplace(row.sku.empty(), row.sku.empty() ? row.item : row.sku);
        }
    }
    if (changing.empty()) {
        return;
    }
    // A work row filled inside a transaction taken back must never be written back later.
    struct Forget {
        core::Session& session;
        ~Forget() { session.closeArea(kSkusSku); }
    } forget{session};
    bool sent = false;
    {
        inventory::HeldServerWrites server(session);
        if (!server.begin()) {
            session.ui().message(std::string(kSkusActiveServerText));
            return;
        }
        if (!server.holdItemTables()) {
            session.ui().message(std::string(kSkusActiveBusyText));
            return;
        }
        bool refused = false;
        size_t position = 0;
        for (const auto& [byItem, key] : changing) {
            if (options.beforeWrite) {
                options.beforeWrite(position);
            }
            ++position;
            session.closeArea(kSkusSku);
            if (byItem) {
                (void)inventory::SetSKUS_SKUCursorByItem(session, {Value(key)});
            } else {
                (void)inventory::SetSKUS_SKUCursorBySKU(session, {Value(key)});
            }
            Table* work = session.area(kSkusSku);
            if (work == nullptr) {
                refused = true;
                break;
            }
            for (work->goTop(); !work->eof(); work->skip()) {
                const bool active = end.active(platform::rtrim(platform::textOf(work->get("item"))),
                                               platform::rtrim(platform::textOf(work->get("sku"))));
                if (platform::logicalOf(work->get("active")) == active) {
                    continue;
                }
                work->replace("active", Value(active));
                if (!inventory::TableUpdateRemoteCursor(
                        session, {Value(std::string(kSkusSku)), Value(true)})) {
                    refused = true;
                    break;
                }
            }
            if (refused) {
                break;
            }
        }
        if (refused) {
            server.rollback();
        } else {
            sent = server.commit();
        }
        if (!sent) {
            session.ui().message(std::string(kSkusActiveServerText));
        }
    }
    if (sent) {
        (void)inventory::RequeryRemoteCursor(session, {Value("SKUS")});
    }
}

}  // namespace

int SKUsact(core::Session& session, const SkusActiveOptions& options) {
    struct Closer {
        core::Session& session;
        ~Closer() { session.closeArea(kTempcats); }
    } closer{session};
    const bool sqlMode = session.sql.glsql;
    // The children of a group are found through the stock records, so both copies are
    // fetched afresh.
    if (sqlMode && (!inventory::RequeryRemoteCursor(session, {Value("SKUS")}) ||
                    !inventory::RequeryRemoteCursor(session, {Value("SKUMAST")}))) {
        return 0;
    }
    Table* skus = inventory::itemMap(session);
    if (skus == nullptr) {
        return 0;
    }
    const std::vector<CatalogItem> items = buildTempcats(session);
    const std::vector<ItemRow> rows = readItemRows(*skus);
    const EndState end =
        decideEndState(session, items, rows, readStockRoots(inventory::stockRecords(session)));
    if (sqlMode) {
        writeServer(session, end, rows, options);
    } else {
        writeTables(session, *skus, end, rows, options);
    }
    return 0;
}

void registerSkusActiveModules(core::Modules& modules) {
    modules.add("SKUsact",
                [](core::Session& session, const std::vector<Value>&) { (void)SKUsact(session); });
}

}  // namespace quorvane::marketing
