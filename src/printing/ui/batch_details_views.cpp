/*
 * Builds the windows for a batch's details, for selecting orders and for reprinting them, and ties
 * their widgets to the models. A click or toggle becomes a call on the model, mostly inside
 * command(), and refresh() copies the model's state back with signals blocked, so that the copy
 * isn't taken for user input. The two list windows share a base class that makes the counters,
 * boxes and buttons but leaves the placing of boxes and buttons to the derived constructor. That
 * constructor has to call addCounters() and makeBoxes() before its first refresh(), because
 * refreshShared() uses those widgets without a null check.
 */
#include "printing/ui/batch_details_views.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::printing {

using platform::qtText;

namespace {

// The box belongs to `parent`, which deletes it; the caller still has to connect it and put it in
// a layout. Name and caption are read as Latin-1, so the literals must stay within that character
// set.
QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* valueLabel(QWidget* parent, const char* name, const std::string& text) {
    auto* label = new QLabel(qtText(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// An empty date becomes blank text and never reaches toMdy().
std::string dateText(const platform::Date& date) {
    return date.isEmpty() ? std::string() : date.toMdy();
}

}  // namespace

// --- the batch details ------------------------------------------------------------------------

BatchDetailsView::BatchDetailsView(BatchDetails& model, QWidget* parent)
    : FormView(model, parent), m_details(model) {
    // The header is read once, while the window is built. The labels aren't kept as members and
    // this class has no refresh of its own, so they go on showing the values from that moment.
    setWindowTitle(qtText(m_details.caption()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(BatchDetails::kHeading)));
    const BatchHeaderValues& header = m_details.header();
    auto* values = new QFormLayout;
    values->addRow(QStringLiteral("Batch No:"),
                   valueLabel(this, "lblBatchNo", std::to_string(header.psbatchnum)));
    values->addRow(QStringLiteral("Printed Date:"),
                   valueLabel(this, "lblPrtDate", dateText(header.prtdate)));
    values->addRow(QStringLiteral("Print Time:"), valueLabel(this, "lblPrtTime", header.prttime));
    values->addRow(QStringLiteral("Number of Orders Attempted:"),
                   valueLabel(this, "lblTotalAtt", std::to_string(header.totalatt)));
    values->addRow(QStringLiteral("Number of Orders Printed:"),
                   valueLabel(this, "lblTotalPrted", std::to_string(header.totalprted)));
    // Both ends of the range share one form row: 100 and 250 read "100 thru 250". The stretch at
    // the end keeps the three labels together on the left.
    auto* range = new QHBoxLayout;
    range->addWidget(valueLabel(this, "lblSOrderNum", std::to_string(header.sordernum)));
    range->addWidget(new QLabel(QStringLiteral("thru"), this));
    range->addWidget(valueLabel(this, "lblEOrderNum", std::to_string(header.eordernum)));
    range->addStretch();
    values->addRow(QStringLiteral("Order Numbers:"), range);
    layout->addLayout(values);

    // The letter after each ampersand is the button's Alt shortcut: V, P, F, G and C. A new button
    // needs a letter not yet used here, because Qt treats a shared one as ambiguous and clicks
    // neither button.
    QPushButton* view = platform::button(this, "cmdViewDetails", "&View Details");
    QPushButton* print = platform::button(this, "cmdPrintDetails", "&Print Details");
    QPushButton* reprint =
        platform::button(this, "cmdReprint", "&Finish/RePrint", qtText(kReprintStatusText));
    QPushButton* cards = platform::button(this, "cmdGiftCards", "Reprint &Gift Cards");
    QPushButton* clear = platform::button(this, "cmdClearBatch", "&Clear Batch");
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    // The row and the tab chain list the buttons separately, so a button added to one has to be
    // added to the other at the same place.
    platform::addButtonRow(*layout, {view, print, reprint, cards, clear, exit});
    platform::chainTabOrder({view, print, reprint, cards, clear, exit});
    platform::addStatusBar(*layout, this);
    connectCommand(view, m_details, &BatchDetails::viewDetails);
    connectCommand(print, m_details, &BatchDetails::printDetails);
    connectCommand(reprint, m_details, &BatchDetails::finishReprint);
    connectCommand(cards, m_details, &BatchDetails::reprintGiftCards);
    connectCommand(clear, m_details, &BatchDetails::clearBatch);
    connectCommand(exit, m_details, &BatchDetails::exit);
}

// --- what the two lists share ---------------------------------------------------------------

BatchOrderListView::BatchOrderListView(BatchOrderList& model, QWidget* parent)
    : FormView(model, parent), m_list(model) {}

// Makes the labels without text; refreshShared() fills them in. The order of the two addWidget()
// calls sets the order on screen.
void BatchOrderListView::addCounters(QBoxLayout& layout) {
    m_counts = new QLabel(this);
    m_counts->setObjectName("lblSelected");
    m_total = new QLabel(this);
    m_total->setObjectName("lblTotal");
    layout.addWidget(m_counts);
    layout.addWidget(m_total);
}

// The boxes are only created and connected here. Each derived view places them itself, since the
// reprint puts a box of its own between the shared ones.
void BatchOrderListView::makeBoxes(const char* rushCaption) {
    m_rush = checkBox(this, "chkOvernightOnly", rushCaption);
    m_selectedOnly = checkBox(this, "chkSelectedOnly", "Show selected orders only?");
    m_summary = checkBox(this, "chkPackingSummary", "Print Packing Summary");
    m_secondDay = checkBox(this, "chkSeparateSecondDay", "Separate Overnight & 2nd Day");
    // QCheckBox::toggled fires for setChecked() in code as well as for a click, which is why
    // refreshShared() blocks these boxes while it sets them. The inner lambda copies `on`, so it
    // doesn't depend on the slot's argument.
    connect(m_rush, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_list.setOvernightonly(on); }); });
    connect(m_selectedOnly, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_list.setSelectedonly(on); }); });
    connect(m_summary, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_list.setPackingsummary(on); }); });
    connect(m_secondDay, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_list.setSeparateSecondDay(on); }); });
}

// The returned struct holds plain pointers to buttons that this view owns as their parent; the
// caller places them in a row and in the tab chain.
BatchOrderListView::Buttons BatchOrderListView::makeButtons(const std::string& printCaption) {
    Buttons made;
    made.allYes = platform::button(this, "cmdAllYes", "All Yes");
    made.allNo = platform::button(this, "cmdAllNo", "All No");
    made.report = platform::button(this, "cmdPrintReport", "Print Report");
    made.labels = platform::button(this, "cmdPrintLabels", "Print Labels");
    made.print = platform::button(this, "cmdPrint", qtText(printCaption), qtText(kPrintTooltip));
    made.exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, kExitTooltip);
    connectCommand(made.allYes, m_list, &BatchOrderList::allYes);
    connectCommand(made.allNo, m_list, &BatchOrderList::allNo);
    connectCommand(made.report, m_list, &BatchOrderList::printReport);
    connectCommand(made.labels, m_list, &BatchOrderList::printLabels);
    // Goes through the virtual print(), so each derived view reaches its own model's command. The
    // call happens on a click, after construction, when the derived override is in place; calling
    // print() directly from this class's constructor would not reach it.
    connectCommand(made.print, [this] { print(); });
    connectCommand(made.exit, m_list, &BatchOrderList::exit);
    return made;
}

// The blockers last until the function returns. Without them each setChecked() that changes a box
// would emit toggled and run the model's setter again from inside the refresh.
void BatchOrderListView::refreshShared() {
    const QSignalBlocker rush(m_rush);
    const QSignalBlocker selected(m_selectedOnly);
    const QSignalBlocker summary(m_summary);
    const QSignalBlocker secondDay(m_secondDay);
    m_rush->setChecked(m_list.overnightonly());
    m_selectedOnly->setChecked(m_list.selectedonly());
    m_summary->setChecked(m_list.packingsummary());
    m_secondDay->setChecked(m_list.separateSecondDay());
    // With fltrdnum() at 3 and fltrdttl() at 12 the first counter ends in "3 of 12". The second
    // counter shows orderttl(), a separate number that isn't derived from these two.
    m_counts->setText(qtText(std::string(kSelectedCaption) + " " +
                             std::to_string(m_list.fltrdnum()) + " of " +
                             std::to_string(m_list.fltrdttl())));
    m_total->setText(qtText(std::string(kTotalCaption) + " " + std::to_string(m_list.orderttl())));
}

// Esc is used up here and not passed to the base handler, so the key prints instead of dismissing
// the window. Derived views that override this must hand on the keys they don't use, or Esc loses
// this meaning.
void BatchOrderListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        command([this] { print(); });
        return;
    }
    FormView::keyPressEvent(event);
}

// --- the order selection ------------------------------------------------------------------

OrderSelectionView::OrderSelectionView(OrderSelection& model, QWidget* parent)
    : BatchOrderListView(model, parent), m_selection(model) {
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kSelectionHeading)));
    auto* columns = new QLabel(qtText(kSelectionColumns), this);
    columns->setObjectName("lblColumns");
    // Each order is one ready-made string in the list, so the caption line needs a fixed-width
    // font for its columns to stand above the matching parts of the rows.
    columns->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(columns);
    m_orders = platform::fixedList(this, "lstOrders", 92);
    layout->addWidget(m_orders);
    auto* intl = new QLabel(qtText(m_selection.intlCaption()), this);
    intl->setObjectName("lblIntl");
    layout->addWidget(intl);
    addCounters(*layout);

    makeBoxes("Show rush orders only?");
    m_compartments = checkBox(this, "chkCompartments", "Print Component Batch Report");
    // When the report isn't offered the box is hidden and disabled but still created, so refresh()
    // and the tab chain can use it without a null check.
    m_compartments->setVisible(m_selection.compartmentsOffered());
    m_compartments->setEnabled(m_selection.compartmentsOffered());
    connect(m_compartments, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_selection.setCompartments(on); }); });
    auto* boxes = new QHBoxLayout;
    for (QWidget* box : std::initializer_list<QWidget*>{m_rush, m_selectedOnly, m_summary,
                                                        m_secondDay, m_compartments}) {
        boxes->addWidget(box);
    }
    layout->addLayout(boxes);

    const Buttons buttons = makeButtons(m_selection.printCaption());
    platform::addButtonRow(*layout, {buttons.allYes, buttons.allNo, buttons.report, buttons.labels,
                                     buttons.print, buttons.exit});
    // Tab goes from the list through the boxes, in their order on screen, to the buttons.
    platform::chainTabOrder({m_orders, m_rush, m_selectedOnly, m_summary, m_secondDay,
                             m_compartments, buttons.allYes, buttons.allNo, buttons.report,
                             buttons.labels, buttons.print, buttons.exit});

    // Moving through the list only records the row and doesn't go through command(). Qt reports -1
    // when no row is current, and that value is passed on as it is.
    connect(m_orders, &QListWidget::currentRowChanged, this,
            [this](int row) { m_selection.setCurrent(row); });
    connect(m_orders, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The item is turned into its row number before the command starts, so the command carries
        // a plain index and not a pointer to an item that may not outlive a refill of the list.
        const int row = m_orders->row(item);
        command([this, row] { m_selection.toggle(row); });
    });
    // The first fill has to come last, because refresh() touches the list, the counters and every
    // box made above.
    refresh();
}

// List rows follow the order of shown(), so a row number is an index into that sequence. With
// three orders shown the rows are 0 to 2, and a double-click on the third sends toggle(2).
// Filtering changes which order a number means, so row numbers must not be kept across a refresh.
void OrderSelectionView::refresh() {
    std::vector<std::string> lines;
    for (const ListedOrder* order : m_selection.shown()) {
        lines.push_back(order->line);
    }
    platform::fillList(*m_orders, lines, m_selection.current());
    refreshShared();
    // refreshShared() blocks only the four shared boxes, so this one needs its own blocker.
    const QSignalBlocker block(m_compartments);
    m_compartments->setChecked(m_selection.compartments());
}

void OrderSelectionView::keyPressEvent(QKeyEvent* event) {
    // Return is the main key and Enter the one on the keypad. They flip a line only while the list
    // has the focus; otherwise the key goes to the base class, as Esc does in every case.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_orders->hasFocus()) {
        const int row = m_orders->currentRow();
        command([this, row] { m_selection.toggle(row); });
        return;
    }
    BatchOrderListView::keyPressEvent(event);
}

// The empty body replaces the base behaviour, so a request to dismiss the window changes neither
// the window nor the model.
void OrderSelectionView::reject() {
    // No close box; Esc presses the print button (keyPressEvent).
}

// --- the reprint ------------------------------------------------------------------------------

OrderReprintView::OrderReprintView(OrderReprint& model, QWidget* parent)
    : BatchOrderListView(model, parent), m_reprint(model) {
    // A window without a caption of its own; its close box leaves without printing.
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kReprintHeading)));
    QStringList headings;
    // The grid gets one column for each entry of kColumns, in that order. The `columns` table in
    // refresh() describes the same columns by position, so the two have to be changed together.
    for (std::string_view caption : OrderReprint::kColumns) {
        headings << qtText(caption);
    }
    m_grid = platform::gridWidget(this, "grdOrders", headings);
    // Lets eventFilter() see key presses before the grid handles them itself.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid);
    addCounters(*layout);

    makeBoxes("Overnight orders only?");
    m_showPrinted = checkBox(this, "chkShowPrinted", "Show printed orders?");
    connect(m_showPrinted, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_reprint.setShowprintedorders(on); }); });
    auto* boxes = new QHBoxLayout;
    // The box for printed orders stands in the middle of the shared ones, and the tab chain below
    // repeats this order.
    for (QWidget* box : std::initializer_list<QWidget*>{m_rush, m_selectedOnly, m_showPrinted,
                                                        m_summary, m_secondDay}) {
        boxes->addWidget(box);
    }
    layout->addLayout(boxes);

    const Buttons buttons = makeButtons(m_reprint.printCaption());
    QPushButton* sheets = platform::button(this, "cmdCompartments", qtText(kCompartmentCaption));
    // As with the buttons' tab order, the sheet button is always present in code; when it isn't
    // offered it is both hidden and disabled.
    sheets->setVisible(m_reprint.compartmentsOffered());
    sheets->setEnabled(m_reprint.compartmentsOffered());
    connectCommand(sheets, m_reprint, &OrderReprint::compartmentSheets);
    platform::addButtonRow(*layout, {buttons.allYes, buttons.allNo, buttons.report, buttons.labels,
                                     sheets, buttons.print, buttons.exit});
    platform::chainTabOrder({m_grid, m_rush, m_selectedOnly, m_showPrinted, m_summary, m_secondDay,
                             buttons.allYes, buttons.allNo, buttons.report, buttons.labels, sheets,
                             buttons.print, buttons.exit});

    // The four arguments are the new row and column and the previous row and column; only the new
    // row matters to the model. It is -1 when no cell is current.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_reprint.setCurrent(row); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { command([this, row] { m_reprint.toggle(row); }); });
    refresh();
}

void OrderReprintView::refresh() {
    // Describes the grid columns by position. Counting from zero, columns 1 and 5 are numbers, and
    // none is marked editable: the status changes through statusKey() and toggle(), not by typing
    // into a cell.
    struct Column {
        bool editable = false;
        bool number = false;
    };
    static const Column columns[] = {{}, {false, true}, {}, {}, {}, {false, true}, {}, {}};
    // Filling the grid can move its current cell. Unblocked, that would send passing row numbers
    // to setCurrent() and overwrite the row that is about to be restored.
    const QSignalBlocker block(m_grid);
    platform::fillGrid(
        *m_grid, static_cast<int>(m_reprint.fltrdttl()), columns,
        [this](size_t row, size_t column) { return m_reprint.cell(static_cast<int>(row), column); },
        m_reprint.current());
    // Rows not yet printed keep the normal text colour and the others take the palette's disabled
    // one, so both follow the user's theme. This runs after fillGrid() because it colours the
    // items found in the cells; item() returns null for a cell without one.
    const QColor notPrinted = palette().color(QPalette::Text);
    const QColor muted = palette().color(QPalette::Disabled, QPalette::Text);
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QColor colour = m_reprint.notPrintedRow(row) ? notPrinted : muted;
        for (int column = 0; column < m_grid->columnCount(); ++column) {
            if (QTableWidgetItem* item = m_grid->item(row, column)) {
                item->setForeground(colour);
            }
        }
    }
    refreshShared();
    const QSignalBlocker printed(m_showPrinted);
    m_showPrinted->setChecked(m_reprint.showprintedorders());
}

// Takes over a few keys while the current cell is in column 0. Enter becomes '\r', and a typed "y"
// or "n" is passed as that character; the comparison is case-sensitive. Returning true keeps the
// grid from handling the key as well, while everything else goes on to the base class.
bool OrderReprintView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress && m_grid->currentColumn() == 0) {
        auto* key = static_cast<QKeyEvent*>(event);
        char typed = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            typed = '\r';
        } else if (key->text() == QStringLiteral("y") || key->text() == QStringLiteral("n")) {
            // The text is known to be exactly one character here, so front() has something to
            // read.
            typed = key->text().toLatin1().front();
        }
        if (typed != 0) {
            command([this, typed] { m_reprint.statusKey(typed); });
            return true;
        }
    }
    return BatchOrderListView::eventFilter(watched, event);
}

// Runs the model's exit command instead of closing the window directly, so the model takes part in
// the leaving.
void OrderReprintView::reject() {
    // The close box leaves without printing; Esc presses the print button (keyPressEvent).
    command([this] { m_reprint.exit(); });
}

void registerBatchDetailsViews(platform::Screens& screens) {
    // The cast gives null when the host isn't the Qt one, and then nothing is registered and no
    // error is raised. On a Qt host each model type is paired with the view to build for it.
    auto* qt = dynamic_cast<platform::QtScreens*>(&screens);
    if (qt == nullptr) {
        return;
    }
    qt->addView<BatchDetails, BatchDetailsView>();
    qt->addView<BatchOrdersBrowse, core::TableGridView>();
    qt->addView<OrderSelection, OrderSelectionView>();
    qt->addView<OrderReprint, OrderReprintView>();
}

}  // namespace quorvane::printing
