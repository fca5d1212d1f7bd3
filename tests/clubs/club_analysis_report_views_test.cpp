/*
 * Drives the real Qt widgets of the report screen through key presses and clicks, where the
 * report's own logic is reached directly in other tests. The step stored under the form's name
 * runs when the module shows that form, so views, screens, login and modules all have to be in
 * place before the module is run.
 */
#include "clubs/ui/club_analysis_report_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "clubs/club_analysis_report.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::clubs {
namespace {

using platform::Value;
using testing::child;

// Bases are constructed in the order listed and before the members, so the Qt application exists
// before m_screens is built and outlives it.
class ClubAnalysisReportViewsTest : public testing::QtTestApplication,
                                    public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerClubReportViews(m_screens);
        addLogin("JOE", "pw");
    }
    platform::QtScreens m_screens;
};

// The report screen keyed: a club number disables the range and the dates, 0 enables them
// again; the preference box is stored for the user; Exit closes.
TEST_P(ClubAnalysisReportViewsTest, TheReportScreenKeyed) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    s.login.lastid = "JOE";
    core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    registerClubReportModules(s.modules);
    s.setMemvar("daterange", Value("Today"));
    testing::FormSteps steps(m_screens);
    steps["rep_club_analysis_rep"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Replenishment Club Analysis Report");
        auto& range = child<QComboBox>(view, "cboDateRange");
        EXPECT_EQ(range.currentText().toStdString(), "Today");
        EXPECT_EQ(child<QLineEdit>(view, "txtClubNum").text().toStdString(), "0");
        EXPECT_TRUE(range.isEnabled());
        testing::typeInto(view, "txtClubNum", QStringLiteral("12"));
        // Tab moves the focus out of the field, which completes the entry; the enabled states are
        // checked only after that.
        QTest::keyClick(&child<QLineEdit>(view, "txtClubNum"), Qt::Key_Tab);
        EXPECT_FALSE(range.isEnabled());
        EXPECT_FALSE(child<QLineEdit>(view, "txtBegDate").isEnabled());
        EXPECT_FALSE(child<QLineEdit>(view, "txtEndDate").isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "rep_club_analysis_rep"));
        testing::typeInto(view, "txtClubNum", QStringLiteral("0"));
        QTest::keyClick(&child<QLineEdit>(view, "txtClubNum"), Qt::Key_Tab);
        EXPECT_TRUE(range.isEnabled());
        // A click toggles the box, so the one click gives true in the login row only because the
        // preference starts off.
        child<QCheckBox>(view, "chkExportToExcel").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    // run() comes back after cmdExit has closed the form, so the stored preference can be read
    // here.
    ASSERT_TRUE(s.modules.run(s, "Rep_Club_Analysis_Rep"));
    EXPECT_TRUE(platform::logicalOf(loginField("JOE", "rpttoxls")));
}

QUORVANE_INSTANTIATE_ENGINES(ClubAnalysisReportViewsTest);

}  // namespace
}  // namespace quorvane::clubs
