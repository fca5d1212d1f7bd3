/*
 * Runs the catalog list screen over cattemp, a work table with a row and a display line for each
 * catalog. The launcher builds cattemp, shows the screen, and afterwards rebuilds the catalog
 * array unless the screen's exit did so. Most actions put the chosen catalog into the state shared
 * through catalogScreens and run another module by name. Where that module may have changed
 * catalogs, the stored rows are read again, written to cattemp by UpdateCatTemp and loaded by
 * reload. The screen's lines are a snapshot, so a change to cattemp shows only after reload.
 */
#include "marketing/catalog_list.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "marketing/catalogs.h"
#include "marketing/skus_active.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/key_expression.h"
#include "platform/store/lock_manager.h"
#include "platform/store/store.h"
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

/// How long the rows to write are waited for, all of them at once, before the write gives
/// up with its message: another workstation may keep one for as long as its screen is open.
constexpr std::string_view kCattemp = "cattemp";
// Thirteen characters wide with seven digit places, so 9,999,999 is the largest quantity shown;
// above that pictureNumber prints asterisks. The blanks at both ends separate the neighbouring
// columns, so the picture's length is part of the line's layout.
constexpr std::string_view kMailedPicture = "  9,999,999  ";
// Five digit places: a count above 99,999 shows as asterisks.
constexpr std::string_view kCountPicture = "99,999";
// These three widths and the mailed picture fix where each column of catalogLine starts.
// catalogListHeadings has the resulting positions as plain numbers and must change with them.
constexpr size_t kTitleShown = 30;
constexpr size_t kNumberWidth = 10;
constexpr size_t kCodeWidth = 4;

Table* opened(core::Session& session, std::string_view name) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::SHARED);
}

/// A record of `schema` holding the fields of `from` that it has.
Record copiedTo(const platform::TableSchema& schema, const Record& from) {
    Record row(schema);
    for (const platform::FieldDef& field : schema.fields()) {
        if (from.has(field.name)) {
            row.set(field.name, from.get(field.name));
        }
    }
    return row;
}

/// The stored catalog of a number; nullopt when `catalogs` lacks it.
std::optional<Record> storedCatalog(core::Session& session, int64_t catnum) {
    Table* catalogs = opened(session, "catalogs");
    if (catalogs == nullptr) {
        return std::nullopt;
    }
    // Puts the table's place back on return, so a lookup does not disturb whoever is moving
    // through catalogs. The record is taken into the return value before that happens.
    platform::KeptPlace kept(*catalogs);
    if (!catalogs->setOrder("catnum") ||
        !catalogs->seek(Value(catnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return catalogs->record();
}

/// The numbers of every stored catalog.
std::set<int64_t> storedNumbers(core::Session& session) {
    std::set<int64_t> numbers;
    Table* catalogs = opened(session, "catalogs");
    if (catalogs == nullptr) {
        return numbers;
    }
    // Reads by SQL and not through the table's cursor, so the current place and order do not
    // matter. The set gives the numbers in ascending order, which refreshAfter relies on.
    platform::Database& db = catalogs->database();
    std::unique_ptr<platform::Statement> statement =
        db.connection().prepare("SELECT " + catalogs->schema().field("catnum")->column() +
                                " FROM " + db.qualified(catalogs->physicalName()));
    while (statement->step()) {
        numbers.insert(statement->columnInt(0));
    }
    return numbers;
}

/// Text placed at a column of a heading line, the line padded to reach it.
void placeAt(std::string& line, size_t column, std::string_view text) {
    // Pads only. If the line already reaches past the column, the text follows directly with no
    // gap, so the texts of one line must be placed from left to right.
    if (line.size() < column) {
        line.append(column - line.size(), ' ');
    }
    line += text;
}

}  // namespace

// --- the lines ---------------------------------------------------------------------------------

std::string pictureNumber(int64_t number, std::string_view picture) {
    const bool negative = number < 0;
    // Plain negation would overflow for the smallest int64_t. Adding one first, negating, and
    // adding the one back as unsigned gives 2^63 correctly.
    const uint64_t magnitude =
        negative ? static_cast<uint64_t>(-(number + 1)) + 1 : static_cast<uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    const size_t places = static_cast<size_t>(std::count(picture.begin(), picture.end(), '9'));
    std::string out(picture);
    // The minus sign needs a place of its own. In "99,999", -1234 takes five places and fits as
    // "-1,234", while -12345 would need six and gives "**,***".
    if (digits.size() + (negative ? 1 : 0) > places) {
        std::replace(out.begin(), out.end(), '9', '*');
        return out;
    }
    size_t next = digits.size();  // digits still to place, from the right
    size_t first = out.size();    // where the leftmost digit went
    // Fills from the right. In "  9,999,999  ", 12345 becomes "     12,345  ": five digits are
    // placed, and the unused places and the first comma turn blank. The length never changes, so
    // columns stay aligned.
    for (size_t i = out.size(); i-- > 0;) {
        if (out[i] == '9') {
            if (next > 0) {
                out[i] = digits[--next];
                first = i;
            } else {
                out[i] = ' ';
            }
        } else if (out[i] == ',') {
            // A comma stays only while digits remain to its left: 123 in "99,999" gives "   123"
            // and not "  ,123".
            out[i] = next > 0 ? ',' : ' ';
        }
    }
    if (negative) {
        // The fit test left a digit place free left of the first digit.
        out[first - 1] = '-';
    }
    return out;
}

// Builds one fixed-width line that lists and headings can share. Each part is padded to its width,
// since a short title or code would otherwise shift all that follows.
std::string catalogLine(const Record& catalog) {
    const Value& date = catalog.get("reldate");
    // A row without a date value prints the text of an empty Date, so the column is still written.
    const std::string mailed = date.isDate() ? date.date().toMdy() : platform::Date().toMdy();
    return platform::padRight(platform::textOf(catalog.get("cattitle")), kTitleShown) + " " +
           platform::padLeft(std::to_string(platform::integerOf(catalog.get("catnum"))),
                             kNumberWidth) +
           "  " + mailed + "  " +
           platform::padRight(platform::textOf(catalog.get("skey_code")), kCodeWidth) +
           pictureNumber(platform::integerOf(catalog.get("mailed")), kMailedPicture) +
           (platform::logicalOf(catalog.get("active")) ? "Yes" : "No ");
}

std::pair<std::string, std::string> catalogListHeadings() {
    // Columns of catalogLine: title 0, number 31-40, date 43, code 55, the quantity's digits
    // end at 69, the flag at 72.
    std::string top;
    std::string bottom;
    // Two lines are built side by side, each from left to right as placeAt needs. "Catalog" at 34
    // and "Number" at 35 both end at 40, where the right-aligned catalog number ends; "Qty" at 67
    // and the lower "Mailed" at 64 both end at 69 with the quantity.
    placeAt(bottom, 0, "Catalog");
    placeAt(top, 34, "Catalog");
    placeAt(bottom, 35, "Number");
    placeAt(top, 43, "Date");
    placeAt(bottom, 43, "Mailed");
    placeAt(top, 55, "Advert");
    placeAt(bottom, 55, "Code");
    placeAt(top, 67, "Qty");
    placeAt(bottom, 64, "Mailed");
    placeAt(bottom, 72, "Active?");
    return {top, bottom};
}

void buildCattemp(core::Session& session) {
    platform::Store& store = session.store();
    // Remembered because the new area is added to the session here, while callers expect their own
    // selection to hold.
    const std::string selected = session.selected();
    session.closeArea(kCattemp);
    Table& work = session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(std::string(kCattemp)), std::string(kCattemp)));
    session.select(selected);
    std::vector<Record> rows;
    // When catalogs cannot be opened the work table still exists, only empty, so the screen opens
    // with no lines.
    if (Table* catalogs = opened(session, "catalogs"); catalogs != nullptr) {
        platform::KeptPlace kept(*catalogs);
        (void)catalogs->setOrder("catnum");
        for (catalogs->goTop(); !catalogs->eof(); catalogs->skip()) {
            Record row = copiedTo(work.schema(), catalogs->record());
            // The line is made from the stored record, not from the copied row, so it does not
            // depend on which fields cattemp has.
            row.set("descline", Value(catalogLine(catalogs->record())));
            rows.push_back(std::move(row));
        }
    }
    if (!rows.empty()) {
        work.appendAll(rows);
    }
    (void)work.setOrder("tagnum");
    work.goTop();
}

int UpdateCatTemp(core::Session& session, const Record& catalog) {
    Table* work = session.area(kCattemp);
    // Builds the whole list when the area is gone. The catalog given is still written below,
    // because it may differ from the stored row.
    if (work == nullptr) {
        buildCattemp(session);
        work = session.area(kCattemp);
    }
    Record row = copiedTo(work->schema(), catalog);
    row.set("descline", Value(catalogLine(catalog)));
    (void)work->setOrder("tagnum");
    // The number is the key: a known catalog is overwritten and a new one appended, so repeated
    // calls add no second row. The cursor's place is not restored here; a caller that needs it
    // must keep it.
    if (work->seek(Value(platform::integerOf(catalog.get("catnum"))), platform::SeekMode::Exact)) {
        // Carried over from the existing row, since gathering the new one would otherwise replace
        // it with whatever the catalog record brought.
        row.set("useinexp", work->get("useinexp"));
        work->gather(row);
    } else {
        (void)work->append(row);
    }
    return 0;
}

// --- the screen ----------------------------------------------------------------------------

CatalogList::CatalogList(core::Session& session) : m_session(session) {
    // No line exists yet, so there is no catalog to keep and the selection starts at the first
    // row.
    reload(0);
}

void CatalogList::reload(int64_t keep) {
    // Must be read before the lines are cleared, because current points into them. Zero for keep
    // means the catalog selected now.
    const int64_t previous = keep != 0 ? keep : (current() != nullptr ? current()->catnum : 0);
    m_lines.clear();
    if (Table* work = m_session.area(kCattemp); work != nullptr) {
        platform::KeptPlace kept(*work);
        (void)work->setOrder("tagnum");
        for (work->goTop(); !work->eof(); work->skip()) {
            // Built again from the row: `descline` is stored without its trailing blanks.
            m_lines.push_back({platform::integerOf(work->get("catnum")),
                               platform::logicalOf(work->get("active")),
                               catalogLine(work->record())});
        }
    }
    const auto same = std::find_if(m_lines.begin(), m_lines.end(),
                                   [&](const CatalogEntry& e) { return e.catnum == previous; });
    // The selection follows the catalog, not the row. If catalog 12 moves from row 4 to row 5, row
    // 5 is selected. If it is gone, row 4 stays selected while the list still has one, else row 0.
    m_selected = same != m_lines.end()         ? static_cast<size_t>(same - m_lines.begin())
                 : m_selected < m_lines.size() ? m_selected
                                               : 0;
}

const CatalogEntry* CatalogList::current() const {
    // An empty list leaves the selected index at 0, so this range test is what tells the callers
    // that nothing is chosen. The pointer is valid only until the next reload.
    return m_selected < m_lines.size() ? &m_lines[m_selected] : nullptr;
}

void CatalogList::select(size_t row) {
    if (row < m_lines.size()) {
        m_selected = row;
    }
}

void CatalogList::activate(size_t row) {
    if (row >= m_lines.size()) {
        return;
    }
    m_selected = row;
    updateSkus();
}

// Puts the selected catalog into the shared state, where the modules run afterwards find it. On
// false the state keeps what it held before.
bool CatalogList::handDown() {
    const CatalogEntry* entry = current();
    if (entry == nullptr) {
        return false;
    }
    // The stored row comes first, as the list may be older than the table. The list's row serves
    // only for a catalog that catalogs no longer gives.
    std::optional<Record> stored = storedCatalog(m_session, entry->catnum);
    if (!stored) {
        Table* work = m_session.area(kCattemp);
        const platform::TableSchema* schema = m_session.store().registry().find("catalogs");
        if (work == nullptr || schema == nullptr) {
            return false;
        }
        platform::KeptPlace kept(*work);
        (void)work->setOrder("tagnum");
        if (!work->seek(Value(entry->catnum), platform::SeekMode::Exact)) {
            return false;
        }
        // Copied to the schema of catalogs, so the modules get the same kind of record either way
        // and fields that only the list has are left out.
        stored = copiedTo(*schema, work->record());
    }
    catalogScreens(m_session).catalog = std::move(stored);
    return true;
}

// Brings the list up to date after a module that may have made catalogs: the working copy's
// catalog, the one passed in, and all stored numbers that the list lacks.
void CatalogList::refreshAfter(int64_t also) {
    const auto& copy = catalogScreens(m_session).catalog;
    const int64_t chosen = copy ? platform::integerOf(copy->get("catnum")) : 0;
    std::set<int64_t> refresh;
    for (int64_t catnum : {chosen, also}) {
        // Zero stands for no catalog, and the set drops the double when both numbers are the same.
        if (catnum > 0) {
            refresh.insert(catnum);
        }
    }
    // Taken from the lines before they are reloaded; it is the measure of what is new, both in the
    // loop below and for the selection.
    std::set<int64_t> listed;
    for (const CatalogEntry& entry : m_lines) {
        listed.insert(entry.catnum);
    }
    int64_t added = 0;
    for (int64_t catnum : storedNumbers(m_session)) {
        if (!listed.contains(catnum)) {
            refresh.insert(catnum);
            // Numbers come in ascending order, so with several new ones the highest is kept.
            // Catalogs made on another workstation in the meantime are picked up here too.
            added = catnum;
        }
    }
    for (int64_t catnum : refresh) {
        // A number that is not stored, such as that of a new catalog that was cancelled, is passed
        // over and gets no line.
        if (std::optional<Record> stored = storedCatalog(m_session, catnum)) {
            (void)UpdateCatTemp(m_session, *stored);
        }
    }
    // The working copy's catalog when the screen made it, else the one that appeared.
    const bool chosenIsNew = chosen > 0 && !listed.contains(chosen);
    // Example: with 5 and 6 listed and 9 newly stored, 9 is selected, whether the working copy
    // holds 9 or still holds 5. With nothing new the working copy's catalog is selected, and if
    // that is 0 the selection stays.
    reload(chosenIsNew || added == 0 ? chosen : added);
}

void CatalogList::add() {
    guarded([&] {
        const platform::TableSchema* schema = m_session.store().registry().find("catalogs");
        // An empty record replaces the copy left by an earlier action, so the new catalog does not
        // start with another one's values.
        catalogScreens(m_session).catalog = Record(*schema);
        (void)m_session.modules.run(m_session, "catlgae", {Value("ADD")});
        refreshAfter(0);
    });
}

void CatalogList::edit() {
    guarded([&] {
        const CatalogEntry* entry = current();
        if (entry == nullptr) {
            return;
        }
        // Copied out because the entry lies in the list's lines, which reload replaces.
        const int64_t catnum = entry->catnum;
        std::optional<Record> stored = storedCatalog(m_session, catnum);
        if (!stored) {
            m_session.ui().message(std::string(kCatalogNotFoundText));
            return;
        }
        catalogScreens(m_session).catalog = std::move(stored);
        (void)m_session.modules.run(m_session, "catlgae", {Value("EDIT")});
        // Read again from the table and not from the working copy, so a cancelled edit leaves the
        // stored values in the list.
        if (std::optional<Record> after = storedCatalog(m_session, catnum)) {
            (void)UpdateCatTemp(m_session, *after);
        }
        reload(catnum);
    });
}

void CatalogList::updateSkus() {
    guarded([&] {
        // Stops when there is no catalog to pass on: the module would otherwise work on whichever
        // catalog the shared state still held.
        if (!handDown()) {
            return;
        }
        (void)m_session.modules.run(m_session, "catusku");
    });
}

void CatalogList::compReport() {
    guarded([&] {
        (void)handDown();
        (void)m_session.modules.run(m_session, "cscmprp");
    });
}

void CatalogList::markSkusInactive() {
    guarded([&] {
        if (!m_session.ui().yesno(std::string(kMarkSkusQuestion))) {
            return;
        }
        (void)SKUsact(m_session);
        int64_t active = 0;
        // Counted after SKUsact has run, so the message gives what is active now and not how many
        // rows were changed.
        if (Table* skus = inventory::itemMap(m_session); skus != nullptr) {
            platform::KeptPlace kept(*skus);
            for (skus->goTop(); !skus->eof(); skus->skip()) {
                active += platform::logicalOf(skus->get("active")) ? 1 : 0;
            }
        }
        m_session.ui().message(std::string(kSkusUpdatedText) + "\n\n" +
                               pictureNumber(active, kCountPicture) +
                               std::string(kSkusNowActiveText));
        m_session.ui().message(std::string(kSkusReloginText));
    });
}

void CatalogList::markInactive() {
    guarded([&] {
        const CatalogEntry* entry = current();
        if (entry == nullptr) {
            m_session.ui().message(std::string(kNoCatalogsToMarkText));
            return;
        }
        // Kept apart from the entry, as the number is still needed after reload has replaced the
        // lines.
        const int64_t catnum = entry->catnum;
        Table* catalogs = opened(m_session, "catalogs");
        if (catalogs != nullptr) {
            platform::KeptPlace kept(*catalogs);
            if (catalogs->setOrder("catnum") &&
                catalogs->seek(Value(catnum), platform::SeekMode::Exact)) {
                // When the row is held by someone else, nothing more happens: the line stays
                // active and the question about the source keys is not asked.
                if (!core::writeOrSayBusy(m_session, kCatalogRowInUseText,
                                          [&] { catalogs->replace("active", Value(false)); })) {
                    return;
                }
                (void)UpdateCatTemp(m_session, catalogs->record());
            } else if (Table* work = m_session.area(kCattemp); work != nullptr) {
                // Gone from `catalogs` since the list was built: the list's line still shows
                // it inactive.
                platform::KeptPlace keptWork(*work);
                (void)work->setOrder("tagnum");
                if (work->seek(Value(catnum), platform::SeekMode::Exact)) {
                    Record row = work->record();
                    row.set("active", Value(false));
                    (void)UpdateCatTemp(m_session, row);
                }
            }
        }
        // Comes before the question, so the list already shows the new state while the user
        // answers.
        reload(catnum);
        // The keys are touched only after a yes. If that write fails the message appears, but the
        // catalog itself is already marked inactive and stays so.
        if (m_session.ui().yesno(std::string(kDeactivateKeysQuestion)) &&
            !setCatalogSourceKeysActive(m_session, catnum, false)) {
            m_session.ui().message(std::string(kCatalogRowInUseText));
        }
    });
}

void CatalogList::updateCounts() {
    guarded([&] {
        if (!m_session.ui().yesno(std::string(kUpdateCountsQuestion))) {
            return;
        }
        std::vector<Value> numbers;
        for (const CatalogEntry& entry : m_lines) {
            // Goes by the flags in the list's lines as last loaded; inactive catalogs are not
            // counted.
            if (entry.active) {
                numbers.emplace_back(entry.catnum);
            }
        }
        CatalogScreensState& state = catalogScreens(m_session);
        // Cleared before the run, as a flag left from an earlier cancelled count would suppress
        // the message below. With no active catalog the module is not run and the message appears
        // at once.
        state.countsCancelled = false;
        if (!numbers.empty()) {
            (void)m_session.modules.run(m_session, "UpCatCnt", numbers);
        }
        if (!state.countsCancelled) {
            m_session.ui().message(std::string(kCountsCompleteText));
        }
    });
}

void CatalogList::copyToNew() {
    guarded([&] {
        const CatalogEntry* entry = current();
        if (entry == nullptr || !handDown()) {
            m_session.ui().message(std::string(kSelectCatalogFirstText));
            return;
        }
        // Copied before the refresh, which replaces the lines that the entry points into.
        const int64_t source = entry->catnum;
        (void)m_session.modules.run(m_session, "catcopy", {Value("ADD")});
        // The source is passed along so that its line is written again together with that of the
        // new copy.
        refreshAfter(source);
    });
}

void CatalogList::copyToExisting() {
    guarded([&] {
        if (!handDown()) {
            m_session.ui().message(std::string(kSelectCatalogFirstText));
            return;
        }
        (void)m_session.modules.run(m_session, "catcopy", {Value("EDIT")});
    });
}

void CatalogList::exit() {
    guarded([&] {
        buildCatarr(m_session);
        // Set only after the array has been built. If building fails, the flag stays false and the
        // launcher builds it after the screen.
        m_catarrRebuilt = true;
        close();
    });
}

void CatalogList::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// --- the launcher ----------------------------------------------------------------------------

void catalogs(core::Session& session) {
    // Made before the work table and the screen, so it is destroyed after the screen and closes
    // cattemp even when building or showing throws.
    struct Closer {
        core::Session& session;
        ~Closer() { session.closeArea(kCattemp); }
    } closer{session};
    buildCattemp(session);
    CatalogList screen(session);
    session.screens().show(screen);
    // Covers the ways of leaving the screen that do not pass through exit, so the array is up to
    // date afterwards and is not built twice.
    if (!screen.catarrRebuilt()) {
        buildCatarr(session);
    }
}

void registerCatalogListModules(core::Modules& modules) {
    modules.add("catalogs",
                [](core::Session& session, const std::vector<Value>&) { catalogs(session); });
    // markSkusInactive depends on that part, so one call to this function registers the modules of
    // both.
    registerSkusActiveModules(modules);
}

}  // namespace quorvane::marketing
