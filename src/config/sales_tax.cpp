/*
 * Drives two screens over the session's `salestax` and `salestax_by_county` tables: the list of
 * states, and an editor for one state with its counties. Both lists hold record numbers, and
 * before an edit or a delete the session's table is moved to the highlighted row, because the step
 * that follows works on the table's current row. The editor changes its own record, mirrored into
 * session memory variables, and writes it to the table on Save, while a deleted county leaves its
 * table at once. Afterwards the lists are read again and the highlight is found by record number.
 */
#include "config/sales_tax.h"

#include <cctype>
#include <memory>
#include <utility>

#include "config/sales_tax_county.h"
#include "core/field_input.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::config {
namespace {

using platform::Decimal;
using platform::decimalOf;
using platform::logicalOf;
using platform::Record;
using platform::Table;
using platform::Value;

constexpr std::string_view kProgram = "SALESTAX";
/// Characters of the code column of the list: the state code and its twelve blanks.
constexpr std::size_t kCodeColumn = 14;

// The form in which state codes are compared: "ca " and "CA" both become "CA", and a code of
// blanks becomes empty.
std::string stateKey(std::string_view state) {
    return platform::upper(platform::alltrim(state));
}

}  // namespace

// The empty values come from the registered schemas, so neither table has to be open.
void blankSalesTaxCopies(core::Session& session) {
    for (std::string_view name : {"salestax", "salestax_by_county"}) {
        const Record blank(session.store().registry().get(name));
        const auto& fields = blank.schema().fields();
        for (int i = 0; i < blank.size(); ++i) {
            session.setMemvar(fields[static_cast<std::size_t>(i)].name, blank.at(i));
        }
    }
}

// The rate starts in the same column for both kinds of row: 2 blanks + 14 characters of code + 6
// blanks. A province longer than fourteen characters is kept whole and pushes its rate to the
// right.
std::string SelPtr(const Record& salestaxRow) {
    std::string code;
    if (logicalOf(salestaxRow.get("canadian"))) {
        code = platform::rtrim(salestaxRow.get("province").display());
        if (platform::charCount(code) < kCodeColumn) {
            code = platform::padRight(code, kCodeColumn);
        }
    } else {
        code = platform::padRight(platform::rtrim(salestaxRow.get("txstate").display()), 2) +
               std::string(kCodeColumn - 2, ' ');
    }
    return "  " + code + "      " + decimalOf(salestaxRow.get("txrate")).toString(3);
}

// Opened on the `txstate` tag, which gives the list its order: refreshLines walks the table as it
// stands and does no sorting. Callers ask for the table again at each use and must test for
// nullptr.
Table* salestaxTable(core::Session& session) {
    return core::openedTable(session, "salestax", session.dataSet.datadir,
                             core::ModeClause::Default, "txstate", kProgram,
                             core::OpenOrder::OnTag);
}

// 37 becomes "  37", while 12345 stays "12345".
std::string countyCodeText(int64_t countycode) {
    const std::string digits = std::to_string(countycode);
    return digits.size() >= 4 ? digits : platform::padLeft(digits, 4);
}

// Reads the whole county table on each call and keeps the matching rows. An empty result can mean
// no counties or a table that could not be opened.
std::vector<CountyLine> countiesOfState(core::Session& session, std::string_view state) {
    std::vector<CountyLine> lines;
    Table* counties = core::openedTable(session, "salestax_by_county", session.dataSet.datadir,
                                        core::ModeClause::Default, {}, kProgram);
    if (counties == nullptr) {
        return lines;
    }
    // A handle of its own: the session's table keeps its order and position for the
    // screens and look-ups that use it.
    std::unique_ptr<Table> scan = counties->database().open(counties->schema(), "counties_list");
    (void)scan->setOrder("countycode");
    const std::string wanted = stateKey(state);
    for (scan->goTop(); !scan->eof(); scan->skip()) {
        if (stateKey(scan->get("txstate").display()) != wanted) {
            continue;
        }
        lines.push_back({scan->recno(), scan->get("countycode").integer(),
                         platform::rtrim(scan->get("county").display()),
                         decimalOf(scan->get("cntytxrate"))});
    }
    return lines;
}

// --- the list -----------------------------------------------------------------------------

SalesTaxList::SalesTaxList(core::Session& session) : m_session(session) {}

void SalesTaxList::open() {
    // With no earlier highlight to keep, refreshLines settles on the first line.
    m_current = -1;
    if (Table* table = salestaxTable(m_session); table != nullptr) {
        table->goTop();
    }
    refreshLines();
}

void SalesTaxList::refreshLines(int64_t keepRecno) {
    // Worked out before the lines are cleared, since without `keepRecno` the row to keep is read
    // from the old lines. Zero stands for no row in particular.
    const int64_t wanted = keepRecno != 0
                               ? keepRecno
                               : (m_current >= 0 && m_current < static_cast<int>(m_lines.size())
                                      ? m_lines[static_cast<std::size_t>(m_current)].recno
                                      : 0);
    m_lines.clear();
    m_current = -1;
    Table* table = salestaxTable(m_session);
    if (table == nullptr) {
        return;
    }
    // The walk runs on the session's own table, so its position is put back for whoever relies on
    // the current row.
    const Table::Position position = table->position();
    for (table->goTop(); !table->eof(); table->skip()) {
        m_lines.push_back({table->recno(), SelPtr(table->record())});
    }
    table->restore(position);
    // The first line is the fallback when the wanted row is no longer in the table; the loop below
    // overrides it on a match.
    m_current = m_lines.empty() ? -1 : 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].recno == wanted) {
            m_current = static_cast<int>(i);
        }
    }
}

void SalesTaxList::setCurrent(int index) {
    if (index >= 0 && index < static_cast<int>(m_lines.size())) {
        m_current = index;
    }
}

// Moves the session's table to the highlighted row, as the state screen in "EDIT" and deleteRecord
// need. False when there is no table, no highlight, or the move to the row fails.
bool SalesTaxList::standOnCurrent() {
    Table* table = salestaxTable(m_session);
    if (table == nullptr || m_current < 0 || m_current >= static_cast<int>(m_lines.size())) {
        return false;
    }
    return table->go(m_lines[static_cast<std::size_t>(m_current)].recno);
}

void SalesTaxList::choose(int index) {
    guarded([&] { chooseNow(index); });
}

void SalesTaxList::add() {
    guarded([&] { addNow(); });
}

bool SalesTaxList::del() {
    // Stays false unless delNow runs to its end and reports a deletion.
    bool done = false;
    guarded([&] { done = delNow(); });
    return done;
}

void SalesTaxList::chooseNow(int index) {
    setCurrent(index);
    // setCurrent ignores an index outside the list, so a highlight that differs from `index` means
    // the choice was invalid and nothing is opened.
    if (m_current != index || !standOnCurrent()) {
        return;
    }
    // Kept from before the edit: a changed state code can move the line elsewhere in the order,
    // and the record number still finds it.
    const int64_t recno = m_lines[static_cast<std::size_t>(m_current)].recno;
    (void)salestax_ae(m_session, "EDIT");
    refreshLines(recno);
}

void SalesTaxList::addNow() {
    const bool saved = salestax_ae(m_session, "ADD");
    Table* table = salestaxTable(m_session);
    // After a save the table stands on the row just added, and its number is read before
    // refreshLines starts walking. Without a save, 0 keeps the earlier highlight.
    refreshLines(saved && table != nullptr && !table->eof() ? table->recno() : 0);
}

bool SalesTaxList::delNow() {
    if (!standOnCurrent()) {
        return false;
    }
    if (!m_session.ui().yesno(std::string(kDeleteStateQuestion))) {
        return false;
    }
    // Positioned again after the question, because deleteRecord takes whatever row is current and
    // the table may have moved while the question was open.
    if (!standOnCurrent()) {
        return false;
    }
    const int index = m_current;
    if (!core::writeOrSayBusy(m_session, kRowInUseText,
                              [&] { salestaxTable(m_session)->deleteRecord(); })) {
        return false;
    }
    // The line is dropped from the old list first, so that `index` now points at the one that
    // followed it. Deleting index 2 of three lines gives min(2, 1) = 1, the new last line;
    // deleting index 0 gives 0, the former second line.
    m_lines.erase(m_lines.begin() + index);
    const int64_t next = m_lines.empty()
                             ? 0
                             : m_lines[static_cast<std::size_t>(
                                           std::min(index, static_cast<int>(m_lines.size()) - 1))]
                                   .recno;
    // Cleared so that, with no neighbour left (`next` is 0), refreshLines does not look up an old
    // index.
    m_current = -1;
    refreshLines(next);
    return true;
}

void salestax(core::Session& session) {
    blankSalesTaxCopies(session);
    SalesTaxList list(session);
    list.open();
    session.screens().show(list);
}

// --- the state screen ---------------------------------------------------------------------

SalesTaxEditor::SalesTaxEditor(core::Session& session, SalesTaxMode mode)
    : m_session(session), m_mode(mode), m_copies(session.store().registry().get("salestax")) {}

// In Edit mode at the end of the table the copies stay blank and `m_editRecno` stays 0;
// salestax_ae turns that case away before it builds an editor.
void SalesTaxEditor::open() {
    m_copies.clear();
    m_saved = false;
    m_editRecno = 0;
    Table* table = salestaxTable(m_session);
    if (m_mode == SalesTaxMode::Edit && table != nullptr && !table->eof()) {
        m_copies = table->record();
        // Save returns to the row by this number, so the table may move while the screen is open.
        m_editRecno = table->recno();
    }
    const auto& fields = m_copies.schema().fields();
    for (int i = 0; i < m_copies.size(); ++i) {
        m_session.setMemvar(fields[static_cast<std::size_t>(i)].name, m_copies.at(i));
    }
    m_focus = SalesTaxField::State;
    refreshCounties();
}

std::string SalesTaxEditor::state() const {
    return platform::rtrim(m_copies.get("txstate").display());
}

Decimal SalesTaxEditor::rate() const {
    return decimalOf(m_copies.get("txrate"));
}

bool SalesTaxEditor::taxByCounty() const {
    // The by-county flag is a field that has the same name as its table.
    return logicalOf(m_copies.get("salestax"));
}

bool SalesTaxEditor::canadian() const {
    return logicalOf(m_copies.get("canadian"));
}

std::string SalesTaxEditor::province() const {
    return platform::rtrim(m_copies.get("province").display());
}

Decimal SalesTaxEditor::gst() const {
    return decimalOf(m_copies.get("gst"));
}

Decimal SalesTaxEditor::hst() const {
    return decimalOf(m_copies.get("hst"));
}

Decimal SalesTaxEditor::pst() const {
    return decimalOf(m_copies.get("pst"));
}

std::string SalesTaxEditor::shown(Decimal value, int decimals) {
    return value.toString(decimals);
}

// Every setter that changes a value goes through here, which keeps the record and the memory
// variable equal. The variable gets the value read back from the record, not the one passed in.
void SalesTaxEditor::setCopy(std::string_view field, const Value& value) {
    m_copies.set(field, value);
    m_session.setMemvar(field, m_copies.get(field));
}

bool SalesTaxEditor::setState(std::string_view typed) {
    if (core::hasControlCharacter(typed)) {
        return false;
    }
    const platform::FieldDef* def = m_copies.schema().field("txstate");
    // Trimmed before the cut, so leading blanks do not use up the width: with a width of two, "
    // cal" becomes "CA".
    setCopy("txstate", Value(platform::cutToWidth(platform::upper(platform::alltrim(typed)),
                                                  static_cast<std::size_t>(def->width))));
    refreshCounties();
    return true;
}

bool SalesTaxEditor::setNumber(std::string_view field, std::string_view typed, int whole,
                               int decimals) {
    // Text that does not fit yields no number, and the return comes before setCopy, so record and
    // memory variable keep their old value.
    const std::optional<Decimal> number = core::maskedNumber(typed, whole, decimals);
    if (!number) {
        return false;
    }
    setCopy(field, Value(*number));
    return true;
}

bool SalesTaxEditor::setRate(std::string_view typed) {
    return setNumber("txrate", typed, 3, 3);
}

bool SalesTaxEditor::setGst(std::string_view typed) {
    return setNumber("gst", typed, 3, 2);
}

bool SalesTaxEditor::setHst(std::string_view typed) {
    return setNumber("hst", typed, 3, 2);
}

bool SalesTaxEditor::setPst(std::string_view typed) {
    return setNumber("pst", typed, 3, 2);
}

void SalesTaxEditor::setTaxByCounty(bool on) {
    setCopy("salestax", Value(on));
}

void SalesTaxEditor::setCanadian(bool on) {
    setCopy("canadian", Value(on));
    m_focus = on ? SalesTaxField::Province : SalesTaxField::State;
}

bool SalesTaxEditor::setProvince(std::string_view typed) {
    if (core::hasControlCharacter(typed)) {
        return false;
    }
    // Unlike the state code, the name is passed on without trimming or a change of case;
    // province() drops trailing blanks when it is read.
    setCopy("province", Value(typed));
    return true;
}

void SalesTaxEditor::leaveCanadianRate() {
    // HST is tested first and wins: with HST 13, a GST of 5 typed afterwards is set back to 0 and
    // the rate is 13. With HST 0, GST 5 and PST 7 the rate becomes 12, replacing a rate typed by
    // hand.
    if (!hst().isZero()) {
        setCopy("txrate", Value(hst()));
        setCopy("gst", Value(Decimal(0)));
        setCopy("pst", Value(Decimal(0)));
    } else if (!gst().isZero() || !pst().isZero()) {
        setCopy("txrate", Value(gst() + pst()));
    }
}

void SalesTaxEditor::refreshCounties(int64_t keepRecno) {
    // Read from the old county list before it is replaced. After a change of state the old county
    // is normally not among the new ones, and the highlight falls to the first line.
    const int64_t wanted =
        keepRecno != 0
            ? keepRecno
            : (m_currentCounty >= 0 && m_currentCounty < static_cast<int>(m_counties.size())
                   ? m_counties[static_cast<std::size_t>(m_currentCounty)].recno
                   : 0);
    m_counties = countiesOfState(m_session, state());
    m_currentCounty = m_counties.empty() ? -1 : 0;
    for (std::size_t i = 0; i < m_counties.size(); ++i) {
        if (m_counties[i].recno == wanted) {
            m_currentCounty = static_cast<int>(i);
        }
    }
}

void SalesTaxEditor::setCurrentCounty(int index) {
    if (index >= 0 && index < static_cast<int>(m_counties.size())) {
        m_currentCounty = index;
    }
}

// Moves the session's county table, not the separate handle countiesOfState reads with, because
// the deletion works on the session's table.
bool SalesTaxEditor::standOnCounty() {
    Table* counties = core::openedTable(m_session, "salestax_by_county", m_session.dataSet.datadir,
                                        core::ModeClause::Default, {}, kProgram);
    if (counties == nullptr || m_currentCounty < 0 ||
        m_currentCounty >= static_cast<int>(m_counties.size())) {
        return false;
    }
    return counties->go(m_counties[static_cast<std::size_t>(m_currentCounty)].recno);
}

void SalesTaxEditor::chooseCounty(int index) {
    guarded([&] { chooseCountyNow(index); });
}

void SalesTaxEditor::addCounty() {
    guarded([&] { addCountyNow(); });
}

bool SalesTaxEditor::deleteCounty() {
    bool done = false;
    guarded([&] { done = deleteCountyNow(); });
    return done;
}

void SalesTaxEditor::save() {
    guarded([&] { saveNow(); });
}

void SalesTaxEditor::chooseCountyNow(int index) {
    setCurrentCounty(index);
    if (m_currentCounty != index || !standOnCounty()) {
        return;
    }
    const int64_t recno = m_counties[static_cast<std::size_t>(index)].recno;
    (void)salestax_countyae(m_session, "EDIT");
    refreshCounties(recno);
}

void SalesTaxEditor::addCountyNow() {
    // The county screen takes the state code from the memory copy.
    m_session.setMemvar("txstate", m_copies.get("txstate"));
    const bool written = salestax_countyae(m_session, "ADD");
    Table* counties = m_session.area("salestax_by_county");
    // The current row is taken as the new county only when the county screen reports a write;
    // otherwise 0 keeps the highlight where it was.
    refreshCounties(written && counties != nullptr && !counties->eof() ? counties->recno() : 0);
}

bool SalesTaxEditor::deleteCountyNow() {
    if (!standOnCounty()) {
        return false;
    }
    const int index = m_currentCounty;
    if (!core::writeOrSayBusy(m_session, kRowInUseText,
                              [&] { m_session.area("salestax_by_county")->deleteRecord(); })) {
        return false;
    }
    m_counties.erase(m_counties.begin() + index);
    // The same choice of neighbour as in SalesTaxList::delNow: the county that followed, or the
    // new last one.
    const int64_t next = m_counties.empty()
                             ? 0
                             : m_counties[static_cast<std::size_t>(std::min(
                                              index, static_cast<int>(m_counties.size()) - 1))]
                                   .recno;
    m_currentCounty = -1;
    refreshCounties(next);
    return true;
}

void SalesTaxEditor::saveNow() {
    (void)setState(state());
    // A code or a province is enough, but the rate must not be zero: "OR" with rate 0 closes the
    // screen with nothing written and saved() still false.
    const bool storable =
        (!platform::alltrim(state()).empty() || !platform::alltrim(province()).empty()) &&
        !rate().isZero();
    if (!storable) {
        close();
        return;
    }
    Table* table = salestaxTable(m_session);
    if (table == nullptr) {
        close();
        return;
    }
    try {
        if (m_mode == SalesTaxMode::Add) {
            (void)table->append(m_copies);
        } else if (!table->go(m_editRecno)) {
            // The row cannot be reached any more, so the screen closes and saved() stays false.
            m_session.ui().message(std::string(kStateGoneText));
            close();
            return;
        } else {
            // All fields of the row are written from the copies, not just those that were changed.
            std::vector<std::pair<std::string, Value>> fields;
            const auto& defs = m_copies.schema().fields();
            for (int i = 0; i < m_copies.size(); ++i) {
                fields.emplace_back(defs[static_cast<std::size_t>(i)].name, m_copies.at(i));
            }
            table->replace(fields);
        }
    } catch (const platform::StoreError& error) {
        // A locked row is the one failure handled here; other store errors leave this method.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        // The typed values stay on the screen, so the user can save again.
        m_session.ui().message(std::string(kStateInUseText));
        return;
    }
    // Set after the write has gone through, since salestax_ae returns it and addNow picks the row
    // to highlight by it.
    m_saved = true;
    close();
}

bool salestax_ae(core::Session& session, std::string_view aemode) {
    // Anything but "ADD" means Edit, an empty mode included; blanks and case do not matter, so "
    // add " is Add.
    const SalesTaxMode mode = platform::upper(platform::alltrim(aemode)) == "ADD"
                                  ? SalesTaxMode::Add
                                  : SalesTaxMode::Edit;
    Table* table = salestaxTable(session);
    if (table == nullptr) {
        return false;
    }
    if (mode == SalesTaxMode::Edit && table->eof()) {
        return false;
    }
    SalesTaxEditor editor(session, mode);
    editor.open();
    session.screens().show(editor);
    return editor.saved();
}

namespace {

std::string modeArgument(const std::vector<Value>& arguments) {
    // A call without arguments gives an empty mode, which salestax_ae treats as Edit.
    return arguments.empty() ? std::string() : arguments.front().display();
}

}  // namespace

void registerSalesTax(core::Modules& modules) {
    modules.add("salestax",
                [](core::Session& session, const std::vector<Value>&) { salestax(session); });
    modules.add("salestax_ae", [](core::Session& session, const std::vector<Value>& arguments) {
        (void)salestax_ae(session, modeArgument(arguments));
    });
    modules.add("salestax_countyae",
                [](core::Session& session, const std::vector<Value>& arguments) {
                    (void)salestax_countyae(session, modeArgument(arguments));
                });
}

}  // namespace quorvane::config
