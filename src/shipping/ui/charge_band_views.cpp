/*
 * Shows a catalog's shipping charge bands in an editable grid and passes edits, row changes and
 * button presses to a ChargeBands model. Cell edits go through cellEdited(), the Down key through
 * eventFilter(), and Esc through reject(); refresh() rebuilds the grid from the model. Filling a
 * table raises the same signals as a user's edit, so m_refreshing separates the two. Grid rows and
 * columns are used directly as model indexes, so both sides must keep the same order.
 */
#include "shipping/ui/charge_band_views.h"

#include <algorithm>
#include <string>

#include <QAbstractItemView>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::shipping {

using platform::qtText;
using platform::stdText;

namespace {

// The count comes from the model's column table and also sizes the width list below. Too many
// widths fail to compile, while a missing one becomes 0 and leaves that column as wide as its
// heading needs.
constexpr int kColumns = static_cast<int>(kChargeBandColumns.size());

/// Characters each column is laid out for.
constexpr int kColumnCharacters[kColumns] = {9, 9, 30, 9, 9, 9, 9, 24};

}  // namespace

ChargeBandsView::ChargeBandsView(ChargeBands& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kChargeBandsTitle));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    m_title = platform::displayBox(this, "txtCattitle");
    m_number = platform::displayBox(this, "txtCatnum");
    form->addRow(QStringLiteral("Catalog:"), m_title);
    form->addRow(QStringLiteral("Catalog #:"), m_number);
    layout->addLayout(form);

    m_note = new QLabel(this);
    m_note->setObjectName("lblNote");
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    QStringList headings;
    for (const ChargeBandColumn& column : kChargeBandColumns) {
        headings << qtText(column.heading);
    }
    m_grid = platform::gridWidget(this, "grdCat_ship_rates", headings, true);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A column gets the larger of its character count times the width of a 9, and its heading plus
    // 16 pixels. With a 9 that is 8 pixels wide, a 9-character column needs 72; a 90-pixel heading
    // needs 106, so 106 is used.
    const int charWidth = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('9'));
    int width = 40;
    for (int column = 0; column < kColumns; ++column) {
        const int columnWidth =
            std::max(kColumnCharacters[column] * charWidth,
                     m_grid->fontMetrics().horizontalAdvance(headings[column]) + 16);
        m_grid->setColumnWidth(column, columnWidth);
        width += columnWidth;
    }
    // Installing the view as a filter lets eventFilter() see the grid's key presses before the
    // grid acts on them.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid);

    QPushButton* addRates =
        platform::button(this, "cmdAddRates", qtText(kChargeBandsAddRatesCaption));
    QPushButton* remove = platform::button(this, "cmdDelete", qtText(kChargeBandsDeleteCaption));
    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, kChargeBandsSaveTip);
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               kChargeBandsCancelTip);
    platform::addButtonRow(*layout, {addRates, remove, save, cancel});
    platform::chainTabOrder({m_grid, addRates, remove, save, cancel});
    resize(width, 360);

    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_refreshing) {
            cellEdited(item->row(), item->column());
        }
    });
    // The model is told directly, without command(), as moving between rows only records a
    // position. Qt passes row -1 when the grid no longer has a current cell.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int /*column*/, int /*previousRow*/, int /*previousColumn*/) {
                if (!m_refreshing) {
                    m_model.setCurrent(row);
                }
            });
    connect(addRates, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.addNewRates(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.deleteRow(); }); });
    connect(save, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

// The closure refers to row and column by reference, so it must run before this method returns.
// item() gives null for a cell that has no item, and such a cell is skipped.
void ChargeBandsView::cellEdited(int row, int column) {
    command([&] {
        QTableWidgetItem* item = m_grid->item(row, column);
        if (item != nullptr) {
            // A refused entry shows the cell as it was again (refresh).
            (void)m_model.setCell(static_cast<size_t>(row), static_cast<size_t>(column),
                                  stdText(item->text()));
        }
    });
}

// Down adds a row only when there is no row below to move to: with 5 rows it does so from row 4,
// while from row 3 the grid moves as usual. Returning true keeps the grid from handling the same
// key press again.
bool ChargeBandsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int rows = m_grid->rowCount();
        if (key->key() == Qt::Key_Down && (rows == 0 || m_grid->currentRow() == rows - 1)) {
            command([this] { m_model.addRow(); });
            return true;
        }
    }
    return FormView::eventFilter(watched, event);
}

// Both guards cover the rebuild: the flag makes the handlers ignore changes, and the blocker stops
// the grid from emitting signals. The model's current row is therefore not overwritten by
// selection changes made during the fill.
void ChargeBandsView::refresh() {
    m_refreshing = true;
    platform::showText(*m_title, m_model.catalogTitle());
    platform::showText(*m_number, std::to_string(m_model.catnum()));
    m_note->setText(qtText(m_model.note()));
    m_note->setVisible(!m_model.note().empty());
    const QSignalBlocker block(m_grid);
    platform::fillGrid(
        *m_grid, static_cast<int>(m_model.rowCount()), kChargeBandColumns,
        [this](size_t row, size_t column) { return m_model.cellText(row, column); },
        m_model.current());
    m_refreshing = false;
}

// Takes the same path as the Cancel button. The base reject() is not called, so what happens to
// the window is left to the model's cancel().
void ChargeBandsView::reject() {
    command([this] { m_model.cancel(); });
}

}  // namespace quorvane::shipping
