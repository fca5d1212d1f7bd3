/*
 * Holds the Quick Mark screens (open a batch, select shipping methods, view a batch, run the
 * marking), the Harvey CPS export and import screen, and the shipping report screen. Each view
 * builds its controls, connects them to its own model and, apart from the batch view, ends its
 * constructor with refresh() to show the model's state. Grid handlers pass the row number to the
 * model, so a grid must list rows in the order the model holds them. Signals that setChecked()
 * would also raise are blocked while refresh() runs.
 */
#include "shipping/ui/quick_mark_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "core/ui/report_range_row.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::shipping {

using platform::qtText;
using platform::stdText;

namespace {

// The object name matters beyond styling: Qt's findChild() can look a control up by it.
QCheckBox* checkBox(QWidget* parent, const char* name, std::string_view caption) {
    auto* box = new QCheckBox(qtText(caption), parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

// --- quick_mark_open ------------------------------------------------------------------------

QuickMarkOpenView::QuickMarkOpenView(QuickMarkOpen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    // The constructor only lays out an empty grid; the batch rows arrive with the refresh() call
    // at its end.
    setWindowTitle(qtText(kQuickMarkOpenTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kQuickMarkHeading)));
    layout->addWidget(platform::headingLabel(this, qtText(kQuickMarkOpenHeading), "lblSubHeading"));
    m_grid = platform::gridWidget(
        this, "grdBatches", {"Batch Number", "Date/Time", "Who", "Qty Printed", "Batch Comment"});
    layout->addWidget(m_grid, 1);
    QPushButton* newBatch = platform::button(this, "cmdNewBatch", QStringLiteral("New Batch"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {newBatch, exit});
    platform::chainTabOrder({m_grid, newBatch, exit});
    // cellActivated covers the keyboard as well as the mouse, so a batch can be opened with Enter.
    // The row number is an index into the batches() list that filled the grid.
    connect(m_grid, &QTableWidget::cellActivated, this, [this](int row, int) {
        command([this, row] { m_model.choose(static_cast<size_t>(row)); });
    });
    connectCommand(newBatch, m_model, &QuickMarkOpen::newBatch);
    connectCommand(exit, m_model, &QuickMarkOpen::exit);
    refresh();
}

// The list is taken by reference and the cell callback reads from it, so the model's batches must
// not change while the grid is being filled.
void QuickMarkOpenView::refresh() {
    const std::vector<QuickMarkBatchRow>& rows = m_model.batches();
    // One entry for each heading given to gridWidget(), in the same order. The second flag is set
    // for the two columns whose text is made from numbers, the batch number and the quantity.
    const std::vector<platform::GridColumn> columns = {
        {false, true}, {false, false}, {false, false}, {false, true}, {false, false}};
    platform::fillGrid(
        *m_grid, static_cast<int>(rows.size()), columns,
        [&rows](size_t row, size_t column) -> std::string {
            const QuickMarkBatchRow& r = rows[row];
            switch (column) {
                case 0:
                    return std::to_string(r.qmbatchnum);
                case 1:
                    // A batch without a date gets a blank cell instead of a formatted empty date.
                    return r.qmdatetime.date().isEmpty() ? std::string() : r.qmdatetime.toMdy();
                case 2:
                    return r.printedby;
                case 3:
                    return std::to_string(r.btch_count);
                default:
                    return r.batch_comm;
            }
        },
        -1);
}

// --- quick_mark_select ----------------------------------------------------------------------

QuickMarkSelectView::QuickMarkSelectView(QuickMarkSelect& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kQuickMarkHeading)));
    layout->addWidget(
        platform::headingLabel(this, qtText(kQuickMarkSelectHeading), "lblSubHeading"));
    m_grid = platform::gridWidget(this, "grdMethods", {"Shipping Method", "Include"});
    layout->addWidget(m_grid, 1);
    QPushButton* allYes = platform::button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* allNo = platform::button(this, "cmdAllNo", QStringLiteral("All No"));
    // These two are kept as members because refresh() enables and disables them together with the
    // grid.
    m_allYes = allYes;
    m_allNo = allNo;
    platform::addButtonRow(*layout, {allYes, allNo});
    m_empty = checkBox(this, "chkEmptyScreen", "Start with empty screen");
    m_printed = checkBox(this, "chkPrintedOnly", "Only include printed orders?");
    layout->addWidget(m_empty);
    layout->addWidget(m_printed);
    QPushButton* next = platform::button(this, "cmdContinue", QStringLiteral("Continue"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {next, exit});
    platform::chainTabOrder({m_grid, allYes, allNo, m_empty, m_printed, next, exit});
    // A double click flips the method's Include value in the model; the grid text changes when
    // refresh() reads it back.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        command([this, row] { m_model.toggle(static_cast<size_t>(row)); });
    });
    connectCommand(allYes, m_model, &QuickMarkSelect::allYes);
    connectCommand(allNo, m_model, &QuickMarkSelect::allNo);
    // toggled is also emitted when code changes the box, which is why refresh() blocks both check
    // boxes before it sets them.
    connect(m_empty, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setEmptyScreen(on); }); });
    connect(m_printed, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setPrintedOnly(on); }); });
    connectCommand(next, m_model, &QuickMarkSelect::continueRun);
    connectCommand(exit, m_model, &QuickMarkSelect::exit);
    refresh();
}

// Shows the method list, then whether it can be used, then the two options. The grid and the All
// Yes and All No buttons share one enabled state, so they cannot disagree.
void QuickMarkSelectView::refresh() {
    const std::vector<ShipMethodChoice>& methods = m_model.methods();
    const std::vector<platform::GridColumn> columns = {{false, false}, {false, false}};
    platform::fillGrid(
        *m_grid, static_cast<int>(methods.size()), columns,
        [&methods](size_t row, size_t column) {
            return column == 0 ? methods[row].smname : QuickMarkSelect::includeText(methods[row]);
        },
        -1);
    // The cast gives the three entries one pointer type, which a braced list in a range-based for
    // loop needs.
    for (QWidget* list : {static_cast<QWidget*>(m_grid), m_allYes, m_allNo}) {
        list->setEnabled(m_model.listEnabled());
    }
    // Without the blockers, setting a box to the model's value would run setEmptyScreen() or
    // setPrintedOnly() as if the user had clicked. They are released when the method returns.
    const QSignalBlocker blockEmpty(m_empty);
    const QSignalBlocker blockPrinted(m_printed);
    m_empty->setChecked(m_model.emptyScreen());
    m_printed->setChecked(m_model.printedOnly());
}

// --- quick_mark_batch -----------------------------------------------------------------------

QuickMarkBatchView::QuickMarkBatchView(QuickMarkBatch& model, QWidget* parent)
    : FormView(model, parent) {
    // Unlike the other views, this one reads the model's values once, here, and stores no
    // reference to it; the buttons get the model through connectCommand(). The boxes keep the
    // values the batch had when the view was built.
    setWindowTitle(qtText(kQuickMarkBatchTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kQuickMarkBatchHeading)));
    auto* fields = new QGridLayout;
    // The values are held as std::string, so numbers converted with to_string() stay alive until
    // the loop has copied them into the boxes.
    const std::vector<std::pair<const char*, std::string>> shown = {
        {"Batch Num:", std::to_string(model.batchNum())},
        {"Batch Date:", model.batchDate()},
        {"Batch Time:", model.batchTime()},
        {"Operator:", model.operatorId()},
        {"Number of Documents:", std::to_string(model.documents())},
        {"Batch Comment:", model.comment()},
    };
    int row = 0;
    for (const auto& [caption, value] : shown) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        QLineEdit* box = platform::displayBox(this, "txtField");
        // Replaces the shared name given above with one made from the row number, so each box can
        // be found by itself: the batch number is txt0 and the comment txt5. Inserting a row in
        // the middle of the list renames those after it.
        box->setObjectName(QStringLiteral("txt%1").arg(row));
        box->setText(qtText(value));
        fields->addWidget(label, row, 0);
        fields->addWidget(box, row, 1);
        ++row;
    }
    layout->addLayout(fields);
    QPushButton* view = platform::button(this, "cmdViewDetails", QStringLiteral("View Details"));
    QPushButton* print = platform::button(this, "cmdPrintDetails", QStringLiteral("Print Details"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    platform::addButtonRow(*layout, {view, print, exit});
    connectCommand(view, model, &QuickMarkBatch::viewDetails);
    connectCommand(print, model, &QuickMarkBatch::printDetails);
    connectCommand(exit, model, &QuickMarkBatch::exit);
}

// --- quick_mark_run -------------------------------------------------------------------------

QuickMarkRunView::QuickMarkRunView(QuickMarkRun& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kQuickMarkHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kQuickMarkHeading)));
    layout->addWidget(platform::headingLabel(this, qtText(kQuickMarkRunHeading), "lblSubHeading"));
    // The text comes from a static function and the label is not kept as a member, so refresh()
    // does not touch it.
    auto* batch = new QLabel(
        QStringLiteral("Batch Number: ") + qtText(QuickMarkRun::batchNumberText()), this);
    batch->setObjectName("lblBatchNumber");
    layout->addWidget(batch);
    m_grid = platform::gridWidget(
        this, "grdOrders",
        {"Order", "Cust", "Last Name", "First Name", "State", "Ship Via", "Select"});
    layout->addWidget(m_grid, 1);
    m_selected = new QLabel(this);
    m_selected->setObjectName("lblSelected");
    layout->addWidget(m_selected);

    auto* boxes = new QGridLayout;
    m_order = new QLineEdit(this);
    m_order->setObjectName("txtOrderNumber");
    m_tracking = new QLineEdit(this);
    m_tracking->setObjectName("txtTrackingNumber");
    // The limit is the model's width constant, so typing stops at the length the model declares
    // for this text. The batch comment below is treated the same way.
    platform::limitCharacters(*m_tracking, static_cast<int>(kTrackingTextWidth));
    m_comment = new QLineEdit(this);
    m_comment->setObjectName("txtBatchComment");
    platform::limitCharacters(*m_comment, static_cast<int>(kBatchCommentWidth));
    boxes->addWidget(new QLabel(QStringLiteral("Order Number"), this), 0, 0);
    boxes->addWidget(m_order, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Tracking Number"), this), 1, 0);
    boxes->addWidget(m_tracking, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Batch Comment"), this), 2, 0);
    boxes->addWidget(m_comment, 2, 1);
    layout->addLayout(boxes);

    QPushButton* allYes = platform::button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* allNo = platform::button(this, "cmdAllNo", QStringLiteral("All No"));
    m_only = checkBox(this, "chkOnlySelected", "Only show selected orders");
    QPushButton* report = platform::button(this, "cmdReport", QStringLiteral("Report"));
    QPushButton* process = platform::button(this, "cmdProcess", QStringLiteral("Process"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    // Push buttons in a Qt dialog are auto-default, which would let Enter in a text box press one
    // of them. Turning this off leaves Enter in the order box to mean "add this order".
    for (QPushButton* pushed : {allYes, allNo, report, process, exit}) {
        pushed->setAutoDefault(false);
    }
    platform::addButtonRow(*layout, {allYes, allNo, m_only, report, process, exit});
    // The chain starts at the order box, although the grid stands above it, because entering order
    // numbers is where the work begins.
    platform::chainTabOrder(
        {m_order, m_tracking, m_comment, m_grid, allYes, allNo, m_only, report, process, exit});

    // The row number counts within shownRows(), the list that the grid was last filled from, and
    // not necessarily within all orders.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        command([this, row] { m_model.toggle(static_cast<size_t>(row)); });
    });
    // Enter adds the number typed and leaves the cursor in the box for the next one.
    connect(m_order, &QLineEdit::returnPressed, this, [this] {
        // Blank input counts as 0. std::stoll throws when the text does not start with a number or
        // the number does not fit, and both cases also become 0, so "1042" gives 1042 and "abc"
        // gives 0. The model is called in either case and decides what 0 means.
        const std::string text = platform::alltrim(stdText(m_order->text()));
        int64_t number = 0;
        try {
            number = text.empty() ? 0 : std::stoll(text);
        } catch (const std::exception&) {
            number = 0;
        }
        // The number has to be set first, because enterOrder() takes no argument and works from
        // what the model holds.
        command([this, number] {
            m_model.setOrderNumber(number);
            m_model.enterOrder();
        });
        // Done after the command, since rewriting the box's text would drop the selection. With
        // the text selected, the next number typed replaces the old one.
        m_order->setFocus();
        m_order->selectAll();
    });
    // Each keystroke is stored at once, because refresh() rewrites the box from the model and
    // would otherwise discard unfinished typing. textEdited is not emitted for setText(), so that
    // rewrite does not come back here. The batch comment works the same way.
    connect(m_tracking, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setTrackingText(stdText(text)); });
    connect(m_comment, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setBatchComment(stdText(text)); });
    connectCommand(allYes, m_model, &QuickMarkRun::allYes);
    connectCommand(allNo, m_model, &QuickMarkRun::allNo);
    connect(m_only, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setOnlySelected(on); }); });
    connectCommand(report, m_model, &QuickMarkRun::report);
    connectCommand(process, m_model, &QuickMarkRun::process);
    connectCommand(exit, m_model, &QuickMarkRun::exit);
    refresh();
    // Focus goes to the order box with its number selected, so the first order can be typed
    // straight away.
    m_order->setFocus();
    m_order->selectAll();
}

// The shown rows are copied into a local list, which the cell callback then reads by reference;
// the copy stays valid for the whole fill.
void QuickMarkRunView::refresh() {
    const std::vector<QuickMarkRow> rows = m_model.shownRows();
    // Seven entries to match the seven headings, with the second flag set for the two numeric
    // columns, order and customer.
    const std::vector<platform::GridColumn> columns = {
        {false, true},  {false, true},  {false, false}, {false, false},
        {false, false}, {false, false}, {false, false}};
    // The last argument keeps the current row inside the shown list: with 3 rows shown and a
    // current row of 7 it passes 2. An empty list passes -1 and is tested first, because size() -
    // 1 is unsigned and would wrap to a huge number.
    platform::fillGrid(
        *m_grid, static_cast<int>(rows.size()), columns,
        [&rows](size_t row, size_t column) -> std::string {
            const QuickMarkRow& r = rows[row];
            switch (column) {
                case 0:
                    return std::to_string(r.ordernum);
                case 1:
                    return std::to_string(r.custnum);
                case 2:
                    return r.lastname;
                case 3:
                    return r.firstname;
                case 4:
                    return r.state;
                case 5:
                    return r.smname;
                default:
                    return QuickMarkRun::selectText(r);
            }
        },
        rows.empty() ? -1 : static_cast<int>(std::min(m_model.currentRow(), rows.size() - 1)));
    m_selected->setText(QStringLiteral("Selected: %1").arg(m_model.selectedCount()));
    // The order box has no handler for single keystrokes, so a number typed but not yet confirmed
    // with Enter is replaced here by the model's number.
    platform::showText(*m_order, std::to_string(m_model.orderNumber()));
    platform::showText(*m_tracking, m_model.trackingText());
    platform::showText(*m_comment, m_model.batchComment());
    // Keeps setChecked() from sending the model's own value back through setOnlySelected().
    const QSignalBlocker block(m_only);
    m_only->setChecked(m_model.onlySelected());
}

// --- harvey ---------------------------------------------------------------------------------

HarveyCpsView::HarveyCpsView(HarveyCps& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kHarveyHeading)));
    layout->addWidget(new QLabel(QStringLiteral("Export:"), this));
    layout->addWidget(new QLabel(QStringLiteral("File name (and directory) to export to:"), this));
    m_export = platform::displayBox(this, "txtExportName");
    layout->addWidget(m_export);
    QPushButton* saveAs =
        platform::button(this, "cmdSaveExportAs", QStringLiteral("Save Export As:"));
    m_all = checkBox(this, "chkExportAll", "Export all open orders?");
    platform::addButtonRow(*layout, {saveAs, m_all});
    layout->addWidget(new QLabel(QStringLiteral("Date Range of Orders:"), this));
    // Handed to addRangeRow() so that actions from the shared date range row go through this
    // view's command(), like those of the buttons built here.
    const auto run = [this](const std::function<void()>& step) { command(step); };
    // The returned set of controls is kept because refresh() both fills them and switches them on
    // and off.
    m_range = core::addRangeRow(this, *layout, m_model, run);
    QPushButton* doExport =
        platform::button(this, "cmdExport", QStringLiteral("Export to Harvey CPS"));
    layout->addWidget(doExport);
    layout->addWidget(new QLabel(QStringLiteral("Import:"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("File name (and directory) to import from:"), this));
    m_import = platform::displayBox(this, "txtImportName");
    layout->addWidget(m_import);
    QPushButton* importFile =
        platform::button(this, "cmdImportFile", QStringLiteral("Import File:"));
    QPushButton* doImport =
        platform::button(this, "cmdImport", QStringLiteral("Import from Harvey CPS"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    platform::addButtonRow(*layout, {importFile, doImport, exit});
    connectCommand(saveAs, m_model, &HarveyCps::saveExportAs);
    connect(m_all, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setExportAll(on); }); });
    connectCommand(doExport, m_model, &HarveyCps::exportOrders);
    connectCommand(importFile, m_model, &HarveyCps::chooseImportFile);
    connectCommand(doImport, m_model, &HarveyCps::importResult);
    connectCommand(exit, m_model, &HarveyCps::exit);
    refresh();
}

// Copies names, the export-all choice and the date range from the model, and may then move the
// focus. The focus step comes last, after the controls have their final enabled states.
void HarveyCpsView::refresh() {
    platform::showText(*m_export, m_model.exportName());
    platform::showText(*m_import, m_model.importName());
    {
        // The inner braces end the blocking right after the check box is set, so its signals work
        // again for the rest of the method.
        const QSignalBlocker block(m_all);
        m_all->setChecked(m_model.exportAll());
    }
    core::showRange(m_range, m_model);
    // The five range controls follow one model answer. The casts are there because the first three
    // have classes of their own, while a braced list needs one common pointer type.
    for (QWidget* widget :
         {static_cast<QWidget*>(m_range.range), static_cast<QWidget*>(m_range.begin),
          static_cast<QWidget*>(m_range.end), m_range.pickBegin, m_range.pickEnd}) {
        widget->setEnabled(m_model.rangeEnabled());
    }
    if (m_model.focusOnSaveAs()) {
        // The button is not a member, so it is looked up by the object name given in the
        // constructor. If that name changes in one place only, the lookup gives null and the focus
        // quietly stays where it was.
        if (auto* saveAs = findChild<QPushButton*>("cmdSaveExportAs")) {
            saveAs->setFocus();
        }
    }
}

// --- shipping_report ------------------------------------------------------------------------

ShippingReportView::ShippingReportView(ShippingReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kShippingReportTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kShippingReportHeading)));
    layout->addWidget(new QLabel(QStringLiteral("Date Shipped"), this));
    // As on the Harvey screen, this wrapper sends the range row's actions through command(). It
    // captures only the view, so it stays valid after the constructor returns.
    const auto run = [this](const std::function<void()>& step) { command(step); };
    m_range = core::addRangeRow(this, *layout, m_model, run);
    // The three closures are matched to the buttons by position: preview, print, exit. Swapping
    // two of them would compile without complaint.
    addReportButtons(
        *layout, [this] { m_model.preview(); }, [this] { m_model.print(); },
        [this] { m_model.exit(); });
    refresh();
}

// Fills the range first and moves the focus afterwards, so when the model asks for it the user
// lands in an end date box that already shows the current value.
void ShippingReportView::refresh() {
    core::showRange(m_range, m_model);
    if (m_model.focusOnEnd()) {
        m_range.end->setFocus();
    }
}

}  // namespace quorvane::shipping
