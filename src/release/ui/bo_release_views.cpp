/*
 * Builds the Qt views of three back-order release screens and keeps each in step with its model. A
 * view holds a reference to its model, lays out its widgets once in the constructor, and sends
 * button presses and edits to the model through command(). refresh() goes the other way: it copies
 * model state into the widgets with signals blocked, so filling a grid isn't taken for user input.
 * The SKU list adds one piece of state of its own, m_refused, which ties a rejected entry to the
 * cursor and the arrow keys. addBoReleaseViews pairs each model type with its view.
 */
#include "release/ui/bo_release_views.h"

#include <functional>
#include <string>
#include <utility>

#include <QAbstractItemDelegate>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/qt_screens.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::release {

using platform::qtText;

namespace {

struct GridColumn {
    bool editable = false;
    bool number = false;
};

/// A label of running text that wraps.
QLabel* textLabel(QWidget* parent, const char* name, std::string_view text) {
    auto* label = new QLabel(qtText(text), parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

/// A grid whose up and down arrows go to a handler instead of moving the cursor, after the
/// cell being edited has handed in what was typed, so the row's check runs first.
class ArrowGrid : public QTableWidget {
public:
    ArrowGrid(int columns, QWidget* parent) : QTableWidget(0, columns, parent) {}
    /// `edited`: a cell was being edited and has handed in its text first.
    std::function<void(bool down, bool edited)> onArrow;

protected:
    // Takes over Up and Down once a handler is set; other keys, and arrows without a handler, keep
    // the table's normal behaviour. The base class isn't called for a handled arrow, so the move
    // itself is left to the handler.
    void keyPressEvent(QKeyEvent* event) override {
        const bool down = event->key() == Qt::Key_Down;
        if ((!down && event->key() != Qt::Key_Up) || !onArrow) {
            QTableWidget::keyPressEvent(event);
            return;
        }
        bool edited = false;
        if (state() == QAbstractItemView::EditingState) {
            QWidget* editor = focusWidget();
            if (editor != nullptr && editor != this && isAncestorOf(editor)) {
                edited = true;
                // Committing first writes the text into the item, which emits itemChanged if the
                // text changed and so runs skuEdited() before onArrow below. With the order
                // reversed, arrow() would run before the new SKU had been checked. NoHint closes
                // the editor without opening one in another cell.
                commitData(editor);
                closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
        }
        onArrow(down, edited);
    }
};

}  // namespace

// --- relsopts ---------------------------------------------------------------------------

RelsOptsView::RelsOptsView(RelsOpts& model, QWidget* parent)
    : FormView(model, parent), m_options(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(RelsOpts::kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel(this, "lblAboutList", RelsOpts::kAboutList));
    layout->addWidget(textLabel(this, "lblAboutOrder", RelsOpts::kAboutOrder));
    layout->addWidget(textLabel(this, "lblUpdateFirst", RelsOpts::kUpdateFirst));
    auto* all = new QRadioButton(qtText(RelsOpts::kAllSkus), this);
    all->setObjectName("optReleaseAll");
    auto* selected = new QRadioButton(qtText(RelsOpts::kSelectedSkus), this);
    selected->setObjectName("optReleaseSelected");
    // The button ids are the model's own option values, so a clicked id can go straight to
    // setOption(), and refresh() can find the button for option() without a translation.
    m_group = new QButtonGroup(this);
    m_group->addButton(all, RelsOpts::kAll);
    m_group->addButton(selected, RelsOpts::kSelected);
    layout->addWidget(all);
    layout->addWidget(selected);
    QPushButton* ok =
        platform::button(this, "cmdOk", QStringLiteral("OK"), qtText(RelsOpts::kOkTip));
    QPushButton* cancel =
        platform::button(this, "cmdCancel", QStringLiteral("Cancel"), qtText(RelsOpts::kCancelTip));
    platform::addButtonRow(*layout, {ok, cancel});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({all, selected, ok, cancel});

    connect(m_group, &QButtonGroup::idClicked, this,
            [this](int id) { command([this, id] { m_options.setOption(id); }); });
    connect(ok, &QPushButton::clicked, this, [this] { command([this] { m_options.ok(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_options.cancel(); }); });
    refresh();
    ok->setFocus();
}

void RelsOptsView::refresh() {
    const QSignalBlocker block(m_group);
    if (QAbstractButton* chosen = m_group->button(m_options.option())) {
        chosen->setChecked(true);
    }
}

// Escape reaches a dialog as reject(). It is sent to the model's cancel() like the Cancel button,
// and the base reject() isn't called, so closing the screen is left to the model.
void RelsOptsView::reject() {
    command([this] { m_options.cancel(); });
}

// --- bkorlsku ---------------------------------------------------------------------------

namespace {
constexpr GridColumn kSkuColumns[] = {{true, false}, {false, false}};
}  // namespace

BkOrlSkuView::BkOrlSkuView(BkOrlSku& model, QWidget* parent)
    : FormView(model, parent), m_list(model) {
    setWindowTitle(qtText(BkOrlSku::kHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(BkOrlSku::kHeading)));
    layout->addWidget(textLabel(this, "lblHint", BkOrlSku::kHint));

    auto* grid = new ArrowGrid(2, this);
    grid->setObjectName("grdSkus");
    grid->setHorizontalHeaderLabels({QStringLiteral("SKU"), QStringLiteral("Description")});
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->onArrow = [this](bool down, bool edited) { arrow(down, edited); };
    m_grid = grid;
    layout->addWidget(m_grid);

    QPushButton* save =
        platform::button(this, "cmdSave", QStringLiteral("Save"), qtText(BkOrlSku::kSaveStatus));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"),
                                           qtText(BkOrlSku::kCancelStatus));
    platform::addButtonRow(*layout, {save, cancel});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_grid, save, cancel});

    connect(m_grid, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { skuEdited(item); });
    // The row the grid stands on once the move is over: a refused SKU has put it back.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int, int, int, int) { m_list.setCurrent(m_grid->currentRow()); });
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_list.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_list.cancel(); }); });
    refresh();
    m_grid->setCurrentCell(0, 0);
    m_grid->setFocus();
}

// Handles a typed SKU for the row it was typed in, even if the cursor has moved on. Say row 2 was
// edited and the user clicked row 5: row is 2 and going is 5. The model is set to 2 and checks the
// SKU. If it is accepted, the model goes on to 5; if it is refused, that step is skipped and
// m_refused is set, so the next refresh() puts the cursor in the SKU column of the model's row.
void BkOrlSkuView::skuEdited(QTableWidgetItem* item) {
    if (item->column() != 0) {
        return;
    }
    // The cursor may already stand on the row it is going to: the check is the edited row's.
    const int going = m_grid->currentRow();
    // Row and text are copied out of the item before the command runs, so the lambda doesn't hold
    // a pointer to a cell that a refill might replace.
    const int row = item->row();
    const std::string typed = platform::stdText(item->text());
    m_refused = false;
    command([this, row, going, typed] {
        m_list.setCurrent(row);
        if (m_list.keySku(typed)) {
            m_list.setCurrent(going);
        } else {
            m_refused = true;
        }
    });
}

// The arrow is dropped when it has just committed a cell and m_refused is set. The flag is read
// before it is cleared, and cleared in either case, so a second arrow press without an edit goes
// through to the model.
void BkOrlSkuView::arrow(bool down, bool edited) {
    // A SKU refused as the arrow handed it in keeps the cursor where it is.
    const bool refused = edited && m_refused;
    m_refused = false;
    if (refused) {
        return;
    }
    command([this, down] {
        m_list.setCurrent(m_grid->currentRow());
        if (down) {
            (void)m_list.downArrow();
        } else {
            m_list.upArrow();
        }
    });
}

void BkOrlSkuView::refresh() {
    const std::vector<ReleaseSkuRow>& rows = m_list.rows();
    // Without the blocker, cells changed by the fill would emit itemChanged and be checked as if
    // typed, and cursor changes would write back to the model during its own refresh.
    const QSignalBlocker block(m_grid);
    platform::fillGrid(
        *m_grid, static_cast<int>(rows.size()), kSkuColumns,
        [&rows](size_t row, size_t column) { return column == 0 ? rows[row].sku : rows[row].desc; },
        m_list.current());
    if (m_refused) {
        m_grid->setCurrentCell(m_list.current(), 0);
    }
}

// --- bkorlord ---------------------------------------------------------------------------

namespace {

// One entry per column, in the order of BkOrlOrd::kColumns and of the cases in lineText(). Columns
// 0, 5 and 6 are marked as numbers, namely custnum, quanto and avail; none is editable.
constexpr GridColumn kLineColumns[] = {
    {false, true}, {false, false}, {false, false}, {false, false}, {false, false}, {false, true},
    {false, true}, {false, false}, {false, false}, {false, false}, {false, false},
};
// Catches a column added to one table but not the other. It compares only the counts, so two
// columns swapped in one place still compile and would show values under the wrong heading.
static_assert(std::size(kLineColumns) == BkOrlOrd::kColumns.size());

std::string lineText(const ReleaseLineRow& row, size_t column) {
    switch (column) {
        case 0:
            return std::to_string(row.custnum);
        case 1:
            return row.firstname;
        case 2:
            return row.lastname;
        case 3:
            return row.company;
        case 4:
            return row.item;
        case 5:
            return std::to_string(row.quanto);
        case 6:
            return std::to_string(row.avail);
        case 7:
            return row.descrip;
        case 8:
            return row.dispodrnum;
        case 9:
            return row.odr_date;
        // With eleven columns numbered 0 to 10, only 10 gets here. A column appended at the end
        // needs its own case, or it would show selrls a second time.
        default:
            return row.selrls;
    }
}

}  // namespace

BkOrlOrdView::BkOrlOrdView(BkOrlOrd& model, QWidget* parent)
    : FormView(model, parent), m_lines(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(BkOrlOrd::kHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(BkOrlOrd::kHeading)));
    layout->addWidget(textLabel(this, "lblNote", BkOrlOrd::kNote));
    QStringList headings;
    for (const ReleaseListColumn& column : BkOrlOrd::kColumns) {
        headings << qtText(column.heading);
    }
    m_grid = platform::gridWidget(this, "grdLines", headings);
    // sectionClicked, which drives the sorting below, is emitted only for clickable headers.
    m_grid->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(m_grid);

    QPushButton* allNo = platform::button(this, "cmdAllNo", qtText(BkOrlOrd::kAllNoCaption));
    QPushButton* report = platform::button(this, "cmdReport", qtText(BkOrlOrd::kReportCaption));
    QPushButton* itemsReport =
        platform::button(this, "cmdItemsReport", qtText(BkOrlOrd::kItemsReportCaption));
    itemsReport->setEnabled(BkOrlOrd::itemsReportEnabled());
    QPushButton* save =
        platform::button(this, "cmdSave", QStringLiteral("Save"), qtText(BkOrlOrd::kSaveStatus));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel"),
                                           qtText(BkOrlOrd::kCancelStatus));
    platform::addButtonRow(*layout, {allNo, report, itemsReport, save, cancel});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_grid, allNo, report, save, cancel});

    // Goes straight to the model rather than through command(). Qt reports row -1 when there is no
    // current cell, and that value is passed on as it is.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_lines.setCurrent(row); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        command([this, row, column] { m_lines.doubleClick(row, column); });
    });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { command([this, column] { m_lines.sortByColumn(column); }); });
    // Connects a button to a BkOrlOrd method that takes no arguments. The inner lambdas copy the
    // method pointer, so they stay valid after the constructor returns and wire is gone.
    const auto wire = [this](QPushButton* pushed, void (BkOrlOrd::*action)()) {
        connect(pushed, &QPushButton::clicked, this,
                [this, action] { command([this, action] { (m_lines.*action)(); }); });
    };
    wire(allNo, &BkOrlOrd::allNo);
    wire(report, &BkOrlOrd::boReleaseReport);
    wire(save, &BkOrlOrd::save);
    wire(cancel, &BkOrlOrd::cancel);
    refresh();
    m_grid->setFocus();
}

void BkOrlOrdView::refresh() {
    const std::vector<ReleaseLineRow>& rows = m_lines.rows();
    const QSignalBlocker block(m_grid);
    platform::fillGrid(
        *m_grid, static_cast<int>(rows.size()), kLineColumns,
        [&rows](size_t row, size_t column) { return lineText(rows[row], column); },
        m_lines.current());
}

void BkOrlOrdView::reject() {
    command([this] { m_lines.cancel(); });
}

void addBoReleaseViews(platform::QtScreens& screens) {
    screens.addView<RelsOpts, RelsOptsView>();
    screens.addView<BkOrlSku, BkOrlSkuView>();
    screens.addView<BkOrlOrd, BkOrlOrdView>();
}

}  // namespace quorvane::release
