/*
 * Keeps the warehouse and location name lists and the stock rows of each SKU in shared tables, and
 * drives the screens that show and change them. A list screen holds rows read into memory, opens
 * an editor on the stack for one of them and reads the table again once the editor has been shown.
 * Changes go through a row-lock check, and additions also run as a serial write so that the
 * duplicate check and the append belong together. Functions that move a shared table hold a
 * KeptPlace, and the small search helpers rely on their caller's. One path instead copies an
 * item's rows into the work table `temp_inventory`, shows them, and closes that table on the way
 * out.
 */
#include "inventory/warehouses.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using platform::Table;
using platform::Value;

namespace {

constexpr const char* kInventoryTable = "inventory";
// Both the longest name setName accepts and the column width pairKey pads to, so the two must
// change together.
constexpr size_t kNameWidth = 20;

const char* tableOf(NameList list) {
    return list == NameList::Warehouses ? "warehouses" : "warehouse_locations";
}
const char* fieldOf(NameList list) {
    return list == NameList::Warehouses ? "wareh_name" : "warehs_loc";
}
// Position of a list in the two-element m_names and m_selected: 0 for warehouses, 1 for locations.
size_t indexOf(NameList list) {
    return list == NameList::Warehouses ? 0 : 1;
}

// Opens the table shared, from the data directory of the session; callers test the result for null
// before using it.
Table* opened(core::Session& session, const char* name) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::SHARED);
}

// Strips trailing blanks only, so leading blanks in a text field still count in comparisons.
// Values that are not text come back in their display form.
std::string fieldText(const Value& value) {
    return value.isText() ? platform::rtrim(value.text()) : value.display();
}

// Reads a count from either numeric kind. Decimals are rounded to the nearest whole unit, halves
// away from zero: 12.4 gives 12, 12.5 gives 13, -2.5 gives -3. A value of another type counts as
// 0.
int64_t unitsOf(const Value& value) {
    if (value.isInteger()) {
        return value.integer();
    }
    if (value.isDecimal()) {
        // The display form may carry padding, so it is trimmed before the conversion.
        return std::llround(std::stod(platform::alltrim(value.display())));
    }
    return 0;
}

// The setting is phrased negatively: `notitles` on means no title, hence the negation.
bool showsTitles(core::Session& session) {
    return !config::rowLogical(session, "cfg", "notitles");
}

/// A name compared as the lists hold it: upper case, without trailing blanks.
std::string nameKey(std::string_view name) {
    // "Dock 1  " and "DOCK 1" both become "DOCK 1" and count as the same name; a leading blank
    // makes a different one.
    return platform::upper(platform::rtrim(std::string(name)));
}

/// The row of a name (any row of the list with that name), read in natural order.
bool nameOnFile(Table& table, const char* field, const std::string& name) {
    (void)table.setOrder("");
    // Compares row by row because both sides must pass through nameKey first. The scan leaves the
    // table on the match or at the end, so the caller has to hold a KeptPlace.
    for (table.goTop(); !table.eof(); table.skip()) {
        if (nameKey(fieldText(table.get(field))) == nameKey(name)) {
            return true;
        }
    }
    return false;
}

/// The key of a location row within its SKU: location and warehouse, upper case, padded
/// as the `location` order joins them.
std::string pairKey(const InventoryRow& row) {
    // The fixed width keeps the two parts apart: location "AB" with warehouse "C" and location "A"
    // with warehouse "BC" would both read "ABC" if simply joined. Case and trailing blanks do not
    // make a pair different.
    return platform::padRight(platform::upper(platform::rtrim(row.location)), kNameWidth) +
           platform::padRight(platform::upper(platform::rtrim(row.building)), kNameWidth);
}

// Serves both `inventory` and `temp_inventory`, so both need these five fields.
InventoryRow rowOf(const Table& table) {
    InventoryRow row;
    row.invId = unitsOf(table.get("inv_id"));
    row.location = fieldText(table.get("warehs_loc"));
    row.building = fieldText(table.get("building"));
    row.onHand = unitsOf(table.get("on_hand"));
    const Value& available = table.get("available");
    // The type is tested first; a value that is not logical reads as not available.
    row.available = available.isLogical() && available.logical();
    return row;
}

/// Every row of a SKU, in `location` order; the table's order and row are kept.
std::vector<InventoryRow> rowsOf(Table& table, const std::string& sku) {
    std::vector<InventoryRow> rows;
    platform::KeptPlace kept(table);
    (void)table.setOrder("sku");
    // `sku` must arrive without trailing blanks, because the loop below compares it with the
    // trimmed field and would stop at once otherwise.
    if (table.seek(Value(sku), platform::SeekMode::Exact)) {
        // Rows of one SKU stand together in this order, so the first different SKU ends the walk.
        for (; !table.eof() && fieldText(table.get("sku")) == sku; table.skip()) {
            rows.push_back(rowOf(table));
        }
    }
    // The walk ran in SKU order, so the location order is made here in memory. Being stable, the
    // sort leaves rows with equal pairs in the order they were read.
    std::stable_sort(rows.begin(), rows.end(), [](const InventoryRow& a, const InventoryRow& b) {
        return pairKey(a) < pairKey(b);
    });
    return rows;
}

/// Stands the table on the row numbered `invId` of the SKU; false when it is gone.
bool seekRow(Table& table, const std::string& sku, int64_t invId) {
    (void)table.setOrder("inv_id");
    if (!table.seek(Value(invId), platform::SeekMode::Exact)) {
        return false;
    }
    // The number alone does not settle the row: the walk goes through the rows sharing `invId`
    // until one belongs to the SKU. On success the table stays on that row, ready for the caller's
    // replace or delete.
    for (; !table.eof() && unitsOf(table.get("inv_id")) == invId; table.skip()) {
        if (fieldText(table.get("sku")) == sku) {
            return true;
        }
    }
    return false;
}

/// Another row of the SKU (not `except`) holding the pair of `row`.
bool pairTaken(Table& table, const std::string& sku, const InventoryRow& row, int64_t except) {
    for (const InventoryRow& other : rowsOf(table, sku)) {
        // An edit passes its own number as `except`, so saving a row with its pair unchanged does
        // not collide with itself; an add passes 0.
        if (other.invId != except && pairKey(other) == pairKey(row)) {
            return true;
        }
    }
    return false;
}

/// Runs a write of one row; false, with the message, when another workstation holds the
/// row's lock (nothing written).
bool writeUnlessLocked(core::Session& session, const std::function<void()>& write) {
    return core::writeOrSayBusy(session, kWarehouseRowInUseText, write);
}

// One extra entry stands ahead of the stored names, so the stored name at position 0 is choice 1,
// and the result has an entry even when the table cannot be opened.
std::vector<std::string> choicesOf(core::Session& session, NameList list) {
    std::vector<std::string> choices{""};
    for (const NameEntry& entry : storedNames(session, list)) {
        choices.push_back(entry.name);
    }
    return choices;
}

}  // namespace

// --- the name lists -----------------------------------------------------------------------

std::vector<NameEntry> storedNames(core::Session& session, NameList list) {
    std::vector<NameEntry> names;
    Table* table = opened(session, tableOf(list));
    // A table that cannot be opened gives an empty list, which the screens treat like a list
    // without names.
    if (table == nullptr) {
        return names;
    }
    platform::KeptPlace kept(*table);
    (void)table->setOrder(fieldOf(list));
    for (table->goTop(); !table->eof(); table->skip()) {
        // The record number travels with the name because later edits and deletes find the row by
        // it, not by its text.
        names.push_back({table->recno(), fieldText(table->get(fieldOf(list)))});
    }
    return names;
}

WarehouseInfo::WarehouseInfo(core::Session& session)
    : m_session(session), m_showsTitle(showsTitles(session)) {
    reload(NameList::Warehouses, true);
    reload(NameList::Locations, true);
}

const std::vector<NameEntry>& WarehouseInfo::names(NameList list) const {
    return m_names[indexOf(list)];
}

size_t WarehouseInfo::selected(NameList list) const {
    return m_selected[indexOf(list)];
}

// Takes the row unchecked; current() tests it against the list when it is used.
void WarehouseInfo::select(NameList list, size_t row) {
    m_selected[indexOf(list)] = row;
}

// Reads the list again. With `first` the selection returns to the top; otherwise the row number is
// kept while it still fits. With row 4 selected and only four names left, 4 >= 4 sends it back to
// 0.
void WarehouseInfo::reload(NameList list, bool first) {
    m_names[indexOf(list)] = storedNames(m_session, list);
    if (first || m_selected[indexOf(list)] >= m_names[indexOf(list)].size()) {
        m_selected[indexOf(list)] = 0;
    }
}

// Null when the list is empty, the selection is out of range or the name is blank. The pointer
// leads into m_names and is good only until the next reload of that list.
const NameEntry* WarehouseInfo::current(NameList list) const {
    const auto& names = m_names[indexOf(list)];
    const size_t row = m_selected[indexOf(list)];
    return row < names.size() && !platform::alltrim(names[row].name).empty() ? &names[row]
                                                                             : nullptr;
}

void WarehouseInfo::add(NameList list) {
    guarded([&] {
        if (list == NameList::Warehouses) {
            WarehouseAddEdit editor(m_session, NameMode::Add);
            m_session.screens().show(editor);
        } else {
            WarehouseLocationsAddEdit editor(m_session, NameMode::Add);
            m_session.screens().show(editor);
        }
        // Runs after the editor was shown, cancelled or not, and puts the selection on the first
        // name.
        reload(list, true);
    });
}

void WarehouseInfo::edit(NameList list) {
    guarded([&] {
        const NameEntry* entry = current(list);
        if (entry == nullptr) {
            m_session.ui().message(std::string(kUnableToEditText));
            return;
        }
        if (list == NameList::Warehouses) {
            WarehouseAddEdit editor(m_session, NameMode::Edit, *entry);
            m_session.screens().show(editor);
        } else {
            WarehouseLocationsAddEdit editor(m_session, NameMode::Edit, *entry);
            m_session.screens().show(editor);
        }
        // Keeps the selected row number, unlike after an add or a delete.
        reload(list, false);
    });
}

void WarehouseInfo::remove(NameList list) {
    guarded([&] {
        const NameEntry* entry = current(list);
        if (entry == nullptr) {
            m_session.ui().message(std::string(kUnableToDeleteText));
            return;
        }
        // `entry` still points into m_names here, which holds because the reload comes last.
        if (!m_session.ui().yesno("Delete " + entry->name + "?")) {
            return;
        }
        Table* table = opened(m_session, tableOf(list));
        if (table != nullptr) {
            platform::KeptPlace kept(*table);
            (void)table->setOrder("");
            // If the record cannot be reached there is nothing to delete and the list is just read
            // again. When the row is locked elsewhere the function leaves early, so the list and
            // the selection stay as they were.
            if (table->go(entry->recno) &&
                !writeUnlessLocked(m_session, [&] { table->deleteRecord(); })) {
                return;
            }
        }
        reload(list, true);
    });
}

NameAddEdit::NameAddEdit(core::Session& session, NameList list, NameMode mode, NameEntry entry)
    : m_session(session),
      m_list(list),
      m_mode(mode),
      m_entry(std::move(entry)),
      m_showsTitle(showsTitles(session)) {
    // An add starts without a name from `entry`; an edit shows the stored one in upper case, which
    // is also how it will be written back.
    if (m_mode == NameMode::Edit) {
        m_name = platform::upper(m_entry.name);
    }
}

int NameAddEdit::width() const {
    return static_cast<int>(kNameWidth);
}

// The length is measured on the text as typed, blanks included: 20 characters pass, 21 are refused
// and the previous name stays.
bool NameAddEdit::setName(std::string_view typed) {
    if (platform::charCount(typed) > kNameWidth) {
        return false;
    }
    m_name = platform::upper(typed);
    return true;
}

// Returns true only after a write went through. Each early return leaves `saved` false and skips
// close(), so the editor stays open with what was typed.
bool NameAddEdit::save() {
    bool saved = false;
    guarded([&] {
        Table* table = opened(m_session, tableOf(m_list));
        if (table == nullptr) {
            return;
        }
        const std::string name = platform::alltrim(m_name);
        platform::KeptPlace kept(*table);
        if (m_mode == NameMode::Edit) {
            (void)table->setOrder("");
            // A name another workstation removed meanwhile is not stored again here, and
            // the editor stays open rather than report a save that did not happen.
            if (!table->go(m_entry.recno) || table->deleted()) {
                m_session.ui().message(std::string(kUnableToEditText));
                return;
            }
            if (!writeUnlessLocked(m_session,
                                   [&] { table->replace(fieldOf(m_list), Value(name)); })) {
                return;
            }
            saved = true;
        } else {
            bool onFile = false;
            platform::Record row(table->schema());
            row.set(fieldOf(m_list), Value(name));
            // The search and the append share one serial write; done separately, two workstations
            // could both find the name missing and both add it.
            const bool ran = platform::runSerialWrite(*table, [&] {
                onFile = nameOnFile(*table, fieldOf(m_list), name);
                if (!onFile) {
                    (void)table->append(row);
                }
            });
            // Tested before `onFile`, which says nothing about the table if the serial write did
            // not run.
            if (!ran) {
                m_session.ui().message(std::string(kWarehouseListBusyText));
                return;
            }
            if (onFile) {
                m_session.ui().message(std::string(
                    m_list == NameList::Warehouses ? kNameExistsText : kLocationExistsText));
                return;
            }
            saved = true;
        }
        // The model takes over the trimmed text, so it holds exactly what was stored.
        m_name = name;
        m_saved = true;
        close();
    });
    return saved;
}

// --- the location rows of a SKU ---------------------------------------------------------

std::vector<InventoryRow> inventoryRows(core::Session& session, std::string_view sku) {
    // The SKU is trimmed on the right before the search, so "ABC  " finds the rows of "ABC".
    Table* table = opened(session, kInventoryTable);
    return table == nullptr ? std::vector<InventoryRow>{}
                            : rowsOf(*table, platform::rtrim(std::string(sku)));
}

InventoryList::InventoryList(core::Session& session, std::string sku)
    : m_session(session), m_sku(platform::rtrim(sku)) {
    reload();
}

void InventoryList::reload() {
    m_rows = inventoryRows(m_session, m_sku);
    // A selection past the end, for instance after the last row was deleted, goes back to the
    // first row.
    if (m_selected >= m_rows.size()) {
        m_selected = 0;
    }
}

void InventoryList::add() {
    guarded([&] {
        InventoryAddEdit editor(m_session, m_sku, NameMode::Add);
        m_session.screens().show(editor);
        reload();
    });
}

void InventoryList::edit(size_t row) {
    guarded([&] {
        // A row number outside the list is ignored without a message.
        if (row >= m_rows.size()) {
            return;
        }
        // The edited row becomes the selected one, so a remove() that follows acts on it.
        m_selected = row;
        InventoryAddEdit editor(m_session, m_sku, NameMode::Edit, m_rows[row]);
        m_session.screens().show(editor);
        reload();
    });
}

void InventoryList::remove() {
    guarded([&] {
        if (m_selected >= m_rows.size()) {
            return;
        }
        Table* table = opened(m_session, kInventoryTable);
        if (table != nullptr) {
            platform::KeptPlace kept(*table);
            // The row is looked up by SKU and `inv_id` again, since the list in memory may be
            // older than the table. If it is gone, or locked elsewhere, nothing is deleted and the
            // reload below shows the current state.
            if (seekRow(*table, m_sku, m_rows[m_selected].invId)) {
                (void)writeUnlessLocked(m_session, [&] { table->deleteRecord(); });
            }
        }
        reload();
    });
}

// An add drops the `row` it was given and starts from a default one. Both drop-down lists are read
// once, here, so names added while the editor is open do not appear in it.
InventoryAddEdit::InventoryAddEdit(core::Session& session, std::string sku, NameMode mode,
                                   InventoryRow row)
    : m_session(session),
      m_sku(platform::rtrim(sku)),
      m_mode(mode),
      m_row(mode == NameMode::Edit ? std::move(row) : InventoryRow{}),
      m_locations(choicesOf(session, NameList::Locations)),
      m_buildings(choicesOf(session, NameList::Warehouses)) {}

// Accepts 0 up to and including kMaxOnHand; a refused value leaves the units unchanged.
bool InventoryAddEdit::setOnHand(int64_t units) {
    if (units < 0 || units > kMaxOnHand) {
        return false;
    }
    m_row.onHand = units;
    return true;
}

// Checks the pair, draws a number for an add, then checks again and writes inside one serial
// write. The result is true, and the editor closes, only when the row was written.
bool InventoryAddEdit::save() {
    bool saved = false;
    guarded([&] {
        Table* table = opened(m_session, kInventoryTable);
        if (table == nullptr) {
            return;
        }
        platform::KeptPlace kept(*table);
        // From here on `opened` names this number and hides the helper function, so the table has
        // to be opened above. It is the edited row's own `inv_id`, or 0 for an add.
        const int64_t opened = m_mode == NameMode::Edit ? m_row.invId : 0;
        // An early refusal, before a number is drawn, so a pair already on file does not use one
        // up.
        if (pairTaken(*table, m_sku, m_row, opened)) {
            m_session.ui().message(std::string(kLocationOnFileText));
            return;
        }
        int64_t invId = opened;
        if (m_mode == NameMode::Add) {
            // Taken before the write: the number is committed on its own connection, which
            // must not wait behind this write's lock.
            invId = core::GetRecNo(m_session, kInventoryTable, "inv_id");
            // A negative result means no number was obtained. A number drawn here is not handed
            // back if a later step fails, so gaps in `inv_id` can occur.
            if (invId < 0) {
                m_session.ui().message(std::string(kNoInventoryIdText));
                return;
            }
        }
        // The write runs inside nested callbacks that return nothing, so they report their result
        // through this variable.
        enum class Outcome { Written, Taken, Gone } outcome = Outcome::Written;
        // `inv_id` is left out because an edit must keep it; the add branch sets it on the new
        // record itself.
        const std::vector<std::pair<std::string, Value>> fields{
            {"sku", Value(m_sku)},
            {"warehs_loc", Value(platform::alltrim(m_row.location))},
            {"building", Value(platform::alltrim(m_row.building))},
            {"on_hand", Value(m_row.onHand)},
            {"available", Value(m_row.available)},
        };
        bool ran = false;
        // Two different refusals are kept apart: a false result here means the row's lock is held
        // and the user has been told, while `ran` staying false means the serial write did not
        // take place and is reported below.
        if (!writeUnlessLocked(m_session, [&] {
                ran = platform::runSerialWrite(*table, [&] {
                    // The pair is tested again because another workstation may have stored it
                    // since the first check, for example while the number was being drawn.
                    if (pairTaken(*table, m_sku, m_row, opened)) {
                        outcome = Outcome::Taken;
                        return;
                    }
                    if (m_mode == NameMode::Add) {
                        platform::Record record(table->schema());
                        record.set("inv_id", Value(invId));
                        for (const auto& [field, value] : fields) {
                            record.set(field, value);
                        }
                        (void)table->append(record);
                    } else if (seekRow(*table, m_sku, invId)) {
                        table->replace(fields);
                    } else {
                        // The edited row disappeared in the meantime; it is not added again under
                        // its old number.
                        outcome = Outcome::Gone;
                    }
                });
            })) {
            return;
        }
        if (!ran) {
            m_session.ui().message(std::string(kWarehouseListBusyText));
            return;
        }
        // Looked at only once `ran` is known to be true, since it starts as Written and would
        // otherwise claim a success.
        if (outcome != Outcome::Written) {
            m_session.ui().message(std::string(outcome == Outcome::Taken ? kLocationOnFileText
                                                                         : kLocationNotFoundText));
            return;
        }
        // Gives the model the number of a newly added row; for an edit it is the same as before.
        m_row.invId = invId;
        m_saved = true;
        saved = true;
        close();
    });
    return saved;
}

void InventoryAddEdit::cancel() {
    guarded([&] {
        // Closes only on a yes; any other answer returns to the editor with its entries intact.
        if (m_session.ui().yesno(std::string(kInventoryCancelQuestion))) {
            close();
        }
    });
}

// --- the inventory screen -----------------------------------------------------------------

InventoryScreen::InventoryScreen(core::Session& session, std::string item, std::string sku)
    : m_item(platform::rtrim(item)), m_sku(platform::rtrim(sku)) {
    // Reads the rows from `inventory` itself, whereas the other constructor shows rows the caller
    // has already gathered.
    m_rows = inventoryRows(session, m_sku);
    readTotals(session);
}

// Keeps the rows in the order given and reads only the totals.
InventoryScreen::InventoryScreen(core::Session& session, std::string item, std::string sku,
                                 std::vector<InventoryRow> rows)
    : m_item(platform::rtrim(item)), m_sku(platform::rtrim(sku)), m_rows(std::move(rows)) {
    readTotals(session);
}

// The figures come from the SKU's `skumast` record and are not added up from the location rows, so
// the two can differ. If the table, its order or the SKU is not available, the figures keep their
// initial values.
void InventoryScreen::readTotals(core::Session& session) {
    if (Table* master = opened(session, "skumast"); master != nullptr) {
        platform::KeptPlace kept(*master);
        if (master->setOrder("sku") && master->seek(Value(m_sku), platform::SeekMode::Exact)) {
            m_onhand = unitsOf(master->get("onhand"));
            m_invavail = unitsOf(master->get("invavail"));
            m_offsite = unitsOf(master->get("offsite"));
        }
    }
}

// --- the stock by location of one item ---------------------------------------------------

std::string inventoryAvailText(bool available) {
    // Both texts are eight characters long, the trailing blank after "No" making up the
    // difference.
    return available ? "     Yes" : "     No ";
}

namespace {

constexpr const char* kTempInventory = "temp_inventory";

/// The SKU of the item's first `skus` row (tag `item`); nullopt when the item has none.
std::optional<std::string> skuOfItem(core::Session& session, const std::string& item) {
    // A table that cannot be opened and an item without a row both give nullopt, so the caller
    // shows one message for both.
    Table* skus = opened(session, "skus");
    if (skus == nullptr) {
        return std::nullopt;
    }
    platform::KeptPlace kept(*skus);
    if (!skus->setOrder("item") || !skus->seek(Value(item), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return fieldText(skus->get("sku"));
}

/// Replaces `temp_inventory` with the SKU's location rows and their `c_avail`; the rows
/// in the order the screen lists them.
std::vector<InventoryRow> fillTempInventory(core::Session& session, const std::string& sku) {
    // The selected area is remembered and put back after the work table is added, so the caller's
    // selection survives.
    const std::string selected = session.selected();
    // A `temp_inventory` left from an earlier call is closed before a new one is added under the
    // same name.
    session.closeArea(kTempInventory);
    Table& work = session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(kTempInventory)));
    session.select(selected);
    if (Table* inventory = opened(session, kInventoryTable); inventory != nullptr) {
        platform::KeptPlace kept(*inventory);
        if (inventory->setOrder("sku") && inventory->seek(Value(sku), platform::SeekMode::Exact)) {
            for (; !inventory->eof() && fieldText(inventory->get("sku")) == sku;
                 inventory->skip()) {
                platform::Record row(work.schema());
                for (const platform::FieldDef& field : inventory->schema().fields()) {
                    // Copies just the fields both tables have, matched by name; a field found only
                    // in `inventory` is passed over.
                    if (work.schema().field(field.name) != nullptr) {
                        row.set(field.name, inventory->get(field.name));
                    }
                }
                // `c_avail` is derived from the availability flag as rowOf reads it, so a value
                // that is not logical shows as "No".
                row.set("c_avail", Value(inventoryAvailText(rowOf(*inventory).available)));
                (void)work.append(row);
            }
        }
    }
    std::vector<InventoryRow> rows;
    (void)work.setOrder("location");
    for (work.goTop(); !work.eof(); work.skip()) {
        rows.push_back(rowOf(work));
    }
    // Leaves the work table on its first row instead of at the end.
    work.goTop();
    return rows;
}

}  // namespace

// Works in stages, each ending with its own message: an argument must be there, it must hold an
// item, the item must have a SKU, and the SKU must have location rows. Only then is the screen
// shown.
void Call_Inventory_Form(core::Session& session, const std::vector<Value>& arguments) {
    if (arguments.empty()) {
        session.ui().message(std::string(kInventoryFormNoItemText));
        return;
    }
    // An argument that is not text becomes an empty item and gets the empty-item message.
    // Arguments after the first are ignored.
    const std::string item =
        arguments[0].isText() ? platform::rtrim(arguments[0].text()) : std::string();
    if (platform::alltrim(item).empty()) {
        session.ui().message(std::string(kInventoryFormEmptyItemText));
        return;
    }
    platform::WaitNotice wait(session.ui(), std::string(kGatheringInventoryText));
    const std::optional<std::string> sku = skuOfItem(session, item);
    if (!sku) {
        // The notice is taken down before the message appears; the same is done below before the
        // result is shown.
        wait.clear();
        session.ui().message("Unable to locate " + platform::alltrim(item) +
                             " in the SKUS table.  " + "The table may need to be reindexed.");
        return;
    }
    // Closes `temp_inventory` on each way out from here, exceptions included. It is declared
    // before the table is filled, so a half-filled one is closed too, and it outlives the screen
    // declared after it.
    struct Closer {
        core::Session& session;
        ~Closer() { session.closeArea(kTempInventory); }
    } closer{session};
    std::vector<InventoryRow> rows = fillTempInventory(session, *sku);
    wait.clear();
    if (rows.empty()) {
        session.ui().message("No records were found in the INVENTORY table for ITEM:  " +
                             platform::alltrim(item) + "  SKU:  " + platform::alltrim(*sku));
        return;
    }
    InventoryScreen screen(session, item, *sku, std::move(rows));
    session.screens().show(screen);
}

void Call_Inventory_Form(core::Session& session, std::string_view item) {
    // Wraps the item as a one-element list so that both forms go through the same checks.
    Call_Inventory_Form(session, std::vector<Value>{Value(std::string(item))});
}

// --- the launchers ------------------------------------------------------------------------

void Warehouse_Info(core::Session& session) {
    // The screen is a local object, so it exists only until show() returns; the other launchers
    // work the same way.
    WarehouseInfo screen(session);
    session.screens().show(screen);
}

void inventory_list(core::Session& session, std::string_view sku) {
    InventoryList screen(session, std::string(sku));
    session.screens().show(screen);
}

void inventory(core::Session& session, std::string_view item, std::string_view sku) {
    InventoryScreen screen(session, std::string(item), std::string(sku));
    session.screens().show(screen);
}

void registerWarehouseModules(core::Modules& modules) {
    // Missing arguments and those that are not text read as empty, so a call with too few stays
    // within the list: `inventory` called with one argument gets an empty SKU.
    const auto text = [](const std::vector<Value>& arguments, size_t i) {
        return i < arguments.size() && arguments[i].isText() ? arguments[i].text() : std::string();
    };
    modules.add("Warehouse_Info",
                [](core::Session& session, const std::vector<Value>&) { Warehouse_Info(session); });
    // `text` is captured by copy because the registered function can be called after this one has
    // returned.
    modules.add("inventory_list", [text](core::Session& session, const std::vector<Value>& args) {
        inventory_list(session, text(args, 0));
    });
    modules.add("inventory", [text](core::Session& session, const std::vector<Value>& args) {
        inventory(session, text(args, 0), text(args, 1));
    });
    // Passes the arguments on whole, because the function tells a missing argument from an empty
    // one and words its message accordingly.
    modules.add("Call_Inventory_Form", [](core::Session& session, const std::vector<Value>& args) {
        Call_Inventory_Form(session, args);
    });
}

}  // namespace quorvane::inventory
