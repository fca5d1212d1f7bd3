/*
 * Takes one receipt through the real Qt forms, from the open order list to the saved stock, using
 * key presses and mouse clicks. The forms are opened by the modules, and a step stored under each
 * form's name acts on it while it is open. The questions still come from the scripted UI, so their
 * answers are queued before the click that raises them.
 */
#include "purchasing/ui/receive_views.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/value.h"
#include "purchasing/receive_screens.h"
#include "purchasing/receiving_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using namespace quorvane::purchasing;
using platform::Value;

// Joins the Qt application that widgets need with the receiving data. The base SetUp runs first,
// then the views are registered, so a module can open them by name.
class ReceiveViewsTest : public QtTestApplication, public ReceivingTest {
protected:
    void SetUp() override {
        ReceivingTest::SetUp();
        registerReceivingViews(m_screens);
    }
    platform::QtScreens m_screens;
};

// "Receive POs": the list of open orders, Enter on order 12, Receive In Full answered Yes
// and the save; the order is gone from the list on return and the stock is counted.
TEST_P(ReceiveViewsTest, ReceivePosInFullAndSave) {
    addVendor(5, 7);
    addStockRecord("TEA", 5, 10, "Ordered on PO#12");
    addStockRecord("MUG", 0, 6);
    addPurchaseOrder(12, {{.item = "TEA", .qtyord = 10}, {.item = "MUG", .qtyord = 6}});
    addPurchaseOrder(13, {{.item = "MUG", .qtyord = 2}});
    core::Session& s = receivingSession();
    // From here on the modules open real widgets in place of the scripted screens, so this has to
    // come before the run.
    rig().context->setScreens(&m_screens);
    registerReceivingModules(s.modules);

    // The steps are stored here and run later, inside modules.run. The receipt step comes first in
    // the text but runs second, nested in the list step's key press.
    FormSteps steps(m_screens);
    steps["receive_purchase_order"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Purchase Order");
        EXPECT_EQ(child<QLineEdit>(view, "txtPoNumber").text().toStdString(), "12");
        EXPECT_EQ(child<QLineEdit>(view, "txtReceived").text().toStdString(), "03/05/2024");
        // 10 TEA and 6 MUG at the default cost of 10.00.
        EXPECT_EQ(child<QLineEdit>(view, "txtTotalOrdered").text().toStdString(), "160.00");
        // The screen's block separates its lines with CR, while the widget gives them back with
        // LF.
        EXPECT_EQ(child<QPlainTextEdit>(view, "edtShipTo").toPlainText().toStdString(),
                  "Quorvane Warehouse\n9 Dock Rd - Bay 4\nTroy, NY  12180\n518-555-0199");
        auto& grid = child<QTableWidget>(view, "grdItems");
        // Two items and the blank entry row. MUG comes first because the rows are sorted by item,
        // although TEA was entered first.
        ASSERT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(grid.item(0, 0)->text().toStdString(), "MUG");
        EXPECT_EQ(grid.item(1, 3)->text().toStdString(), "10");
        EXPECT_TRUE(saveScreenshot(view, "receive_purchase_order"));
        rig().ui.expectYesNo("Receive purchase order in full?", true);
        rig().ui.expectYesNo("Save purchase order receipt?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdReceiveInFull"), Qt::LeftButton);
    };
    steps["select_purchase_order"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Purchase Orders");
        auto& list = child<QListWidget>(view, "lstOpenPOs");
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(0)->text().toStdString(),
                  "      12  Vendor 5              02/24/2024        03/20/2024           160.00");
        EXPECT_TRUE(saveScreenshot(view, "select_purchase_order"));
        list.setFocus();
        list.setCurrentRow(0);
        // Return opens the receipt form, and the call comes back only after that form has closed.
        // The count on the next line therefore already sees the refreshed list.
        QTest::keyClick(&list, Qt::Key_Return);
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.item(0)->text().left(8).toStdString(), "      13");
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "select_purchase_order"));
    EXPECT_TRUE(rig().ui.remainingExpectations().empty());
    // TEA had 5 on hand and 10 on order, so it ends with 15 and 0. The note about this order is
    // gone from its comments too.
    EXPECT_EQ(onhand("TEA"), 15);
    EXPECT_EQ(onorder("TEA"), 0);
    EXPECT_EQ(onhand("MUG"), 6);
    EXPECT_EQ(stockField("TEA", "bkodrcmts").text(), "");
    EXPECT_EQ(platform::rtrim(orderField(12, "status").text()), "RECEIVED");
    // Three rows for each of the two lines, as a received line also leaves a row of quantity 0.
    EXPECT_EQ(receiptAdjustments(12).size(), 6u);
}

QUORVANE_INSTANTIATE_ENGINES(ReceiveViewsTest);

}  // namespace
}  // namespace quorvane::testing
