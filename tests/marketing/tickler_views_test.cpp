#include "marketing/ui/tickler_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "marketing/marketing_modules.h"
#include "marketing/ticklers.h"
#include "marketing/ui/marketing_views.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "support/qt_support.h"
#include "tickler_fixture.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

class TicklerViewsTest : public testing::QtTestApplication, public testing::TicklerTest {
protected:
    void SetUp() override {
        TicklerTest::SetUp();
        registerMarketingViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(TicklerViewsTest, ATicklerSnoozedByDaysAndHoursFromTheHotKeysList) {
    addUser("JOE", false, true);
    addTickler(1, "JOE", Date(2024, 3, 5), "23:30:00", false, "Call Mrs Bell");
    addTickler(2, "JOE", Date(2024, 4, 2), "09:00:00", false, "Chase the refund");
    addTickler(3, "ANN", Date(2024, 3, 5), "10:00:00");
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    readySession(s);

    testing::FormSteps steps(m_screens);
    steps["ticklers"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), kTicklerListCaption);
        auto& grid = child<QTableWidget>(view, "grdTicklers");
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.horizontalHeaderItem(0)->text().toStdString(), "Date");
        EXPECT_EQ(grid.horizontalHeaderItem(8)->text().toStdString(), "Completed?");
        EXPECT_EQ(grid.item(0, 0)->text().toStdString(), "03/05/2024");
        EXPECT_EQ(grid.item(0, 1)->text().toStdString(), "23:30:00");
        EXPECT_EQ(grid.item(0, 2)->text().toStdString(), "Call Mrs Bell");
        EXPECT_EQ(grid.item(0, 8)->checkState(), Qt::Unchecked);
        // The running pop-up shows every open one under "Today".
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(), "Today");
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "03/05/2024");
        EXPECT_FALSE(child<QCheckBox>(view, "chkIncludeCompleted").isChecked());
        EXPECT_EQ(grid.currentRow(), 0);
        QTest::mouseClick(&child<QPushButton>(view, "cmdSnooze"), Qt::LeftButton);
        // Applied: refiltered over Today, which the moved tickler has left.
        EXPECT_EQ(grid.rowCount(), 0);
        EXPECT_TRUE(testing::saveScreenshot(view, "ticklers"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["ticklers_snooze"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), kSnoozeCaption);
        EXPECT_EQ(child<QLineEdit>(view, "txtSnoozeDate").text().toStdString(), "03/05/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtSnoozeTime").text().toStdString(), "23:30:00");
        EXPECT_EQ(child<QSpinBox>(view, "spnHours").maximum(), kMaxSnoozeHours);
        child<QSpinBox>(view, "spnDays").setValue(1);
        child<QSpinBox>(view, "spnHours").setValue(2);
        EXPECT_TRUE(testing::saveScreenshot(view, "ticklers_snooze"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "Call_Ticklers_Form", {Value("RUNNING"), Value("MAINLINE")}));
    EXPECT_EQ(stored(), (std::vector<std::string>{"1|03/07/2024|01:30:00|JOE|F|F",
                                                  "2|04/02/2024|09:00:00|JOE|F|F",
                                                  "3|03/05/2024|10:00:00|ANN|F|F"}));
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

TEST_P(TicklerViewsTest, ABadTimeKeepsTheAddScreenOpenWithItsMessage) {
    addUser("JOE", false, false);
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    readySession(s);

    testing::FormSteps steps(m_screens);
    steps["ticklers"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(), "All");
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        auto& grid = child<QTableWidget>(view, "grdTicklers");
        ASSERT_EQ(grid.rowCount(), 1);
        EXPECT_EQ(grid.item(0, 1)->text().toStdString(), "09:30:00");
        EXPECT_EQ(grid.item(0, 3)->text().toStdString(), "MAINLINE");
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["ticklers_add_edit"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLineEdit>(view, "txtActionTm").text().toStdString(), "14:07:09");
        EXPECT_FALSE(child<QCheckBox>(view, "chkCompleted").isEnabled());
        testing::typeInto(view, "txtActionDt", QStringLiteral("03062024"));
        testing::typeInto(view, "txtActionTm", QStringLiteral("256000"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        testing::typeInto(view, "txtActionTm", QStringLiteral("093000"));
        testing::typeInto(view, "txtCustnum", QStringLiteral("42"));
        QTest::keyClicks(&child<QPlainTextEdit>(view, "edtComments"), QStringLiteral("Ring"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "Call_Ticklers_Form", {Value("ALT-T"), Value("MAINLINE")}));
    const std::vector<std::string> shown = rig.ui.messages(platform::MessageKind::Message);
    // Told once, when the box was left; Save refuses the same time without a second box.
    EXPECT_EQ(shown, std::vector<std::string>{std::string(kHoursTooHigh)});
    EXPECT_EQ(boxRows("ticklers", {"action_dt", "action_tm", "custnum", "comments"}),
              std::vector<std::string>{"03/06/2024|09:30:00|42|Ring"});
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(TicklerViewsTest);

}  // namespace
}  // namespace quorvane::marketing
