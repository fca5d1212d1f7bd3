#pragma once

#include "core/table_grid.h"
#include "platform/ui/qt/qt_screens.h"

class QStyledItemDelegate;
class QTableWidget;

namespace quorvane::core {

/// Hands each cell typed into `table` to `grid`'s edit (row and column as the grid counts
/// them), then to the view's afterCommand; a change made while `refreshing` is true (the view
/// filling its cells) is no edit.
void connectCellEdits(platform::FormView& view, QTableWidget& table, TableGrid& grid,
                      const bool& refreshing);

/// The plain editable grid: one grid row per table row, one column per field; a changed
/// cell is written at once and the grid read again.
class TableGridView : public platform::FormView {
public:
    explicit TableGridView(TableGrid& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    TableGrid& m_grid;
    QTableWidget* m_table = nullptr;
    QStyledItemDelegate* m_secretDelegate = nullptr;
    bool m_refreshing = false;
};

}  // namespace quorvane::core
