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

std::string dateText(const platform::Date& date) {
    return date.isEmpty() ? std::string() : date.toMdy();
}

}  // namespace

// --- the batch details ------------------------------------------------------------------------

BatchDetailsView::BatchDetailsView(BatchDetails& model, QWidget* parent)
    : FormView(model, parent), m_details(model) {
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
    auto* range = new QHBoxLayout;
    range->addWidget(valueLabel(this, "lblSOrderNum", std::to_string(header.sordernum)));
    range->addWidget(new QLabel(QStringLiteral("thru"), this));
    range->addWidget(valueLabel(this, "lblEOrderNum", std::to_string(header.eordernum)));
    range->addStretch();
    values->addRow(QStringLiteral("Order Numbers:"), range);
    layout->addLayout(values);

    QPushButton* view = platform::button(this, "cmdViewDetails", "&View Details");
    QPushButton* print = platform::button(this, "cmdPrintDetails", "&Print Details");
    QPushButton* reprint = platform::button(this, "cmdReprint", "&Finish/RePrint",
                                            qtText(kReprintStatusText));
    QPushButton* cards = platform::button(this, "cmdGiftCards", "Reprint &Gift Cards");
    QPushButton* clear = platform::button(this, "cmdClearBatch", "&Clear Batch");
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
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

void BatchOrderListBoxes::refreshBoxes(const BatchOrderList& list) {
    const QSignalBlocker rush(m_rush);
    const QSignalBlocker selected(m_selectedOnly);
    const QSignalBlocker summary(m_summary);
    const QSignalBlocker secondDay(m_secondDay);
    m_rush->setChecked(list.overnightonly());
    m_selectedOnly->setChecked(list.selectedonly());
    m_summary->setChecked(list.packingsummary());
    m_secondDay->setChecked(list.separateSecondDay());
    m_counts->setText(qtText(std::string(kSelectedCaption) + " " + std::to_string(list.fltrdnum()) +
                             " of " + std::to_string(list.fltrdttl())));
    m_total->setText(
        qtText(std::string(kTotalCaption) + " " + std::to_string(list.orderttl())));
}

// --- the order selection ------------------------------------------------------------------

OrderSelectionView::OrderSelectionView(OrderSelection& model, QWidget* parent)
    : FormView(model, parent), m_selection(model) {
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kSelectionHeading)));
    auto* columns = new QLabel(qtText(kSelectionColumns), this);
    columns->setObjectName("lblColumns");
    columns->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(columns);
    m_list = platform::fixedList(this, "lstOrders", 92);
    layout->addWidget(m_list);
    auto* intl = new QLabel(qtText(m_selection.intlCaption()), this);
    intl->setObjectName("lblIntl");
    layout->addWidget(intl);
    m_counts = new QLabel(this);
    m_counts->setObjectName("lblSelected");
    m_total = new QLabel(this);
    m_total->setObjectName("lblTotal");
    layout->addWidget(m_counts);
    layout->addWidget(m_total);

    m_rush = checkBox(this, "chkOvernightOnly", "Show rush orders only?");
    m_selectedOnly = checkBox(this, "chkSelectedOnly", "Show selected orders only?");
    m_summary = checkBox(this, "chkPackingSummary", "Print Packing Summary");
    m_secondDay = checkBox(this, "chkSeparateSecondDay", "Separate Overnight & 2nd Day");
    m_compartments = checkBox(this, "chkCompartments", "Print Component Batch Report");
    m_compartments->setVisible(m_selection.compartmentsOffered());
    m_compartments->setEnabled(m_selection.compartmentsOffered());
    auto* boxes = new QHBoxLayout;
    for (QWidget* box : std::initializer_list<QWidget*>{m_rush, m_selectedOnly, m_summary,
                                                        m_secondDay, m_compartments}) {
        boxes->addWidget(box);
    }
    layout->addLayout(boxes);

    QPushButton* allYes = platform::button(this, "cmdAllYes", "All Yes");
    QPushButton* allNo = platform::button(this, "cmdAllNo", "All No");
    QPushButton* report = platform::button(this, "cmdPrintReport", "Print Report");
    QPushButton* labels = platform::button(this, "cmdPrintLabels", "Print Labels");
    QPushButton* print = platform::button(this, "cmdPrint", qtText(m_selection.printCaption()),
                                          qtText(kPrintTooltip));
    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, kExitTooltip);
    platform::addButtonRow(*layout, {allYes, allNo, report, labels, print, exit});
    platform::chainTabOrder({m_list, m_rush, m_selectedOnly, m_summary, m_secondDay,
                             m_compartments, allYes, allNo, report, labels, print, exit});

    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_selection.setCurrent(row); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        command([this, row] { m_selection.toggle(row); });
    });
    connect(m_rush, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_selection.setOvernightonly(on); }); });
    connect(m_selectedOnly, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_selection.setSelectedonly(on); }); });
    connect(m_summary, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_selection.setPackingsummary(on); }); });
    connect(m_secondDay, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_selection.setSeparateSecondDay(on); }); });
    connect(m_compartments, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_selection.setCompartments(on); }); });
    connectCommand(allYes, static_cast<BatchOrderList&>(m_selection), &BatchOrderList::allYes);
    connectCommand(allNo, static_cast<BatchOrderList&>(m_selection), &BatchOrderList::allNo);
    connectCommand(report, static_cast<BatchOrderList&>(m_selection), &BatchOrderList::printReport);
    connectCommand(labels, static_cast<BatchOrderList&>(m_selection), &BatchOrderList::printLabels);
    connectCommand(print, m_selection, &OrderSelection::print);
    connectCommand(exit, static_cast<BatchOrderList&>(m_selection), &BatchOrderList::exit);
    refresh();
}

void OrderSelectionView::refresh() {
    std::vector<std::string> lines;
    for (const ListedOrder* order : m_selection.shown()) {
        lines.push_back(order->line);
    }
    platform::fillList(*m_list, lines, m_selection.current());
    refreshBoxes(m_selection);
    const QSignalBlocker block(m_compartments);
    m_compartments->setChecked(m_selection.compartments());
}

void OrderSelectionView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        command([this] { m_selection.print(); });
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_list->hasFocus()) {
        const int row = m_list->currentRow();
        command([this, row] { m_selection.toggle(row); });
        return;
    }
    FormView::keyPressEvent(event);
}

void OrderSelectionView::reject() {
    // No close box; Esc presses the print button (keyPressEvent).
}

// --- the reprint ------------------------------------------------------------------------------

OrderReprintView::OrderReprintView(OrderReprint& model, QWidget* parent)
    : FormView(model, parent), m_reprint(model) {
    platform::frameWithoutCloseBox(*this, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kReprintHeading)));
    QStringList headings;
    for (std::string_view caption : OrderReprint::kColumns) {
        headings << qtText(caption);
    }
    m_grid = platform::gridWidget(this, "grdOrders", headings);
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid);
    m_counts = new QLabel(this);
    m_counts->setObjectName("lblSelected");
    m_total = new QLabel(this);
    m_total->setObjectName("lblTotal");
    layout->addWidget(m_counts);
    layout->addWidget(m_total);

    m_rush = checkBox(this, "chkOvernightOnly", "Overnight orders only?");
    m_selectedOnly = checkBox(this, "chkSelectedOnly", "Show selected orders only?");
    m_showPrinted = checkBox(this, "chkShowPrinted", "Show printed orders?");
    m_summary = checkBox(this, "chkPackingSummary", "Print Packing Summary");
    m_secondDay = checkBox(this, "chkSeparateSecondDay", "Separate Overnight & 2nd Day");
    auto* boxes = new QHBoxLayout;
    for (QWidget* box : std::initializer_list<QWidget*>{m_rush, m_selectedOnly, m_showPrinted,
                                                        m_summary, m_secondDay}) {
        boxes->addWidget(box);
    }
    layout->addLayout(boxes);

    QPushButton* allYes = platform::button(this, "cmdAllYes", "All Yes");
    QPushButton* allNo = platform::button(this, "cmdAllNo", "All No");
    QPushButton* report = platform::button(this, "cmdPrintReport", "Print Report");
    QPushButton* labels = platform::button(this, "cmdPrintLabels", "Print Labels");
    QPushButton* sheets = platform::button(this, "cmdCompartments", qtText(kCompartmentCaption));
    sheets->setVisible(m_reprint.compartmentsOffered());
    sheets->setEnabled(m_reprint.compartmentsOffered());
    QPushButton* print = platform::button(this, "cmdPrint", qtText(m_reprint.printCaption()),
                                          qtText(kPrintTooltip));
    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, kExitTooltip);
    platform::addButtonRow(*layout, {allYes, allNo, report, labels, sheets, print, exit});
    platform::chainTabOrder({m_grid, m_rush, m_selectedOnly, m_showPrinted, m_summary,
                             m_secondDay, allYes, allNo, report, labels, sheets, print, exit});

    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_reprint.setCurrent(row); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { command([this, row] { m_reprint.toggle(row); }); });
    connect(m_rush, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_reprint.setOvernightonly(on); }); });
    connect(m_selectedOnly, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_reprint.setSelectedonly(on); }); });
    connect(m_showPrinted, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_reprint.setShowprintedorders(on); }); });
    connect(m_summary, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_reprint.setPackingsummary(on); }); });
    connect(m_secondDay, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_reprint.setSeparateSecondDay(on); }); });
    connectCommand(allYes, static_cast<BatchOrderList&>(m_reprint), &BatchOrderList::allYes);
    connectCommand(allNo, static_cast<BatchOrderList&>(m_reprint), &BatchOrderList::allNo);
    connectCommand(report, static_cast<BatchOrderList&>(m_reprint), &BatchOrderList::printReport);
    connectCommand(labels, static_cast<BatchOrderList&>(m_reprint), &BatchOrderList::printLabels);
    connectCommand(sheets, m_reprint, &OrderReprint::compartmentSheets);
    connectCommand(print, m_reprint, &OrderReprint::print);
    connectCommand(exit, static_cast<BatchOrderList&>(m_reprint), &BatchOrderList::exit);
    refresh();
}

void OrderReprintView::refresh() {
    struct Column {
        bool editable = false;
        bool number = false;
    };
    static const Column columns[] = {{}, {false, true}, {}, {}, {}, {false, true}, {}, {}};
    const QSignalBlocker block(m_grid);
    platform::fillGrid(
        *m_grid, static_cast<int>(m_reprint.fltrdttl()), columns,
        [this](size_t row, size_t column) { return m_reprint.cell(static_cast<int>(row), column); },
        m_reprint.current());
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
    refreshBoxes(m_reprint);
    const QSignalBlocker printed(m_showPrinted);
    m_showPrinted->setChecked(m_reprint.showprintedorders());
}

bool OrderReprintView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (m_grid->currentColumn() == 0) {
            char typed = 0;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                typed = '\r';
            } else if (key->text() == QStringLiteral("y") || key->text() == QStringLiteral("n")) {
                typed = key->text().toLatin1().front();
            }
            if (typed != 0) {
                command([this, typed] { m_reprint.statusKey(typed); });
                return true;
            }
        }
    }
    return FormView::eventFilter(watched, event);
}

void OrderReprintView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        command([this] { m_reprint.print(); });
        return;
    }
    FormView::keyPressEvent(event);
}

void OrderReprintView::reject() {
    // The close box leaves without printing; Esc presses the print button (keyPressEvent).
    command([this] { m_reprint.exit(); });
}

void registerBatchDetailsViews(platform::Screens& screens) {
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
