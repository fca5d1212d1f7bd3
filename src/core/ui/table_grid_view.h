#pragma once

#include "core/table_grid.h"
#include "platform/ui/qt/qt_screens.h"

class QStyledItemDelegate;
class QTableWidget;

namespace quorvane::core {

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
