/*
 * Shows the coupon codes as an editable grid and sends edits, row changes and button presses to a
 * CouponCodesAddEdit model, whose state refresh() then copies back into the cells. The gift item
 * column has a check of its own, run when the user moves to another cell or presses a button that
 * adds or saves. Text and check box cells share one path, cellEdited(), which picks the model call
 * from the column's description. Handlers that refresh() could set off test m_refreshing first.
 */
#include "marketing/ui/coupon_views.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "shell/ui/main_screen_view.h"

namespace quorvane::marketing {

using platform::qtText;
using platform::stdText;

namespace {

// The widths below are matched to the model's columns by position, so a column moved in
// kCouponColumns needs its width moved too.
constexpr int kColumns = static_cast<int>(kCouponColumns.size());

/// Characters each column is laid out for.
constexpr int kColumnCharacters[kColumns] = {11, 30, 11, 11, 12, 8, 18, 10, 8, 10, 8};

}  // namespace

CouponCodesView::CouponCodesView(CouponCodesAddEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kCouponCodesTitle));
    auto* layout = new QVBoxLayout(this);

    m_grid = new QTableWidget(0, kColumns, this);
    m_grid->setObjectName("grdCoupons");
    // Whole rows are highlighted, yet the grid still tracks a current column, which the gift item
    // logic depends on.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click belongs to the gift item's lookup, so it does not start an editor.
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Fixed headers keep the user from widening columns, which matters because there is no
    // horizontal scroll bar to reach what would be pushed out of sight.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int charWidth = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('W'));
    // Starts with the row header plus 40 pixels for the scroll bar and margins; the loop adds the
    // columns.
    int width = m_grid->verticalHeader()->sizeHint().width() + 40;
    for (int column = 0; column < kColumns; ++column) {
        const CouponColumn& shown = kCouponColumns[static_cast<size_t>(column)];
        auto* header = new QTableWidgetItem(qtText(shown.heading));
        if (!shown.tip.empty()) {
            header->setToolTip(qtText(shown.tip));
        }
        m_grid->setHorizontalHeaderItem(column, header);
        // The heading must fit as well as the data. With W at 10 pixels, a column of 8 characters
        // needs 80, but a heading 90 pixels wide makes it 106.
        const int columnWidth =
            std::max(kColumnCharacters[column] * charWidth,
                     m_grid->fontMetrics().horizontalAdvance(header->text()) + 16);
        m_grid->setColumnWidth(column, columnWidth);
        width += columnWidth;
    }
    layout->addWidget(m_grid);

    QPushButton* add =
        platform::button(this, "cmdAdd", QStringLiteral("Add"), qtText(kAddCouponTip));
    QPushButton* remove =
        platform::button(this, "cmdDelete", QStringLiteral("Delete"), qtText(kDeleteCouponTip));
    QPushButton* saveExit =
        platform::button(this, "cmdSaveAndExit", QStringLiteral("Save and Exit"));
    QPushButton* saveContinue =
        platform::button(this, "cmdSaveAndContinue", QStringLiteral("Save and Continue"),
                         qtText(kSaveAndContinueTip));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {add, remove, saveExit, saveContinue, exit});
    platform::chainTabOrder({m_grid, add, remove, saveExit, saveContinue, exit});
    resize(width, 420);

    // Ticking a check box also arrives as itemChanged, so this one connection serves both kinds of
    // cell.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_refreshing) {
            cellEdited(item->row(), item->column());
        }
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int /*column*/, int previousRow, int previousColumn) {
                if (m_refreshing) {
                    return;
                }
                command([&] {
                    // The previous row is -1 when no cell was current before. The check runs
                    // before setCurrent(), so the model still has the old row as current while the
                    // gift item is looked at.
                    if (previousRow >= 0 && previousColumn == static_cast<int>(kGiftItemColumn)) {
                        m_model.leaveGiftItem(static_cast<size_t>(previousRow));
                    }
                    m_model.setCurrent(row);
                });
            });
    // Double clicks in other columns are ignored.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == static_cast<int>(kGiftItemColumn)) {
            command([&] { m_model.giftItemLookup(static_cast<size_t>(row)); });
        }
    });
    connect(add, &QPushButton::clicked, this, [this] {
        command([this] {
            // Pressing a button leaves the grid's current cell as it is, so currentCellChanged is
            // not sent and the check has to be run by hand before the new row is added.
            leaveGiftCell();
            m_model.add();
        });
    });
    // Delete and Exit go straight to the model without the gift item check.
    connect(remove, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.del(); }); });
    connect(saveExit, &QPushButton::clicked, this, [this] {
        // The check comes first so that its outcome is in the model before the save starts.
        command([this] {
            leaveGiftCell();
            (void)m_model.saveAndExit();
        });
    });
    connect(saveContinue, &QPushButton::clicked, this, [this] {
        command([this] {
            leaveGiftCell();
            (void)m_model.saveAndContinue();
        });
    });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
}

// The row is -1 when there is no current cell, and the test keeps that from being cast to a huge
// index. The cell remains current afterwards, so a second button press runs the check again.
void CouponCodesView::leaveGiftCell() {
    // A button pressed from the gift item cell leaves it as a move to another cell does.
    if (m_grid->currentRow() >= 0 && m_grid->currentColumn() == static_cast<int>(kGiftItemColumn)) {
        m_model.leaveGiftItem(static_cast<size_t>(m_grid->currentRow()));
    }
}

void CouponCodesView::cellEdited(int row, int column) {
    command([&] {
        QTableWidgetItem* item = m_grid->item(row, column);
        if (item == nullptr) {
            return;
        }
        const auto at = static_cast<size_t>(row);
        const auto field = static_cast<size_t>(column);
        // The column's description, not the item, decides which model call is made.
        if (kCouponColumns[field].checkBox) {
            (void)m_model.setChecked(at, field, item->checkState() == Qt::Checked);
        } else {
            // A refused entry shows the cell as it was again (refresh).
            (void)m_model.setCell(at, field, stdText(item->text()));
        }
    });
}

void CouponCodesView::refresh() {
    m_refreshing = true;
    const QSignalBlocker block(m_grid);
    const int rows = static_cast<int>(m_model.rowCount());
    // Shrinking deletes the items of the dropped rows, and growing adds rows without items. That
    // is why a missing item is looked for and created below.
    m_grid->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const CouponColumn& shown = kCouponColumns[static_cast<size_t>(column)];
            QTableWidgetItem* item = m_grid->item(row, column);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                if (!shown.tip.empty()) {
                    item->setToolTip(qtText(shown.tip));
                }
                if (shown.checkBox) {
                    // A new item is editable by default. Here the user may tick it but cannot open
                    // a text editor in it.
                    item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
                }
                if (shown.number) {
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                }
                m_grid->setItem(row, column, item);
            }
            const auto at = static_cast<size_t>(row);
            const auto field = static_cast<size_t>(column);
            if (shown.checkBox) {
                item->setCheckState(m_model.checked(at, field) ? Qt::Checked : Qt::Unchecked);
            } else {
                const QString text = qtText(m_model.cellText(at, field));
                // Cells whose text is unchanged are left alone, which saves needless updates on a
                // long list.
                if (item->text() != text) {
                    item->setText(text);
                }
            }
        }
    }
    const int current = m_model.current();
    if (current >= 0 && current != m_grid->currentRow()) {
        // Moves to the model's row but stays in the same column. With no current cell the column
        // is -1, and max turns it into 0.
        m_grid->setCurrentCell(current, std::max(0, m_grid->currentColumn()));
    }
    m_refreshing = false;
}

// Offers Alt combinations to the model before the dialog sees them. The rfind at position 0 is a
// prefix test, so other keys fail it and pressKey() is not called for them. A key the model takes
// has not passed through command(), so afterCommand() is called here; the rest go to the base
// class.
void CouponCodesView::keyPressEvent(QKeyEvent* event) {
    const std::string key = shell::bindingKeyName(*event);
    if (!key.empty() && key.rfind("ALT+", 0) == 0 && m_model.pressKey(key)) {
        event->accept();
        afterCommand();
        return;
    }
    FormView::keyPressEvent(event);
}

}  // namespace quorvane::marketing
