/*
 * Maintains the `country` table through an edit screen and offers the same rows in a look-up that
 * returns one code. Both screens show a snapshot made by linesOf(), whose record numbers lead back
 * to the stored rows. On the edit screen the boxes hold the working values and m_editRecno names
 * the row being edited. Leaving the name or web-code box writes through write(), which then reads
 * the list again, while a new code is appended by leaveCode(). exit() clears out rows without a
 * code before the screen closes.
 */
#include "config/countries.h"

#include "core/field_input.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::config {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "COUNTRYS";

// Asks for `country` in the session's data folder on the code tag; null means it could not be
// opened, and the callers then skip their table work.
Table* countryTable(core::Session& session) {
    return core::openedTable(session, "country", session.dataSet.datadir, core::ModeClause::SHARED,
                             "countrycd", kProgram, core::OpenOrder::OnTag);
}

// A field the schema does not have counts as 0 wide, so padding and cutting need no null test of
// their own.
size_t widthOf(const platform::TableSchema& schema, std::string_view field) {
    const platform::FieldDef* def = schema.field(field);
    return def == nullptr ? 0 : static_cast<size_t>(def->width);
}

CountryRow rowOf(const Table& country) {
    CountryRow row;
    row.countrycd = platform::rtrim(country.get("countrycd").text());
    row.countrynm = platform::rtrim(country.get("countrynm").text());
    row.webCode = platform::rtrim(country.get("web_code").text());
    row.isLocal = country.get("is_local").logical();
    return row;
}

// The counterpart of rowOf(): one list of pairs serves both the record of a new row and the
// replacement of a stored one.
std::vector<std::pair<std::string, Value>> fieldsOf(const CountryRow& row) {
    return {{"countrycd", Value(row.countrycd)},
            {"countrynm", Value(row.countrynm)},
            {"web_code", Value(row.webCode)},
            {"is_local", Value(row.isLocal)}};
}

/// Every row in code order, through `line`; the table is left on the tag, at its top.
std::vector<CountryLine> linesOf(Table* country, std::string (*line)(const platform::TableSchema&,
                                                                     const CountryRow&)) {
    std::vector<CountryLine> lines;
    if (country == nullptr) {
        return lines;
    }
    (void)country->setOrder("countrycd");
    for (country->goTop(); !country->eof(); country->skip()) {
        CountryRow row = rowOf(*country);
        // The text must be built before the next line moves the row away.
        std::string text = line(country->schema(), row);
        lines.push_back({country->recno(), std::move(row), std::move(text)});
    }
    country->goTop();
    return lines;
}

// An empty text passes, so a web code can be cleared again.
bool isDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

// With a code field 4 wide and a name field 30 wide, the name starts after 2 + 4 + 12 = 18
// characters and the web code after 18 + 30 + 7 = 55.
std::string countryLine(const platform::TableSchema& country, const CountryRow& row) {
    return "  " + platform::padRight(row.countrycd, widthOf(country, "countrycd")) +
           std::string(12, ' ') + platform::padRight(row.countrynm, widthOf(country, "countrynm")) +
           std::string(7, ' ') + platform::padRight(row.webCode, widthOf(country, "web_code")) +
           std::string(8, ' ') + (row.isLocal ? "Yes" : "No");
}

std::string countryLookupLine(const platform::TableSchema& country, const CountryRow& row) {
    return "  " + platform::padRight(row.countrycd, widthOf(country, "countrycd")) +
           std::string(12, ' ') + platform::rtrim(row.countrynm);
}

// --- the maintenance screen ---------------------------------------------------------------

CountryList::CountryList(core::Session& session) : m_session(session) {}

Table* CountryList::table() {
    return countryTable(m_session);
}

void CountryList::open() {
    // Dropping the old highlight first keeps refreshLines() from looking for a line of an earlier
    // list.
    m_current = -1;
    refreshLines();
    m_current = m_lines.empty() ? -1 : 0;
    blankBoxes();
}

void CountryList::refreshLines() {
    // The row to highlight again is remembered by record number, because its place in the list can
    // change: the row being edited comes first, then the highlighted line, and 0 stands for
    // neither.
    const int64_t keep = m_editRecno != 0 ? m_editRecno
                         : m_current >= 0 && m_current < static_cast<int>(m_lines.size())
                             ? m_lines[static_cast<size_t>(m_current)].recno
                             : 0;
    m_lines = linesOf(table(), &countryLine);
    // The first line is the fallback when the remembered row is gone, for example after a
    // deletion.
    m_current = m_lines.empty() ? -1 : 0;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].recno == keep) {
            m_current = static_cast<int>(i);
        }
    }
}

void CountryList::highlight(int index) {
    if (index < 0 || index >= static_cast<int>(m_lines.size())) {
        return;
    }
    m_current = index;
    // The values come from the list's snapshot, not from a fresh read of the table.
    m_boxes = m_lines[static_cast<size_t>(index)].row;
    m_editRecno = m_lines[static_cast<size_t>(index)].recno;
}

// Read from the registry of schemas, so a width is available without opening the table.
int CountryList::width(std::string_view field) const {
    const platform::TableSchema* schema = m_session.store().registry().find("country");
    return schema == nullptr ? 0 : static_cast<int>(widthOf(*schema, field));
}

bool CountryList::setCode(std::string_view typed) {
    if (!m_codeEnabled || core::hasControlCharacter(typed)) {
        return false;
    }
    m_boxes.countrycd =
        platform::upper(platform::cutToWidth(typed, static_cast<size_t>(width("countrycd"))));
    return true;
}

bool CountryList::setName(std::string_view typed) {
    if (core::hasControlCharacter(typed)) {
        return false;
    }
    m_boxes.countrynm = platform::cutToWidth(typed, static_cast<size_t>(width("countrynm")));
    return true;
}

bool CountryList::setWebCode(std::string_view typed) {
    if (!isDigits(typed)) {
        return false;
    }
    m_boxes.webCode = platform::cutToWidth(typed, static_cast<size_t>(width("web_code")));
    return true;
}

void CountryList::blankBoxes() {
    m_boxes = CountryRow{};
    // Without a record number, update() and setLocal() have no row to write to until a line is
    // highlighted or the code box is left.
    m_editRecno = 0;
}

void CountryList::add() {
    blankBoxes();
    m_codeEnabled = true;
}

// Returns 0 for an empty code, an unopened table and a code that is not found. The empty code is
// turned away before the seek because rows without a code can exist until exit() removes them.
int64_t CountryList::recnoOfCode(const std::string& code) {
    Table* country = table();
    if (country == nullptr || code.empty()) {
        return 0;
    }
    (void)country->setOrder("countrycd");
    return country->seek(Value(code), platform::SeekMode::Exact) ? country->recno() : 0;
}

void CountryList::leaveCode() {
    // The box is locked before anything can return early, so only add() opens it again.
    m_codeEnabled = false;
    const std::string code = platform::alltrim(m_boxes.countrycd);
    Table* country = table();
    if (country == nullptr) {
        return;
    }
    if (code.empty()) {
        (void)country->setOrder("countrycd");
        country->goBottom();
        if (country->eof()) {
            blankBoxes();
        } else {
            m_boxes = rowOf(*country);
            m_editRecno = country->recno();
        }
        refreshLines();
        return;
    }
    // The trimmed code goes back into the box, so that the code looked up and the code stored are
    // the same text.
    m_boxes.countrycd = code;
    if (const int64_t existing = recnoOfCode(code); existing != 0) {
        // The code is there already: no second row, the typed values go to that one.
        m_editRecno = existing;
    } else {
        // The new row takes whatever the other three boxes hold at this moment; later edits reach
        // it through its record number or its code.
        platform::Record row(country->schema());
        for (const auto& [field, value] : fieldsOf(m_boxes)) {
            row.set(field, value);
        }
        m_editRecno = country->append(row);
    }
    refreshLines();
}

bool CountryList::requireCode() {
    if (platform::alltrim(m_boxes.countrycd).empty()) {
        m_session.ui().message(std::string(kNoCountryCodeText));
        return false;
    }
    return true;
}

// Writes the boxes into one row: all four fields, or the name alone. Record number 0, a row that
// cannot be reached and a row locked elsewhere all give false, and the boxes keep what was typed.
bool CountryList::write(int64_t recno, bool allFour) {
    Table* country = table();
    if (country == nullptr || recno == 0 || !country->go(recno)) {
        return false;
    }
    if (!core::writeOrSayBusy(m_session, kCountryInUseText, [&] {
            if (allFour) {
                country->replace(fieldsOf(m_boxes));
            } else {
                country->replace("countrynm", Value(m_boxes.countrynm));
            }
        })) {
        return false;
    }
    // Reading the list again lets it show the stored values, in their new order if the code
    // changed.
    refreshLines();
    return true;
}

bool CountryList::leaveName() {
    if (!requireCode()) {
        return false;
    }
    // The row is found by the code in the boxes, not by m_editRecno; a code that is not stored
    // gives record number 0, which write() refuses.
    return write(recnoOfCode(platform::alltrim(m_boxes.countrycd)), false);
}

bool CountryList::leaveWebCode() {
    if (!requireCode()) {
        return false;
    }
    return write(recnoOfCode(platform::alltrim(m_boxes.countrycd)), true);
}

bool CountryList::setLocal(bool on) {
    if (!requireCode()) {
        return false;
    }
    m_boxes.isLocal = on;
    // Unlike the two functions above, this writes to the row being edited, so a code alone in the
    // box is not enough.
    return write(m_editRecno, true);
}

bool CountryList::update() {
    if (!requireCode()) {
        return false;
    }
    const bool written = write(m_editRecno, true);
    // The boxes are blanked only after a successful write, so that a busy row can be tried again
    // without typing anew.
    if (written) {
        blankBoxes();
    }
    return written;
}

bool CountryList::del() {
    if (!m_session.ui().yesno(std::string(kDeleteCountryQuestion))) {
        return false;
    }
    Table* country = table();
    if (country == nullptr || m_editRecno == 0 || !country->go(m_editRecno)) {
        return false;
    }
    if (!core::writeOrSayBusy(m_session, kCountryInUseText, [&] { country->deleteRecord(); })) {
        return false;
    }
    // Clearing the record number first makes refreshLines() fall back on the highlighted line
    // instead of the deleted row.
    blankBoxes();
    refreshLines();
    return true;
}

void CountryList::exit() {
    if (Table* country = table(); country != nullptr) {
        // Record numbers are collected first and the rows deleted afterwards, so the walk along
        // the code tag is not disturbed by its own deletions.
        std::vector<int64_t> empty;
        for (country->goTop(); !country->eof(); country->skip()) {
            if (platform::alltrim(country->get("countrycd").text()).empty()) {
                empty.push_back(country->recno());
            }
        }
        for (int64_t recno : empty) {
            if (country->go(recno)) {
                // A row someone else is writing keeps its code: it is not empty for long.
                (void)platform::unlessRecordLocked([&] { country->deleteRecord(); });
            }
        }
        country->goTop();
    }
    close();
}

void CountryList::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

// --- the look-up --------------------------------------------------------------------------

CountryLookup::CountryLookup(core::Session& session) : m_session(session) {
    // The list is read once here; rows changed while the look-up is open do not appear in it.
    m_lines = linesOf(countryTable(session), &countryLookupLine);
    m_current = m_lines.empty() ? -1 : 0;
}

void CountryLookup::highlight(int index) {
    if (index >= 0 && index < static_cast<int>(m_lines.size())) {
        m_current = index;
    }
}

void CountryLookup::select() {
    m_result.clear();
    if (m_current >= 0) {
        const CountryLine& line = m_lines[static_cast<size_t>(m_current)];
        Table* country = countryTable(m_session);
        // Going to the row checks that it can still be reached and leaves the table standing on it
        // for the caller; if that fails, the result stays empty.
        if (country != nullptr && country->go(line.recno)) {
            m_result = line.row.countrycd;
        }
    }
    close();
}

void CountryLookup::cancel() {
    m_result.clear();
    close();
}

void CountryLookup::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

void countrys(core::Session& session) {
    CountryList list(session);
    list.open();
    session.screens().show(list);
}

std::string ctrylkup(core::Session& session) {
    CountryLookup lookup(session);
    session.screens().show(lookup);
    // The module entry below discards the return value, so code that runs the look-up by name
    // finds the choice in this memory variable.
    session.setMemvar("itemvalue", Value(lookup.result()));
    return lookup.result();
}

void registerCountries(core::Modules& modules) {
    modules.add("countrys",
                [](core::Session& session, const std::vector<Value>&) { countrys(session); });
    modules.add("ctrylkup",
                [](core::Session& session, const std::vector<Value>&) { (void)ctrylkup(session); });
}

}  // namespace quorvane::config
