#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/record.h"
#include "platform/store/table.h"

namespace quorvane::core {

/// How a two-list picker reads its work tables.
struct TwoListPickerSetup {
    /// The tag both lists are shown in; "" for the natural order.
    std::string order;
    /// The field the match box compares as a prefix, and that ties a selected row to the
    /// available row it came from (with `descline`).
    std::string matchField;
    /// Fields a moved row does not take from the available row: they keep their empty value.
    std::vector<std::string> notCopied;
    /// Removing a selected row gives back the available row of the same match field, moved
    /// or not, and appends a copy of the removed row to the available table when it has
    /// none: the selected table may start with rows the available one never held.
    bool returnsByKey = false;
};

/// One line of a picker's list: the row's record number in its work table and `descline`.
struct PickerLine {
    int64_t recno = 0;
    std::string text;

    friend bool operator==(const PickerLine&, const PickerLine&) = default;
};

/// The two-list picker over two work tables with a `descline` column: the rows available
/// and the rows selected. Moving a row copies it into the selected table and takes it off
/// the available list; removing a selected row drops it (deletes it from a work table, so the
/// selected table holds exactly the selection) and gives its available row back. The picker
/// keeps which available rows are off their list;
/// it lives as long as its tables, so a second showing finds the lists as the first left
/// them. The caller reads the result through selectedRows().
class TwoListPicker {
public:
    TwoListPicker(std::unique_ptr<platform::Table> available,
                  std::unique_ptr<platform::Table> selected, TwoListPickerSetup setup);

    /// A new showing: every button is enabled until the first action.
    void begin();

    const std::vector<PickerLine>& availableLines() const { return m_available; }
    const std::vector<PickerLine>& selectedLines() const { return m_selected; }
    /// The highlighted line of each list; -1 when the list is empty.
    int availableCurrent() const { return m_availableCurrent; }
    int selectedCurrent() const { return m_selectedCurrent; }
    void setAvailableCurrent(int index);
    void setSelectedCurrent(int index);

    /// Moves the highlighted available row (the highlight goes to the next row, or the
    /// last one). Nothing when the list is empty.
    void moveOne();
    /// Moves every available row whose match field begins with `prefix` (blanks trimmed);
    /// an empty prefix moves nothing. Returns how many rows moved.
    int moveMatching(std::string_view prefix);
    /// The selection becomes every row of the available table, once each.
    void moveAll();
    /// Drops the highlighted selected row and gives its available row back when it had
    /// been moved (the highlight goes to the next row, or the last one). With
    /// `returnsByKey` the row comes back by its key (see TwoListPickerSetup).
    void removeOne();
    /// Every available row back, the selection empty. With `returnsByKey` every selected
    /// row comes back by its key, as removeOne() gives it back.
    void removeAll();

    /// " Add ->" stays enabled; moving all or by match needs available rows, removing needs
    /// selected rows, once an action has run.
    bool moveOneEnabled() const { return true; }
    bool moveMatchingEnabled() const { return !m_acted || !m_available.empty(); }
    bool moveAllEnabled() const { return moveMatchingEnabled(); }
    bool removeOneEnabled() const { return !m_acted || !m_selected.empty(); }
    bool removeAllEnabled() const { return removeOneEnabled(); }

    /// The rows now on the selected list, in its order.
    std::vector<platform::Record> selectedRows();
    platform::Table& availableTable() { return *m_availableTable; }
    platform::Table& selectedTable() { return *m_selectedTable; }

private:
    /// The selected row a move makes of an available row, which goes off its list.
    platform::Record copyOf(const platform::Record& row);
    /// Gives back, by key, the available rows of the selected rows named (removeOne() and
    /// removeAll() with `returnsByKey`).
    void giveBackByKey(const std::vector<int64_t>& selectedRecnos);
    /// Takes a row off the selected list: deleted from a work table, hidden in a stored one.
    void dropSelected(int64_t recno);
    void reload();
    void acted();

    std::unique_ptr<platform::Table> m_availableTable;
    std::unique_ptr<platform::Table> m_selectedTable;
    TwoListPickerSetup m_setup;
    std::set<int64_t> m_movedOut;  // available rows now on the selected list
    std::set<int64_t> m_dropped;   // selected rows removed
    std::vector<PickerLine> m_available;
    std::vector<PickerLine> m_selected;
    int m_availableCurrent = -1;
    int m_selectedCurrent = -1;
    bool m_acted = false;
};

}  // namespace quorvane::core
