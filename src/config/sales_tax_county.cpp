/*
 * Drives the screen that adds or edits one county's tax row and the ZIP rows stored under its
 * code. The open step fills in-memory copies, mirrors them into the session's memory variables,
 * and builds the ZIP list and the picker's work tables from them. Edits touch the copies alone; a
 * save writes them to the table, and a successful append turns the editor from Add to Edit so that
 * later writes hit the same row. Modify List stores the county first, because its ZIP rows need
 * the final code. ZIP scans use separate handles and leave the session's tables where they stand.
 */
#include "config/sales_tax_county.h"

#include <map>
#include <set>
#include <utility>

#include "config/sales_tax.h"
#include "core/field_input.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::config {
namespace {

using platform::Decimal;
using platform::decimalOf;
using platform::integerOf;
using platform::Record;
using platform::Table;
using platform::Value;

constexpr std::string_view kProgram = "SALESTAX_COUNTYAE";
// Shared by the list line and the match box, so both cut or pad a ZIP code to the same width.
constexpr std::size_t kZipWidth = 15;
constexpr std::size_t kCodeKeyWidth = 10;
constexpr std::string_view kCountyGoneText =
    "The county was not saved: another workstation has deleted it.";

// Trailing blanks are dropped so that values from fields of different widths compare equal and can
// serve as map keys.
std::string textOf(const Record& row, std::string_view field) {
    return platform::rtrim(row.get(field).display());
}

/// The key of tag `cc_zip`: the county code right-aligned in ten characters, the ZIP code.
std::string ccZipKey(int64_t countycode, std::string_view zipcode) {
    // Code 12 with ZIP 30301 gives eight blanks, "12", then "30301". The padding has to agree with
    // the tag's own key, or an exact seek finds nothing.
    return platform::padLeft(std::to_string(countycode), kCodeKeyWidth) + platform::rtrim(zipcode);
}

Table* countyTable(core::Session& session) {
    return core::openedTable(session, "salestax_by_county", session.dataSet.datadir,
                             core::ModeClause::Default, {}, kProgram);
}

Table* countyZipTable(core::Session& session) {
    return core::openedTable(session, "salestax_county_zipcodes", session.dataSet.datadir,
                             core::ModeClause::Default, {}, kProgram);
}

/// A filter of the rows whose field equals the value.
platform::TableFilter filterOn(std::string_view field, Value value) {
    platform::TableFilter filter;
    filter.conditions.push_back(
        {std::string(field), platform::Comparison::Equal, std::move(value)});
    return filter;
}

/// A handle of its own on a table the session has open, so the session's table keeps its
/// order and position.
std::unique_ptr<Table> ownHandle(Table& table, const std::string& alias) {
    return table.database().open(table.schema(), alias);
}

}  // namespace

std::string zipDescline(std::string_view zipcode, std::string_view city) {
    // "30301" takes ten blanks of padding and three more, so the city starts in column 19 whenever
    // the ZIP code fits the width.
    return platform::padRight(platform::rtrim(zipcode), kZipWidth) + "   " + platform::rtrim(city);
}

// Works in two passes: the first fills `allitems` and indexes the state's rows by ZIP code, the
// second looks up each county row in that index to fill `useditem`. Both work tables exist before
// the first early return, so a caller gets usable, possibly empty, tables in each case.
ZipcodeSelectionTables Build_Zipcode_Selection_tables(core::Session& session,
                                                      std::string_view state, int64_t countycode) {
    platform::Store& store = session.store();
    ZipcodeSelectionTables tables;
    tables.allitems =
        platform::WorkTable::create(store.work(), store.registry().layout("allitems"), "allitems");
    tables.useditem =
        platform::WorkTable::create(store.work(), store.registry().layout("useditem"), "useditem");
    const std::string wanted = platform::upper(platform::alltrim(state));
    Table* zipcodes = wanted.empty()
                          ? nullptr
                          : core::openedTable(session, "zipcodes", session.dataSet.originaldir,
                                              core::ModeClause::Default, "zipcode", kProgram);
    if (zipcodes == nullptr) {
        return tables;
    }

    std::unique_ptr<Table> scan = ownHandle(*zipcodes, "zipcodes_of_state");
    (void)scan->setOrder("zipcode");
    scan->setFilter(filterOn("state", Value(wanted)));
    std::vector<Record> available;
    // Holds the full `zipcodes` rows, not the work rows, because the second pass copies from them
    // into the `useditem` layout. One ZIP code may map to several cities.
    std::map<std::string, std::vector<Record>> byZip;
    for (scan->goTop(); !scan->eof(); scan->skip()) {
        Record row(tables.allitems->schema());
        copyShared(scan->record(), row);
        // Code 0 marks a row as not yet belonging to the county; saveZipRows reads it to tell new
        // rows from stored ones. It is set after copyShared so that nothing copied can replace it.
        row.set("countycode", Value(0));
        row.set("county", Value(""));
        row.set("descline",
                Value(zipDescline(scan->get("zipcode").display(), scan->get("city").display())));
        byZip[textOf(scan->record(), "zipcode")].push_back(scan->record());
        available.push_back(std::move(row));
    }
    tables.allitems->appendAll(available);

    Table* countyZips = countyZipTable(session);
    if (countyZips == nullptr) {
        return tables;
    }
    std::unique_ptr<Table> rows = ownHandle(*countyZips, "county_zips_of_county");
    (void)rows->setOrder("cc_zip");
    rows->setFilter(filterOn("countycode", Value(countycode)));
    std::vector<Record> used;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        auto found = byZip.find(textOf(rows->record(), "zipcode"));
        if (found == byZip.end()) {
            continue;
        }
        // The row of the same city when the ZIP code has several, else its first.
        const Record* match = &found->second.front();
        // With 30301 listed for Decatur and then Atlanta, a county row for Atlanta takes the
        // second entry; a county row for a third city keeps the first. The pointer stays valid
        // because the map no longer changes.
        for (const Record& candidate : found->second) {
            if (textOf(candidate, "city") == textOf(rows->record(), "city")) {
                match = &candidate;
                break;
            }
        }
        Record row(tables.useditem->schema());
        copyShared(*match, row);
        // The code and name come from the county's own row, overriding the copied values.
        // saveZipRows needs this code to find the stored row again.
        row.set("countycode", rows->get("countycode"));
        row.set("county", rows->get("county"));
        row.set("descline",
                Value(zipDescline(match->get("zipcode").display(), match->get("city").display())));
        used.push_back(std::move(row));
    }
    tables.useditem->appendAll(used);
    return tables;
}

// --- the picker ---------------------------------------------------------------------------

ZipcodeSelection::ZipcodeSelection(core::TwoListPicker& picker) : m_picker(picker) {
    m_picker.begin();
}

void ZipcodeSelection::setMatch(std::string_view typed) {
    m_match = platform::cutToWidth(platform::upper(typed), kZipWidth);
}

// Moves a line only when the picker accepted the index. Without the comparison, a refused index
// would move whichever line was current before.
void ZipcodeSelection::chooseAvailable(int index) {
    m_picker.setAvailableCurrent(index);
    if (m_picker.availableCurrent() == index) {
        m_picker.moveOne();
    }
}

// The same check as in chooseAvailable, here guarding the removal of a line.
void ZipcodeSelection::chooseSelected(int index) {
    m_picker.setSelectedCurrent(index);
    if (m_picker.selectedCurrent() == index) {
        m_picker.removeOne();
    }
}

// --- the county screen --------------------------------------------------------------------

CountyEditor::CountyEditor(core::Session& session, CountyMode mode)
    : m_session(session),
      m_mode(mode),
      m_copies(session.store().registry().get("salestax_by_county")) {}

// The memory variable is set from the record, not from the argument, so both hold the value in the
// form the field gave it.
void CountyEditor::setCopy(std::string_view field, const Value& value) {
    m_copies.set(field, value);
    m_session.setMemvar(field, m_copies.get(field));
}

void CountyEditor::open() {
    m_copies.clear();
    m_written = false;
    m_recno = 0;
    Table* counties = countyTable(m_session);
    if (m_mode == CountyMode::Edit && counties != nullptr && !counties->eof()) {
        m_copies = counties->record();
        m_recno = counties->recno();
    } else {
        // The state screen leaves its code in this memory variable. If it is not set the state is
        // blank, and the picker then has nothing to offer.
        const Value* state = m_session.memvar("txstate");
        m_copies.set("txstate", state != nullptr ? *state : Value(""));
        m_copies.set("countycode", Value(kNoCountyCode));
    }
    const auto& fields = m_copies.schema().fields();
    // Each field is published, blank ones included, so no value of a previously edited county
    // lingers in the memory variables.
    for (int i = 0; i < m_copies.size(); ++i) {
        m_session.setMemvar(fields[static_cast<std::size_t>(i)].name, m_copies.at(i));
    }
    // Has to follow the filling of the copies, since the ZIP list and the work tables are both
    // selected by the code held there.
    refreshZipLines();
    ZipcodeSelectionTables tables =
        Build_Zipcode_Selection_tables(m_session, state(), countycode());
    m_picker = std::make_unique<core::TwoListPicker>(
        std::move(tables.allitems), std::move(tables.useditem),
        core::TwoListPickerSetup{
            .order = "zipcode", .matchField = "zipcode", .notCopied = {"countycode", "county"}});
}

std::string CountyEditor::state() const {
    return textOf(m_copies, "txstate");
}

int64_t CountyEditor::countycode() const {
    return integerOf(m_copies.get("countycode"));
}

std::string CountyEditor::countycodeShown() const {
    return countyCodeText(countycode());
}

std::string CountyEditor::county() const {
    return textOf(m_copies, "county");
}

Decimal CountyEditor::rate() const {
    return decimalOf(m_copies.get("cntytxrate"));
}

bool CountyEditor::setCounty(std::string_view typed) {
    if (core::hasControlCharacter(typed)) {
        return false;
    }
    setCopy("county", Value(typed));
    return true;
}

bool CountyEditor::setRate(std::string_view typed) {
    // The two threes are the digits before and after the point, which makes 999.999 the largest
    // rate.
    const std::optional<Decimal> number = core::maskedNumber(typed, 3, 3);
    if (!number) {
        return false;
    }
    setCopy("cntytxrate", Value(*number));
    return true;
}

// Reads the stored rows, not the picker's lists, so the screen shows what the table holds even
// after the user declines to save.
void CountyEditor::refreshZipLines() {
    m_zipLines.clear();
    Table* zips = countyZipTable(m_session);
    if (zips == nullptr) {
        return;
    }
    std::unique_ptr<Table> rows = ownHandle(*zips, "county_zip_list");
    (void)rows->setOrder("cc_zip");
    rows->setFilter(filterOn("countycode", Value(countycode())));
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        m_zipLines.push_back({textOf(rows->record(), "zipcode"), textOf(rows->record(), "city")});
    }
}

bool CountyEditor::appendCounty() {
    Table* counties = countyTable(m_session);
    if (counties == nullptr) {
        return false;
    }
    // The number comes first: a county is never stored without its own code.
    const int64_t code = core::GetRecNo(m_session, "salestax_by_county", "countycode");
    if (code < 1) {
        m_session.ui().message(std::string(kNoCountyCodeText));
        return false;
    }
    // Replaces the placeholder -1 in the copies and the memory variable before the append, so the
    // stored row carries the real code.
    setCopy("countycode", Value(code));
    (void)counties->append(m_copies);
    m_recno = counties->recno();
    // From here on a further save goes through writeCounty to the row remembered in m_recno. If
    // the mode stayed Add, Modify List followed by Save would store the county twice.
    m_mode = CountyMode::Edit;
    m_written = true;
    return true;
}

bool CountyEditor::writeCounty() {
    Table* counties = countyTable(m_session);
    if (counties == nullptr) {
        return false;
    }
    // Returns to the row by record number, as the session's table may have moved since the screen
    // opened.
    if (!counties->go(m_recno)) {
        m_session.ui().message(std::string(kCountyGoneText));
        return false;
    }
    std::vector<std::pair<std::string, Value>> fields;
    const auto& defs = m_copies.schema().fields();
    for (int i = 0; i < m_copies.size(); ++i) {
        fields.emplace_back(defs[static_cast<std::size_t>(i)].name, m_copies.at(i));
    }
    if (!core::writeOrSayBusy(m_session, kCountyInUseText, [&] { counties->replace(fields); })) {
        return false;
    }
    m_written = true;
    return true;
}

void CountyEditor::save() {
    guarded([&] { saveNow(); });
}

void CountyEditor::modifyList() {
    guarded([&] { modifyListNow(); });
}

void CountyEditor::saveNow() {
    // A failed write leaves the screen open with the entries intact, so the user can try again.
    const bool done = m_mode == CountyMode::Add ? appendCounty() : writeCounty();
    if (done) {
        close();
    }
}

void CountyEditor::modifyListNow() {
    const bool stored = m_mode == CountyMode::Add ? appendCounty() : writeCounty();
    if (!stored) {
        return;
    }
    ZipcodeSelection selection(*m_picker);
    m_session.screens().show(selection);
    if (m_session.ui().yesno(std::string(kSaveZipChangesQuestion))) {
        (void)saveZipRows();
    }
    refreshZipLines();
}

// Deletes all of the county's rows, then recalls or appends one for each selected line. If 30301
// and 30302 are stored and 30301 and 30303 selected, 30301 is recalled, 30303 appended and 30302
// stays deleted.
bool CountyEditor::saveZipRows() {
    Table* zips = countyZipTable(m_session);
    if (zips == nullptr) {
        return false;
    }
    const int64_t code = countycode();
    const std::string name = county();
    const std::vector<Record> selected = m_picker->selectedRows();
    std::unique_ptr<Table> rows = ownHandle(*zips, "county_zip_rows");
    (void)rows->setOrder("cc_zip");
    try {
        platform::Transaction tx(rows->database().connection());
        // Record numbers are gathered before anything is deleted, so the deletions cannot disturb
        // the scan that finds them.
        std::vector<int64_t> current;
        rows->setFilter(filterOn("countycode", Value(code)));
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            current.push_back(rows->recno());
        }
        rows->setFilter(nullptr);
        for (int64_t recno : current) {
            if (rows->go(recno)) {
                rows->deleteRecord();
            }
        }

        // The rows just deleted must be visible to the seek below; otherwise a kept ZIP code would
        // be appended again instead of recalled.
        rows->setShowDeleted(true);
        std::set<int64_t> recalled;
        std::set<std::pair<std::string, std::string>> written;
        for (const Record& row : selected) {
            const std::string zipcode = textOf(row, "zipcode");
            const std::string city = textOf(row, "city");
            // A ZIP code and city listed twice for the county is stored once.
            if (!written.insert({zipcode, city}).second) {
                continue;
            }
            // Rows the county had carry its code; rows the picker moved carry 0 and are new,
            // so a stranger's row stored with code 0 is never brought back.
            const int64_t own = integerOf(row.get("countycode"));
            int64_t found = 0;
            if (own == code &&
                rows->seek(Value(ccZipKey(own, zipcode)), platform::SeekMode::Exact)) {
                // A ZIP code of two cities has two rows under one key: the one of this city
                // first, else the first not yet brought back.
                for (; !rows->eof() && integerOf(rows->get("countycode")) == own &&
                       textOf(rows->record(), "zipcode") == zipcode;
                     rows->skip()) {
                    // Live rows are passed over, because they are already accounted for; only a
                    // deleted row can be brought back.
                    if (!rows->deleted() || recalled.contains(rows->recno())) {
                        continue;
                    }
                    // A matching city ends the search at once, even if an earlier row was noted as
                    // the fallback.
                    if (textOf(rows->record(), "city") == city) {
                        found = rows->recno();
                        break;
                    }
                    if (found == 0) {
                        found = rows->recno();
                    }
                }
            }
            if (found != 0 && rows->go(found)) {
                rows->recall();
                recalled.insert(found);
                continue;
            }
            Record added(rows->schema());
            // Takes the county's code and not the selected row's, which is 0 for a line the picker
            // moved.
            added.set("countycode", Value(code));
            added.set("county", Value(name));
            added.set("zipcode", Value(zipcode));
            added.set("city", Value(city));
            (void)rows->append(added);
        }
        // Reached only when each step above succeeded. An exception leaves the block before it,
        // which is what lets the busy message say that nothing was changed.
        tx.commit();
    } catch (const platform::StoreError& error) {
        // Only a lock held elsewhere becomes a message; other store errors travel on to the
        // caller.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        m_session.ui().message(std::string(kZipsInUseText));
        return false;
    }
    return true;
}

bool salestax_countyae(core::Session& session, std::string_view aemode) {
    // Case and surrounding blanks are ignored, so " add " means Add; anything else, blank text
    // included, means Edit.
    const CountyMode mode =
        platform::upper(platform::alltrim(aemode)) == "ADD" ? CountyMode::Add : CountyMode::Edit;
    Table* counties = countyTable(session);
    if (counties == nullptr || (mode == CountyMode::Edit && counties->eof())) {
        return false;
    }
    CountyEditor editor(session, mode);
    editor.open();
    session.screens().show(editor);
    // Also true when Modify List stored the county and the user then cancelled.
    return editor.written();
}

}  // namespace quorvane::config
