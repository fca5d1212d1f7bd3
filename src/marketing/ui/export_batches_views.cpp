/*
 * Builds the Qt widgets of five export batch screens and ties them to their models. Each
 * constructor lays out its widgets and connects their signals; user actions then reach the model
 * through command() or connectCommand(). refresh() runs the other way and copies the model's state
 * into the widgets, so it may run only once they exist, which is why the constructors call it near
 * their end. Text fields on the options and output screens are not followed key by key:
 * takeTyping() hands them over just before an action that needs them. The batch edit view has no
 * refresh() and shows the values as they were when it was built.
 */
#include "marketing/ui/export_batches_views.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/table_grid.h"
#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::qtText;

namespace {

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter, so both have
// to be tested for the two to act alike.
bool enterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The parent owns the label. A caller keeps the pointer only if the text changes later, as the
// pick screen does for its two counts.
QLabel* caption(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The text is written once, here. No refresh() in these views touches such a box again, so a value
// that can change while the screen is open needs a member pointer and a line in refresh() instead.
QLineEdit* readOnlyField(QWidget* parent, const char* name, const std::string& text) {
    QLineEdit* box = platform::displayBox(parent, name);
    platform::showText(*box, text);
    return box;
}

// An empty date becomes an empty string, so its box stays blank and toMdy() is called only on a
// date that holds a value.
std::string dateText(platform::Date date) {
    return date.isEmpty() ? std::string() : date.toMdy();
}

/// A view with no title bar text, as the two list screens have none.
void untitled(QWidget& form) {
    form.setWindowTitle(QString());
}

}  // namespace

// --- the batch list -----------------------------------------------------------------------------

BatchListView::BatchListView(BatchList& model, QWidget* parent)
    : FormView(model, parent), m_list(model) {
    untitled(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        platform::headingLabel(this, QStringLiteral("Export Batch Processing"), "lblHeading"));
    auto* typeRow = new QHBoxLayout;
    m_events = new QComboBox(this);
    m_events->setObjectName("cboExportType");
    typeRow->addWidget(caption(this, "lblExportType", QStringLiteral("Export Type:")));
    typeRow->addWidget(m_events, 1);
    layout->addLayout(typeRow);

    auto* history = new QGroupBox(QStringLiteral(" Export Batch Processing History: "), this);
    history->setObjectName("grpHistory");
    auto* historyLayout = new QVBoxLayout(history);
    auto* headings = new QHBoxLayout;
    headings->addWidget(caption(history, "lblBatchNo", QStringLiteral("Batch\n   No.")));
    headings->addWidget(
        caption(history, "lblProcessed", QStringLiteral("Date and Time\n   Processed")));
    headings->addWidget(
        caption(history, "lblCount", QStringLiteral("     Number Of \nOrders Exported")));
    headings->addWidget(caption(history, "lblStatus", QStringLiteral("Status")));
    historyLayout->addLayout(headings);
    m_batches = platform::fixedList(history, "lstBatches", 62);
    historyLayout->addWidget(m_batches);
    layout->addWidget(history);

    QPushButton* processNew = platform::button(this, "cmdProcessNew", "Process New Batch",
                                               QStringLiteral("Process a new batch of emails"));
    QPushButton* exit = platform::button(this, "cmdExit", "Exit");
    platform::addButtonRow(*layout, {processNew, exit});
    platform::chainTabOrder({m_events, m_batches, processNew, exit});

    // activated is sent for a choice made by the user, not for setCurrentIndex(), so refresh()
    // cannot set off chooseEvent(). The index can be passed on as it is because refresh() adds the
    // entries in the order of events().
    connect(m_events, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        command([this, index] { m_list.chooseEvent(static_cast<size_t>(index)); });
        // Moves on to the batches, so the arrow keys and Enter work there at once; keyPressEvent()
        // handles Enter only while this list has the focus.
        m_batches->setFocus();
    });
    // The item is turned into its row number before the command starts. The command captures the
    // number, not the item pointer, which would dangle if the list were filled again.
    connect(m_batches, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_batches->row(item);
        command([this, row] { m_list.chooseBatch(static_cast<size_t>(row)); });
    });
    connectCommand(processNew, m_list, &BatchList::processNewBatch);
    connectCommand(exit, m_list, &BatchList::exit);
    refresh();
}

void BatchListView::refresh() {
    {
        // clear() and the first addItem() both change the combo box's current index. With its
        // signals blocked, no listener sees these passing states. The braces end the block before
        // the batch list is filled.
        const QSignalBlocker block(m_events);
        m_events->clear();
        for (const EventChoice& event : m_list.events()) {
            // The event number is stored as item data, but the slot above passes on the row index.
            // Sorting or filtering the entries here would therefore make it choose the wrong
            // event.
            m_events->addItem(qtText(event.eventname),
                              QVariant::fromValue<qlonglong>(event.eventnum));
        }
        // currentEvent() is used as a position in events(), not as an event number. Qt takes -1 to
        // mean that no entry is chosen.
        m_events->setCurrentIndex(m_list.currentEvent());
    }
    std::vector<std::string> lines;
    for (const ExportBatchRow& row : m_list.rows()) {
        lines.push_back(row.descline);
    }
    // The last argument is the row to make current: the first batch if there is one, or -1 for an
    // empty list. The earlier position is not kept, unlike on the pick screen.
    platform::fillList(*m_batches, lines, lines.empty() ? -1 : 0);
}

void BatchListView::keyPressEvent(QKeyEvent* event) {
    // Enter counts only while the list has the focus and a row is current. In an empty list
    // currentRow() is -1, which as a size_t would turn into the largest index there is; the key
    // then goes to the base class instead.
    if (enterKey(*event) && focusWidget() == m_batches && m_batches->currentRow() >= 0) {
        const int row = m_batches->currentRow();
        command([this, row] { m_list.chooseBatch(static_cast<size_t>(row)); });
        return;
    }
    FormView::keyPressEvent(event);
}

// --- the options screen -------------------------------------------------------------------------

BatchOptionsView::BatchOptionsView(BatchOptions& model, QWidget* parent)
    : FormView(model, parent), m_options(model) {
    setWindowTitle(qtText(BatchOptions::kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* forRow = new QHBoxLayout;
    forRow->addWidget(caption(this, "lblExportFor", QStringLiteral("  Export Records for:  ")));
    forRow->addWidget(readOnlyField(this, "txtDateParameter", m_options.dateParameter()), 1);
    layout->addLayout(forRow);
    auto* dates = new QHBoxLayout;
    m_begin = new QLineEdit(this);
    m_begin->setObjectName("txtBegDate");
    m_end = new QLineEdit(this);
    m_end->setObjectName("txtEndDate");
    dates->addWidget(caption(this, "lblBetween", QStringLiteral("Between")));
    dates->addWidget(m_begin);
    dates->addWidget(caption(this, "lblAnd", QStringLiteral("and")));
    dates->addWidget(m_end);
    layout->addLayout(dates);
    QPushButton* process = platform::button(this, "cmdProcess", "Process");
    QPushButton* exit = platform::button(this, "cmdExit", "Exit");
    platform::addButtonRow(*layout, {process, exit});
    platform::chainTabOrder({m_begin, m_end, process, exit});
    // The typed dates must reach the model before process() runs, since nothing else hands them
    // over; without this call it would work with the dates the model held before. Exit skips the
    // step, so typing that was not processed is dropped.
    connect(process, &QPushButton::clicked, this, [this] {
        takeTyping();
        command([this] { m_options.process(); });
    });
    connectCommand(exit, m_options, &BatchOptions::exit);
    refresh();
}

void BatchOptionsView::takeTyping() {
    // The two dates are taken independently: if the begin text does not parse but the end text
    // does, only setEnd() is called.
    if (auto begin = platform::Date::parseMdy(platform::stdText(m_begin->text()))) {
        m_options.setBegin(*begin);
    }
    if (auto end = platform::Date::parseMdy(platform::stdText(m_end->text()))) {
        m_options.setEnd(*end);
    }
}

// Writes the model's dates over whatever is in the boxes. Text that takeTyping() could not read is
// thus replaced by the date the model kept.
void BatchOptionsView::refresh() {
    platform::showText(*m_begin, dateText(m_options.begin()));
    platform::showText(*m_end, dateText(m_options.end()));
}

// --- the pick screen ----------------------------------------------------------------------------

BatchPickView::BatchPickView(BatchPick& model, QWidget* parent)
    : FormView(model, parent), m_pick(model) {
    untitled(*this);
    auto* layout = new QVBoxLayout(this);
    QLineEdit* heading = readOnlyField(this, "txtHeading", std::string(kPickHeading));
    // The heading is a single line of text whose columns have to stand above those of the rows,
    // which works only if each character has the same width.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(heading);
    m_rows = platform::fixedList(this, "lstRecords", 83);
    layout->addWidget(m_rows);
    auto* counts = new QHBoxLayout;
    // Both counts start blank; the refresh() at the end of the constructor writes the first
    // numbers.
    m_selected = caption(this, "lblSelectedCount", QString());
    m_total = caption(this, "lblTotalCount", QString());
    counts->addWidget(caption(this, "lblSelected", QStringLiteral("Number of Records Selected:")));
    counts->addWidget(m_selected);
    counts->addWidget(caption(this, "lblOf", QStringLiteral("of")));
    counts->addWidget(m_total);
    counts->addStretch();
    layout->addLayout(counts);

    QPushButton* close = platform::pictureButton(this, "cmdClose", "Close", "close");
    close->setToolTip(QStringLiteral("Close screen"));
    // Mark and Export are kept as members because refresh() switches them on and off. The other
    // buttons are not touched after this, so local pointers are enough.
    m_mark = platform::button(this, "cmdMarkExported", "Mark As Exported");
    m_export = platform::button(this, "cmdExport", "Export");
    QPushButton* report = platform::button(this, "cmdPrintReport", "Print Report");
    QPushButton* allYes = platform::button(this, "cmdAllYes", "All Yes");
    QPushButton* allNo = platform::button(this, "cmdAllNo", "All No");
    QPushButton* view = platform::button(this, "cmdViewOrder", "View Order",
                                         QStringLiteral("View highlighted order"));
    platform::addButtonRow(*layout, {close, m_mark, m_export, report, allYes, allNo, view});
    platform::chainTabOrder({m_rows, close, m_mark, m_export, report, allYes, allNo, view});

    // Keeps the model's current row in step with the highlight, which viewOrder() depends on
    // because it is given no row. Qt sends -1 when no row is current, for instance once the list
    // is emptied, and that must not be cast to an index.
    connect(m_rows, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            m_pick.setCurrent(static_cast<size_t>(row));
        }
    });
    // A click flips the row, while moving with the arrow keys only changes the current one. For a
    // click on another row, currentRowChanged comes with the mouse press and itemClicked with the
    // release, so setCurrent() has run before toggle().
    connect(m_rows, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_rows->row(item);
        command([this, row] { m_pick.toggle(static_cast<size_t>(row)); });
    });
    connectCommand(close, m_pick, &BatchPick::exit);
    connectCommand(m_mark, m_pick, &BatchPick::markAsExported);
    connectCommand(m_export, m_pick, &BatchPick::exportRecords);
    connectCommand(report, m_pick, &BatchPick::printReport);
    connectCommand(allYes, m_pick, &BatchPick::allYes);
    connectCommand(allNo, m_pick, &BatchPick::allNo);
    connectCommand(view, m_pick, &BatchPick::viewOrder);
    refresh();
    // Enter flips a row only while the list has the focus, so the list gets it from the start.
    m_rows->setFocus();
}

void BatchPickView::refresh() {
    std::vector<std::string> lines;
    for (size_t i = 0; i < m_pick.rows().size(); ++i) {
        lines.push_back(m_pick.line(i));
    }
    // The highlight comes from the model, so filling the list again does not lose the place: after
    // row 5 is flipped, current() is still 5 and that row is highlighted again. With no rows,
    // current() is not asked and -1 is passed.
    platform::fillList(*m_rows, lines, lines.empty() ? -1 : static_cast<int>(m_pick.current()));
    m_selected->setText(QString::number(m_pick.selectedCount()));
    m_total->setText(QString::number(m_pick.totalCount()));
    // The model decides when the two buttons may be used; the view only repeats its answer, so a
    // change in the rule belongs there.
    m_export->setEnabled(m_pick.exportEnabled());
    m_mark->setEnabled(m_pick.markEnabled());
}

void BatchPickView::keyPressEvent(QKeyEvent* event) {
    // Gives the keyboard the same toggle() as a mouse click. Returning early keeps this Enter from
    // the base class, while other keys, and Enter on a button, are passed on.
    if (enterKey(*event) && focusWidget() == m_rows && m_rows->currentRow() >= 0) {
        const int row = m_rows->currentRow();
        command([this, row] { m_pick.toggle(static_cast<size_t>(row)); });
        return;
    }
    FormView::keyPressEvent(event);
}

void BatchPickView::changeEvent(QEvent* event) {
    // Qt sends ActivationChange both when the window becomes active and when it stops being so;
    // isActiveWindow() picks out the first case. activate() therefore runs again each time the
    // user comes back from another window and has to bear repeated calls.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        command([this] { m_pick.activate(); });
    }
    FormView::changeEvent(event);
}

// --- the batch edit screen ----------------------------------------------------------------------

BatchEditView::BatchEditView(BatchEdit& model, QWidget* parent) : FormView(model, parent) {
    setWindowTitle(qtText(BatchEdit::kCaption));
    const ExportBatchRow& row = model.row();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(BatchEdit::kHeading), "lblHeading"));
    // Adds one line made of a caption and a read-only box, so the order of the calls below is the
    // order on the screen. Capturing by reference is fine because the lambda is used only inside
    // this constructor.
    const auto field = [&](const char* labelName, const char* text, const char* boxName,
                           const std::string& value) {
        auto* line = new QHBoxLayout;
        line->addWidget(caption(this, labelName, QString::fromLatin1(text)));
        line->addWidget(readOnlyField(this, boxName, value), 1);
        layout->addLayout(line);
    };
    field("lblBatchNo", "Batch No:", "txtBatchNo", std::to_string(row.embatchno));
    field("lblEventNo", "Event No:", "txtEventNo", std::to_string(row.eventnum));
    // The dates go through dateText(), which leaves the box blank for an empty one, whereas the
    // time is already text and is shown as stored.
    field("lblExportDate", "Export Date:", "txtExportDate", dateText(row.batchdate));
    field("lblExportTime", "Export Time:", "txtExportTime", row.batchtime);
    field("lblBegDate", "Begin Date:", "txtBegDate", dateText(row.begdateprm));
    field("lblEndDate", "End Date:", "txtEndDate", dateText(row.enddateprm));
    field("lblCount", "Number of Orders Exported:", "txtCount", std::to_string(row.expcount));
    // The first and last order number share one line, which field() cannot make, so this row is
    // put together by hand.
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(caption(this, "lblOrderNumbers", QStringLiteral("Order Numbers:")));
    numbers->addWidget(readOnlyField(this, "txtFirstOnum", std::to_string(row.firstonum)));
    numbers->addWidget(caption(this, "lblThru", QStringLiteral("thru")));
    numbers->addWidget(readOnlyField(this, "txtLastOnum", std::to_string(row.lastonum)));
    layout->addLayout(numbers);

    QPushButton* close = platform::pictureButton(this, "cmdClose", "Close", "close");
    QPushButton* details = platform::button(this, "cmdViewDetails", "View Details");
    QPushButton* again = platform::button(this, "cmdExportAgain", "Export Again",
                                          QStringLiteral("Re-export export batch."));
    QPushButton* print = platform::button(this, "cmdPrintDetails", "Print Details");
    platform::addButtonRow(*layout, {close, details, again, print});
    platform::chainTabOrder({close, details, again, print});
    connectCommand(close, model, &BatchEdit::exit);
    connectCommand(details, model, &BatchEdit::viewDetails);
    connectCommand(again, model, &BatchEdit::exportAgain);
    connectCommand(print, model, &BatchEdit::printDetails);
}

// --- the output screen --------------------------------------------------------------------------

BhemoputView::BhemoputView(Bhemoput& model, QWidget* parent)
    : FormView(model, parent), m_output(model) {
    setWindowTitle(qtText(kBhemoputCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kBhemoputCaption), "lblHeading"));
    auto* folderRow = new QHBoxLayout;
    m_directory = new QLineEdit(this);
    m_directory->setObjectName("txtDirectory");
    // Qt applies the limit to text set by code as well as to typing: a path of 160 characters from
    // the model would show only its first 150.
    m_directory->setMaxLength(150);
    QPushButton* browse = platform::button(this, "cmdBrowse", "Browse");
    folderRow->addWidget(caption(this, "lblDirectory", QStringLiteral("Directory:")));
    folderRow->addWidget(m_directory, 1);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);
    auto* fileRow = new QHBoxLayout;
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName("txtFileName");
    m_fileName->setMaxLength(150);
    fileRow->addWidget(caption(this, "lblFileName", QStringLiteral("File Name:")));
    fileRow->addWidget(m_fileName, 1);
    layout->addLayout(fileRow);
    auto* format = new QGroupBox(this);
    format->setObjectName("grpFormat");
    auto* formatRow = new QHBoxLayout(format);
    m_dbf = new QRadioButton(QStringLiteral("DBF"), format);
    m_dbf->setObjectName("optDbf");
    m_txt = new QRadioButton(QStringLiteral("TXT"), format);
    m_txt->setObjectName("optTxt");
    // The group is exclusive by default, so checking one format unchecks the other and both
    // buttons send toggled.
    auto* formats = new QButtonGroup(this);
    formats->addButton(m_dbf);
    formats->addButton(m_txt);
    formatRow->addWidget(m_dbf);
    formatRow->addWidget(m_txt);
    formatRow->addStretch();
    layout->addWidget(format);
    QPushButton* exportBatch = platform::button(this, "cmdExport", "Export");
    QPushButton* exit = platform::button(this, "cmdExit", "Exit");
    platform::addButtonRow(*layout, {exportBatch, exit, browse});
    platform::chainTabOrder({m_directory, m_fileName, m_dbf, m_txt, exportBatch, exit, browse});

    // Only the button being switched on reports to the model. On a change from DBF to TXT, m_dbf
    // sends false, which is ignored, and m_txt sends true, which sets Txt.
    connect(m_dbf, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_output.setFormat(EmailExportFormat::Dbf);
        }
    });
    connect(m_txt, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_output.setFormat(EmailExportFormat::Txt);
        }
    });
    // Hands over both fields first, so browse() starts from what is on the screen and a later
    // refresh() does not put older text back over the typing.
    connect(browse, &QPushButton::clicked, this, [this] {
        takeTyping();
        command([this] { m_output.browse(); });
    });
    connect(exportBatch, &QPushButton::clicked, this, [this] {
        takeTyping();
        command([this] { m_output.exportBatch(); });
        // The model may close the screen during the export; only if it stays open is the cursor
        // placed. focus() names the field to go to: Directory leads to the folder box, any other
        // value to the file name.
        if (!m_output.closed()) {
            (m_output.focus() == Bhemoput::Focus::Directory ? m_directory : m_fileName)->setFocus();
        }
    });
    connectCommand(exit, m_output, &Bhemoput::exit);
    refresh();
    m_directory->setFocus();
}

// Both texts are passed on just as typed, with no check here, unlike the dates on the options
// screen, which have to parse first.
void BhemoputView::takeTyping() {
    m_output.setDirectory(platform::stdText(m_directory->text()));
    m_output.setFileName(platform::stdText(m_fileName->text()));
}

void BhemoputView::refresh() {
    platform::showText(*m_directory, m_output.directory());
    platform::showText(*m_fileName, m_output.fileName());
    // setChecked() sends toggled, whose slots write the format to the model. The blocks keep a
    // refresh from writing back what it has just read, and they last until the function ends.
    const QSignalBlocker blockDbf(m_dbf);
    const QSignalBlocker blockTxt(m_txt);
    m_dbf->setChecked(m_output.format() == EmailExportFormat::Dbf);
    m_txt->setChecked(m_output.format() == EmailExportFormat::Txt);
}

void registerExportBatchViews(platform::QtScreens& screens) {
    screens.addView<BatchList, BatchListView>();
    screens.addView<BatchOptions, BatchOptionsView>();
    screens.addView<BatchPick, BatchPickView>();
    screens.addView<BatchEdit, BatchEditView>();
    screens.addView<Bhemoput, BhemoputView>();
    // This screen is registered by name instead of by model type, as it shows a general table
    // grid. The cast to a reference throws std::bad_cast if the model opened under this name is
    // not a TableGrid.
    screens.add("bhemedit_details", [](platform::ScreenModel& model, QWidget* parent) {
        return std::unique_ptr<platform::FormView>(
            std::make_unique<core::TableGridView>(dynamic_cast<core::TableGrid&>(model), parent));
    });
}

}  // namespace quorvane::marketing
