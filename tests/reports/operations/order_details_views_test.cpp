// The Order Details By Date and On Hold Items screens on Qt, off screen: opened through their
// modules as the Reports panel's buttons open them, their controls bound to the models.
#include "reports/operations/ui/on_hold_items_views.h"
#include "reports/operations/ui/order_details_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "reports/operations/operations_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using Rows = std::vector<std::string>;

// Runs each screen from opening to Exit: openOnQt() opens the session and hooks the Qt views in, a
// step stored under the module's name plays the user, and modules.run() opens the screen on which
// that step acts. The checks after the run look at what is left behind, the messages shown and the
// reports requested.
class OrderDetailsViewsTest : public QtTestApplication, public OperationsReportTest {
protected:
    core::Session& openOnQt() {
        core::Session& s = open();
        reports::operations::registerOrderDetailsViews(m_screens);
        reports::operations::registerOnHoldItemsViews(m_screens);
        // The session has to be open by now. From here on the modules show their screens through
        // m_screens, which already knows both sets of views.
        m_rig->context->setScreens(&m_screens);
        return s;
    }
    platform::QtScreens m_screens;
};

TEST_P(OrderDetailsViewsTest, TheOrderDetailsScreenKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    steps["opnodrrp"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(), "Today");
        EXPECT_EQ(child<QLineEdit>(view, "txtAdvert").text().toStdString(), "ALL");
        EXPECT_TRUE(child<QRadioButton>(view, "optIncludeOrders1").isChecked());
        EXPECT_EQ(child<QRadioButton>(view, "optIncludeOrders3").text().toStdString(),
                  "All shipped(according to shipping company)");
        child<QRadioButton>(view, "optIncludeOrders4").click();
        EXPECT_TRUE(child<QRadioButton>(view, "optIncludeOrders4").isChecked());
        EXPECT_FALSE(child<QRadioButton>(view, "optIncludeOrders1").isChecked());
        // Four small letters go in and three capitals stay: the box turns input to upper case and
        // keeps no more than three characters.
        typeInto(view, "txtSalesId", QStringLiteral("abcd"));
        EXPECT_EQ(child<QLineEdit>(view, "txtSalesId").text().toStdString(), "ABC");
        // Nothing was ordered today.
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "opnodrrp"));
    EXPECT_EQ(messages(), Rows{"No matching data found."});
    EXPECT_TRUE(m_rig->reports.requests().empty());
}

TEST_P(OrderDetailsViewsTest, TheOnHoldScreenKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    steps["onholdrp"] = [&](platform::FormView& view) {
        auto& range = child<QComboBox>(view, "cboDateRange");
        EXPECT_EQ(range.count(), 5);
        EXPECT_EQ(range.currentText().toStdString(), "All");
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "03/05/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "03/05/2034");
        EXPECT_TRUE(child<QCheckBox>(view, "chkSumOnly").isChecked());
        range.setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it. The entry at index 2 ends seven days after 03/05/2024, on
        // 03/12/2024.
        emit range.activated(2);
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "03/12/2024");
        typeInto(view, "txtBegDate", QStringLiteral("03062024"));
        // Qt emits editingFinished() on Return or loss of focus; emitting it here stands for
        // leaving the box. 03/06 to 03/12 fits no listed range, so the list drops its selection.
        child<QLineEdit>(view, "txtBegDate").editingFinished();
        // Custom is no entry of the list.
        EXPECT_EQ(range.currentIndex(), -1);
        child<QCheckBox>(view, "chkSumOnly").click();
        EXPECT_FALSE(child<QCheckBox>(view, "chkSumOnly").isChecked());
        // No order of the shared data set is held.
        child<QPushButton>(view, "cmdPrint").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    // The module is named in mixed case here and the step above in lower case; the two still meet.
    ASSERT_TRUE(s.modules.run(s, "OnHoldrp"));
    EXPECT_EQ(messages(), Rows{"No matching data found."});
}

QUORVANE_INSTANTIATE_ENGINES(OrderDetailsViewsTest);

}  // namespace
}  // namespace quorvane::testing
