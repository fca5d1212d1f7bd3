/*
 * Builds two Qt forms over their models: a history of exported batches with a date range and a
 * sort order, and a list of orders with a folder and export buttons. Each constructor creates the
 * widgets, wires user actions to model calls through command() or connectCommand(), and ends with
 * refresh(). Data flows back the other way in refresh(), which overwrites the grid, boxes and
 * radio buttons with what the model holds. Grid rows and range entries are matched to the model by
 * position, so both sides must keep the same order.
 */
#include "exports/ui/shipped_orders_views.h"

#include <algorithm>
#include <array>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "core/ui/report_range_row.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::exports {

using platform::button;
using platform::qtText;

namespace {

// One entry for each heading of grdBatches, in heading order: ID No., Number Of Orders and Total
// Sales are flagged as numbers, the two date columns are not. A new heading needs an entry here
// and a cell in the model's rowCells().
constexpr std::array<platform::GridColumn, 5> kBatchColumns{
    platform::GridColumn{.number = true}, platform::GridColumn{}, platform::GridColumn{},
    platform::GridColumn{.number = true}, platform::GridColumn{.number = true}};
// In the heading order of grdOrders. Order #, Cust# and Total are flagged as numbers; Phone stays
// plain although it holds digits.
constexpr std::array<platform::GridColumn, 8> kOrderColumns{
    platform::GridColumn{.number = true}, platform::GridColumn{.number = true},
    platform::GridColumn{},               platform::GridColumn{},
    platform::GridColumn{},               platform::GridColumn{.number = true},
    platform::GridColumn{},               platform::GridColumn{}};

/// Fills a grid from a model's rowCells(), without the grid reporting it.
template <class Model, class Columns>
void fillCells(QTableWidget& grid, const Model& model, size_t rows, const Columns& columns) {
    const QSignalBlocker block(&grid);
    platform::fillGrid(
        grid, static_cast<int>(rows), columns,
        [&model](size_t row, size_t column) {
            // rowCells() gives the whole row, so it is asked again for each cell wanted. A row
            // with fewer cells than the grid has columns shows blanks instead of reading past its
            // end: with 3 cells, column 3 gives an empty string.
            const std::vector<std::string> cells = model.rowCells(row);
            return column < cells.size() ? cells[column] : std::string();
        },
        -1);
}

}  // namespace

// The view keeps a reference to the model, and its handlers use it through this, so the model must
// outlive the form.
ExportShippedOrdersBatchesView::ExportShippedOrdersBatchesView(ExportShippedOrdersBatches& model,
                                                               QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Export Shipped Orders"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Export Shipped Orders")));
    auto* history = new QLabel(QStringLiteral(" Shipped Order Export History: "), this);
    history->setObjectName("lblHistory");
    layout->addWidget(history);
    m_grid = platform::gridWidget(
        this, "grdBatches",
        {QStringLiteral("ID No."), QStringLiteral("Batch\nDate"),
         QStringLiteral("Date and Time\nExported"), QStringLiteral("Number\nOf Orders"),
         QStringLiteral("Total\nSales")});
    layout->addWidget(m_grid, 1);
    // The grid row goes straight to chooseBatch(), which works only while the grid lists the
    // batches in the model's own order. The column is ignored, so activating any cell of the row
    // counts.
    connect(m_grid, &QTableWidget::cellActivated, this,
            [this](int row, int) { command([this, row] { m_model.chooseBatch(row); }); });

    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("Show only batch dates:"), this), 0, 0, 1, 3);
    auto* rangeLabel = new QLabel(QStringLiteral("Set Date Range"), this);
    rangeLabel->setObjectName("lblSetDateRange");
    m_range = new QComboBox(this);
    m_range->setObjectName("cboDateRange");
    // The entries are added in the order of rangeRows(), because the handler below and refresh()
    // translate between combo index and range by position alone.
    for (core::ReportRange range : ExportShippedOrdersBatches::rangeRows()) {
        m_range->addItem(QString::fromLatin1(core::reportRangeCaption(range)));
    }
    rangeLabel->setBuddy(m_range);
    m_begdate = core::dateBox(this, "txtBegDate");
    m_enddate = core::dateBox(this, "txtEndDate");
    QPushButton* start = button(this, "cmdStartDate", QStringLiteral("Start Date"));
    QPushButton* end = button(this, "cmdEndDate", QStringLiteral("End Date"));
    dates->addWidget(rangeLabel, 1, 0);
    dates->addWidget(m_range, 1, 1, 1, 2);
    dates->addWidget(start, 2, 0);
    dates->addWidget(m_begdate, 2, 1);
    dates->addWidget(end, 3, 0);
    dates->addWidget(m_enddate, 3, 1);
    layout->addLayout(dates);
    // QComboBox emits activated when the user picks an entry, even the one already shown, and not
    // for setCurrentIndex(). Picking the third entry gives index 2 and so rangeRows().at(2).
    connect(m_range, &QComboBox::activated, this, [this](int index) {
        command([this, index] {
            m_model.chooseRange(ExportShippedOrdersBatches::rangeRows().at(static_cast<size_t>(index)));
        });
    });
    // editingFinished can come from leaving the box as well as from Enter, so an unchanged date is
    // filtered out before a command is run. The parsed date is captured by value, so the model
    // gets the very date that was compared.
    connect(m_begdate, &QLineEdit::editingFinished, this, [this] {
        const platform::Date typed = core::typedDate(*m_begdate);
        if (typed != m_model.begDate()) {
            command([this, typed] { m_model.setBegDate(typed); });
        }
    });
    connect(m_enddate, &QLineEdit::editingFinished, this, [this] {
        const platform::Date typed = core::typedDate(*m_enddate);
        if (typed != m_model.endDate()) {
            command([this, typed] { m_model.setEndDate(typed); });
        }
    });
    connectCommand(start, m_model, &ExportShippedOrdersBatches::pickBegDate);
    connectCommand(end, m_model, &ExportShippedOrdersBatches::pickEndDate);

    m_byDate = new QRadioButton(QStringLiteral("Sort by Date"), this);
    m_byDate->setObjectName("optSortByDate");
    m_byId = new QRadioButton(QStringLiteral("Sort by ID"), this);
    m_byId->setObjectName("optSortById");
    auto* sorts = new QHBoxLayout;
    sorts->addWidget(m_byDate);
    sorts->addWidget(m_byId);
    sorts->addStretch(1);
    layout->addLayout(sorts);
    // clicked is not emitted by setChecked(), so refresh() can set these buttons without calling
    // setSortByDate() again.
    connect(m_byDate, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setSortByDate(true); }); });
    connect(m_byId, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setSortByDate(false); }); });

    QPushButton* create =
        button(this, "cmdNewBatch", QStringLiteral("Create a new batch of Shipped Orders"));
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {create, exit});
    connectCommand(create, m_model, &ExportShippedOrdersBatches::newBatch);
    connectCommand(exit, m_model, &ExportShippedOrdersBatches::exit);
    // This must stay last: refresh() dereferences the grid, the combo, both date boxes and both
    // radio buttons.
    refresh();
}

void ExportShippedOrdersBatchesView::refresh() {
    fillCells(*m_grid, m_model, m_model.batches().size(), kBatchColumns);
    {
        const QSignalBlocker block(m_range);
        const std::vector<core::ReportRange>& rows = ExportShippedOrdersBatches::rangeRows();
        const auto found = std::find(rows.begin(), rows.end(), m_model.range());
        // A range that is not in the list clears the combo instead of leaving the previous choice
        // showing. A match on the third entry gives index 2.
        m_range->setCurrentIndex(found == rows.end() ? -1 : static_cast<int>(found - rows.begin()));
    }
    for (auto [box, date] : {std::pair{m_begdate, m_model.begDate()},
                             std::pair{m_enddate, m_model.endDate()}}) {
        // A new blocker is made on each pass and covers just the box being written. The text typed
        // by the user is replaced by the form dateText() gives to the model's date.
        const QSignalBlocker block(box);
        box->setText(core::dateText(date));
    }
    // Both calls are needed. Qt does not let the checked button of an auto-exclusive group be
    // unchecked directly, so on a change to sorting by ID it is the second call that moves the
    // mark.
    m_byDate->setChecked(m_model.sortByDate());
    m_byId->setChecked(!m_model.sortByDate());
}

ExportShippedOrdersPickView::ExportShippedOrdersPickView(ExportShippedOrdersPick& model,
                                                         QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(model.caption()));
    auto* layout = new QVBoxLayout(this);
    m_grid = platform::gridWidget(
        this, "grdOrders",
        {QStringLiteral("Order #"), QStringLiteral("Cust#"), QStringLiteral("Last"),
         QStringLiteral("First"), QStringLiteral("Date"), QStringLiteral("Total"),
         QStringLiteral("Phone"), QStringLiteral("Use?")});
    layout->addWidget(m_grid, 1);
    // A click in any column toggles the row. The model is asked at each click, so no command is
    // run while toggling is not allowed.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (m_model.toggleEnabled()) {
            command([this, row] { m_model.toggle(row); });
        }
    });
    m_count = new QLabel(this);
    m_count->setObjectName("lblCount");
    layout->addWidget(m_count);

    QPushButton* yes = button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* no = button(this, "cmdAllNo", QStringLiteral("All No"));
    QPushButton* print = button(this, "cmdPrintReport", QStringLiteral("Print Report"));
    // These three states are taken from the model once, while the form is built; refresh() does
    // not renew them.
    yes->setEnabled(model.toggleEnabled());
    no->setEnabled(model.toggleEnabled());
    print->setEnabled(model.printEnabled());
    platform::addButtonRow(*layout, {yes, no, print});
    connectCommand(yes, m_model, &ExportShippedOrdersPick::allYes);
    connectCommand(no, m_model, &ExportShippedOrdersPick::allNo);
    connectCommand(print, m_model, &ExportShippedOrdersPick::printReport);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Export Directory"), this));
    // Nothing listens to this box. The folder changes through changeFolder(), and refresh() shows
    // the result from folderText().
    m_folder = platform::displayBox(this, "txtExportDir");
    folderRow->addWidget(m_folder, 1);
    QPushButton* change = button(this, "cmdChange", QStringLiteral("Change"));
    folderRow->addWidget(change);
    layout->addLayout(folderRow);
    connectCommand(change, m_model, &ExportShippedOrdersPick::changeFolder);

    QPushButton* exportButton = button(this, "cmdExport", QStringLiteral("Export"));
    QPushButton* exit = platform::pictureButton(this, "cmdExit", "Exit", "exit.bmp");
    platform::addButtonRow(*layout, {exportButton, exit});
    connectCommand(exportButton, m_model, &ExportShippedOrdersPick::exportOrders);
    connectCommand(exit, m_model, &ExportShippedOrdersPick::exit);
    refresh();
}

void ExportShippedOrdersPickView::refresh() {
    fillCells(*m_grid, m_model, m_model.rows().size(), kOrderColumns);
    m_count->setText(qtText(m_model.countText()));
    platform::showText(*m_folder, m_model.folderText());
}

}  // namespace quorvane::exports
