/*
 * Puts four screens on Qt widgets, each view holding a reference to the model that keeps its data.
 * A constructor builds the widgets, wires them to the model, calls refresh() to fill them and then
 * sets the focus. Actions reach the model through command() or connectCommand(), while plain
 * settings such as the current row, the batch kind and the file format are written straight to it.
 * refresh() is the way back: it copies the model's state into the widgets, so typed text must be
 * handed over first or it is replaced. The function at the end registers the model and view pairs
 * with the host.
 */
#include "release/ui/misc_batches_views.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/qt_screens.h"
#include "platform/ui/qt/view_helpers.h"
#include "release/list_flags.h"
#include "release/ui/order_list_grid.h"

namespace quorvane::release {

using platform::qtText;

namespace {

// The second flag marks a number, so columns 0 (batch number) and 4 (order count) are numbers; the
// first flag is false throughout, as no cell takes typing. Entries go by position and must keep
// the order of historyCell() and kHeadings.
constexpr platform::GridColumn kHistoryColumns[] = {{false, true},  {false, false}, {false, false},
                                                    {false, false}, {false, true},  {false, false},
                                                    {false, false}};

// Gives the text of one cell for columns 0 to 6. The last column falls to default, so a column
// added without its own case would show the batch type. Only batchno is converted, 12 becoming
// "12"; numorders is returned as it stands although its column is marked as a number.
std::string historyCell(const MiscBatchRow& row, size_t column) {
    switch (column) {
        case 0:
            return std::to_string(row.batchno);
        case 1:
            return row.batchdate;
        case 2:
            return row.batchtime;
        case 3:
            return row.salesId;
        case 4:
            return row.numorders;
        case 5:
            return row.item;
        default:
            return row.batchtype;
    }
}

// The parent owns the label, so callers need not delete it. The buddy link would give the field a
// shortcut if the caption held an ampersand; the captions passed here have none.
QLabel* fieldLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// --- the batch history ----------------------------------------------------------------------

MiscBatchHistoryView::MiscBatchHistoryView(MiscBatchHistory& model, QWidget* parent)
    : FormView(model, parent), m_history(model) {
    setWindowTitle(qtText(MiscBatchHistory::kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        platform::headingLabel(this, qtText(MiscBatchHistory::kCaption), "lblHeading"));

    auto* list = new QGroupBox(qtText(MiscBatchHistory::kListTitle), this);
    list->setObjectName("grpBatchHistory");
    auto* listLayout = new QVBoxLayout(list);
    QStringList headings;
    for (const TwoLineHeading& heading : MiscBatchHistory::kHeadings) {
        // The line break is added only when there is a bottom part: "Batch" over "No" becomes one
        // string with a break between them, while a heading with an empty bottom stays on one
        // line.
        headings << (heading.bottom.empty()
                         ? qtText(heading.top)
                         : qtText(heading.top) + QLatin1Char('\n') + qtText(heading.bottom));
    }
    m_grid = platform::gridWidget(list, "grdBatches", headings);
    listLayout->addWidget(m_grid);
    layout->addWidget(list);

    auto* kind = new QGroupBox(this);
    kind->setObjectName("grpBatchKind");
    auto* kindRow = new QHBoxLayout(kind);
    m_outOfStock = new QRadioButton(qtText(MiscBatchHistory::kOutOfStockCaption), kind);
    m_outOfStock->setObjectName("optOutOfStock");
    m_nla = new QRadioButton(qtText(MiscBatchHistory::kNlaCaption), kind);
    m_nla->setObjectName("optNla");
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_outOfStock);
    kinds->addButton(m_nla);
    kindRow->addWidget(m_outOfStock);
    kindRow->addWidget(m_nla);
    kindRow->addStretch();
    layout->addWidget(kind);

    QPushButton* processNew = platform::button(this, "cmdProcessNew", "Process New Batch");
    QPushButton* exit = platform::button(this, "cmdExit", "Exit");
    platform::addButtonRow(*layout, {processNew, exit});
    platform::chainTabOrder({m_grid, m_outOfStock, m_nla, processNew, exit});

    // Qt passes the new row first, then the new column and the old cell; only the row matters
    // here. It is -1 when the grid has no current cell, and the model is given that value too.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_history.setCurrent(row); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { command([this, row] { m_history.chooseBatch(row); }); });
    // Switching kinds makes both buttons emit toggled, one with false and one with true. Acting on
    // true alone means one setKind() call for each switch, with the kind just chosen.
    connect(m_outOfStock, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_history.setKind(BatchKind::OutOfStock);
        }
    });
    connect(m_nla, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_history.setKind(BatchKind::Nla);
        }
    });
    connectCommand(processNew, m_history, &MiscBatchHistory::processNewBatch);
    connectCommand(exit, m_history, &MiscBatchHistory::exit);
    // Comes after all widgets exist, because refresh() dereferences the grid and both radio
    // buttons.
    refresh();
    m_grid->setFocus();
}

void MiscBatchHistoryView::refresh() {
    const std::vector<MiscBatchRow>& rows = m_history.rows();
    {
        // Filling the grid can move its current cell, and the handler above would then overwrite
        // the model's current row. The inner scope ends the block as soon as the rows and the
        // current row are in place.
        const QSignalBlocker block(m_grid);
        platform::fillGrid(
            *m_grid, static_cast<int>(rows.size()), kHistoryColumns,
            [&rows](size_t row, size_t column) { return historyCell(rows[row], column); },
            m_history.current());
    }
    // Both buttons are blocked because checking one also clears the other, and either toggle could
    // call setKind(). Qt ignores an attempt to clear the checked button of an exclusive group, so
    // on a change from OutOfStock to Nla the first setChecked() does nothing and the second makes
    // the switch.
    const QSignalBlocker blockOut(m_outOfStock);
    const QSignalBlocker blockNla(m_nla);
    m_outOfStock->setChecked(m_history.kind() == BatchKind::OutOfStock);
    m_nla->setChecked(m_history.kind() == BatchKind::Nla);
}

// Enter does the same as a double click, but only while the grid has the focus; on a button or
// radio button it goes to the base class. The early return keeps the base class from acting on the
// same key press. With no current row the model is given -1.
void MiscBatchHistoryView::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(*event) && focusWidget() == m_grid) {
        const int at = m_grid->currentRow();
        command([this, at] { m_history.chooseBatch(at); });
        return;
    }
    FormView::keyPressEvent(event);
}

// --- the pick list --------------------------------------------------------------------------

MiscPickView::MiscPickView(MiscPick& model, QWidget* parent)
    : FormView(model, parent), m_pick(model) {
    setWindowTitle(qtText(MiscPick::kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(MiscPick::kCaption), "lblHeading"));
    m_grid = orderListGrid(this);
    layout->addWidget(m_grid);
    m_count = new QLabel(this);
    m_count->setObjectName("lblSelected");
    layout->addWidget(m_count);

    QPushButton* allYes = platform::button(this, "cmdAllYes", "All Yes");
    QPushButton* allNo = platform::button(this, "cmdAllNo", "All No");
    QPushButton* view = platform::button(this, "cmdViewOrder", "View Order");
    QPushButton* process = platform::button(this, "cmdProcess", "Process");
    QPushButton* report = platform::button(this, "cmdPrintReport", "Print Report");
    QPushButton* exportRows = platform::button(this, "cmdExport", "Export");
    QPushButton* exit = platform::button(this, "cmdExit", "Exit");
    // The enabled states are read from the model once, here; refresh() does not look at them
    // again. They must therefore hold for as long as the view is open. View Order and Exit are in
    // neither loop and stay enabled.
    for (QPushButton* selecting : {allYes, allNo, process}) {
        selecting->setEnabled(m_pick.selectionEnabled());
    }
    for (QPushButton* reporting : {report, exportRows}) {
        reporting->setEnabled(m_pick.reportEnabled());
    }
    platform::addButtonRow(*layout, {allYes, allNo, view, process, report, exportRows, exit});
    platform::chainTabOrder({m_grid, allYes, allNo, view, process, report, exportRows, exit});

    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_pick.setCurrent(row); });
    // A click on another row moves the current cell first, so setCurrent() has run by the time
    // toggle() gets the row. The click is passed on whatever the column, so the whole row acts as
    // the switch.
    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int) { command([this, row] { m_pick.toggle(row); }); });
    connectCommand(allYes, m_pick, &MiscPick::allYes);
    connectCommand(allNo, m_pick, &MiscPick::allNo);
    connectCommand(view, m_pick, &MiscPick::viewOrder);
    connectCommand(process, m_pick, &MiscPick::process);
    connectCommand(report, m_pick, &MiscPick::printReport);
    connectCommand(exportRows, m_pick, &MiscPick::exportRows);
    connectCommand(exit, m_pick, &MiscPick::exit);
    refresh();
    m_grid->setFocus();
}

void MiscPickView::refresh() {
    // showOrderList() blocks the grid's signals itself, so no blocker is needed here. The count
    // line is renewed along with the rows, so that both come from the same state of the model.
    showOrderList(*m_grid, m_pick.rows(), m_pick.current());
    m_count->setText(qtText(m_pick.countLine()));
}

// Flips the current row as a click does. The row is read before command() starts and captured by
// value, so the action works on the row that was current at the key press.
void MiscPickView::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(*event) && focusWidget() == m_grid) {
        const int at = m_grid->currentRow();
        command([this, at] { m_pick.toggle(at); });
        return;
    }
    FormView::keyPressEvent(event);
}

// --- the export screen ----------------------------------------------------------------------

MiscExportView::MiscExportView(MiscExport& model, QWidget* parent)
    : FormView(model, parent), m_export(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(MiscExport::kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(MiscExport::kCaption), "lblHeading"));

    auto* folderRow = new QHBoxLayout;
    m_directory = new QLineEdit(this);
    m_directory->setObjectName("txtDirectory");
    m_directory->setMaxLength(150);
    QPushButton* browse = platform::button(this, "cmdBrowse", "Browse");
    folderRow->addWidget(
        fieldLabel(this, "lblDirectory", QStringLiteral("Directory:"), m_directory));
    folderRow->addWidget(m_directory);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);

    auto* fileRow = new QHBoxLayout;
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName("txtFileName");
    m_fileName->setMaxLength(150);
    fileRow->addWidget(fieldLabel(this, "lblFileName", QStringLiteral("File Name:"), m_fileName));
    fileRow->addWidget(m_fileName);
    layout->addLayout(fileRow);

    auto* format = new QGroupBox(this);
    format->setObjectName("grpFormat");
    auto* formatRow = new QHBoxLayout(format);
    m_dbf = new QRadioButton(QStringLiteral("DBF"), format);
    m_dbf->setObjectName("optDbf");
    m_txt = new QRadioButton(QStringLiteral("TXT"), format);
    m_txt->setObjectName("optTxt");
    auto* formats = new QButtonGroup(this);
    formats->addButton(m_dbf);
    formats->addButton(m_txt);
    formatRow->addWidget(m_dbf);
    formatRow->addWidget(m_txt);
    formatRow->addStretch();
    layout->addWidget(format);

    QPushButton* exportRows = platform::button(this, "cmdExport", "Export");
    QPushButton* exit = platform::button(this, "cmdExit", "Exit");
    platform::addButtonRow(*layout, {exportRows, exit});
    platform::chainTabOrder({m_directory, browse, m_fileName, m_dbf, m_txt, exportRows, exit});

    connect(m_dbf, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_export.setFormat(ExportFormat::Dbf);
        }
    });
    connect(m_txt, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_export.setFormat(ExportFormat::Txt);
        }
    });
    // The typed folder and file name go to the model before browse() runs. Otherwise the model
    // would work from old values, and the next refresh() would wipe out what was typed in either
    // field.
    connect(browse, &QPushButton::clicked, this, [this] {
        takeTyping();
        command([this] { m_export.browse(); });
    });
    // Export needs the typed values for the same reason. If the model is still open afterwards, it
    // names the field to go back to: Directory puts the cursor in the folder field, any other
    // value in the file name. Once it is closed, the focus is left alone.
    connect(exportRows, &QPushButton::clicked, this, [this] {
        takeTyping();
        command([this] { m_export.exportRows(); });
        if (!m_export.closed()) {
            (m_export.focus() == MiscExport::Focus::Directory ? m_directory : m_fileName)
                ->setFocus();
        }
    });
    // Exit does not call takeTyping(), so text typed since the last Browse or Export is not handed
    // to the model.
    connectCommand(exit, m_export, &MiscExport::exit);
    refresh();
    m_directory->setFocus();
}

// Passes both fields on as typed, without trimming or checking them here.
void MiscExportView::takeTyping() {
    m_export.setDirectory(platform::stdText(m_directory->text()));
    m_export.setFileName(platform::stdText(m_fileName->text()));
}

void MiscExportView::refresh() {
    platform::showText(*m_directory, m_export.directory());
    platform::showText(*m_fileName, m_export.fileName());
    // As in the batch history, both buttons are blocked so that showing the format does not send
    // it back through setFormat().
    const QSignalBlocker blockDbf(m_dbf);
    const QSignalBlocker blockTxt(m_txt);
    m_dbf->setChecked(m_export.format() == ExportFormat::Dbf);
    m_txt->setChecked(m_export.format() == ExportFormat::Txt);
}

// --- the NLA screen -------------------------------------------------------------------------

NlaItemsView::NlaItemsView(NlaItems& model, QWidget* parent)
    : FormView(model, parent), m_nla(model) {
    setWindowTitle(qtText(kNlaItemsTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kNlaItemsTitle), "lblHeading"));

    auto* itemRow = new QHBoxLayout;
    m_item = new QLineEdit(this);
    m_item->setObjectName("txtItem");
    m_item->setMaxLength(18);
    // Focus events go to the field and not to the view, so without this filter eventFilter() would
    // not see the user leave the item.
    m_item->installEventFilter(this);
    QPushButton* select = platform::button(this, "cmdSelectItem", "Select Item");
    itemRow->addWidget(fieldLabel(this, "lblItem", QStringLiteral("Item:"), m_item));
    itemRow->addWidget(m_item);
    itemRow->addWidget(select);
    layout->addLayout(itemRow);
    m_description = platform::displayBox(this, "txtDescription");
    layout->addWidget(m_description);

    QPushButton* process =
        platform::button(this, "cmdProcess", QStringLiteral("Process"), qtText(kNlaProcessTip));
    QPushButton* exit = platform::button(this, "cmdExit", "Exit");
    platform::addButtonRow(*layout, {process, exit});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_item, select, process, exit});

    connectCommand(select, m_nla, &NlaItems::selectItem);
    // The item is checked again before processing, as the button may be triggered while the entry
    // is still pending. A refused item stops here, with the cursor already put back by
    // leaveItem(). After process() the model may ask for the field again through itemFocus().
    connect(process, &QPushButton::clicked, this, [this] {
        if (!leaveItem()) {
            return;
        }
        command([this] { m_nla.process(); });
        if (m_nla.itemFocus()) {
            m_item->setFocus();
        }
    });
    connectCommand(exit, m_nla, &NlaItems::exit);
    refresh();
    m_item->setFocus();
}

// An entry that equals the model's item after trimming and upper-casing is accepted without asking
// the model: with "AB12" stored, " ab12 " returns true at once. This also keeps a second call,
// from Process after the focus has moved, from repeating the check.
bool NlaItemsView::leaveItem() {
    const std::string typed = platform::stdText(m_item->text());
    if (platform::upper(platform::alltrim(typed)) == m_nla.item()) {
        return true;
    }
    bool left = true;
    // The lambda writes to locals by reference and left is read straight afterwards, so the action
    // has to run before command() returns. left stays true unless the model answers otherwise.
    command([this, &typed, &left] { left = m_nla.leaveItem(typed); });
    if (!left) {
        m_item->setFocus();
    }
    return left;
}

bool NlaItemsView::eventFilter(QObject* watched, QEvent* event) {
    // The result is dropped because a focus change cannot be refused from here; leaveItem() itself
    // brings the cursor back. The event still goes to the base class, so the field handles its
    // loss of focus normally.
    if (watched == m_item && event->type() == QEvent::FocusOut) {
        (void)leaveItem();
    }
    return FormView::eventFilter(watched, event);
}

void NlaItemsView::refresh() {
    platform::showText(*m_item, m_nla.item());
    platform::showText(*m_description, m_nla.description());
}

// --- the views of this group ----------------------------------------------------------------

void addMiscBatchesViews(platform::QtScreens& screens) {
    // Each line ties a model type to the view that shows it; a view's constructor must take that
    // model by reference and an optional parent.
    screens.addView<MiscBatchHistory, MiscBatchHistoryView>();
    screens.addView<MiscPick, MiscPickView>();
    screens.addView<MiscExport, MiscExportView>();
    screens.addView<NlaItems, NlaItemsView>();
}

}  // namespace quorvane::release
