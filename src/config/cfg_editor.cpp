/*
 * Edits the `cfg` row through a copy, so that what is typed on the pages reaches the table only
 * when saveAndExit() writes the copy back. cfg() opens the table, has the editor take its copy and
 * then shows the screen. Setters put values into the copy, some after a check, and the leave
 * methods look a number up in its reference table and fall back on a LookupList. browse() works on
 * the stored row instead, and the copy is taken again afterwards.
 */
#include "config/cfg_editor.h"

#include <algorithm>

#include "config/settings.h"
#include "core/date_pickers.h"
#include "core/field_input.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"

namespace quorvane::config {

using platform::Decimal;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "CFG";

// Null for a field without an entry; setNumber() then accepts whole numbers with no upper bound.
const CfgNumberLimit* limitOf(std::string_view field) {
    for (const CfgNumberLimit& limit : kCfgNumberLimits) {
        if (limit.field == field) {
            return &limit;
        }
    }
    return nullptr;
}

bool isFolderField(std::string_view field) {
    return std::find(std::begin(kCfgFolderFields), std::end(kCfgFolderFields), field) !=
           std::end(kCfgFolderFields);
}

}  // namespace

// --- the look-up list ---------------------------------------------------------------------

void LookupList::highlight(int index) {
    // Keeping the index either valid or -1 lets result() use it without a range check of its own.
    m_highlight = index >= 0 && index < static_cast<int>(m_rows.size()) ? index : -1;
}

int64_t LookupList::result() const {
    return m_highlight < 0 ? 0 : m_rows[static_cast<size_t>(m_highlight)].number;
}

std::vector<LookupRow> lookupRows(platform::Table& table, std::string_view tag,
                                  std::string_view numberField, std::string_view nameField) {
    std::vector<LookupRow> rows;
    // The caller hands over an open table that other code may be using, so its order and current
    // row are put back after the walk.
    const platform::Table::Position start = table.position();
    const std::string order = table.order();
    (void)table.setOrder(tag);
    for (table.goTop(); !table.eof(); table.skip()) {
        rows.push_back({platform::integerOf(table.get(numberField)),
                        platform::rtrim(table.get(nameField).display())});
    }
    (void)table.setOrder(order);
    table.restore(start);
    return rows;
}

// --- the editor ---------------------------------------------------------------------------

CfgEditor::CfgEditor(core::Session& session) : m_session(session), m_copy(session, "cfg") {}

bool CfgEditor::open() {
    return m_copy.take();
}

// A value of another type reads as false; number() and date() likewise give 0 and a default date.
bool CfgEditor::logical(std::string_view field) const {
    const Value& value = get(field);
    return value.isLogical() && value.logical();
}

Decimal CfgEditor::number(std::string_view field) const {
    const Value& value = get(field);
    return value.isNumeric() ? value.decimal() : Decimal(0);
}

platform::Date CfgEditor::date(std::string_view field) const {
    const Value& value = get(field);
    return value.isDate() ? value.date() : platform::Date();
}

bool CfgEditor::setText(std::string_view field, std::string_view text) {
    if (isFolderField(field) && core::hasControlCharacter(text)) {
        m_session.ui().message(core::kFolderControlCharacters);
        return false;
    }
    m_copy.set(field, Value(text));
    return true;
}

void CfgEditor::setLogical(std::string_view field, bool on) {
    m_copy.set(field, Value(on));
}

void CfgEditor::setDate(std::string_view field, platform::Date date) {
    m_copy.set(field, Value(date));
}

// Rounding to the field's decimals changes a value exactly when it has more of them. For
// `dftshipvia` (maximum 999, no decimals) 999 passes, while 1000 and 12.5 are refused; with two
// decimals 3.25 passes and 3.255 does not.
bool CfgEditor::setNumber(std::string_view field, Decimal value) {
    const CfgNumberLimit* limit = limitOf(field);
    const int decimals = limit != nullptr ? limit->decimals : 0;
    if (value < Decimal(0) || (limit != nullptr && value > limit->maximum) ||
        value.round(decimals) != value) {
        return false;
    }
    // Whole-number fields are stored as integers. Nothing is cut off here, as the check above has
    // refused fractions.
    if (decimals == 0) {
        m_copy.set(field, Value(value.wholePart()));
    } else {
        m_copy.set(field, Value(value));
    }
    return true;
}

void CfgEditor::checkNumber(std::string_view field, std::string_view table, std::string_view tag,
                            std::string_view numberField, std::string_view nameField,
                            const char* message, const char* title) {
    platform::Table* lookup =
        core::openedTable(m_session, table, m_session.dataSet.datadir, core::ModeClause::SHARED,
                          tag, kProgram, core::OpenOrder::OnTag);
    const int64_t entered = platform::integerOf(get(field));
    // A table that could not be opened is treated like a number not found: the list is then empty,
    // its result is 0, and the field becomes 0.
    if (lookup != nullptr && lookup->seek(Value(entered), platform::SeekMode::Exact)) {
        return;
    }
    m_session.ui().message(message);
    LookupList list(title, lookup != nullptr ? lookupRows(*lookup, tag, numberField, nameField)
                                             : std::vector<LookupRow>{});
    m_session.screens().show(list);
    m_copy.set(field, Value(list.result()));
}

void CfgEditor::leaveDefaultShipMethod() {
    checkNumber("dftshipvia", "shipmeth", "smnum", "smnum", "smname", kBadShipMethod,
                "Shipping Methods");
}

void CfgEditor::leaveDefaultCatalog() {
    checkNumber("dftcatnum", "catalogs", "catnum", "catnum", "cattitle", kBadCatalog, "Catalogs");
}

void CfgEditor::selectFolder(std::string_view field) {
    if (!isFolderField(field)) {
        return;
    }
    const char* prompt = field == "shipfiledr" ? kShipFolderPrompt : kFolderPrompt;
    // Without a choice the field stays as it is. A chosen folder goes through setText(), so it
    // meets the same control character check as typed text.
    if (std::optional<std::string> chosen = m_session.ui().chooseFolder(prompt, text(field))) {
        (void)setText(field, *chosen);
    }
}

void CfgEditor::pickEndDate(std::string_view field) {
    if (field != "osmenddate" && field != "dsenddate") {
        return;
    }
    platform::Date chosen = date(field);
    core::dateselt(m_session, chosen);
    setDate(field, chosen);
}

void CfgEditor::saveAndExit() {
    if (!m_session.ui().yesno(kCfgSaveQuestion, true)) {
        return;
    }
    // The screen closes only after a successful write.
    if (m_copy.write()) {
        close();
    }
}

void CfgEditor::cancelAndExit() {
    if (m_session.ui().yesno(kCfgCancelQuestion, true)) {
        close();
    }
}

void CfgEditor::browse() {
    {
        // The window's scope ends before the row is copied to memory and into the editor again.
        CfgBrowse grid(m_session);
        m_session.screens().show(grid);
    }
    (void)copyCfgToMemory(m_session, true);
    (void)m_copy.take();
}

void cfg(core::Session& session) {
    if (core::openedTable(session, "cfg", session.dataSet.originaldir, core::ModeClause::SHARED, "",
                          kProgram) == nullptr) {
        return;
    }
    CfgEditor editor(session);
    if (!editor.open()) {
        return;
    }
    session.screens().show(editor);
}

}  // namespace quorvane::config
