/*
 * Drives the shipping forms through real Qt widgets and checks both what the widgets show and what
 * reaches the objects and tables behind them. A test stores a callback in FormSteps under the
 * form's name, then calls show() on m_screens; the callback gets the open view, types and clicks
 * in it, and the test body checks the outcome once show() returns. Expected prompts are therefore
 * queued before the click that raises them. Dates follow the fixture's fixed day, 03/05/2024.
 */
#include "shipping/ui/quick_mark_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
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

// Bases are constructed in the order written and members after them, so QtTestApplication is set
// up before ShippingFilesTest and before m_screens.
class QuickMarkViewsTest : public QtTestApplication, public ShippingFilesTest {
protected:
    void SetUp() override {
        ShippingFilesTest::SetUp();
        // The views have to be registered before a test calls show(), since a form is found there
        // by its name.
        shipping::registerShippingViews(m_screens);
        addCustomer(1, "Ann", "Able", "NY");
        addCustomer(2, "Bob", "Baker", "CA");
        addMethod(1, "Ground");
        addOrder(101, 1, 1);
        // The override sets shipvia to 0, so a run limited to method 1 starts with order 101 alone
        // and 102 can get in only by being keyed.
        addOrder(102, 2, 1, {{"processed", Value(true)}, {"shipvia", Value(int64_t{0})}});
    }

    // Used in place of begin(), so that the session's context is given the same m_screens on which
    // the test itself calls show().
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
    // The step captures locals by reference, which holds because it runs while show() below is
    // still on the stack. A failed ASSERT_ in it leaves the lambda, not the test body.
    steps["quick_mark_run"] = [&](platform::FormView& view) {
        auto& grid = child<QTableWidget>(view, "grdOrders");
        auto& order = child<QLineEdit>(view, "txtOrderNumber");
        ASSERT_EQ(grid.rowCount(), 1);
        // Column 6 is the selection mark: order 101 comes from the method condition and starts
        // unselected, whereas the keyed order 102 arrives as "Yes". That is why the label counts
        // one selected order out of two rows.
        EXPECT_EQ(grid.item(0, 6)->text().toStdString(), "No ");
        EXPECT_EQ(child<QLineEdit>(view, "txtTrackingNumber").text().toStdString(),
                  "Quick Mark by JOE");
        typeInto(view, "txtOrderNumber", QStringLiteral("102"));
        QTest::keyClick(&order, Qt::Key_Return);
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.item(1, 0)->text().toStdString(), "102");
        EXPECT_EQ(grid.item(1, 5)->text().toStdString(), "");
        EXPECT_EQ(grid.item(1, 6)->text().toStdString(), "Yes");
        // An accepted number resets the box to 0 and keeps the focus there, so the next number can
        // be keyed without touching the mouse.
        EXPECT_EQ(order.text().toStdString(), "0");
        EXPECT_EQ(view.focusWidget(), &order);
        EXPECT_EQ(child<QLabel>(view, "lblSelected").text().toStdString(), "Selected: 1");
        // A refused number stays in the box for correcting.
        QTest::keyClicks(&order, QStringLiteral("999"));
        QTest::keyClick(&order, Qt::Key_Return);
        // The keys went to a box showing 0, so reading 999 also means that the 0 gave way to what
        // was keyed.
        EXPECT_EQ(order.text().toStdString(), "999");
        EXPECT_EQ(view.focusWidget(), &order);
        EXPECT_TRUE(view.isVisible());
        EXPECT_TRUE(saveScreenshot(view, "quick_mark_run"));
        m_rig->ui.expectYesNo("Mark all the selected orders as shipped?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdProcess"), Qt::LeftButton);
    };
    m_screens.show(run);
    // The step clicks no exit button, so the run is expected to be closed once processing is done.
    EXPECT_TRUE(run.closed());
    // The refusal of 999 is the first message recorded, so accepting 102 put up none before it.
    EXPECT_EQ(messages().front(),
              "The order number entered cannot be found in the master order table.   Please "
              "enter another order number.");
    // Processing touches the selected order only: 102 takes the tracking text shown in the box,
    // while 101, left at "No ", gets no ship date.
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
        // Starting with an empty screen makes the choice of methods pointless, so the grid and its
        // buttons go dead, even though a method was just set to "Yes".
        child<QCheckBox>(view, "chkEmptyScreen").setChecked(true);
        EXPECT_FALSE(grid.isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdAllNo").isEnabled());
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    m_screens.show(select);
    EXPECT_TRUE(select.emptyScreen());
}

// Harvey CPS on Qt: "Export all open orders?" ticked keeps the range controls disabled; the
// range list and a typed date set the dates, Save Export As fills the export box, and the
// export of a range without orders says so.
TEST_P(QuickMarkViewsTest, HarveyCpsRangeFollowsTheExportAllBox) {
    core::Session& s = beginOnQt();
    const std::string chosen = (m_config.home / "harvey_orders.TXT").string();
    shipping::HarveyCps harvey(s);
    FormSteps steps(m_screens);
    steps["harvey"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        auto& all = child<QCheckBox>(view, "chkExportAll");
        auto& range = child<QComboBox>(view, "cboDateRange");
        auto& begin = child<QLineEdit>(view, "txtBegDate");
        auto& end = child<QLineEdit>(view, "txtEndDate");
        EXPECT_TRUE(all.isChecked());
        for (QWidget* control :
             std::vector<QWidget*>{&range, &begin, &end, &child<QPushButton>(view, "cmdStartDate"),
                                   &child<QPushButton>(view, "cmdEndDate")}) {
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        }
        EXPECT_EQ(range.currentText().toStdString(), "Month To Date");
        EXPECT_EQ(begin.text().toStdString(), "03/01/2024");
        // click() toggles the box as a user would. Reading harvey.exportAll() afterwards checks
        // the object behind the view, not just the widget.
        all.click();
        EXPECT_FALSE(harvey.exportAll());
        ASSERT_TRUE(range.isEnabled());
        EXPECT_TRUE(end.isEnabled());
        const int today = range.findText(QStringLiteral("Today"));
        // findText() gives -1 when the entry is absent, and passing that to setCurrentIndex()
        // would clear the choice instead of failing.
        ASSERT_GE(today, 0);
        range.setCurrentIndex(today);
        // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the signal
        // is sent by hand.
        emit range.activated(today);
        EXPECT_EQ(begin.text().toStdString(), "03/05/2024");
        EXPECT_EQ(end.text().toStdString(), "03/05/2024");
        typeInto(view, "txtBegDate", QStringLiteral("03/02/2024"));
        // Tab moves the focus out of the box, which ends the edit; the typed date is checked in
        // the object after that. The range then reads "Custom", as 03/02 to 03/05 no longer
        // matches "Today".
        QTest::keyClick(&begin, Qt::Key_Tab);
        EXPECT_EQ(harvey.begdate(), platform::Date(2024, 3, 2));
        EXPECT_EQ(range.currentText().toStdString(), "Custom");
        m_rig->ui.expectSaveFile(chosen, "Harvey CPS File:");
        QTest::mouseClick(&child<QPushButton>(view, "cmdSaveExportAs"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtExportName").text().toStdString(), chosen);
        EXPECT_TRUE(saveScreenshot(view, "harvey"));
        // The answer is queued before the click because the export asks its question while the
        // click is being handled.
        m_rig->ui.expectYesNo("Export Orders", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExport"), Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    m_screens.show(harvey);
    EXPECT_TRUE(harvey.closed());
    EXPECT_EQ(messages(), std::vector<std::string>{"No matching orders found to export."});
    // With no order in the range, the chosen file must not be created, not even as an empty one.
    EXPECT_FALSE(std::filesystem::exists(chosen));
    finish();
}

// The shipping report on Qt: "Today" at opening, "All" empties the begin date, a typed date
// makes the range "Custom", and Preview sends the shipped orders to the report's layout.
TEST_P(QuickMarkViewsTest, ShippingReportRangeAndPreview) {
    // The one order set up with a ship date. It falls on the last day of the range typed below,
    // 03/01 to 03/05, so the end date has to count as inside.
    addOrder(103, 1, 1,
             {{"fxshipdate", Value(platform::Date(2024, 3, 5))}, {"shiptrack", Value("T103")}});
    core::Session& s = beginOnQt();
    shipping::ShippingReport report(s);
    FormSteps steps(m_screens);
    steps["shipping_report"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), std::string(shipping::kShippingReportTitle));
        auto& range = child<QComboBox>(view, "cboDateRange");
        auto& begin = child<QLineEdit>(view, "txtBegDate");
        auto& end = child<QLineEdit>(view, "txtEndDate");
        EXPECT_EQ(range.currentText().toStdString(), "Today");
        EXPECT_EQ(begin.text().toStdString(), "03/05/2024");
        const int all = range.findText(QStringLiteral("All"));
        ASSERT_GE(all, 0);
        range.setCurrentIndex(all);
        emit range.activated(all);
        // "All" clears the begin date alone; the end date stays at the current day.
        EXPECT_TRUE(report.begdate().isEmpty());
        EXPECT_EQ(begin.text().toStdString(), "//");  // the date mask's empty form
        EXPECT_EQ(end.text().toStdString(), "03/05/2024");
        typeInto(view, "txtBegDate", QStringLiteral("03/01/2024"));
        QTest::keyClick(&begin, Qt::Key_Tab);
        EXPECT_EQ(report.begdate(), platform::Date(2024, 3, 1));
        EXPECT_EQ(range.currentText().toStdString(), "Custom");
        EXPECT_TRUE(saveScreenshot(view, "shipping_report"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdPreview"), Qt::LeftButton);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    m_screens.show(report);
    EXPECT_TRUE(report.closed());
    // A preview that finds rows puts up no message, unlike the Harvey export of an empty range.
    EXPECT_EQ(messages(), std::vector<std::string>{});
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    EXPECT_EQ(m_rig->reports.requests()[0].layout, "shipping_report");
    // Orders 101 and 102 carry no ship date from SetUp, so the report holds the shipped order 103
    // and nothing else.
    ASSERT_EQ(report.lastRows().size(), 1u);
    EXPECT_EQ(report.lastRows()[0].ordernum, 103);
    finish();
}

// Tests written with TEST_P run only through an instantiation of their fixture, so the tests above
// depend on this line.
QUORVANE_INSTANTIATE_ENGINES(QuickMarkViewsTest);

}  // namespace
}  // namespace quorvane::testing
