/*
 * Builds the Qt forms of the store export: the batch history, the order pick list, the list of
 * orders to export, the export comments, the exceptions and the settings. User actions reach the
 * models mostly through command() or connectCommand(), while a change of the current grid row is
 * reported directly. The forms with changing content copy the model's state back in refresh(),
 * quietly enough that a redraw is not taken for user input. Positions carry meaning throughout:
 * grid rows, combo entries, sort buttons and check boxes are matched to the model by index.
 * registerStoreExportViews() pairs each model type with its view.
 */
#include "exports/ui/store_export_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "core/ui/report_range_row.h"
#include "exports/store_to_main_site/store_export_run.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::exports {

using platform::button;
using platform::namedCheckBox;
using platform::qtText;

namespace {

/// A read-only grid of whole rows, one line each.
QTableWidget* rowGrid(QWidget* parent, const char* name, const QStringList& headings) {
    // With word wrap on, a long cell could break over several lines and the row would no longer
    // read as a single line.
    QTableWidget* grid = platform::gridWidget(parent, name, headings);
    grid->setWordWrap(false);
    return grid;
}

/// Fills a grid with a model's rows of text cells.
template <class Model>
void fillRows(QTableWidget& grid, const Model& model, size_t rows, size_t columns, int current) {
    // Refilling can move the current cell. Two of the forms pass currentCellChanged to the model's
    // highlight(), so without the blocker a redraw would be reported as if the user had moved to
    // another row.
    const QSignalBlocker block(&grid);
    // All columns get the default settings, so none is flagged as a number. The vector lives until
    // fillGrid() returns.
    std::vector<platform::GridColumn> shown(columns);
    // at() throws if a row has fewer cells than the columns asked for, so the count passed by the
    // caller must fit what cells() delivers. The lambda returns the text by value, which keeps it
    // valid even if cells() hands out a temporary row.
    platform::fillGrid(
        grid, static_cast<int>(rows), shown,
        [&model](size_t row, size_t column) { return model.cells(row).at(column); }, current);
}

QPushButton* exitPicture(QWidget* parent) {
    return platform::iconButton(parent, "cmdExit", QStyle::SP_DialogCloseButton,
                                std::string_view("Exit"));
}

}  // namespace

// --- exp2dvp_batches ----------------------------------------------------------------------

Exp2dvpBatchesView::Exp2dvpBatchesView(Exp2dvpBatches& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    // The title and the box captions come from constants of the model class; what can change while
    // the form is open is left to refresh().
    setWindowTitle(qtText(Exp2dvpBatches::kTitle));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);

    auto* history = new QGroupBox(qtText(Exp2dvpBatches::kHistoryBox), this);
    history->setObjectName("grpHistory");
    auto* historyLayout = new QVBoxLayout(history);
    m_grid =
        rowGrid(history, "grdBatches",
                {QStringLiteral("ID No."), QStringLiteral("Batch\nDate"),
                 QStringLiteral("Date and Time\nExported"), QStringLiteral("Number\nOf Orders"),
                 QStringLiteral("Total\nSales"), QStringLiteral("Status")});
    historyLayout->addWidget(m_grid);
    layout->addWidget(history, 1);
    // The row number is the only link to the batch, so the grid must list the batches in the order
    // the model holds them. The cast is sound because an activated cell has a row of 0 or more.
    connect(m_grid, &QTableWidget::cellActivated, this, [this](int row, int) {
        command([this, row] { m_model.chooseBatch(static_cast<size_t>(row)); });
    });

    auto* dates = new QGroupBox(QStringLiteral("Show only batch dates:"), this);
    dates->setObjectName("grpDates");
    auto* datesLayout = new QHBoxLayout(dates);
    auto* rangeCaption = new QLabel(QStringLiteral("Set Date Range"), dates);
    m_range = new QComboBox(dates);
    m_range->setObjectName("cboDateRange");
    // The names are added in list order, since the handler below turns the chosen index back into
    // a name by position: index 1 stands for the second name.
    for (const std::string& name : batchRangeNames()) {
        m_range->addItem(qtText(name));
    }
    rangeCaption->setBuddy(m_range);
    QPushButton* start = button(dates, "cmdStartDate", QStringLiteral("Start Date"));
    m_begdate = core::dateBox(dates, "txtBegDate");
    QPushButton* end = button(dates, "cmdEndDate", QStringLiteral("End Date"));
    m_enddate = core::dateBox(dates, "txtEndDate");
    // The order in this list is the order from left to right on the form. Each button stands just
    // before the date box that it fills.
    for (QWidget* w :
         std::vector<QWidget*>{rangeCaption, m_range, start, m_begdate, end, m_enddate}) {
        datesLayout->addWidget(w);
    }
    layout->addWidget(dates);
    connect(m_range, &QComboBox::activated, this, [this](int index) {
        command([this, index] {
            m_model.chooseRange(batchRangeNames().at(static_cast<size_t>(index)));
        });
    });
    connect(start, &QPushButton::clicked, this,
            [this] { command([this] { m_model.pickBegdate(); }); });
    connect(end, &QPushButton::clicked, this,
            [this] { command([this] { m_model.pickEnddate(); }); });
    // Leaving the box can emit editingFinished without any edit, so a command is run only when the
    // date differs from the model's. The box is read again inside the command, so it must not be
    // rewritten before setBegdate() gets its value.
    connect(m_begdate, &QLineEdit::editingFinished, this, [this] {
        if (core::typedDate(*m_begdate) != m_model.begdate()) {
            command([this] { m_model.setBegdate(core::typedDate(*m_begdate)); });
        }
    });
    connect(m_enddate, &QLineEdit::editingFinished, this, [this] {
        if (core::typedDate(*m_enddate) != m_model.enddate()) {
            command([this] { m_model.setEnddate(core::typedDate(*m_enddate)); });
        }
    });

    auto* sorts = new QHBoxLayout;
    m_byDate = platform::namedOptionButton(this, "optSortByDate", "Sort by Date");
    m_byId = platform::namedOptionButton(this, "optSortById", "Sort by ID");
    sorts->addWidget(m_byDate);
    sorts->addWidget(m_byId);
    sorts->addStretch(1);
    layout->addLayout(sorts);
    // The handlers listen to clicked, which setChecked() does not emit, so only a user's choice
    // reaches the sort methods.
    connect(m_byDate, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.sortByDate(); }); });
    connect(m_byId, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.sortById(); }); });

    QPushButton* create =
        button(this, "cmdNewBatch", QStringLiteral("Create a new batch - Export New Orders"));
    QPushButton* settings = button(this, "cmdSettings", QStringLiteral("Settings"));
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {create, settings, exit});
    connectCommand(create, m_model, &Exp2dvpBatches::newBatch);
    connectCommand(settings, m_model, &Exp2dvpBatches::settings);
    connectCommand(exit, m_model, &Exp2dvpBatches::exit);
    // refresh() uses the grid, the combo, the date boxes and the sort buttons, so it can run only
    // after all of them exist.
    refresh();
}

void Exp2dvpBatchesView::refresh() {
    // currentRow() is evaluated before the grid is refilled, so the selection is carried over by
    // row number; Qt gives -1 when no cell is current. The 6 must equal the number of headings
    // given in the constructor.
    fillRows(*m_grid, m_model, m_model.batches().size(), 6, m_grid->currentRow());
    // This blocker and the two below last until the method returns, so they cover the writes to
    // the combo and to both date boxes.
    const QSignalBlocker blockRange(m_range);
    const std::vector<std::string>& names = batchRangeNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // The index is set only on a match. A range name that is not in the list leaves the combo
        // showing its earlier entry.
        if (names[i] == m_model.rangeName()) {
            m_range->setCurrentIndex(static_cast<int>(i));
        }
    }
    const QSignalBlocker blockBegin(m_begdate);
    const QSignalBlocker blockEnd(m_enddate);
    m_begdate->setText(core::dateText(m_model.begdate()));
    m_enddate->setText(core::dateText(m_model.enddate()));
    // The model's sort choice is a number: 1 marks "Sort by Date" and 2 marks "Sort by ID". With
    // any other value neither button is asked to be checked.
    platform::setCheckedQuietly(*m_byDate, m_model.sortChoice() == 1);
    platform::setCheckedQuietly(*m_byId, m_model.sortChoice() == 2);
}

// --- exp2dvp_pick -------------------------------------------------------------------------

Exp2dvpPickView::Exp2dvpPickView(Exp2dvpPick& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(Exp2dvpPick::kCaption));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    // The heading is read once here and is not renewed by refresh().
    layout->addWidget(platform::headingLabel(this, qtText(model.heading())));
    m_grid = rowGrid(this, "grdOrders",
                     {QStringLiteral("Order #"), QStringLiteral("Cust#"), QStringLiteral("Last"),
                      QStringLiteral("First"), QStringLiteral("Date"), QStringLiteral("Total"),
                      QStringLiteral("Phone"), QStringLiteral("Ready for Export?")});
    m_grid->setToolTip(qtText(Exp2dvpPick::kListTip));
    layout->addWidget(m_grid, 1);
    auto* hint = new QLabel(qtText(Exp2dvpPick::kListTip), this);
    hint->setObjectName("lblListTip");
    layout->addWidget(hint);
    // Activating a row shows its comments; merely moving to it does not. That is handled
    // separately by currentCellChanged below.
    connect(m_grid, &QTableWidget::cellActivated, this, [this](int row, int) {
        command([this, row] { m_model.showComments(static_cast<size_t>(row)); });
    });
    // This goes to the model without command(), as it only notes where the user is. Qt reports row
    // -1 when there is no current cell, so highlight() takes a signed number. refresh() takes the
    // current row back from highlighted(), and the buttons below pass no row of their own.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_model.highlight(row); });

    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("Number of Orders:"), this));
    m_count = platform::displayBox(this, "txtCount");
    counts->addWidget(m_count);
    m_showAll = namedCheckBox(this, "chkShowAll", "Show All Orders");
    counts->addWidget(m_showAll);
    auto* note = new QLabel(QStringLiteral("(includes orders that will never be exported)"), this);
    note->setObjectName("lblShowAllNote");
    counts->addWidget(note);
    m_hideNotFitting =
        namedCheckBox(this, "chkHideNotFit", "Hide orders that do not fit export criteria");
    counts->addWidget(m_hideNotFitting);
    layout->addLayout(counts);
    // clicked(bool) carries the state after the click, so the model is told the new value and does
    // not have to flip its own.
    connect(m_showAll, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setShowAll(on); }); });
    connect(m_hideNotFitting, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setHideNotFitting(on); }); });

    auto* sorts = new QHBoxLayout;
    // Each pair holds the object name and the caption. The order must follow the values of
    // Exp2dvpPick::Sort, and there must be a pair for each button in m_sorts, because the loop
    // below runs over m_sorts and not over this table.
    const std::array<std::pair<const char*, const char*>, 3> sortCaptions = {{
        {"optSortCustomer", "Sort by Customer #"},
        {"optSortOrder", "Sort by Order #"},
        {"optSortReady", "Sort by 'Ready for Export'"},
    }};
    for (size_t i = 0; i < m_sorts.size(); ++i) {
        m_sorts[i] =
            platform::namedOptionButton(this, sortCaptions[i].first, sortCaptions[i].second);
        sorts->addWidget(m_sorts[i]);
        // Both lambdas capture i by value, since they run long after the loop variable is gone.
        connect(m_sorts[i], &QRadioButton::clicked, this, [this, i] {
            // Sort values start at 1 while the array starts at 0. "Sort by Order #" sits at i = 1
            // and so sends the value 2; refresh() applies the same shift in reverse.
            command([this, i] { m_model.setSort(static_cast<Exp2dvpPick::Sort>(i + 1)); });
        });
    }
    sorts->addStretch(1);
    layout->addLayout(sorts);

    auto* folder = new QHBoxLayout;
    folder->addWidget(new QLabel(QStringLiteral("Export Directory"), this));
    // The box only displays the folder. A new one is chosen through changeDirectory() and appears
    // here when refresh() reads exportDirectory().
    m_folder = platform::displayBox(this, "txtExportDir");
    folder->addWidget(m_folder, 1);
    QPushButton* change = button(this, "cmdChange", QStringLiteral("Change"));
    folder->addWidget(change);
    layout->addLayout(folder);
    connectCommand(change, m_model, &Exp2dvpPick::changeDirectory);

    // Each entry holds the object name, the caption and a third text for namedCheckBox(), empty
    // where there is none. The order is shared with the four connections below and with the values
    // array in refresh(); moving an entry in one place only would tie a box to the wrong option.
    const std::array<std::array<const char*, 3>, 4> optionCaptions = {{
        {"chkMarkAsShipped", "Mark Orders as Shipped and Completed After Export?", ""},
        {"chkAsciiFormat", "Export in ASCII Format?", ""},
        {"chkLimitedList", "Export Limited List of Fields?",
         "Export Reduced List of Order and Item Field Names"},
        {"chkLabelStore", "Label Export File With Store No.?",
         "Label Export File with Store No. Selected in CFG table"},
    }};
    auto* options = new QVBoxLayout;
    for (size_t i = 0; i < m_options.size(); ++i) {
        m_options[i] =
            namedCheckBox(this, optionCaptions[i][0], optionCaptions[i][1], optionCaptions[i][2]);
        // Whether the options can be changed is read once, when the form is built. refresh()
        // renews the check marks but not this state.
        m_options[i]->setEnabled(model.optionsEnabled());
        options->addWidget(m_options[i]);
    }
    layout->addLayout(options);
    // Each option has its own setter in the model, so the boxes are connected one by one, by their
    // position in optionCaptions.
    connect(m_options[0], &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setMarkAsShipped(on); }); });
    connect(m_options[1], &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setAsciiFormat(on); }); });
    connect(m_options[2], &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setLimitedList(on); }); });
    connect(m_options[3], &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setLabelWithStore(on); }); });

    QPushButton* run = button(this, "cmdExport", QStringLiteral("Export"));
    QPushButton* print = button(this, "cmdPrintReport", QStringLiteral("Print Report"));
    QPushButton* view = button(this, "cmdViewOrder", QStringLiteral("View Order"));
    QPushButton* settings = button(this, "cmdSettings", QStringLiteral("Settings"));
    QPushButton* exceptions = button(this, "cmdExceptions", QStringLiteral("Exceptions"));
    QPushButton* reasons =
        button(this, "cmdBrowseReasons", QStringLiteral("Browse Reasons of orders not exported"));
    // "All Yes" and "All No" are on the form but hidden, and do nothing here.
    QPushButton* allYes = button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* allNo = button(this, "cmdAllNo", QStringLiteral("All No"));
    allYes->setVisible(false);
    allNo->setVisible(false);
    allYes->setEnabled(model.optionsEnabled());
    allNo->setEnabled(model.optionsEnabled());
    QPushButton* exit = exitPicture(this);
    platform::addButtonRow(*layout,
                           {run, print, view, settings, exceptions, reasons, allYes, allNo, exit});
    connectCommand(run, m_model, &Exp2dvpPick::exportOrders);
    connectCommand(print, m_model, &Exp2dvpPick::printReport);
    connectCommand(view, m_model, &Exp2dvpPick::viewOrder);
    connectCommand(settings, m_model, &Exp2dvpPick::settings);
    connectCommand(exceptions, m_model, &Exp2dvpPick::exceptions);
    connectCommand(reasons, m_model, &Exp2dvpPick::browseReasons);
    connectCommand(exit, m_model, &Exp2dvpPick::exit);
    refresh();
}

void Exp2dvpPickView::refresh() {
    // The 8 must match the headings given in the constructor. The current row comes from the model
    // and not from the grid, so the model decides which row is current after a refill, for
    // instance when a filter or a sort has changed the list.
    fillRows(*m_grid, m_model, m_model.rowCount(), 8, m_model.highlighted());
    platform::showText(*m_count, m_model.countText());
    platform::setCheckedQuietly(*m_showAll, m_model.showAll());
    platform::setCheckedQuietly(*m_hideNotFitting, m_model.hideNotFitting());
    for (size_t i = 0; i < m_sorts.size(); ++i) {
        // The reverse of the shift used when a sort is clicked: a sort value of 2 checks
        // m_sorts[1] and unchecks the others. A value of 0 would match no button.
        platform::setCheckedQuietly(*m_sorts[i], static_cast<size_t>(m_model.sort()) == i + 1);
    }
    platform::showText(*m_folder, m_model.exportDirectory());
    const StoreRunOptions& o = m_model.options();
    // The order must be that of optionCaptions: mark as shipped, ASCII, limited list, store label.
    // The loop below pairs values and boxes by index alone.
    const std::array<bool, 4> values = {o.markShipped, o.ascii, o.limited, o.labelled};
    for (size_t i = 0; i < m_options.size(); ++i) {
        platform::setCheckedQuietly(*m_options[i], values[i]);
    }
}

// --- exp2dvp_orders_to_export --------------------------------------------------------------

Exp2dvpOrdersToExportView::Exp2dvpOrdersToExportView(Exp2dvpOrdersToExport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(Exp2dvpOrdersToExport::kCaption));
    auto* layout = new QVBoxLayout(this);
    m_grid = rowGrid(this, "grdOrders",
                     {QStringLiteral("Order #"), QStringLiteral("Cust#"), QStringLiteral("Last"),
                      QStringLiteral("First"), QStringLiteral("Date"), QStringLiteral("Total"),
                      QStringLiteral("Phone"), QStringLiteral("Use?")});
    m_grid->setToolTip(qtText(Exp2dvpOrdersToExport::kListTip));
    layout->addWidget(m_grid, 1);
    // Activating a row in any column switches its use for the export. A single click may only make
    // the row current, which the next connection reports.
    connect(m_grid, &QTableWidget::cellActivated, this, [this](int row, int) {
        command([this, row] { m_model.toggle(static_cast<size_t>(row)); });
    });
    // As in the pick list, the row is noted without command() and can be -1 when no cell is
    // current.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_model.highlight(row); });
    m_count = platform::displayBox(this, "txtSelectedCount");
    layout->addWidget(m_count);

    auto* sorts = new QHBoxLayout;
    // The buttons stand in the order of Exp2dvpOrdersToExport::Sort, whose values start at 1:
    // customer number is index 0 and value 1, order number is index 1 and value 2.
    m_sorts[0] = platform::namedOptionButton(this, "optSortCustomer", "Sort by Customer #");
    m_sorts[1] = platform::namedOptionButton(this, "optSortOrder", "Sort by Order #");
    for (size_t i = 0; i < m_sorts.size(); ++i) {
        sorts->addWidget(m_sorts[i]);
        connect(m_sorts[i], &QRadioButton::clicked, this, [this, i] {
            command(
                [this, i] { m_model.setSort(static_cast<Exp2dvpOrdersToExport::Sort>(i + 1)); });
        });
    }
    sorts->addStretch(1);
    layout->addLayout(sorts);

    QPushButton* allYes = button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* allNo = button(this, "cmdAllNo", QStringLiteral("All No"));
    QPushButton* view = button(this, "cmdViewOrder", QStringLiteral("View Order"));
    QPushButton* proceed = button(this, "cmdContinue", QStringLiteral("Continue"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {allYes, allNo, view, proceed, cancel});
    connectCommand(allYes, m_model, &Exp2dvpOrdersToExport::allYes);
    connectCommand(allNo, m_model, &Exp2dvpOrdersToExport::allNo);
    connectCommand(view, m_model, &Exp2dvpOrdersToExport::viewOrder);
    connectCommand(proceed, m_model, &Exp2dvpOrdersToExport::continueExport);
    connectCommand(cancel, m_model, &Exp2dvpOrdersToExport::cancel);
    // The first fill needs the grid, the count box and both sort buttons, so it comes after they
    // are made.
    refresh();
}

void Exp2dvpOrdersToExportView::refresh() {
    // The highlighted row is handed back to the grid, so the current row follows the model through
    // a toggle or a new sort.
    fillRows(*m_grid, m_model, m_model.rowCount(), 8, m_model.highlighted());
    platform::showText(*m_count, m_model.countText());
    for (size_t i = 0; i < m_sorts.size(); ++i) {
        platform::setCheckedQuietly(*m_sorts[i], static_cast<size_t>(m_model.sort()) == i + 1);
    }
}

// --- exp2dvp_export_comments and the exceptions ---------------------------------------------

Exp2dvpExportCommentsView::Exp2dvpExportCommentsView(Exp2dvpExportComments& model, QWidget* parent)
    : FormView(model, parent) {
    setWindowTitle(qtText(Exp2dvpExportComments::kTitle));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(this);
    text->setObjectName("edtExpCmts");
    text->setReadOnly(true);
    // The comments separate their reasons by carriage returns.
    std::string shown = model.comments();
    // The replacement works on a local copy, so the model's text keeps its carriage returns. For
    // example "A\rB" becomes "A\nB" and shows as two lines; a "\r\n" pair would give two line
    // breaks, since the existing "\n" is kept as well.
    for (char& c : shown) {
        c = c == '\r' ? '\n' : c;
    }
    text->setPlainText(qtText(shown));
    layout->addWidget(text, 1);
    QPushButton* exit = exitPicture(this);
    platform::addButtonRow(*layout, {exit});
    // The model is used only while the form is built and for this button, so the view keeps no
    // reference of its own. The text above is therefore set once.
    connectCommand(exit, model, &Exp2dvpExportComments::exit);
}

Exp2dvpExceptionsView::Exp2dvpExceptionsView(Exp2dvpExceptions& model, QWidget* parent)
    : FormView(model, parent) {
    setWindowTitle(qtText(kStoreExceptionsTitle));
    auto* layout = new QVBoxLayout(this);
    QTableWidget* grid = rowGrid(this, "grdExceptions",
                                 {QStringLiteral("Entry Date"), QStringLiteral("Batch #"),
                                  QStringLiteral("Order #"), QStringLiteral("Exception Reason")});
    // The list is filled once, in the constructor, with no current row passed from the model (-1).
    // The 4 must match the headings above, because fillRows() reads each cell with at().
    fillRows(*grid, model, model.rows().size(), 4, -1);
    layout->addWidget(grid, 1);
    QPushButton* exit = exitPicture(this);
    platform::addButtonRow(*layout, {exit});
    connectCommand(exit, model, &Exp2dvpExceptions::exit);
}

// --- exp2dvp_settings ---------------------------------------------------------------------

Exp2dvpSettingsView::Exp2dvpSettingsView(Exp2dvpSettings& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    using Box = SettingsBoxes::Box;
    setWindowTitle(qtText(Exp2dvpSettings::kTitle));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    // Indexed by the value of SettingsBoxes::Box, so the names must stand in the order of that
    // enumeration and not in the order in which the groups below show them. A new box added in the
    // middle of the enumeration needs its name at the same place here.
    static const char* const kNames[SettingsBoxes::kCount] = {
        "chkRmvccfmexp", "chkExp_procss", "chkExp_settld", "chkExp_fulfil",
        "chkNot_canx",   "chkNot_pend",   "chkNot_onhold", "chkNo_refunds",
        "chkNot_hist",   "chkNot_shippd", "chkNot_shphld", "chkNo_psprtdt",
        "chkNo_psbchno", "chkNo_psdt",    "chkNo_psid",    "chkNot_compl"};
    // Makes one framed group and adds its boxes in the order given. The lambda may capture by
    // reference because it is called only inside this constructor.
    const auto group = [&](const char* caption, const char* name, std::vector<Box> boxes) {
        auto* made = new QGroupBox(QString::fromLatin1(caption), this);
        made->setObjectName(name);
        auto* inner = new QVBoxLayout(made);
        for (Box box : boxes) {
            QCheckBox* check = namedCheckBox(made, kNames[box], SettingsBoxes::caption(box));
            inner->addWidget(check);
            // Stored under the value of the box and not in order of creation, so refresh() can
            // turn an array index back into a Box.
            m_boxes[box] = check;
            // Captures box by value, as the loop variable is gone when the user clicks. The model
            // is told which box was clicked but not its new state; the mark that stays is the one
            // refresh() reads from value().
            connect(check, &QCheckBox::clicked, this,
                    [this, box] { command([this, box] { m_model.click(box); }); });
        }
        layout->addWidget(made);
    };
    // The three groups place 3 + 12 + 1 = 16 boxes, one for each name in kNames. A box left out of
    // the groups would leave a slot in m_boxes without a widget, and refresh() dereferences all
    // the slots.
    group("Selected Order Export Criteria", "grpSelected",
          {Box::Authorized, Box::Settled, Box::Fulfilment});
    group("Grouped Export Criteria", "grpGrouped",
          {Box::NotCancelled, Box::NotPending, Box::NotOnHold, Box::NoRefunds, Box::NotHistorical,
           Box::NotShipped, Box::NotShipHold, Box::NoPsPrtDate, Box::NoPsBatchNo, Box::NoPackSlipDt,
           Box::NoPackSlipId, Box::NotCompleted});
    group("Other Settings", "grpOther", {Box::RemoveCards});
    QPushButton* exit = exitPicture(this);
    platform::addButtonRow(*layout, {exit});
    connectCommand(exit, m_model, &Exp2dvpSettings::exit);
    refresh();
}

// Renews both the check mark and the enabled state of each box, not just of the one clicked, so a
// click that changes other boxes in the model shows up here. The marks are set quietly so that
// this is not taken for a click.
void Exp2dvpSettingsView::refresh() {
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        const auto box = static_cast<SettingsBoxes::Box>(i);
        platform::setCheckedQuietly(*m_boxes[i], m_model.boxes().value(box));
        m_boxes[i]->setEnabled(m_model.boxes().enabled(box));
    }
}

// Ties each model type to the view whose constructor takes a reference to it. A further form needs
// its own line here before screens can know of the pair.
void registerStoreExportViews(platform::QtScreens& screens) {
    screens.addView<Exp2dvpBatches, Exp2dvpBatchesView>();
    screens.addView<Exp2dvpPick, Exp2dvpPickView>();
    screens.addView<Exp2dvpOrdersToExport, Exp2dvpOrdersToExportView>();
    screens.addView<Exp2dvpExportComments, Exp2dvpExportCommentsView>();
    screens.addView<Exp2dvpExceptions, Exp2dvpExceptionsView>();
    screens.addView<Exp2dvpSettings, Exp2dvpSettingsView>();
}

}  // namespace quorvane::exports
