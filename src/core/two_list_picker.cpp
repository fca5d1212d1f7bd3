/*
 * Keeps two lists over two tables and moves rows between them by copying and hiding, so an
 * available row is never deleted. An action changes the selected table and the two sets of record
 * numbers, m_movedOut and m_dropped, then calls reload(), which rebuilds both lists from the
 * tables minus those sets. Until that reload the lists are out of date. Highlights are positions
 * in the rebuilt lists, so they are settled last.
 */
#include "core/two_list_picker.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/value.h"

namespace quorvane::core {
namespace {

using platform::Record;
using platform::Table;
using platform::Value;

constexpr std::string_view kDescline = "descline";

// Trailing blanks are cut, so a padded "AB  " and "AB" count as the same key.
std::string textOf(const Record& row, std::string_view field) {
    return platform::rtrim(row.get(field).display());
}

/// The index to highlight after the line at `index` left a list now `size` lines long.
int nextHighlight(int index, std::size_t size) {
    if (size == 0) {
        return -1;
    }
    // The index passes to the row below: 1 with 3 lines left stays 1. When the last row went, 3
    // with 3 lines left becomes 2.
    return std::min(index, static_cast<int>(size) - 1);
}

}  // namespace

// The picker owns both tables from here on; neither may be null, since reload() reads them at
// once.
TwoListPicker::TwoListPicker(std::unique_ptr<Table> available, std::unique_ptr<Table> selected,
                             TwoListPickerSetup setup)
    : m_availableTable(std::move(available)),
      m_selectedTable(std::move(selected)),
      m_setup(std::move(setup)) {
    if (!m_setup.order.empty()) {
        (void)m_availableTable->setOrder(m_setup.order);
        (void)m_selectedTable->setOrder(m_setup.order);
    }
    reload();
    m_availableCurrent = m_available.empty() ? -1 : 0;
    m_selectedCurrent = m_selected.empty() ? -1 : 0;
}

// Resets only the flag behind the enabled buttons; lists, highlights and hidden rows stay as they
// were.
void TwoListPicker::begin() {
    m_acted = false;
}

// An index outside the list is ignored, so passing -1 does not clear the highlight.
void TwoListPicker::setAvailableCurrent(int index) {
    if (index >= 0 && index < static_cast<int>(m_available.size())) {
        m_availableCurrent = index;
    }
}

void TwoListPicker::setSelectedCurrent(int index) {
    if (index >= 0 && index < static_cast<int>(m_selected.size())) {
        m_selectedCurrent = index;
    }
}

void TwoListPicker::reload() {
    auto read = [](Table& table, const std::set<int64_t>& hidden) {
        std::vector<PickerLine> lines;
        for (table.goTop(); !table.eof(); table.skip()) {
            if (!hidden.contains(table.recno())) {
                lines.push_back({table.recno(), textOf(table.record(), kDescline)});
            }
        }
        return lines;
    };
    m_available = read(*m_availableTable, m_movedOut);
    m_selected = read(*m_selectedTable, m_dropped);
    // Two cases need repair: an index past the end, such as 5 in a list now 3 long, which becomes
    // 2, and -1 in a list that has gained lines, which becomes 0.
    if (m_availableCurrent >= static_cast<int>(m_available.size()) ||
        (m_availableCurrent < 0 && !m_available.empty())) {
        m_availableCurrent =
            nextHighlight(m_availableCurrent < 0 ? 0 : m_availableCurrent, m_available.size());
    }
    if (m_selectedCurrent >= static_cast<int>(m_selected.size()) ||
        (m_selectedCurrent < 0 && !m_selected.empty())) {
        m_selectedCurrent =
            nextHighlight(m_selectedCurrent < 0 ? 0 : m_selectedCurrent, m_selected.size());
    }
}

// Runs first in every action, even one that finds nothing to do, so a press on an empty list still
// makes the buttons follow the lists' contents.
void TwoListPicker::acted() {
    m_acted = true;
}

// Leaves m_selected untouched, so moveAll() and removeAll() can loop over that list while dropping
// its rows.
void TwoListPicker::dropSelected(int64_t recno) {
    // A work table has no deleted marks: the row goes, so the table holds exactly the
    // selection (the reports read it in SQL). A stored table keeps it, off the list.
    platform::Database& db = m_selectedTable->database();
    if (!db.hasDeletedMarks()) {
        auto st = db.connection().prepare("DELETE FROM " +
                                          db.qualified(m_selectedTable->physicalName()) +
                                          " WHERE _recno = ?");
        st->bind(1, Value(recno));
        st->step();
        return;
    }
    m_dropped.insert(recno);
}

// Also marks the row as moved out, so it must come from the available table, whose record numbers
// m_movedOut holds. Fields are matched by name, and those the selected table lacks are skipped.
Record TwoListPicker::copyOf(const Record& row) {
    Record copy(m_selectedTable->schema());
    for (const platform::FieldDef& field : row.schema().fields()) {
        if (!copy.has(field.name)) {
            continue;
        }
        const bool kept = std::any_of(
            m_setup.notCopied.begin(), m_setup.notCopied.end(), [&field](const std::string& name) {
                return platform::lower(name) == platform::lower(field.name);
            });
        if (!kept) {
            copy.set(field.name, row.get(field.name));
        }
    }
    m_movedOut.insert(row.recno());
    return copy;
}

void TwoListPicker::moveOne() {
    acted();
    if (m_availableCurrent < 0 || m_availableCurrent >= static_cast<int>(m_available.size())) {
        return;
    }
    // Kept aside because reload() may change m_availableCurrent. After moving the last of 5 lines,
    // index 4 with 4 lines left becomes 3.
    const int index = m_availableCurrent;
    if (m_availableTable->go(m_available[static_cast<std::size_t>(index)].recno)) {
        (void)m_selectedTable->append(copyOf(m_availableTable->record()));
    }
    reload();
    m_availableCurrent = nextHighlight(index, m_available.size());
}

int TwoListPicker::moveMatching(std::string_view prefix) {
    acted();
    const std::string wanted = platform::alltrim(prefix);
    // An empty prefix would match every key, so it has to stop here.
    if (wanted.empty()) {
        return 0;
    }
    std::vector<Record> rows;
    for (m_availableTable->goTop(); !m_availableTable->eof(); m_availableTable->skip()) {
        if (m_movedOut.contains(m_availableTable->recno())) {
            continue;
        }
        const std::string key = textOf(m_availableTable->record(), m_setup.matchField);
        // The comparison is case-sensitive, and a key shorter than the prefix does not match:
        // "604" takes "60411" but not "60".
        if (key.compare(0, wanted.size(), wanted) == 0) {
            rows.push_back(copyOf(m_availableTable->record()));
        }
    }
    m_selectedTable->appendAll(rows);
    reload();
    return static_cast<int>(rows.size());
}

void TwoListPicker::moveAll() {
    acted();
    // Forgetting earlier moves and dropping their copies first lets the scan below take each
    // available row once. With 2 of 5 rows already moved, the selection ends with 5 rows, not 7.
    m_movedOut.clear();
    for (const PickerLine& line : m_selected) {
        dropSelected(line.recno);
    }
    std::vector<Record> rows;
    for (m_availableTable->goTop(); !m_availableTable->eof(); m_availableTable->skip()) {
        rows.push_back(copyOf(m_availableTable->record()));
    }
    m_selectedTable->appendAll(rows);
    reload();
    m_availableCurrent = -1;
    m_selectedCurrent = m_selected.empty() ? -1 : 0;
}

void TwoListPicker::removeOne() {
    acted();
    if (m_selectedCurrent < 0 || m_selectedCurrent >= static_cast<int>(m_selected.size())) {
        return;
    }
    const int index = m_selectedCurrent;
    if (m_setup.returnsByKey) {
        giveBackByKey({m_selected[static_cast<std::size_t>(index)].recno});
        reload();
        m_selectedCurrent = nextHighlight(index, m_selected.size());
        return;
    }
    if (m_selectedTable->go(m_selected[static_cast<std::size_t>(index)].recno)) {
        // Both texts are read before the drop, which may delete the row they come from.
        const std::string key = textOf(m_selectedTable->record(), m_setup.matchField);
        const std::string line = textOf(m_selectedTable->record(), kDescline);
        dropSelected(m_selectedTable->recno());
        // The row it came from is the moved one with the same key and line: a key may have
        // several available rows (a ZIP code of two cities), and only the moved one returns.
        for (m_availableTable->goTop(); !m_availableTable->eof(); m_availableTable->skip()) {
            const int64_t recno = m_availableTable->recno();
            if (m_movedOut.contains(recno) &&
                textOf(m_availableTable->record(), m_setup.matchField) == key &&
                textOf(m_availableTable->record(), kDescline) == line) {
                m_movedOut.erase(recno);
                // One removal frees one row: if two moved rows share key and line, the other stays
                // hidden until its own copy is removed.
                break;
            }
        }
    }
    reload();
    m_selectedCurrent = nextHighlight(index, m_selected.size());
}

// Changes the tables and m_movedOut only; the caller has to reload and set the highlights.
void TwoListPicker::giveBackByKey(const std::vector<int64_t>& selectedRecnos) {
    // The first available row of each key, hidden or not.
    std::map<std::string, int64_t> byKey;
    for (m_availableTable->goTop(); !m_availableTable->eof(); m_availableTable->skip()) {
        (void)byKey.emplace(textOf(m_availableTable->record(), m_setup.matchField),
                            m_availableTable->recno());
    }
    for (const int64_t recno : selectedRecnos) {
        if (!m_selectedTable->go(recno)) {
            continue;
        }
        // Held as a copy because its key and fields are still needed after the drop.
        const Record row = m_selectedTable->record();
        dropSelected(recno);
        const std::string key = textOf(row, m_setup.matchField);
        if (auto found = byKey.find(key); found != byKey.end()) {
            // Erasing a number that is not in the set does nothing, which covers an available row
            // that was never moved.
            m_movedOut.erase(found->second);
            continue;
        }
        Record back(m_availableTable->schema());
        for (const platform::FieldDef& field : row.schema().fields()) {
            if (back.has(field.name)) {
                back.set(field.name, row.get(field.name));
            }
        }
        // Recording the new row lets a second selected row with the same key find it instead of
        // appending another.
        byKey.emplace(key, m_availableTable->append(back));
    }
}

void TwoListPicker::removeAll() {
    acted();
    if (m_setup.returnsByKey) {
        // Clearing m_movedOut would not be enough here: a selected row without an available
        // counterpart needs one appended.
        std::vector<int64_t> recnos;
        for (const PickerLine& line : m_selected) {
            recnos.push_back(line.recno);
        }
        giveBackByKey(recnos);
        reload();
        m_selectedCurrent = -1;
        m_availableCurrent = m_available.empty() ? -1 : 0;
        return;
    }
    // The whole selection goes, so no available row has to stay hidden and no matching by key is
    // needed.
    m_movedOut.clear();
    for (const PickerLine& line : m_selected) {
        dropSelected(line.recno);
    }
    reload();
    m_selectedCurrent = -1;
    m_availableCurrent = m_available.empty() ? -1 : 0;
}

// Reads the table rather than m_selected, because the list lines carry only a record number and a
// text, not the whole record.
std::vector<Record> TwoListPicker::selectedRows() {
    std::vector<Record> rows;
    for (m_selectedTable->goTop(); !m_selectedTable->eof(); m_selectedTable->skip()) {
        if (!m_dropped.contains(m_selectedTable->recno())) {
            rows.push_back(m_selectedTable->record());
        }
    }
    return rows;
}

}  // namespace quorvane::core
