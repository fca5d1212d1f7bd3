/*
 * Keeps the ticks of a run's orders consistent: a main order stays ticked while one of its
 * sub-orders is, and rows belong together by n_onum. The selected count is kept up to date with
 * each change instead of being recounted.
 */
#include "exports/store_to_main_site/selection_rules.h"

namespace quorvane::exports {

SelectionRules::SelectionRules(std::vector<SelectionRow> rows) : m_rows(std::move(rows)) {
    for (const SelectionRow& r : m_rows) {
        m_selected += r.selected ? 1 : 0;
    }
}

// An index past the end changes nothing and also returns nullopt, just like a successful toggle.
std::optional<std::string> SelectionRules::toggle(size_t index) {
    if (index >= m_rows.size()) {
        return std::nullopt;
    }
    SelectionRow& row = m_rows[index];
    if (row.isMain() && row.selected) {
        for (const SelectionRow& r : m_rows) {
            if (!r.isMain() && r.n_onum == row.n_onum && r.selected) {
                return std::string(kParentHasChildren);
            }
        }
    } else if (!row.isMain() && !row.selected) {
        // A sub-order whose main order is not in the run is free.
        for (const SelectionRow& r : m_rows) {
            if (r.isMain() && r.n_onum == row.n_onum && !r.selected) {
                return std::string(kChildNeedsParent);
            }
        }
    }
    row.selected = !row.selected;
    m_selected += row.selected ? 1 : -1;
    return std::nullopt;
}

// Needs no parent check, since with all rows ticked no sub-order lacks its main order; allNo is
// consistent for the same reason.
void SelectionRules::allYes() {
    for (SelectionRow& r : m_rows) {
        r.selected = true;
    }
    m_selected = total();
}

void SelectionRules::allNo() {
    for (SelectionRow& r : m_rows) {
        r.selected = false;
    }
    m_selected = 0;
}

}  // namespace quorvane::exports
