/*
 * Drives two Qt screens the way a user does, by clicking buttons and typing into boxes found by
 * their object names: the list of pending orders to release and the hold-code picker. In both
 * tests a session is begun with its list, a model is built on the session and a view on the model.
 * The checks then read the widgets, the model and the stored data in turn, so each step depends on
 * the marks left by the one before.
 */
#include "release/ui/release_pending_orders_view.h"

#include <string>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "release/pending_fixture.h"
#include "release/ui/holdcode_filter_view.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

class ReleasePendingOrdersViewTest : public QtTestApplication, public PendingOrdersTest {};

// Looks the label up again on each call, so a check made after a click reads the text as that
// click left it.
QString countText(QWidget& view) {
    return child<QLabel>(view, "lblSelected").text();
}

TEST_P(ReleasePendingOrdersViewTest, SelectionsCountAndTheOrderNumberBox) {
    core::Session& s = beginWithList();
    release::ReleasePendingOrders model(s);
    release::ReleasePendingOrdersView view(model);
    view.show();
    EXPECT_EQ(child<QLabel>(view, "lblTitle").text(),
              QStringLiteral("Release Selected Pending  (hold) Orders"));
    auto& grid = child<QTableWidget>(view, "grdOrders");
    ASSERT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.horizontalHeaderItem(7)->text(), QStringLiteral("Use?"));
    EXPECT_EQ(grid.item(0, 2)->text(), QStringLiteral("Baker"));
    EXPECT_EQ(countText(view), QStringLiteral("Number of Orders Selected: 0 of 6"));

    // Marking the card orders also ticks the selected-only box. The grid shrinks to the 2 marked
    // rows, while the label goes on counting against all 6.
    child<QPushButton>(view, "cmdCreditCards").click();
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("103"));
    EXPECT_EQ(grid.item(0, 7)->text(), QStringLiteral("Yes"));
    EXPECT_TRUE(child<QCheckBox>(view, "chkSelectedOnly").isChecked());
    EXPECT_EQ(countText(view), QStringLiteral("Number of Orders Selected: 2 of 6"));

    // This button replaces the marks and does not add to them: 2 card orders and 4 others make up
    // the 6, yet the label says 4.
    child<QPushButton>(view, "cmdNonCC").click();
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(countText(view), QStringLiteral("Number of Orders Selected: 4 of 6"));
    // Lifting the filter brings back the unmarked rows and leaves the marks alone.
    child<QCheckBox>(view, "chkSelectedOnly").click();
    EXPECT_EQ(grid.rowCount(), 6);

    auto& box = child<QLineEdit>(view, "txtOrderNumber");
    box.setFocus();
    // The entry takes effect on Return. 103 lost its mark to the button before, so marking it
    // again takes the count from 4 to 5.
    QTest::keyClicks(&box, QStringLiteral("103"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), QString());
    // A widget holds the focus only in an active window, and a window shown by a test may not
    // become active, so focus is demanded only when the view is.
    EXPECT_TRUE(box.hasFocus() || !view.isActiveWindow());
    EXPECT_EQ(countText(view), QStringLiteral("Number of Orders Selected: 5 of 6"));
    EXPECT_EQ(grid.item(2, 7)->text(), QStringLiteral("Yes"));

    child<QPushButton>(view, "cmdAllNo").click();
    EXPECT_EQ(countText(view), QStringLiteral("Number of Orders Selected: 0 of 6"));
    // No order is marked on leaving, so 103 must still be pending in the table.
    child<QPushButton>(view, "cmdExit").click();
    EXPECT_TRUE(model.closed());
    EXPECT_TRUE(platform::logicalOf(orderField(103, "pending")));
}

TEST_P(ReleasePendingOrdersViewTest, ThePickerEnablesItsButtonsAndShowsItsTips) {
    core::Session& s = beginWithList();
    release::SelectHoldCodeFilter model(s);
    release::SelectHoldCodeFilterView view(model);
    view.show();
    auto& use = child<QPushButton>(view, "cmdUse");
    auto& dontUse = child<QPushButton>(view, "cmdDontUse");
    auto& removeAll = child<QPushButton>(view, "cmdRemoveAll");
    EXPECT_EQ(use.toolTip(), QStringLiteral("Add to selected list"));
    EXPECT_EQ(dontUse.toolTip(), QStringLiteral("Remove from selected list"));
    EXPECT_EQ(removeAll.toolTip(), QStringLiteral("Remove alll from selected list"));
    EXPECT_EQ(child<QPushButton>(view, "cmdExit").toolTip(),
              QStringLiteral("Exit selection screen"));
    auto& available = child<QListWidget>(view, "lstAvailable");
    auto& chosen = child<QListWidget>(view, "lstChosen");
    EXPECT_EQ(available.toolTip(), QStringLiteral("Double-click to add to selected list"));
    EXPECT_EQ(chosen.toolTip(), QStringLiteral("Double-click to remove from selected list"));
    EXPECT_EQ(chosen.count(), 4);
    // A button follows the list it takes from: all 4 codes start out chosen, so there are some to
    // remove and none to add.
    EXPECT_FALSE(use.isEnabled());
    EXPECT_TRUE(dontUse.isEnabled());
    EXPECT_TRUE(removeAll.isEnabled());

    removeAll.click();
    EXPECT_EQ(available.count(), 4);
    EXPECT_TRUE(use.isEnabled());
    EXPECT_FALSE(dontUse.isEnabled());
    EXPECT_FALSE(removeAll.isEnabled());

    // The button moves the current row, so one is picked first. Afterwards neither list is empty
    // and all three buttons are enabled.
    available.setCurrentRow(2);
    use.click();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.item(0)->text(), QStringLiteral("No Code"));
    EXPECT_TRUE(use.isEnabled());
    EXPECT_TRUE(dontUse.isEnabled());
    EXPECT_TRUE(removeAll.isEnabled());

    QTest::keyClick(&view, Qt::Key_Escape);  // no close box: the picker stays
    EXPECT_FALSE(model.closed());
    child<QPushButton>(view, "cmdExit").click();
    EXPECT_TRUE(model.closed());
    // The choice outlives the picker as the rows of this work area, here the one code left chosen.
    platform::Table& holdcodes = *s.area("temp_select_holdcode");
    holdcodes.goTop();
    EXPECT_EQ(platform::rtrim(platform::textOf(holdcodes.get("holdcode"))), "No Code");
    EXPECT_EQ(holdcodes.count(), 1);
}

QUORVANE_INSTANTIATE_ENGINES(ReleasePendingOrdersViewTest);

}  // namespace
}  // namespace quorvane::testing
