/*
 * Works the OosItemsView window as a user would, with keys and clicks on widgets found by object
 * name, over a real OosItems model. Input goes from the widget to the model and its work tables,
 * and the tests then read the grid to see that the view has followed. In each test the model is
 * declared before the view that refers to it, so the view is destroyed first.
 */
#include "release/ui/oos_items_view.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include "release/oos_items_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

// QtTestApplication comes first in the base list, so it is constructed before the order fixture
// and destroyed after it.
class OosItemsViewTest : public QtTestApplication, public OosItemsTest {};

// Types one SKU and ends it with Return, which submits it. The keys add to whatever the field
// holds, so a series of calls works only if the view clears the field after each one; otherwise a
// second "b" would be sent as "bb".
void scan(QLineEdit& field, const QString& typed) {
    field.setFocus();
    QTest::keyClicks(&field, typed);
    QTest::keyClick(&field, Qt::Key_Return);
}

// In the grid, column 1 is the SKU, 2 the quantity ordered, 3 the quantity audited and 5 the audit
// flag.
TEST_P(OosItemsViewTest, ScansThroughTheMasterSkuFieldFillTheRowsAndClearTheField) {
    core::Session& s =
        beginPacking(true, {{"{A}", "A", 2}, {"{B}", "B", 6}, {"FEE", "FEE", 1, true}});
    release::OosItems model(s, kPackedOrder);
    release::OosItemsView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(),
              QStringLiteral("Select Item to Process as OUT OF STOCK / Order Auditing"));
    auto& grid = child<QTableWidget>(view, "grdItems");
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("B"));
    EXPECT_EQ(grid.item(1, 2)->text(), QStringLiteral("6"));
    EXPECT_EQ(grid.item(1, 5)->text(), QStringLiteral("No "));
    auto& field = child<QLineEdit>(view, "txtMasterSku");
    EXPECT_FALSE(field.isHidden());

    // B needs 6 units, so the seventh scan must leave the row at 6 and Yes. The lower case letter
    // also checks that the typed text matches the SKU "B".
    for (int i = 0; i < 7; ++i) {
        scan(field, QStringLiteral("b"));
    }
    EXPECT_EQ(field.text(), QString());
    EXPECT_EQ(grid.item(1, 3)->text(), QStringLiteral("6"));
    EXPECT_EQ(grid.item(1, 5)->text(), QStringLiteral("Yes"));
    EXPECT_EQ(grid.item(0, 3)->text(), QStringLiteral("0"));
    scan(field, QStringLiteral("ZZ"));
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Master SKU [ ZZ ] was not found on this order."});

    // Hides FEE, which was never scanned. A then gets its 2 units and B already has its 6, so both
    // shown lines are whole and the exit goes through without a warning.
    child<QCheckBox>(view, "chkExcludeNonMerch").click();
    ASSERT_EQ(grid.rowCount(), 2);
    scan(field, QStringLiteral(" a "));
    scan(field, QStringLiteral("A"));
    EXPECT_EQ(grid.item(0, 5)->text(), QStringLiteral("Yes"));
    child<QPushButton>(view, "cmdAuditExit").click();
    EXPECT_TRUE(model.closed());
    EXPECT_TRUE(model.result());
    EXPECT_EQ(orderField("audit_id").text(), "PKR");
}

// The first half runs with auditing on and the second with it off. The inner block ends the first
// view and model before beginPacking starts the second session.
TEST_P(OosItemsViewTest, DoubleClickTogglesAndAuditingOffHidesTheAuditControls) {
    {
        core::Session& s = beginPacking(true, {{"AB1", "AB", 2}});
        release::OosItems model(s, kPackedOrder);
        release::OosItemsView view(model);
        view.show();
        auto& grid = child<QTableWidget>(view, "grdItems");
        EXPECT_EQ(child<QStatusBar>(view, "statusBar").currentMessage(),
                  QStringLiteral("Double click on item (or highlight and press <ENTER>) to "
                                 "toggle the audit flag"));
        // visualItemRect gives viewport coordinates, so the mouse events must go to the viewport
        // and not to the grid itself.
        const QRect cell = grid.visualItemRect(grid.item(0, 0));
        // The click makes this the pressed cell. Qt's item views accept a double click only on the
        // cell last pressed and treat it as a plain press elsewhere.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(grid.item(0, 5)->text(), QStringLiteral("Yes"));
        EXPECT_EQ(grid.item(0, 3)->text(), QStringLiteral("2"));
        grid.setFocus();
        // Return acts on the row the mouse made current, taking it from Yes with 2 units back to
        // No with 0.
        QTest::keyClick(&grid, Qt::Key_Return);
        EXPECT_EQ(grid.item(0, 5)->text(), QStringLiteral("No "));
        EXPECT_EQ(grid.item(0, 3)->text(), QStringLiteral("0"));
        child<QPushButton>(view, "cmdAllYes").click();
        EXPECT_EQ(grid.item(0, 5)->text(), QStringLiteral("Yes"));
        child<QPushButton>(view, "cmdAllNo").click();
        EXPECT_EQ(grid.item(0, 5)->text(), QStringLiteral("No "));
        EXPECT_EQ(child<QPushButton>(view, "cmdAllYes").toolTip(),
                  QStringLiteral("Set all audit flags to YES"));
    }
    core::Session& s = beginPacking(false, {{"AB1", "AB", 2}});
    release::OosItems model(s, kPackedOrder);
    release::OosItemsView view(model);
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Select Item to Process as OUT OF STOCK"));
    for (const char* name : {"txtMasterSku", "lblMasterSku", "cmdAuditExit", "cmdAllNo",
                             "cmdAllYes", "chkExcludeNonMerch"}) {
        // isHidden tells whether the widget itself was hidden, whatever the state of its parents.
        EXPECT_TRUE(child<QWidget>(view, name).isHidden()) << name;
    }
    EXPECT_FALSE(child<QPushButton>(view, "cmdBackOrder").isHidden());
    auto& grid = child<QTableWidget>(view, "grdItems");
    // The flag column is still there with auditing off, so column numbers do not shift; only its
    // header and cells are blank.
    EXPECT_EQ(grid.item(0, 5)->text(), QString());
    EXPECT_EQ(grid.horizontalHeaderItem(5)->text(), QString());
    // This button stays usable without auditing and closes the screen with a false result.
    child<QPushButton>(view, "cmdCancelAudit").click();
    EXPECT_TRUE(model.closed());
    EXPECT_FALSE(model.result());
}

QUORVANE_INSTANTIATE_ENGINES(OosItemsViewTest);

}  // namespace
}  // namespace quorvane::testing
