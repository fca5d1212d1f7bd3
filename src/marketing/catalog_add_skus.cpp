/*
 * Lets the user choose which SKUs belong to one catalog by moving entries between two in-memory
 * lists backed by work tables in the session. buildAddSkuTables fills both tables from the stored
 * data, and reload() turns them into the lists the screen shows. Every move changes the work
 * tables first and then rereads them, so the lists are never edited directly. The stored catalog
 * items stay untouched until ok() compares the list with catgskus and writes the difference in one
 * serial write. The outcome reaches the caller through addSkusCancelled in the catalog screens'
 * shared state, which the launcher sets to true before the screen opens.
 */
#include "marketing/catalog_add_skus.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "marketing/catalogs.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Each name serves as work area, registry layout and work table name at once, so building, reading
// and closing must all go through these constants.
constexpr const char* kAllitems = "allitems";
constexpr const char* kUseditem = "useditem";

// The caller owns the returned table and has to test it for null before use; a filter or order set
// on it lasts only as long as that object.
std::unique_ptr<Table> apart(core::Session& session, const char* name, const char* tag) {
    return core::openDataSetApart(session, name, "_ctskuadd", tag);
}

// A value that is not numeric counts as 0, which ok() later treats as having no catalog, because
// it stores only for numbers above 0.
int64_t wholeOf(const Value& value) {
    return value.isNumeric() ? value.integer() : 0;
}

// Keys are compared in trimmed form throughout, so an item padded with blanks matches the same
// item without them. A field that holds no text gives an empty string, which the callers handle as
// a missing key.
std::string trimmedText(const Record& row, std::string_view field) {
    const Value& value = row.get(field);
    return value.isText() ? platform::alltrim(value.text()) : std::string();
}

platform::TableFilter equalTo(std::string_view field, Value value) {
    platform::TableFilter filter;
    filter.conditions.push_back(
        {std::string(field), platform::Comparison::Equal, std::move(value)});
    return filter;
}

/// The key a catalog row stands under on the lists: its item, or for a group row whose
/// item is empty its root.
std::string rowKey(const Record& row) {
    // An item made up only of blanks is empty after trimming and falls through to the root. With
    // item blank and sc_rootsku "R1" the key is "R1"; with item "A1" it is "A1" whatever the root.
    // The result is empty when both are blank, and callers skip such rows.
    std::string item = trimmedText(row, "item");
    return item.empty() ? trimmedText(row, "sc_rootsku") : item;
}

// The fixed text stands in only when no group description is returned; a description that exists
// but is blank is kept as it is.
std::string groupText(core::Session& session, const std::string& root) {
    return groupDescription(session, root).value_or(std::string(kRootSkuDescription));
}

/// A work-table entry of the two lists' layout.
Record entryRow(const Table& table, const std::string& root, const std::string& item,
                const std::string& desc) {
    // The record takes its schema from the table passed in, so one function serves both lists.
    // Entries start as not hidden; buildAddSkuTables overrides l_filter for items already in the
    // catalog.
    Record row(table.schema());
    row.set("sc_rootsku", Value(root));
    row.set("item", Value(item));
    row.set("desc", Value(desc));
    row.set("descline", Value(catalogEntryLine(item, desc)));
    row.set("l_filter", Value(false));
    return row;
}

/// The entries of a work table in item order; only those not hidden when `shownOnly`.
std::vector<AddSkuEntry> entriesOf(Table& table, bool shownOnly) {
    (void)table.setOrder("item");
    // The visible list is chosen by filter and not by deletion, so a hidden entry keeps its row
    // and recno and can be shown again by clearing one flag.
    table.setFilter(shownOnly ? equalTo("l_filter", Value(false)) : platform::TableFilter{});
    std::vector<AddSkuEntry> entries;
    for (table.goTop(); !table.eof(); table.skip()) {
        // The recno is kept beside the text because a list index means nothing to the table; add()
        // and remove() go back to the row through it.
        entries.push_back({table.recno(), trimmedText(table.record(), "item"),
                           platform::rtrim(table.get("descline").text())});
    }
    // The filter must not outlive the walk: callers use the same table afterwards to go to rows
    // and append, and need to reach hidden ones as well.
    table.setFilter(platform::TableFilter{});
    return entries;
}

/// Sets `l_filter` of the `allitems` entries of an item (every entry when `item` is none);
/// false when there is no such entry.
bool hideEntries(Table& allitems, const std::optional<std::string>& item, bool hidden) {
    // The walk only collects record numbers and the writes follow once the filter is cleared, so
    // changing a row cannot disturb the walk that is finding it.
    allitems.setFilter(item ? equalTo("item", Value(*item)) : platform::TableFilter{});
    std::vector<int64_t> rows;
    bool any = false;
    for (allitems.goTop(); !allitems.eof(); allitems.skip()) {
        // Set for every match, even one whose flag is already right. The result therefore means
        // that the item exists in the table, not that something changed, and remove() relies on
        // this to decide whether it must append an entry.
        any = true;
        if (allitems.get("l_filter").logical() != hidden) {
            rows.push_back(allitems.recno());
        }
    }
    allitems.setFilter(platform::TableFilter{});
    for (int64_t recno : rows) {
        if (allitems.go(recno)) {
            allitems.replace("l_filter", Value(hidden));
        }
    }
    return any;
}

/// Removes one row of a work table, which keeps no deleted marks.
void deleteWorkRow(Table& table, int64_t recno) {
    // The row is deleted by SQL behind the table object's back, so its current record must not be
    // relied on afterwards. remove() copies the record before this call and rereads the lists
    // after it.
    auto statement = table.database().connection().prepare(
        "DELETE FROM " + table.database().qualified(table.physicalName()) + " WHERE _recno = ?");
    statement->bind(1, Value(recno));
    while (statement->step()) {
    }
}

void emptyWorkTable(Table& table) {
    // A real work table is emptied by its own zap(); any other kind of table falls back to a plain
    // DELETE of all its rows.
    if (auto* work = dynamic_cast<platform::WorkTable*>(&table)) {
        work->zap();
        return;
    }
    table.database().connection().exec("DELETE FROM " +
                                       table.database().qualified(table.physicalName()));
}

// Keeps a highlight inside its list after the list has changed length. With row 4 and 4 entries
// left it gives 3, with row 1 it stays 1, and an empty list gives -1. The size test comes first
// because std::clamp needs a lower bound no greater than the upper one.
int clampedRow(int row, size_t size) {
    if (size == 0) {
        return -1;
    }
    return std::clamp(row, 0, static_cast<int>(size) - 1);
}

/// One entry of the catalog's list as OK stores it.
struct ListedItem {
    std::string item;
    std::string root;
};

}  // namespace

void buildAddSkuTables(core::Session& session, int64_t catnum) {
    platform::Store& store = session.store();
    // The older tables go first: their going drops the stored tables of their names.
    session.closeArea(kAllitems);
    session.closeArea(kUseditem);
    std::unique_ptr<platform::WorkTable> allitems =
        platform::WorkTable::create(store.work(), store.registry().layout(kAllitems), kAllitems);
    std::unique_ptr<platform::WorkTable> useditem =
        platform::WorkTable::create(store.work(), store.registry().layout(kUseditem), kUseditem);

    // The catalog's items first: their entries are hidden among those available.
    std::vector<Record> used;
    // Collected while the catalog's rows are read and looked up by offer() below, so this walk has
    // to finish before the first item is offered.
    std::set<std::string> inCatalog;
    if (std::unique_ptr<Table> catgskus = apart(session, "catgskus", "")) {
        catgskus->setFilter(equalTo("catnum", Value(catnum)));
        for (catgskus->goTop(); !catgskus->eof(); catgskus->skip()) {
            const Record& row = catgskus->record();
            const std::string key = rowKey(row);
            if (key.empty()) {
                continue;
            }
            // A row is an ordinary item only if it has an item and no root. For such a row the
            // root passed to entryRow is therefore blank, while a group row gets its key as both
            // root and item: item blank with root "R1" becomes the entry R1/R1.
            const bool group =
                trimmedText(row, "item").empty() || !trimmedText(row, "sc_rootsku").empty();
            const std::string desc = group ? groupText(session, key)
                                           : itemDescription(session, key).value_or(std::string());
            used.push_back(
                entryRow(*useditem, group ? key : trimmedText(row, "sc_rootsku"), key, desc));
            inCatalog.insert(key);
        }
    }

    // Maps each stock SKU to its root, blank when it has none; the first record of a repeated SKU
    // wins, since emplace does not overwrite. The set beside it reduces the roots to one each, in
    // sorted order.
    std::map<std::string, std::string> rootOfSku;
    std::set<std::string> roots;
    if (Table* skumast = inventory::stockRecords(session)) {
        // The stock table is borrowed and not owned here, so its place is kept before the order
        // and position are changed by the walk.
        platform::KeptPlace kept(*skumast);
        (void)skumast->setOrder("");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            const std::string root = trimmedText(skumast->record(), "sc_rootsku");
            (void)rootOfSku.emplace(trimmedText(skumast->record(), "sku"), root);
            if (!root.empty()) {
                roots.insert(root);
            }
        }
    }
    std::vector<Record> available;
    std::set<std::string> offered;
    // Accepts an item once and ignores later offers of the same text. Because single items are
    // offered before roots, an item spelled like a root keeps its own description and the root is
    // not listed a second time.
    auto offer = [&](const std::string& root, const std::string& item, const std::string& desc) {
        if (item.empty() || !offered.insert(item).second) {
            return;
        }
        Record row = entryRow(*allitems, root, item, desc);
        row.set("l_filter", Value(inCatalog.count(item) > 0));
        available.push_back(std::move(row));
    };
    if (Table* skus = inventory::itemMap(session)) {
        platform::KeptPlace kept(*skus);
        (void)skus->setOrder("");
        for (skus->goTop(); !skus->eof(); skus->skip()) {
            const auto root = rootOfSku.find(trimmedText(skus->record(), "sku"));
            // An item belonging to a root is left out because the root stands for it. With SKUs
            // 100 and 101 both under root "R1", neither is offered and "R1" is offered once. An
            // item without a stock record is still offered.
            if (root != rootOfSku.end() && !root->second.empty()) {
                continue;
            }
            offer("", trimmedText(skus->record(), "item"),
                  platform::rtrim(skus->get("desc").text()));
        }
    }
    for (const std::string& root : roots) {
        offer(root, root, groupText(session, root));
    }

    // Both tables are filled before they are handed over: addArea takes ownership, and the local
    // pointers are empty from then on.
    allitems->appendAll(available);
    useditem->appendAll(used);
    session.addArea(std::move(allitems));
    session.addArea(std::move(useditem));
}

// --- the screen ---------------------------------------------------------------------------

CatalogAddSkus::CatalogAddSkus(core::Session& session) : m_session(session) {
    // Without a working copy the number stays 0 and the title and file stay empty; the tables are
    // still built, so the screen opens in any case.
    if (const std::optional<Record>& catalog = catalogScreens(session).catalog) {
        m_catnum = wholeOf(catalog->get("catnum"));
        m_title = platform::rtrim(catalog->get("cattitle").text());
        m_importFile = platform::alltrim(catalog->get("importfile").text());
    }
    buildAddSkuTables(session, m_catnum);
    // Has to come after the tables are built and before the button states, which are taken from
    // the lists it fills.
    reload();
    m_addEnabled = !m_available.empty();
    m_removeEnabled = !m_used.empty();
    m_removeAllEnabled = !m_used.empty();
}

CatalogAddSkus::~CatalogAddSkus() {
    m_session.closeArea(kAllitems);
    m_session.closeArea(kUseditem);
}

void CatalogAddSkus::reload() {
    Table* allitems = m_session.area(kAllitems);
    Table* useditem = m_session.area(kUseditem);
    // A work area that is no longer open gives an empty list, and so a highlight of -1, on which
    // add() and remove() do nothing.
    m_available = allitems == nullptr ? std::vector<AddSkuEntry>{} : entriesOf(*allitems, true);
    m_used = useditem == nullptr ? std::vector<AddSkuEntry>{} : entriesOf(*useditem, false);
    // The old index is kept where possible, so the highlight moves on to the next entry after a
    // move. With 5 entries and the last one, index 4, gone, it becomes 3. An index of -1 from an
    // empty list restarts at 0 once there are entries.
    m_availableCurrent =
        clampedRow(m_availableCurrent < 0 ? 0 : m_availableCurrent, m_available.size());
    m_usedCurrent = clampedRow(m_usedCurrent < 0 ? 0 : m_usedCurrent, m_used.size());
}

// An index outside the list is ignored and not clamped; chooseAvailable() compares the highlight
// with its row afterwards to learn whether it was accepted.
void CatalogAddSkus::setAvailableCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_available.size())) {
        m_availableCurrent = row;
    }
}

void CatalogAddSkus::setUsedCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_used.size())) {
        m_usedCurrent = row;
    }
}

void CatalogAddSkus::add() {
    guarded([&] {
        Table* allitems = m_session.area(kAllitems);
        Table* useditem = m_session.area(kUseditem);
        if (!m_addEnabled || m_availableCurrent < 0 || allitems == nullptr || useditem == nullptr) {
            return;
        }
        // A copy and not a reference, because reload() replaces the vector while the entry's
        // values are still being used.
        const AddSkuEntry moved = m_available[static_cast<size_t>(m_availableCurrent)];
        if (!allitems->go(moved.recno)) {
            return;
        }
        // Built while allitems still stands on the chosen row, since root and description are read
        // from there and not from the list line.
        Record entry = entryRow(*useditem, trimmedText(allitems->record(), "sc_rootsku"),
                                moved.item, platform::rtrim(allitems->get("desc").text()));
        allitems->replace("l_filter", Value(true));
        (void)useditem->append(entry);
        reload();
        for (size_t i = 0; i < m_used.size(); ++i) {
            if (m_used[i].recno == useditem->recno()) {
                m_usedCurrent = static_cast<int>(i);
            }
        }
        m_removeEnabled = true;
        if (m_used.size() >= 2) {
            m_removeAllEnabled = true;
        }
    });
}

void CatalogAddSkus::chooseAvailable(int row) {
    setAvailableCurrent(row);
    if (m_availableCurrent == row) {
        add();
    }
}

void CatalogAddSkus::remove() {
    guarded([&] {
        Table* allitems = m_session.area(kAllitems);
        Table* useditem = m_session.area(kUseditem);
        if (!m_removeEnabled || m_usedCurrent < 0 || allitems == nullptr || useditem == nullptr) {
            return;
        }
        // Copied for the same reason as in add(): the list is rebuilt before this function ends.
        const AddSkuEntry removed = m_used[static_cast<size_t>(m_usedCurrent)];
        if (!useditem->go(removed.recno)) {
            return;
        }
        // The whole record is copied before the row goes, as its root and description are needed
        // if the item has to be given a new available entry.
        const Record entry = useditem->record();
        deleteWorkRow(*useditem, removed.recno);
        // Another entry of the same item keeps its available entry hidden.
        const bool stillListed =
            std::count_if(m_used.begin(), m_used.end(),
                          [&](const AddSkuEntry& entry) { return entry.item == removed.item; }) > 1;
        if (!stillListed && !hideEntries(*allitems, removed.item, false)) {
            (void)allitems->append(entryRow(*allitems, trimmedText(entry, "sc_rootsku"),
                                            removed.item,
                                            platform::rtrim(entry.get("desc").text())));
        }
        reload();
        afterRemoval();
    });
}

void CatalogAddSkus::chooseUsed(int row) {
    setUsedCurrent(row);
    if (m_usedCurrent == row) {
        remove();
    }
}

void CatalogAddSkus::removeAll() {
    guarded([&] {
        Table* allitems = m_session.area(kAllitems);
        Table* useditem = m_session.area(kUseditem);
        if (!m_removeAllEnabled || allitems == nullptr || useditem == nullptr) {
            return;
        }
        (void)hideEntries(*allitems, std::nullopt, false);
        emptyWorkTable(*useditem);
        reload();
        afterRemoval();
    });
}

// Expects the lists to have been reread already. While entries remain, both remove buttons keep
// their state: going from 2 entries to 1 leaves "<- Remove all" as it was, and removing the last
// one turns both off.
void CatalogAddSkus::afterRemoval() {
    m_addEnabled = true;
    if (m_used.empty()) {
        m_removeEnabled = false;
        m_removeAllEnabled = false;
    }
}

bool CatalogAddSkus::getFile() {
    bool stored = false;
    guarded([&] {
        const std::optional<std::string> chosen =
            m_session.ui().openFile(std::string(kImportFileDialogTitle),
                                    core::GetFileDir(m_importFile), {{"CSV files", "*.csv"}});
        // A cancelled dialog and a path of only blanks end up the same: empty, with nothing
        // stored.
        const std::string path = chosen ? platform::alltrim(*chosen) : std::string();
        if (path.empty()) {
            return;
        }
        std::unique_ptr<Table> catalogs = apart(m_session, "catalogs", "catnum");
        if (catalogs == nullptr) {
            return;
        }
        const platform::FieldDef* field = catalogs->schema().field("importfile");
        // The length is counted in characters against the column's width, and a path that is too
        // long is refused whole instead of being cut into one that names another file.
        if (field != nullptr && platform::charCount(path) > static_cast<size_t>(field->width)) {
            m_session.ui().message(std::string(kImportPathTooLongText));
            return;
        }
        // A refused write leaves before the working copy and m_importFile are touched, so the path
        // on the screen does not run ahead of the stored one.
        if (catalogs->seek(Value(m_catnum), platform::SeekMode::Exact) &&
            !core::writeOrSayBusy(m_session, kCatalogInUseText,
                                  [&] { catalogs->replace("importfile", Value(path)); })) {
            return;
        }
        if (std::optional<Record>& copy = catalogScreens(m_session).catalog) {
            copy->set("importfile", Value(path));
        }
        m_importFile = path;
        stored = true;
    });
    return stored;
}

void CatalogAddSkus::importItems() {
    guarded([&] {
        if (!m_used.empty()) {
            m_session.ui().message(std::string(kItemsAlreadyDefinedText));
            return;
        }
        if (m_importFile.empty()) {
            (void)getFile();
            // The path itself is tested, whatever getFile() returned, because the module needs it
            // as its argument.
            if (m_importFile.empty()) {
                return;
            }
        }
        (void)m_session.modules.run(m_session, kImportCatalogModule, {Value(m_importFile)});
        // The module's result is ignored; what counts is what useditem holds now, so the lists are
        // reread before the buttons are decided.
        reload();
        if (!m_used.empty()) {
            m_removeEnabled = true;
            m_removeAllEnabled = true;
        }
    });
}

bool CatalogAddSkus::ok() {
    bool stored = false;
    guarded([&] {
        // Without a catalog there is nothing to store the list for.
        if (m_catnum <= 0) {
            close();
            return;
        }
        Table* useditem = m_session.area(kUseditem);
        std::unique_ptr<Table> catgskus = apart(m_session, "catgskus", "");
        if (useditem == nullptr || catgskus == nullptr) {
            return;
        }
        // The list once per item: an import cannot make two rows of one item.
        std::vector<ListedItem> listed;
        std::set<std::string> onList;
        (void)useditem->setOrder("item");
        for (useditem->goTop(); !useditem->eof(); useditem->skip()) {
            ListedItem entry{trimmedText(useditem->record(), "item"),
                             trimmedText(useditem->record(), "sc_rootsku")};
            if (!entry.item.empty() && onList.insert(entry.item).second) {
                listed.push_back(std::move(entry));
            }
        }
        // Deleted rows are made visible because the write below looks for ones it can recall.
        // Every walk of this table must therefore test deleted() itself.
        catgskus->setShowDeleted(true);
        catgskus->setFilter(equalTo("catnum", Value(m_catnum)));

        platform::WaitNotice notice(m_session.ui(), std::string(kSavingChangesNotice));
        // Two separate results: unlocked turns false when a record lock stopped the write, ran
        // when the serial write did not take place. Only both together mean that the list was
        // stored.
        bool ran = false;
        const bool unlocked = platform::unlessRecordLocked([&] {
            ran = platform::runSerialWrite(*catgskus, [&] {
                // Read inside the write: what another workstation stored before it counts.
                std::vector<int64_t> toDelete;
                std::set<std::string> live;
                std::map<std::string, int64_t> newestDeleted;
                for (catgskus->goTop(); !catgskus->eof(); catgskus->skip()) {
                    const std::string key = rowKey(catgskus->record());
                    if (key.empty()) {
                        continue;
                    }
                    if (catgskus->deleted()) {
                        // A new map entry starts at 0, so the first recno always replaces it.
                        // Deleted rows 7 and 19 of one item leave 19.
                        int64_t& newest = newestDeleted[key];
                        newest = std::max(newest, catgskus->recno());
                    } else if (onList.count(key) == 0) {
                        // Only noted here and deleted after the walk, so that the loop does not
                        // change rows it is still stepping through.
                        toDelete.push_back(catgskus->recno());
                    } else {
                        live.insert(key);
                    }
                }
                // Example: the list holds A, B and C; the catalog has live rows for A and D and
                // deleted rows 7 and 19 for B. D is deleted, A is skipped as live, row 19 is
                // recalled for B, and C gets a new row.
                for (int64_t recno : toDelete) {
                    if (catgskus->go(recno)) {
                        catgskus->deleteRecord();
                    }
                }
                for (const ListedItem& entry : listed) {
                    if (live.count(entry.item) > 0) {
                        continue;
                    }
                    const auto old = newestDeleted.find(entry.item);
                    if (old != newestDeleted.end() && catgskus->go(old->second)) {
                        catgskus->recall();
                        continue;
                    }
                    Record row(catgskus->schema());
                    row.set("catnum", Value(m_catnum));
                    row.set("item", Value(entry.item));
                    row.set("sc_rootsku", Value(entry.root));
                    (void)catgskus->append(row);
                }
            });
        });
        // Taken down before the busy message, so the saving notice does not stand behind a text
        // saying that nothing was saved.
        notice.clear();
        if (!unlocked || !ran) {
            m_session.ui().message(std::string(kAddSkusBusyText));
            return;
        }
        catalogScreens(m_session).addSkusCancelled = false;
        stored = true;
        close();
    });
    return stored;
}

void CatalogAddSkus::cancel() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kExitWithoutSavingQuestion))) {
            catalogScreens(m_session).addSkusCancelled = true;
            close();
        }
    });
}

// --- the launcher -------------------------------------------------------------------------

void ctskuadd(core::Session& session) {
    // Left by its close box the screen stored nothing either: the caller keeps its grid.
    catalogScreens(session).addSkusCancelled = true;
    // The screen lives on the stack, so its destructor closes both work areas when show() has
    // returned; the caller reads the outcome from addSkusCancelled and not from the lists.
    CatalogAddSkus screen(session);
    session.screens().show(screen);
}

void registerCatalogAddSkusModules(core::Modules& modules) {
    // Arguments are ignored because the catalog comes from the working copy, which has to be set
    // before the module is run.
    modules.add("ctskuadd", [](core::Session& session, const std::vector<Value>& arguments) {
        (void)arguments;
        ctskuadd(session);
    });
}

}  // namespace quorvane::marketing
