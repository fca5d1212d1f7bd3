#include "shipping/ui/quick_mark_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "quick_mark_fixture.h"
#include "shipping/shipping_modules.h"
#include "shipping/ui/shipping_views.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::Value;

class QuickMarkViewsTest : public QtTestApplication, public ShippingFilesTest {
protected:
    void SetUp() override {
        ShippingFilesTest::SetUp();
        shipping::registerShippingViews(m_screens);
        addCustomer(1, "Ann", "Able", "NY");
        addCustomer(2, "Bob", "Baker", "CA");
        addMethod(1, "Ground");
        addOrder(101, 1, 1);
        addOrder(102, 2, 1, {{"processed", Value(true)}, {"shipvia", Value(int64_t{0})}});
    }

    core::Session& beginOnQt() {
        core::Session& s = begin();
        m_rig->context->setScreens(&m_screens);
        return s;
    }

    platform::QtScreens m_screens;
};

TEST_P(QuickMarkViewsTest, OrderNumbersAreKeyedOneAfterAnotherAndProcessed) {
    core::Session& s = beginOnQt();
    shipping::QuickMarkRun run(s, shipping::ShipMethodCondition({1}), -1, false);
    ASSERT_TRUE(run.opened());
    FormSteps steps(m_screens);
    steps["quick_mark_run"] = [&](platform::FormView& view) {
        auto& grid = child<QTableWidget>(view, "grdOrders");
        auto& order = child<QLineEdit>(view, "txtOrderNumber");
        ASSERT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.item(0, 6)->text().toStdString(), "No ");
        EXPECT_EQ(child<QLineEdit>(view, "txtTrackingNumber").text().toStdString(),
                  "Quick Mark by JOE");
        typeInto(view, "txtOrderNumber", QStringLiteral("102"));
        QTest::keyClick(&order, Qt::Key_Return);
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.item(1, 0)->text().toStdString(), "102");
        EXPECT_EQ(grid.item(1, 5)->text().toStdString(), "");
        EXPECT_EQ(grid.item(1, 6)->text().toStdString(), "Yes");
        EXPECT_EQ(order.text().toStdString(), "0");
        EXPECT_EQ(view.focusWidget(), &order);
        EXPECT_EQ(child<QLabel>(view, "lblSelected").text().toStdString(), "Selected: 1");
        // A refused number stays in the box for correcting.
        QTest::keyClicks(&order, QStringLiteral("999"));
        QTest::keyClick(&order, Qt::Key_Return);
        EXPECT_EQ(order.text().toStdString(), "999");
        EXPECT_EQ(view.focusWidget(), &order);
        EXPECT_TRUE(view.isVisible());
        EXPECT_TRUE(saveScreenshot(view, "quick_mark_run"));
        m_rig->ui.expectYesNo("Mark all the selected orders as shipped?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdProcess"), Qt::LeftButton);
    };
    m_screens.show(run);
    EXPECT_TRUE(run.closed());
    EXPECT_EQ(messages().front(),
              "The order number entered cannot be found in the master order table.   Please "
              "enter another order number.");
    EXPECT_EQ(orderText(102, "shiptrack"), "Quick Mark by JOE");
    EXPECT_TRUE(orderField(101, "fxshipdate").isEmpty());
    finish();
}

TEST_P(QuickMarkViewsTest, StartWithEmptyScreenDisablesTheMethodList) {
    core::Session& s = beginOnQt();
    shipping::QuickMarkSelect select(s);
    FormSteps steps(m_screens);
    steps["quick_mark_select"] = [&](platform::FormView& view) {
        auto& grid = child<QTableWidget>(view, "grdMethods");
        ASSERT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.item(0, 1)->text().toStdString(), "No ");
        QTest::mouseClick(&child<QPushButton>(view, "cmdAllYes"), Qt::LeftButton);
        EXPECT_EQ(grid.item(0, 1)->text().toStdString(), "Yes");
        child<QCheckBox>(view, "chkEmptyScreen").setChecked(true);
        EXPECT_FALSE(grid.isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdAllNo").isEnabled());
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    m_screens.show(select);
    EXPECT_TRUE(select.emptyScreen());
}

QUORVANE_INSTANTIATE_ENGINES(QuickMarkViewsTest);

}  // namespace
}  // namespace quorvane::testing
