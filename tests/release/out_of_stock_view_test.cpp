/*
 * Drives the view with real key presses and button clicks and checks what reaches its fields, its
 * model and the stored tables. Questions and forms that a click will raise are queued before that
 * click, because the whole run happens inside it. Each test then compares the widget texts, the
 * messages and the order lines left behind.
 */
#include "release/ui/out_of_stock_view.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "release/misc_batches.h"
#include "release/out_of_stock_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

class OutOfStkViewTest : public QtTestApplication, public OutOfStockTest {};

// Clears the field first so the new text replaces the old, then presses Tab, since the view looks
// the item up when the field is left.
void typeAndLeave(QLineEdit& field, const QString& typed) {
    field.setFocus();
    field.clear();
    QTest::keyClicks(&field, typed);
    QTest::keyClick(&field, Qt::Key_Tab);
}

TEST_P(OutOfStkViewTest, ItemFieldShowsTheDescriptionOrKeepsTheCursor) {
    core::Session& s = open();
    prepare({});
    release::OutOfStk model(s);
    release::OutOfStkView view(model);
    view.show();
    // The later hasFocus check can hold only in an active window.
    view.activateWindow();
    (void)QTest::qWaitForWindowActive(&view);
    EXPECT_EQ(view.windowTitle(), QString());
    EXPECT_EQ(child<QLabel>(view, "lblHeading").text(), QStringLiteral("Out of Stock SKUs"));
    EXPECT_EQ(child<QPushButton>(view, "cmdProcess").toolTip(),
              QStringLiteral("Tags SKU as OUT OF STOCK, and creates backorder of any orders that "
                             "has this item on it."));
    auto& item = child<QLineEdit>(view, "tmpitem");
    auto& description = child<QLineEdit>(view, "txtDescription");
    EXPECT_TRUE(description.isReadOnly());

    typeAndLeave(item, QStringLiteral("ab2"));
    EXPECT_EQ(item.text(), QStringLiteral("AB2"));
    EXPECT_EQ(description.text(), QStringLiteral("Item AB2"));
    // The description still reads "Item AB2" here, so an empty one afterwards shows that a failed
    // lookup wipes it. The Tab does not get the cursor out of the field.
    typeAndLeave(item, QStringLiteral("nope"));
    EXPECT_EQ(description.text(), QString());
    EXPECT_TRUE(item.hasFocus());
    EXPECT_EQ(messages(), std::vector<std::string>{"SKU:  NOPE was not found."});
    child<QPushButton>(view, "cmdExit").click();
    EXPECT_TRUE(model.closed());
    finish();
}

TEST_P(OutOfStkViewTest, ProcessRunsTheItemAndClearsBothFields) {
    core::Session& s = open();
    prepare({{1234, kPlain, {{1001, "AB", 1, "30.00"}, {1002, "Z", 1, "20.00"}}}});
    release::OutOfStk model(s);
    release::OutOfStkView view(model);
    view.show();
    auto& item = child<QLineEdit>(view, "tmpitem");
    child<QPushButton>(view, "cmdProcess").click();
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "Please enter a sku before processing as an OUT OF STOCK item."});

    item.setFocus();
    // No Tab follows: Process has to take "ab" from a field that was never left.
    QTest::keyClicks(&item, QStringLiteral("ab"));
    ui().expectYesNo(kAsk, true);
    screens().expectForm<release::MiscPick>([this](release::MiscPick& pick) {
        ui().expectYesNo("Process selected orders?", true);
        pick.process();
    });
    child<QPushButton>(view, "cmdProcess").click();
    EXPECT_EQ(item.text(), QString());
    EXPECT_EQ(child<QLineEdit>(view, "txtDescription").text(), QString());
    EXPECT_EQ(batchRow(), 1);
    // Only the AB line moves to the new order 1010001234; the Z line of 20.00 stays on 1234.
    EXPECT_EQ(storedLines(), (Texts{"1010001234 AB 30.00 Bb-", "1234 Z 20.00 --o"}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(OutOfStkViewTest);

}  // namespace
}  // namespace quorvane::testing
