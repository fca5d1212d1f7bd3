/*
 * Builds the pending-orders screen and ties its widgets to the model, which supplies the rows, the
 * current row, the count line, the filter state and the typed number. User input goes from a
 * signal or the Enter key into a method of the model, and refresh() carries the model's state back
 * to the widgets. The view keeps no order data of its own.
 */
#include "release/ui/release_pending_orders_view.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "release/ui/order_list_grid.h"

namespace quorvane::release {

using platform::qtText;

ReleasePendingOrdersView::ReleasePendingOrdersView(ReleasePendingOrders& model, QWidget* parent)
    : FormView(model, parent), m_orders(model) {
    setWindowTitle(qtText(ReleasePendingOrders::kHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        platform::headingLabel(this, qtText(ReleasePendingOrders::kHeading), "lblTitle"));
    m_grid = orderListGrid(this);
    layout->addWidget(m_grid);

    auto* countRow = new QHBoxLayout;
    // Qt deletes a child with its parent, so widgets made with `this` need no delete here.
    m_count = new QLabel(this);
    m_count->setObjectName("lblSelected");
    countRow->addWidget(m_count);
    m_selectedOnly = new QCheckBox(QStringLiteral("Display selected orders only"), this);
    m_selectedOnly->setObjectName("chkSelectedOnly");
    countRow->addWidget(m_selectedOnly);
    countRow->addStretch();
    layout->addLayout(countRow);

    auto* by = new QGroupBox(QStringLiteral("Select Orders by:"), this);
    by->setObjectName("grpSelectBy");
    auto* byRow = new QHBoxLayout(by);
    QPushButton* nonCc = platform::button(this, "cmdNonCC", "All non-CC Only");
    QPushButton* cards = platform::button(this, "cmdCreditCards", "Credit Cards Only");
    QPushButton* holdCodes = platform::button(this, "cmdHoldCodeFilter", "Hold Code Filter");
    auto* numberLabel = new QLabel(QStringLiteral("Order Number:"), this);
    m_orderNumber = new QLineEdit(this);
    m_orderNumber->setObjectName("txtOrderNumber");
    numberLabel->setBuddy(m_orderNumber);
    // The list type is spelled out because buttons, a label and a line edit are different pointer
    // types, from which a braced list deduces no common one.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{nonCc, cards, holdCodes, numberLabel, m_orderNumber}) {
        byRow->addWidget(widget);
    }
    layout->addWidget(by);

    QPushButton* allYes = platform::button(this, "cmdAllYes", "All Yes");
    QPushButton* allNo = platform::button(this, "cmdAllNo", "All No");
    QPushButton* view = platform::button(this, "cmdViewOrder", "View Order");
    QPushButton* report = platform::button(this, "cmdPrintReport", "Print Report");
    QPushButton* release = platform::button(this, "cmdRelease", "Release");
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Close screen."));
    platform::addButtonRow(*layout, {allYes, allNo, view, report, release, exit});
    platform::addStatusBar(*layout, this);
    // Tab follows the order on screen, grid first; a new control needs its place in this list too.
    platform::chainTabOrder({m_grid, m_selectedOnly, nonCc, cards, holdCodes, m_orderNumber, allYes,
                             allNo, view, report, release, exit});

    // Moving through the grid only tells the model the current row and flips nothing. The row is
    // -1 when the grid has no current cell.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_orders.setCurrent(row); });
    // The column is ignored, so a click anywhere in a row flips it.
    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int) { command([this, row] { m_orders.toggle(row); }); });
    connect(m_selectedOnly, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_orders.setDisplaySelectedOnly(on); }); });
    connect(m_orderNumber, &QLineEdit::returnPressed, this, [this] {
        // The text is copied before the command runs, so the lambda does not depend on the box,
        // which refresh() rewrites.
        const std::string typed = platform::stdText(m_orderNumber->text());
        command([this, typed] { m_orders.keyOrderNumber(typed); });
        m_orderNumber->setFocus();
    });
    connectCommand(nonCc, m_orders, &ReleasePendingOrders::selectNonCreditCard);
    connectCommand(cards, m_orders, &ReleasePendingOrders::selectCreditCards);
    connectCommand(holdCodes, m_orders, &ReleasePendingOrders::holdCodeFilter);
    connectCommand(allYes, m_orders, &ReleasePendingOrders::allYes);
    connectCommand(allNo, m_orders, &ReleasePendingOrders::allNo);
    connectCommand(view, m_orders, &ReleasePendingOrders::viewOrder);
    connectCommand(report, m_orders, &ReleasePendingOrders::printReport);
    connectCommand(release, m_orders, &ReleasePendingOrders::release);
    connectCommand(exit, m_orders, &ReleasePendingOrders::exit);
    // Has to stay last: refresh() uses the grid, count label, check box and number box, which must
    // exist by then.
    refresh();
}

void ReleasePendingOrdersView::refresh() {
    showOrderList(*m_grid, m_orders.rows(), m_orders.current());
    m_count->setText(qtText(m_orders.countLine()));
    // setChecked() emits toggled when the state changes. If the model had cleared the filter while
    // the box was ticked, the signal would call setDisplaySelectedOnly(false) from inside the
    // refresh; the blocker holds it back until the function returns.
    const QSignalBlocker block(m_selectedOnly);
    m_selectedOnly->setChecked(m_orders.displaySelectedOnly());
    platform::showText(*m_orderNumber, m_orders.orderNumberText());
}

void ReleasePendingOrdersView::keyPressEvent(QKeyEvent* event) {
    // A line edit passes Enter on to its parent after returnPressed, so without the focus test a
    // number typed in the box could flip the current row as well.
    if (isEnterKey(*event) && m_grid->hasFocus()) {
        const int at = m_grid->currentRow();
        command([this, at] { m_orders.toggle(at); });
        // The key is used up here; the base class sees every other key, and Enter pressed outside
        // the grid.
        return;
    }
    FormView::keyPressEvent(event);
}

}  // namespace quorvane::release
