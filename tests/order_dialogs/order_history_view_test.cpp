/*
 * Drives the order history through its real Qt widgets instead of a scripted form. SetUp registers
 * the dialog views and stores three orders, and a test then points the session's context at the Qt
 * screens. Steps filed under the form's name run while order_history has the form open, so widget
 * checks sit inside the step and results are checked after the call returns.
 */
#include "order_dialogs/ui/order_history_view.h"

#include <string>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/session.h"
#include "order_dialogs/order_history.h"
#include "order_dialogs/ui/order_dialogs_views.h"
#include "order_entry/order_fixture.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "support/qt_support.h"

namespace quorvane::order_dialogs {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

// Base classes are built from left to right and members after them, so the Qt application part
// exists before the order fixture, and m_screens comes last.
class OrderHistoryViewTest : public testing::QtTestApplication, public testing::OrderFixtureTest {
protected:
    void SetUp() override {
        OrderFixtureTest::SetUp();
        registerOrderDialogViews(m_screens);
        emptyTable("orders");
        order(1000002, "S", {});
        order(1011000002, "B", {});
        // The only shipped order: it stays out of the list until the shipped box is ticked.
        order(1000001, "S", {{"fxshipdate", Value(Date(2024, 3, 1))}, {"processed", yes()}});
    }

    // Extra fields are appended without replacing any, so pass only columns that are not already
    // named here.
    void order(int64_t ordernum, const char* type, const Fields& more) {
        Fields fields = {{"ordernum", whole(ordernum)},
                         {"custnum", whole(testing::kPlainCustomer)},
                         {"odr_type", text(type)},
                         {"odr_status", text("A")},
                         {"odr_date", Value(Date(2024, 3, 1))},
                         {"odr_total", money("19.95")}};
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "orders", fields);
    }

    platform::QtScreens m_screens;
};

TEST_P(OrderHistoryViewTest, TheListTheFiltersAndEnterChooseAnOrder) {
    core::Session& s = startSession();
    // Must come before order_history is called, as the form is shown by whatever screens the
    // context holds at that time.
    m_rig->context->setScreens(&m_screens);

    testing::FormSteps steps(m_screens);
    steps["order_history"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Order History");
        const std::string columns = child<QLabel>(view, "lblColumns").text().toStdString();
        for (const char* caption : {"Order No:", "Date", "Authorized?", "Total", "Status", "Type",
                                    "Ship-Date", "Ship-Tracking #"}) {
            EXPECT_NE(columns.find(caption), std::string::npos) << caption;
        }
        auto& list = child<QListWidget>(view, "lstOrders");
        EXPECT_EQ(list.toolTip().toStdString(), std::string(kOrderHistoryTip));
        EXPECT_EQ(child<QGroupBox>(view, "fraFilters").title().toStdString(), "Filters");
        auto& shipped = child<QCheckBox>(view, "chkShowshipped");
        EXPECT_EQ(shipped.text().toStdString(), "Show Shipped Orders?");
        EXPECT_EQ(child<QCheckBox>(view, "chkUnprocessedonly").text().toStdString(),
                  "Show unprocessed orders only?");
        EXPECT_EQ(child<QCheckBox>(view, "chkInclarchived").text().toStdString(),
                  "Include archived orders?");
        EXPECT_TRUE(child<QPushButton>(view, "cmdExit").text().isEmpty());
        // Stops the step if rows are missing, because QListWidget::item returns null past the end
        // and the next lines dereference it.
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(0)->text().toStdString().substr(0, 9), "1000002  ");
        // Only the sub-order part is shown for a back order: 1011000002 is sub number 101 of order
        // 1000002 and appears as B-01 behind five blanks.
        EXPECT_EQ(list.item(1)->text().toStdString().substr(0, 9), "     B-01");

        QTest::mouseClick(&shipped, Qt::LeftButton);
        EXPECT_TRUE(shipped.isChecked());
        // The click reloads the same list widget, so the reference taken above shows the third row
        // as well.
        ASSERT_EQ(list.count(), 3);
        EXPECT_NE(list.item(2)->text().toStdString().find("SHIPPED"), std::string::npos);
        EXPECT_TRUE(testing::saveScreenshot(view, "order_history"));

        list.setFocus();
        // Row 1 is the back order, so Return has to choose 1011000002 and not the first line.
        list.setCurrentRow(1);
        QTest::keyClick(&list, Qt::Key_Return);
    };
    EXPECT_TRUE(order_history(s, testing::kPlainCustomer));
    EXPECT_EQ(s.area(kCustordsAlias)->get("ordernum").integer(), 1011000002);
    // Ticking the box on screen reaches JOE's login row, just as the form's own setter does.
    EXPECT_TRUE(platform::logicalOf(loginField("JOE", "shwshipped")));
}

TEST_P(OrderHistoryViewTest, TheExitButtonLeavesWithoutAChoice) {
    core::Session& s = startSession();
    m_rig->context->setScreens(&m_screens);
    testing::FormSteps steps(m_screens);
    steps["order_history"] = [&](platform::FormView& view) {
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    // Leaving by the button returns false and sets both memvars, neither of which this test sets
    // itself.
    EXPECT_FALSE(order_history(s, testing::kPlainCustomer));
    EXPECT_TRUE(s.memvar("odrselexitpressed")->logical());
    EXPECT_FALSE(s.memvar("autoexit")->logical());
}

// Supplies the parameters without which the TEST_P bodies above would not run.
QUORVANE_INSTANTIATE_ENGINES(OrderHistoryViewTest);

}  // namespace
}  // namespace quorvane::order_dialogs
