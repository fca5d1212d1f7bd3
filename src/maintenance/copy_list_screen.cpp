/*
 * Passes the screen's row choices on to the table list and does nothing while there is no list.
 */
#include "maintenance/copy_list_screen.h"

namespace quorvane::maintenance {

std::vector<size_t> CopyListScreen::shownRows() const {
    return m_list ? m_list->shownRows(m_includedOnly) : std::vector<size_t>();
}

void CopyListScreen::choose(size_t row) {
    guarded([&] {
        // The row is an index into the whole list, not a position among the shown rows.
        if (m_list && row < m_list->size()) {
            m_list->toggle(row, kEmptyAction, kIncludeDataAction);
        }
    });
}

void CopyListScreen::setAll(std::string_view action) {
    guarded([&] {
        if (m_list) {
            m_list->setAll(action);
        }
    });
}

}  // namespace quorvane::maintenance
