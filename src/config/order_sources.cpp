/*
 * Maintains the numbered list of order sources, both for code that needs a source by name and for
 * the maintenance screen. New rows from either way go through appendNumbered, which picks the
 * number under a lock. The screen works on a snapshot of lines that remember record numbers, and
 * on separate edit boxes filled by highlight(). Each successful add, update or delete empties the
 * boxes and rebuilds the snapshot. The table is shared through the session, so code that walks or
 * searches it puts its order and position back.
 */
#include "config/order_sources.h"

#include <functional>
#include <optional>

#include "core/field_input.h"
#include "core/numbering_lock.h"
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

constexpr std::string_view kProgram = "SOURCE";
constexpr size_t kNumberPlaces = 6;
constexpr std::string_view kGap = "         ";  // nine blanks

Table* sourceTable(core::Session& session) {
    return core::openedTable(session, "source", session.dataSet.datadir, core::ModeClause::SHARED,
                             "src_num", kProgram, core::OpenOrder::Keep);
}

/// The number of the first row named exactly `name`; nullopt when there is none. The
/// table's order and position are left as they were.
std::optional<int64_t> numberOfName(Table& source, const std::string& name) {
    const Table::Position position = source.position();
    const std::string order = source.order();
    std::optional<int64_t> found;
    if (source.setOrder("src_name") && source.seek(Value(name), platform::SeekMode::Exact)) {
        found = source.get("src_num").integer();
    }
    (void)source.setOrder(order);
    source.restore(position);
    return found;
}

/// Appends a row named `name` numbered the highest number ever given plus one, under the
/// table's numbering lock; `again` first looks for the name under the lock. The number, or
/// nullopt when the lock was refused.
std::optional<int64_t> appendNumbered(core::Session& session, Table& source,
                                      const std::string& name, bool again) {
    int64_t number = 0;
    // Deleted rows count towards the highest number, so a number is not given out twice: if source
    // 7 was the last and has been deleted, the next one is still 8.
    const bool done = core::underNumberingLock(
        session, source, "src_num", core::CountDeleted::Yes, kSourcesBusyText,
        [&](int64_t highest) {
            if (again) {
                // Another session may have added the name between the caller's first search and
                // the moment the lock was granted. Looking again here returns that row's number
                // instead of appending a second one.
                if (std::optional<int64_t> existing = numberOfName(source, name)) {
                    number = *existing;
                    return;
                }
            }
            number = highest + 1;
            platform::Record row(source.schema());
            row.set("src_num", Value(number));
            row.set("src_name", Value(name));
            (void)source.append(row);
        });
    if (!done) {
        return std::nullopt;
    }
    return number;
}

/// Runs a write of the row the screen shows; false, with a message, when another session
/// holds the row's lock.
bool lockedWrite(core::Session& session, const std::function<void()>& write) {
    return core::writeOrSayBusy(session, kSourceInUseText, write);
}

}  // namespace

// Number 12 named "Phone" becomes four blanks, "12", nine blanks and "Phone", so names line up in
// the list for numbers of up to six digits.
std::string sourceLine(int64_t number, std::string_view name) {
    return platform::padLeft(std::to_string(number), kNumberPlaces) + std::string(kGap) +
           platform::rtrim(name);
}

// Returns the number of the existing source of that name or of a newly added one. The result is -1
// for a blank name, a control character, a table that cannot be opened or a refused lock.
int64_t appendSource(core::Session& session, std::string_view name) {
    const std::string wanted = platform::rtrim(name);
    if (platform::alltrim(wanted).empty() || core::hasControlCharacter(wanted)) {
        return -1;
    }
    Table* source = sourceTable(session);
    if (source == nullptr) {
        return -1;
    }
    const platform::FieldDef* field = source->schema().field("src_name");
    // Cut before the search, because the table holds names at this width. With a width of 5,
    // "Internet" is stored as "Inter"; searching for the full text would miss it and append
    // another row on each call.
    const std::string stored = platform::cutToWidth(wanted, static_cast<size_t>(field->width));
    if (std::optional<int64_t> existing = numberOfName(*source, stored)) {
        return *existing;
    }
    return appendNumbered(session, *source, stored, true).value_or(-1);
}

// --- the maintenance screen ---------------------------------------------------------------

SourceList::SourceList(core::Session& session) : m_session(session) {}

Table* SourceList::table() {
    return sourceTable(m_session);
}

// refreshLines marks a line as current but leaves the edit boxes alone, so the first line is
// highlighted explicitly to fill them.
void SourceList::open() {
    refreshLines(0);
    if (!m_lines.empty()) {
        highlight(0);
    }
}

// Rebuilds the lines in number order and keeps the row with record number `keepRecno` current. If
// that row is not among them, the first line becomes current; -1 remains when the list is empty.
void SourceList::refreshLines(int64_t keepRecno) {
    m_lines.clear();
    m_current = -1;
    Table* source = table();
    if (source == nullptr) {
        return;
    }
    const Table::Position position = source->position();
    const std::string order = source->order();
    (void)source->setOrder("src_num");
    for (source->goTop(); !source->eof(); source->skip()) {
        const int64_t number = source->get("src_num").integer();
        const std::string name = platform::rtrim(source->get("src_name").text());
        m_lines.push_back({source->recno(), number, name, sourceLine(number, name)});
        if (source->recno() == keepRecno) {
            m_current = static_cast<int>(m_lines.size()) - 1;
        }
    }
    (void)source->setOrder(order);
    source->restore(position);
    if (m_current < 0 && !m_lines.empty()) {
        m_current = 0;
    }
}

// Copies the line into the boxes along with its record number, which update() and del() later use
// to find the row. An index outside the list changes nothing.
void SourceList::highlight(int index) {
    if (index < 0 || index >= static_cast<int>(m_lines.size())) {
        return;
    }
    m_current = index;
    const SourceLine& line = m_lines[static_cast<size_t>(index)];
    m_shownRecno = line.recno;
    m_number = line.srcNum;
    m_name = line.srcName;
}

// Taken from the registry, so the width is known without opening the table. If the field is not
// found it is 0, and setName then cuts the text to nothing.
int SourceList::nameWidth() const {
    const platform::TableSchema* schema = m_session.store().registry().find("source");
    const platform::FieldDef* field = schema == nullptr ? nullptr : schema->field("src_name");
    return field == nullptr ? 0 : field->width;
}

bool SourceList::setName(std::string_view typed) {
    if (core::hasControlCharacter(typed)) {
        return false;
    }
    m_name = platform::cutToWidth(typed, static_cast<size_t>(nameWidth()));
    return true;
}

// A number of 0 means that no source is shown, and update() and del() refuse to act on it. The
// current line is not touched.
void SourceList::blankBoxes() {
    m_shownRecno = 0;
    m_number = 0;
    m_name.clear();
}

bool SourceList::add() {
    if (platform::alltrim(m_name).empty()) {
        m_session.ui().message(std::string(kNoSourceNameText));
        return false;
    }
    Table* source = table();
    if (source == nullptr) {
        return false;
    }
    // Remembered before the rebuild, so the selection stays on the line it was on instead of
    // jumping to the new source.
    const int64_t keep = m_current >= 0 ? m_lines[static_cast<size_t>(m_current)].recno : 0;
    // The name is not looked up first, so the screen can add a second source with the same name,
    // unlike appendSource. On a refused lock the boxes keep the typed text for another try.
    if (!appendNumbered(m_session, *source, platform::rtrim(m_name), false).has_value()) {
        return false;
    }
    blankBoxes();
    refreshLines(keep);
    return true;
}

bool SourceList::update() {
    if (m_number == 0) {
        m_session.ui().message(std::string(kNoSourceText));
        return false;
    }
    Table* source = table();
    // The shared table may stand on another row by now, so it is moved back to the row in the
    // boxes; if that fails, nothing is written.
    if (source == nullptr || !source->go(m_shownRecno)) {
        return false;
    }
    if (!lockedWrite(m_session, [&] {
            source->replace(
                {{"src_num", Value(m_number)}, {"src_name", Value(platform::rtrim(m_name))}});
        })) {
        return false;
    }
    // Has to be saved before blankBoxes sets the shown record number to 0, or the list would lose
    // its place on the updated row.
    const int64_t keep = m_shownRecno;
    blankBoxes();
    refreshLines(keep);
    return true;
}

bool SourceList::del() {
    if (m_number == 0) {
        m_session.ui().message(std::string(kNoSourceText));
        return false;
    }
    if (!m_session.ui().yesno(std::string(kDeleteSourceQuestion))) {
        return false;
    }
    Table* source = table();
    if (source == nullptr || !source->go(m_shownRecno)) {
        return false;
    }
    if (!lockedWrite(m_session, [&] { source->deleteRecord(); })) {
        return false;
    }
    blankBoxes();
    // The deleted row cannot stay selected, so 0 is passed and the selection falls back to the
    // first line.
    refreshLines(0);
    return true;
}

void SourceList::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

void source(core::Session& session) {
    SourceList list(session);
    // Fills the list and the boxes before the screen appears; show then runs on the finished
    // model.
    list.open();
    session.screens().show(list);
}

void registerOrderSources(core::Modules& modules) {
    modules.add("source",
                [](core::Session& session, const std::vector<Value>&) { source(session); });
}

}  // namespace quorvane::config
