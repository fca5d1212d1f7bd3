/*
 * A table model is shown as a grid of text cells, and each cell the user changes is passed back to
 * it. An edit travels from itemChanged through connectCellEdits to the model's edit(), then to the
 * view's afterCommand(). refresh() rebuilds headers, delegates and cells from the model; while it
 * runs, m_refreshing is true, which tells the edit handler to ignore the signals that the filling
 * itself sets off.
 */
#include "core/ui/table_grid_view.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::core {

using platform::qtText;
using platform::stdText;

namespace {

/// The cell editor of a masked secret: what is typed shows as dots, never in the clear. It
/// starts on the mask, which committed unchanged leaves the secret as it is.
class SecretCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the kind of editor is changed: the base delegate still loads the cell's text into it
    // and writes the result back to the cell.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName("txtSecretCell");
        editor->setEchoMode(QLineEdit::Password);
        return editor;
    }
};

}  // namespace

TableGridView::TableGridView(TableGrid& model, QWidget* parent)
    : FormView(model, parent), m_grid(model) {
    setWindowTitle(qtText(model.alias()));
    auto* layout = new QVBoxLayout(this);
    m_table = new QTableWidget(this);
    m_table->setObjectName("grdTable");
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table);
    if (m_grid.readOnly()) {
        // A browse window: its rows only, left by F10.
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QStatusBar* status = platform::addStatusBar(*layout, this);
        status->showMessage(qtText(kBrowseStatusText));
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
        f10->setContext(Qt::WindowShortcut);
        connect(f10, &QShortcut::activated, this, [this] { command([this] { m_grid.exit(); }); });
    } else {
        (void)addCloseButton(
            *layout, "Close", [this] { m_grid.exit(); }, false);
    }
    resize(760, 420);

    // The handler may be connected before the first fill, because refresh() raises m_refreshing
    // before it touches a cell.
    connectCellEdits(*this, *m_table, m_grid, m_refreshing);
    refresh();
}

// The flag is captured by reference, so the handler sees its value at the moment of the signal.
// The flag and the grid must therefore live as long as the connection, which ends when the view or
// the table is destroyed.
void connectCellEdits(platform::FormView& view, QTableWidget& table, TableGrid& grid,
                      const bool& refreshing) {
    QObject::connect(&table, &QTableWidget::itemChanged, &view,
                     [&view, &grid, &refreshing](QTableWidgetItem* item) {
                         if (refreshing) {
                             return;
                         }
                         (void)grid.edit(static_cast<size_t>(item->row()),
                                         static_cast<size_t>(item->column()),
                                         stdText(item->text()));
                         // This runs whatever edit() returned, so a refused edit is followed up
                         // like an accepted one.
                         view.afterCommand();
                     });
}

void TableGridView::refresh() {
    m_refreshing = true;
    const std::vector<std::string>& fields = m_grid.fields();
    m_table->setColumnCount(static_cast<int>(fields.size()));
    m_table->setRowCount(static_cast<int>(m_grid.rowCount()));
    QStringList headers;
    for (size_t column = 0; column < fields.size(); ++column) {
        headers << qtText(m_grid.caption(column));
    }
    m_table->setHorizontalHeaderLabels(headers);
    for (size_t column = 0; column < fields.size(); ++column) {
        if (m_grid.maskedColumn(column)) {
            // One delegate, made when the first masked column turns up and owned by the table,
            // serves all masked columns and later refreshes.
            if (m_secretDelegate == nullptr) {
                m_secretDelegate = new SecretCellDelegate(m_table);
            }
            m_table->setItemDelegateForColumn(static_cast<int>(column), m_secretDelegate);
        } else {
            // A null delegate gives the column back to the table's default editor, which matters
            // if the column at this position was masked at an earlier refresh.
            m_table->setItemDelegateForColumn(static_cast<int>(column), nullptr);
        }
    }
    for (size_t row = 0; row < m_grid.rowCount(); ++row) {
        for (size_t column = 0; column < fields.size(); ++column) {
            // The table takes ownership of the new item and deletes the one it replaces.
            m_table->setItem(static_cast<int>(row), static_cast<int>(column),
                             new QTableWidgetItem(qtText(m_grid.cell(row, column))));
        }
    }
    m_refreshing = false;
}

}  // namespace quorvane::core
