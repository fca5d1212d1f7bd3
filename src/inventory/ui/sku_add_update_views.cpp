/*
 * Draws a review grid of SKU rows and a second screen that marks which fields to update, each on
 * top of a model that owns the data. The review grid takes its columns from kSkuReviewColumns and
 * sends each edited cell to the model through command, as the buttons do. The field screen is
 * read-only and changes a mark by double-click or by Return. Both refresh methods rewrite the grid
 * from the model and set m_filling meanwhile, so that the grid handlers do not take those writes
 * for user input.
 */
#include "inventory/ui/sku_add_update_views.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::stdText;

namespace {

/// Writes a cell, reusing its item so that one being edited is never replaced under its
/// own signal.
void putText(QTableWidget& table, int row, int column, const std::string& text, bool editable) {
    // An existing item keeps the flags it was created with; editable matters only on the first
    // write to a cell.
    if (QTableWidgetItem* item = table.item(row, column)) {
        if (item->text() != qtText(text)) {
            item->setText(qtText(text));
        }
        return;
    }
    // The cell has no item yet, as in a newly added row. setItem passes ownership of the new one
    // to the table.
    auto* item = new QTableWidgetItem(qtText(text));
    item->setFlags(editable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                            : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    table.setItem(row, column, item);
}

// Creates a check box cell on the first call and later changes only its state. These cells can be
// toggled but not typed into, since ItemIsEditable is left out.
void putFlag(QTableWidget& table, int row, int column, bool on) {
    const Qt::CheckState state = on ? Qt::Checked : Qt::Unchecked;
    if (QTableWidgetItem* item = table.item(row, column)) {
        if (item->checkState() != state) {
            item->setCheckState(state);
        }
        return;
    }
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(state);
    table.setItem(row, column, item);
}

}  // namespace

// --- the review -----------------------------------------------------------------------------

SkuAddUpdateView::SkuAddUpdateView(SkuAddUpdate& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSkuAddUpdateHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kSkuAddUpdateHeading)));
    QStringList headings;
    // Headings follow the order of kSkuReviewColumns, so a grid column number is also an index
    // into that table. refresh and changed depend on this.
    for (const SkuReviewColumn& column : kSkuReviewColumns) {
        headings << qtText(column.caption);
    }
    m_grid = platform::gridWidget(this, "grdSkuImportTemp", headings, true);
    m_grid->setMinimumWidth(m_grid->fontMetrics().horizontalAdvance(QString(110, 'W')));
    layout->addWidget(m_grid);
    m_update = new QCheckBox(qtText(kUpdateExistingCaption), this);
    m_update->setObjectName("chkUpdateExisting");
    layout->addWidget(m_update);
    QPushButton* allYes = platform::button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* allNo = platform::button(this, "cmdAllNo", QStringLiteral("All No"));
    QPushButton* fields =
        platform::button(this, "cmdFieldsToUpdate", QStringLiteral("Fields to Update"));
    QPushButton* import = platform::button(this, "cmdImport", QStringLiteral("Import"));
    QPushButton* exitButton = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    platform::addButtonRow(*layout, {allYes, allNo, fields, import, exitButton});
    platform::chainTabOrder({m_grid, m_update, allYes, allNo, fields, import, exitButton});

    // Connected before the first refresh, whose writes also raise cellChanged; m_filling makes
    // changed ignore them.
    connect(m_grid, &QTableWidget::cellChanged, this,
            [this](int row, int column) { changed(row, column); });
    connect(m_update, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setUpdateExisting(on); }); });
    connect(allYes, &QPushButton::clicked, this, [this] { command([this] { m_model.allYes(); }); });
    connect(allNo, &QPushButton::clicked, this, [this] { command([this] { m_model.allNo(); }); });
    connect(fields, &QPushButton::clicked, this,
            [this] { command([this] { m_model.fieldsToUpdate(); }); });
    connect(import, &QPushButton::clicked, this, [this] { command([this] { m_model.import(); }); });
    connect(exitButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exit(); }); });
    refresh();
    // Widths are fitted once, after the first refresh has put in the text to measure. refresh does
    // not repeat this, so columns do not shift while cells are being edited.
    m_grid->resizeColumnsToContents();
}

// Sorts a grid edit into a flag or a text change and passes it to the model. Negative positions
// are refused before the casts to size_t, where -1 would become a huge index.
void SkuAddUpdateView::changed(int row, int column) {
    if (m_filling || row < 0 || column < 0) {
        return;
    }
    QTableWidgetItem* item = m_grid->item(row, column);
    if (item == nullptr) {
        return;
    }
    const auto r = static_cast<size_t>(row);
    const auto c = static_cast<size_t>(column);
    // The same test decides in refresh whether a cell gets a check box or text, so here it tells
    // which part of the item holds the user's change.
    if (SkuAddUpdate::isFlagColumn(c)) {
        const bool on = item->checkState() == Qt::Checked;
        command([this, r, c, on] { m_model.setFlag(r, c, on); });
    } else {
        // The text is copied out of the item first and captured by value, so the command does not
        // depend on the item, which a redraw may rewrite.
        const std::string text = stdText(item->text());
        command([this, r, c, text] { (void)m_model.setCell(r, c, text); });
    }
}

void SkuAddUpdateView::refresh() {
    // Stays set until the last line. An early return in between would leave it on, and changed
    // would then drop the user's edits.
    m_filling = true;
    m_grid->setRowCount(static_cast<int>(m_model.rowCount()));
    for (size_t row = 0; row < m_model.rowCount(); ++row) {
        for (size_t column = 0; column < kSkuReviewColumns.size(); ++column) {
            // A column must give the same answer on every refresh, because an existing item is
            // reused and does not switch between check box and text.
            if (SkuAddUpdate::isFlagColumn(column)) {
                putFlag(*m_grid, static_cast<int>(row), static_cast<int>(column),
                        m_model.flag(row, column));
            } else {
                putText(*m_grid, static_cast<int>(row), static_cast<int>(column),
                        m_model.cellText(row, column), true);
            }
        }
    }
    // Setting the box raises toggled, and that handler does not look at m_filling; it hands the
    // model the value it already holds. The comparison avoids this when nothing has changed.
    if (m_update->isChecked() != m_model.updateExisting()) {
        m_update->setChecked(m_model.updateExisting());
    }
    m_filling = false;
}

// --- the field selection --------------------------------------------------------------------

SkuAddUpdateFieldSelectionView::SkuAddUpdateFieldSelectionView(SkuAddUpdateFieldSelection& model,
                                                               QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kFieldSelectionHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kFieldSelectionHeading)));
    // The cells are read-only text, so Update? is changed through toggle and not by typing in the
    // cell.
    m_grid = platform::gridWidget(this, "grdFieldSelection",
                                  {QStringLiteral("Field Name"), QStringLiteral("Update?")}, false);
    layout->addWidget(m_grid);
    auto* toggleNote = new QLabel(qtText(kFieldSelectionToggleNote), this);
    toggleNote->setObjectName("lblToggleNote");
    toggleNote->setWordWrap(true);
    auto* emptyNote = new QLabel(qtText(kFieldSelectionEmptyNote), this);
    emptyNote->setObjectName("lblEmptyNote");
    emptyNote->setWordWrap(true);
    layout->addWidget(toggleNote);
    layout->addWidget(emptyNote);
    QPushButton* allYes = platform::button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* allNo = platform::button(this, "cmdAllNo", QStringLiteral("All No"));
    QPushButton* exitButton = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    platform::addButtonRow(*layout, {allYes, allNo, exitButton});
    platform::chainTabOrder({m_grid, allYes, allNo, exitButton});

    // The column is ignored: a double-click on the field name toggles the row just as one on
    // Update? does.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0) {
            command([this, row] { m_model.toggle(static_cast<size_t>(row)); });
        }
    });
    // Keeps the model's current row in step with the grid cursor, which the Return key depends on.
    // Moves made by refresh are skipped.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && !m_filling) {
            m_model.setCurrent(static_cast<size_t>(row));
        }
    });
    connect(allYes, &QPushButton::clicked, this, [this] { command([this] { m_model.allYes(); }); });
    connect(allNo, &QPushButton::clicked, this, [this] { command([this] { m_model.allNo(); }); });
    connect(exitButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exit(); }); });
    refresh();
}

void SkuAddUpdateFieldSelectionView::keyPressEvent(QKeyEvent* event) {
    // Accepts both the main Return key and Enter on the keypad. The focus test limits this to the
    // grid, so the key keeps its usual handling while a button has the focus.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_grid->hasFocus()) {
        command([this] { m_model.toggle(m_model.current()); });
        // The key is used up here; passing it on to FormView as well would have it handled twice.
        return;
    }
    FormView::keyPressEvent(event);
}

void SkuAddUpdateFieldSelectionView::refresh() {
    // Changing the row count or calling setCurrentCell can raise currentCellChanged, which would
    // overwrite the model's current row in the middle of the redraw.
    m_filling = true;
    const auto& rows = m_model.rows();
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        putText(*m_grid, static_cast<int>(i), 0, rows[i].fieldName, false);
        putText(*m_grid, static_cast<int>(i), 1,
                SkuAddUpdateFieldSelection::updateText(rows[i].update), false);
    }
    // Puts the cursor back on the model's row, so that repeated presses of Return act on the same
    // field. An index past the end, as with no rows, is skipped.
    if (m_model.current() < rows.size()) {
        m_grid->setCurrentCell(static_cast<int>(m_model.current()), 0);
    }
    m_filling = false;
}

}  // namespace quorvane::inventory
