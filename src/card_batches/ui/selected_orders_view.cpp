/*
 * Draws the selected-orders list and turns clicks and keys into calls on the SelectedOrders model.
 * The constructor builds and wires the widgets, then ends with a refresh that fills them. The
 * state stays in the model: handlers ask it to change, and refresh copies its lines, current row,
 * counts and refund flag back into the widgets.
 */
#include "card_batches/ui/selected_orders_view.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::card_batches {

using platform::qtText;

SelectedOrdersView::SelectedOrdersView(SelectedOrders& model, QWidget* parent)
    : FormView(model, parent), m_orders(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(m_orders.title()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(m_orders.title()), "lblTitle"));
    // The column heading is one plain text line above the list, so it needs a fixed-width font for
    // its columns to stand over those of the rows.
    auto* heading = new QLabel(qtText(SelectedOrders::kHeading), this);
    heading->setObjectName("lblColumns");
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(heading);
    m_list = platform::fixedList(this, "lstOrders", 120);
    layout->addWidget(m_list);
    m_count = new QLabel(this);
    m_count->setObjectName("lblSelected");
    layout->addWidget(m_count);

    QPushButton* allYes = platform::button(this, "cmdAllYes", "All Yes");
    QPushButton* allNo = platform::button(this, "cmdAllNo", "All No");
    m_refunds = new QCheckBox(QStringLiteral("Include Refunds"), this);
    m_refunds->setObjectName("chkIncludeRefunds");
    QPushButton* labels = platform::button(this, "cmdPrintLabels", "Print Labels");
    QPushButton* report = platform::button(this, "cmdPrintReport", "Print Report");
    QPushButton* view = platform::button(this, "cmdViewOrder", "View Order");
    view->setToolTip(QStringLiteral("Under Construction"));
    view->setStatusTip(QStringLiteral("View highlighted order."));
    QPushButton* process = platform::button(this, "cmdProcess", qtText(m_orders.mainCaption()));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Close screen."));
    auto* row = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{allYes, allNo, m_refunds, labels, report,
                                                           view, process, exit}) {
        row->addWidget(widget);
    }
    layout->addLayout(row);
    platform::addStatusBar(*layout, this);

    // Row movement goes straight to the model, while the other handlers here go through command or
    // connectCommand.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int current) { m_orders.setCurrent(current); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The item is turned into its row number at once and captured by value, because toggle
        // works on the position within lines().
        const int at = m_list->row(item);
        command([this, at] { m_orders.toggle(at); });
    });
    connect(m_refunds, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_orders.setIncludeRefunds(on); }); });
    connectCommand(allYes, m_orders, &SelectedOrders::allYes);
    connectCommand(allNo, m_orders, &SelectedOrders::allNo);
    connectCommand(labels, m_orders, &SelectedOrders::printLabels);
    connectCommand(report, m_orders, &SelectedOrders::printReport);
    connectCommand(view, m_orders, &SelectedOrders::viewOrder);
    connectCommand(process, m_orders, &SelectedOrders::mainAction);
    connectCommand(exit, m_orders, &SelectedOrders::exit);
    // Comes last because refresh uses the list, the count label and the refund box, which must
    // exist by then.
    refresh();
}

void SelectedOrdersView::refresh() {
    platform::fillList(*m_list, m_orders.lines(), m_orders.current());
    m_count->setText(qtText(std::string(SelectedOrders::kSelectedCaption) + " " +
                            std::to_string(m_orders.numselected()) + " of " +
                            std::to_string(m_orders.totalrecs())));
    // setChecked emits toggled when the state changes, which would send setIncludeRefunds back to
    // the model as a new command; the blocker keeps a refresh from looking like a click.
    const QSignalBlocker block(m_refunds);
    m_refunds->setChecked(m_orders.includeRefunds());
}

void SelectedOrdersView::keyPressEvent(QKeyEvent* event) {
    // Return and the keypad's Enter flip a line only while the list has the focus; with the focus
    // elsewhere the key goes on to FormView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_list->hasFocus()) {
        const int at = m_list->currentRow();
        command([this, at] { m_orders.toggle(at); });
        return;
    }
    FormView::keyPressEvent(event);
}

void SelectedOrdersView::reject() {
    // No close box and no Escape: the exit button leaves the screen.
}

}  // namespace quorvane::card_batches
