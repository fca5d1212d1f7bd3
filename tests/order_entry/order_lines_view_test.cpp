#include "order_entry/ui/order_lines_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "order_entry/order_fixture.h"
#include "order_entry/order_line_entry.h"
#include "order_entry/order_state.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderLineEntry;
using order_entry::OrderLinesView;
using order_entry::OrderState;

/// A new order with its first line started and its lines shown in their own window.
struct KeyedOrder {
    KeyedOrder(core::Session& s, OrderState started)
        : order(std::move(started)), entry(s, order), view(startLine(entry)) {}
    static OrderLineEntry& startLine(OrderLineEntry& lines) {
        (void)lines.additemtempline();
        return lines;
    }
    OrderState order;
    OrderLineEntry entry;
    OrderLinesView view;
};

class OrderLinesViewTest : public QtTestApplication, public OrderFixtureTest {
protected:
    /// A new order (shipping kept as typed) keyed in its active window, the cursor placed
    /// in the item field of its first line.
    std::unique_ptr<KeyedOrder> keyedOrder(core::Session& s) {
        OrderState order = newOrder(s);
        order.set("noshpcost", platform::Value(true));
        auto keyed = std::make_unique<KeyedOrder>(s, std::move(order));
        keyed->view.show();
        keyed->view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&keyed->view));
        keyed->view.placeFocus();
        return keyed;
    }
    /// Types keys where the keyboard focus stands now, as a user typing on.
    static void typeAtFocus(const QString& text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
    }
    static void pressAtFocus(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    }
    /// Keys typed faster than the screen answers: all of them are queued on the window
    /// before the first is handled, and each reaches the widget that holds the cursor when
    /// its turn comes, as the window system delivers them.
    static void typeAhead(QWidget& window, const QString& keys) {
        QWindow* target = window.windowHandle();
        ASSERT_NE(target, nullptr);
        for (const QChar c : keys) {
            int key = 0;
            if (c == QLatin1Char('\r')) {
                key = Qt::Key_Return;
            } else if (c == QLatin1Char('\t')) {
                key = Qt::Key_Tab;
            } else if (c == QLatin1Char('-')) {
                key = Qt::Key_Minus;
            } else if (c.isDigit()) {
                key = Qt::Key_0 + c.digitValue();
            } else {
                key = Qt::Key_A + (c.toUpper().unicode() - u'A');
            }
            const QString text(c);
            QCoreApplication::postEvent(target,
                                        new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
            QCoreApplication::postEvent(
                target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
        }
    }
    static std::string focusName() {
        QWidget* focus = QApplication::focusWidget();
        return focus == nullptr ? std::string() : focus->objectName().toStdString();
    }
};

TEST_P(OrderLinesViewTest, AnOrderKeyedThroughTheLineCycle) {
    core::Session& s = startSession();
    const std::unique_ptr<KeyedOrder> keyed = keyedOrder(s);
    OrderState& order = keyed->order;
    OrderLinesView& view = keyed->view;
    int changes = 0;
    view.setOnChanged([&changes] { ++changes; });
    EXPECT_EQ(focusName(), "txtItem46");

    // A fixed-price item: Enter in the quantity goes straight to a new line.
    typeAtFocus("a10");
    EXPECT_EQ(child<QLineEdit>(view, "txtItem46").text(), "A10");
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(focusName(), "txtQuanto47");
    EXPECT_EQ(child<QLineEdit>(view, "txtItemtemp69").text(), "Plain cup");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeAtFocus("3");
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(focusName(), "txtItem46");

    // An editable price: Enter in the quantity stops in the price, Enter there goes on.
    typeAtFocus("A100");
    pressAtFocus(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "txtQuanto47");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeAtFocus("2");
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(focusName(), "txtIt_unlist48");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeAtFocus("15");
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(focusName(), "txtItem46");

    // Tab through discount and gift wrap: leaving the gift wrap starts the next line.
    typeAtFocus("A100");
    pressAtFocus(Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeAtFocus("1");
    pressAtFocus(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "txtIt_unlist48");
    pressAtFocus(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "txtDiscount49");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeAtFocus("10");
    pressAtFocus(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "txtGiftwrap50");
    typeAtFocus("b");
    pressAtFocus(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "txtItem46");

    // A negative quantity is refused on a sale; the cursor stays in the quantity.
    typeAtFocus("A10");
    pressAtFocus(Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeAtFocus("-4");
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(focusName(), "txtQuanto47");
    EXPECT_EQ(child<QLineEdit>(view, "txtQuanto47").text(), "1");
    pressAtFocus(Qt::Key_Return);
    EXPECT_EQ(focusName(), "txtItem46");

    EXPECT_EQ(
        lineRows(s, {"item", "quanto", "it_unlist", "discount", "giftwrap"}),
        (std::vector<std::string>{"A10|3|9.00|0.00|", "A100|2|15.00|0.00|", "A100|1|12.00|10.00|B",
                                  "A10|1|9.00|0.00|", "|1|0.00|0.00|"}));
    EXPECT_EQ(order.number("subtotal"), platform::Decimal::parseOrThrow("76.80"));
    auto& grid = child<QTableWidget>(view, "grdItemlist");
    ASSERT_EQ(grid.rowCount(), 5);
    // Active lines in entry order, the new blank line last and current.
    EXPECT_EQ(grid.item(4, 0)->text(), "");
    EXPECT_EQ(grid.currentRow(), 4);
    EXPECT_EQ(grid.item(1, 7)->text(), "    30.00");
    EXPECT_EQ(grid.item(2, 7)->text(), "    10.80");
    EXPECT_GT(changes, 0);
    EXPECT_EQ(messages(),
              std::vector<std::string>{std::string(order_entry::kPositiveQuantityText)});

    // "Customer Request" on a line picked in the grid greys it in the grid.
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (grid.item(row, 0)->text() == "A100" && grid.item(row, 3)->text().trimmed() == "15.00") {
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                              grid.visualItemRect(grid.item(row, 0)).center());
        }
    }
    EXPECT_EQ(child<QLineEdit>(view, "txtIt_unlist48").text(), "15.00");
    child<QPushButton>(view, "Command2").click();
    EXPECT_EQ(focusName(), "txtItem46");
    bool greyed = false;
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (grid.item(row, 9)->text() == "D") {
            greyed = grid.item(row, 0)->font().italic() &&
                     grid.item(row, 0)->foreground().color() == QColor(128, 128, 128);
        }
    }
    EXPECT_TRUE(greyed);
    EXPECT_EQ(order.number("subtotal"), platform::Decimal::parseOrThrow("46.80"));
}

TEST_P(OrderLinesViewTest, KeysTypedAheadAllLandInTheirFields) {
    core::Session& s = startSession();
    const std::unique_ptr<KeyedOrder> keyed = keyedOrder(s);
    OrderState& order = keyed->order;
    OrderLinesView& view = keyed->view;
    ASSERT_EQ(focusName(), "txtItem46");

    // Four lines keyed in one burst: a fixed price (Enter goes to the next line), an
    // editable price (Enter stops there first), a refused negative quantity (set to 1, the
    // cursor stays for the next Enter), and Tab through discount and gift wrap.
    typeAhead(view, QStringLiteral("a10\r3\r"
                                   "A100\t2\r15\r"
                                   "A10\r-4\r\r"
                                   "a100\t\t\t5\tc\t"
                                   "A1"));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    EXPECT_EQ(
        lineRows(s, {"item", "quanto", "it_unlist", "discount", "giftwrap"}),
        (std::vector<std::string>{"A10|3|9.00|0.00|", "A100|2|15.00|0.00|", "A10|1|9.00|0.00|",
                                  "A100|1|12.00|5.00|C", "|1|0.00|0.00|"}));
    EXPECT_EQ(messages(),
              std::vector<std::string>{std::string(order_entry::kPositiveQuantityText)});
    // The last keys wait in the new line's item field.
    EXPECT_EQ(focusName(), "txtItem46");
    EXPECT_EQ(child<QLineEdit>(view, "txtItem46").text(), "A1");
    EXPECT_EQ(order.number("subtotal"), platform::Decimal::parseOrThrow("77.40"));
}

QUORVANE_INSTANTIATE_ENGINES(OrderLinesViewTest);

}  // namespace
}  // namespace quorvane::testing
