/*
 * Builds the Qt screens for printing purchase orders in batches: a grid of batches, a list where
 * orders are switched on or off for printing, and a page with the figures of one batch. Clicks and
 * keys are turned into calls on the model, mostly wrapped in command or connectCommand, and
 * refresh copies the model's state back into the widgets. The two list screens call refresh as the
 * last step of construction, because it uses widget pointers that must be set by then. The page
 * for one batch fills its boxes once, while it is built. A registration function at the end pairs
 * the model types with their views.
 */
#include "purchasing/ui/po_print_batches_views.h"

#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/table_grid_view.h"
#include "platform/store/value.h"
#include "platform/ui/qt/view_helpers.h"
#include "purchasing/ui/po_report_views.h"

namespace quorvane::purchasing {

using platform::qtText;

namespace {

// Given to fixedList for the selection list. The captions above that list are padded by hand, so a
// change to the line layout has to be made there too.
constexpr int kSelectionLineWidth = 88;

/// Enter (either key) on a list or grid runs `run`, as a click on its row does.
void onEnter(QWidget* widget, const std::function<void()>& run) {
    // Qt gives the main Enter key and the keypad Enter key different codes, so a shortcut is made
    // for both.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), widget);
        // Limits the shortcut to the moments when the widget itself has the focus. The default
        // context covers the whole window and would take Enter away from the buttons and boxes
        // around it.
        shortcut->setContext(Qt::WidgetShortcut);
        // The widget is both parent of the shortcut and context of the connection, so both end
        // with it. The connection holds its own copy of run, so callers may pass a temporary
        // lambda.
        QObject::connect(shortcut, &QShortcut::activated, widget, run);
    }
}

// An empty date-time becomes blank text, so a batch without a print time shows an empty cell or
// box.
QString dateTimeText(const platform::DateTime& when) {
    return when.isEmpty() ? QString() : qtText(when.toMdy());
}

}  // namespace

// Keeps a reference to the model, not a copy, so the model must outlive the view.
PurchaseOrderBatchesView::PurchaseOrderBatchesView(PurchaseOrderBatches& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kBatchListTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kBatchListTitle)));
    auto* filter = new QLabel(qtText(kFilterByDate), this);
    filter->setObjectName("lblFilter");
    layout->addWidget(filter);
    // The range row is handed command as a callback, so it can run its model calls the same way as
    // this screen's own controls do.
    m_range = core::addRangeRow(this, *layout, m_model,
                                [this](const std::function<void()>& run) { command(run); });
    // Two heading rows: the group captions over the column captions.
    m_grid = platform::gridWidget(
        this, "grdBatches",
        {QStringLiteral("Batch\nNo."), QStringLiteral("Print Date / Time"),
         QStringLiteral("Purchase Orders\nAttempted"), QStringLiteral("Purchase Orders\nPrinted"),
         QStringLiteral("Purchase Order Nos.\nFirst"), QStringLiteral("Purchase Order Nos.\nLast"),
         QStringLiteral("Status")});
    // Columns grow to fit their contents. The line breaks in the captions keep the number columns
    // from becoming as wide as a caption on one line.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->setMinimumWidth(820);
    layout->addWidget(m_grid);
    QPushButton* newBatch = platform::button(this, "cmdNewBatch", qtText(kNewPrintBatchCaption),
                                             qtText(kNewPrintBatchTip));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    platform::addButtonRow(*layout, {newBatch, exit});
    // cellClicked comes from the mouse alone, so Enter needs its own route to openRow. The row is
    // read before command starts, which fixes it to the row that was current at the key press; it
    // is -1 when the grid has no current cell.
    onEnter(m_grid, [this] {
        const int row = m_grid->currentRow();
        command([this, row] { m_model.openRow(row); });
    });
    // The column is ignored, so a click on any cell of a row opens that batch.
    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int) { command([this, row] { m_model.openRow(row); }); });
    connectCommand(newBatch, m_model, &PurchaseOrderBatches::newPrintBatch);
    connectCommand(exit, m_model, &PurchaseOrderBatches::exit);
    refresh();
}

void PurchaseOrderBatchesView::refresh() {
    core::showRange(m_range, m_model);
    // When the model has no range, the choice is left blank with index -1. This comes after
    // showRange so that the blank is what remains, and the signals are blocked so that it isn't
    // taken for a choice by the user.
    if (!m_model.range()) {
        const QSignalBlocker block(m_range.range);
        m_range.range->setCurrentIndex(-1);
    }
    const std::vector<PoBatchRow>& rows = m_model.rows();
    // Holds back the grid's signals until refresh returns. The cells still appear, because the
    // grid's inner table model is a separate object and keeps reporting its changes to the view.
    const QSignalBlocker block(m_grid);
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const PoBatchRow& row = rows[static_cast<size_t>(r)];
        const QStringList cells = {QString::number(row.pobatchnum), dateTimeText(row.print_dttm),
                                   QString::number(row.num_attmpt), QString::number(row.num_print),
                                   QString::number(row.start_po),   QString::number(row.end_po),
                                   qtText(row.prt_status)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Clears just the edit flag. The cells stay enabled and selectable, which clicking and
            // moving by keyboard depend on.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // Columns 1 and 6 hold the print time and the status and keep the default alignment.
            // The others are numbers and line up on the right, for example the first order number
            // in column 4.
            if (c != 1 && c != 6) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The grid takes ownership of the new item and deletes the one it replaces, so
            // repeated refreshes don't pile up items.
            m_grid->setItem(r, c, item);
        }
    }
}

PurchaseOrderPrintSelectionView::PurchaseOrderPrintSelectionView(PurchaseOrderPrintSelection& model,
                                                                 QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSelectionTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kSelectionTitle)));
    // The captions stand over the columns of the list lines.
    auto* headings = new QLabel(
        qtText(platform::padLeft("PO #", 10) + "   " + platform::padRight("Vendor", 26) +
               "Order Total   " + platform::padRight("Phone", 14) + "     Printed?  Select?"),
        this);
    headings->setIndent(6);
    headings->setObjectName("lblHeadings");
    // The captions are placed by counting characters, which needs a fixed-width font: Vendor
    // starts at character 13 (10 + 3) and Order Total at 39 (13 + 26).
    headings->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(headings);
    m_list = platform::fixedList(this, "lstPurchaseOrders", kSelectionLineWidth);
    layout->addWidget(m_list);
    m_selectedOnly = new QCheckBox(qtText(kShowSelectedOnly), this);
    m_selectedOnly->setObjectName("chkSelectedOnly");
    layout->addWidget(m_selectedOnly);
    m_selected = new QLabel(this);
    m_selected->setObjectName("lblSelected");
    m_total = new QLabel(this);
    m_total->setObjectName("lblTotal");
    layout->addWidget(m_selected);
    layout->addWidget(m_total);
    QPushButton* allYes = platform::button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* allNo = platform::button(this, "cmdAllNo", QStringLiteral("All No"));
    QPushButton* report = platform::button(this, "cmdPrintReport", QStringLiteral("Print Report"));
    QPushButton* print =
        platform::button(this, "cmdPrintPOs", QStringLiteral("Print Purchase Orders"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    platform::addButtonRow(*layout, {allYes, allNo, report, print, exit});
    // Enter switches the current line on or off, as a click does. The row is -1 when the list has
    // no current line.
    onEnter(m_list, [this] {
        const int row = m_list->currentRow();
        command([this, row] { m_model.toggle(row); });
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The row number is worked out before command runs, so the item pointer isn't needed once
        // the model call may have caused the list to be refilled.
        const int row = m_list->row(item);
        command([this, row] { m_model.toggle(row); });
    });
    // clicked is raised by the user's action and not by setChecked, so refresh can set the box
    // without calling the model again.
    connect(m_selectedOnly, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setSelectedOnly(on); }); });
    connectCommand(allYes, m_model, &PurchaseOrderPrintSelection::allYes);
    connectCommand(allNo, m_model, &PurchaseOrderPrintSelection::allNo);
    connectCommand(report, m_model, &PurchaseOrderPrintSelection::printReport);
    connectCommand(print, m_model, &PurchaseOrderPrintSelection::printPurchaseOrders);
    connectCommand(exit, m_model, &PurchaseOrderPrintSelection::exit);
    refresh();
}

void PurchaseOrderPrintSelectionView::refresh() {
    // Read before the list is refilled, since filling it can lose the current row.
    const int current = m_list->currentRow();
    // Keeps the cursor near its old place when the list gets shorter. With row 5 current and 3
    // lines left, min(5, 2) gives row 2; with no lines left the result is -1, which means no
    // current row.
    platform::fillList(*m_list, m_model.lines(),
                       std::min(current, static_cast<int>(m_model.lines().size()) - 1));
    const QSignalBlocker block(m_selectedOnly);
    m_selectedOnly->setChecked(m_model.selectedOnly());
    // Successive arg calls fill the lowest marker still open, so the order matters: 3 selected of
    // 10 listed reads "3  of  10".
    m_selected->setText(QStringLiteral("Number of Purchase Orders Selected:  %1  of  %2")
                            .arg(m_model.selectedCount())
                            .arg(m_model.listedCount()));
    m_total->setText(QStringLiteral("Total Number of Purchase Orders in this Batch:  %1")
                         .arg(m_model.totalCount()));
}

// Needs no model member: the batch is read here and the buttons are connected straight to the
// model. As the class doesn't override refresh, later changes to the batch don't reach these
// boxes.
PurchaseOrderBatchesDetailsView::PurchaseOrderBatchesDetailsView(PurchaseOrderBatchesDetails& model,
                                                                 QWidget* parent)
    : FormView(model, parent) {
    setWindowTitle(qtText(kDetailsTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kDetailsTitle)));
    auto* form = new QFormLayout;
    const PoBatchRow& batch = model.batch();
    // Makes a box, fills it and returns it, so a value can go into the layout in a single
    // expression.
    const auto shown = [this](const char* name, const QString& text) {
        QLineEdit* box = platform::displayBox(this, name);
        box->setText(text);
        return box;
    };
    form->addRow(QStringLiteral("Batch No:"),
                 shown("txtBatchNo", QString::number(batch.pobatchnum)));
    form->addRow(QStringLiteral("Print Date/Time:"),
                 shown("txtPrintDttm", dateTimeText(batch.print_dttm)));
    form->addRow(QStringLiteral("Number Attempted:"),
                 shown("txtAttempted", QString::number(batch.num_attmpt)));
    form->addRow(QStringLiteral("Number Printed:"),
                 shown("txtPrinted", QString::number(batch.num_print)));
    // First and last order number share one form row, so 1001 and 1040 read as "1001 thru 1040".
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(shown("txtStartPo", QString::number(batch.start_po)));
    numbers->addWidget(new QLabel(QStringLiteral("thru"), this));
    numbers->addWidget(shown("txtEndPo", QString::number(batch.end_po)));
    form->addRow(QStringLiteral("P.O. Numbers:"), numbers);
    layout->addLayout(form);
    QPushButton* print = platform::button(this, "cmdPrintDetails", QStringLiteral("Print Details"));
    QPushButton* view = platform::button(this, "cmdViewDetails", QStringLiteral("View Details"));
    QPushButton* reprint =
        platform::button(this, "cmdFinishReprint", QStringLiteral("Finish/RePrint"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    platform::addButtonRow(*layout, {print, view, reprint, exit});
    connectCommand(print, model, &PurchaseOrderBatchesDetails::printDetails);
    connectCommand(view, model, &PurchaseOrderBatchesDetails::viewDetails);
    connectCommand(reprint, model, &PurchaseOrderBatchesDetails::finishReprint);
    connectCommand(exit, model, &PurchaseOrderBatchesDetails::exit);
}

void registerPoBatchViews(platform::QtScreens& screens) {
    screens.addView<PurchaseOrderBatches, PurchaseOrderBatchesView>();
    screens.addView<PurchaseOrderPrintSelection, PurchaseOrderPrintSelectionView>();
    screens.addView<PurchaseOrderBatchesDetails, PurchaseOrderBatchesDetailsView>();
    // Browsing the batch details uses the shared grid view, so this model has no view class of its
    // own here.
    screens.addView<PoBatchDetailsBrowse, core::TableGridView>();
    // Passes the registration on, so one call covers the batch screens and the report screen.
    registerPoReportViews(screens);
}

}  // namespace quorvane::purchasing
