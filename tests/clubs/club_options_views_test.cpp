/*
 * Checks the Qt forms for the run options and the on-hold report by typing into their boxes and
 * clicking their buttons. The point is the wiring: leaving a box, pressing F4 or ticking a
 * checkbox has to reach the model, and what the model works out has to appear in the form. Steps
 * are set per form name before clubopts() or the module is called; the returned range, the work
 * area and the login row are checked afterwards.
 */
#include "clubs/ui/club_options_views.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "clubs/club_options.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::clubs {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

// SetUp() registers the forms, but each test creates its own session and must attach m_screens to
// its context before a form is opened.
class ClubOptionsViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerClubOptionsViews(m_screens);
        addLogin("JOE", "pw");
    }
    platform::Database& data() { return *store().dataSet("maindata"); }
    platform::QtScreens m_screens;
};

// The options screen keyed on 03/05/2024: the last run shown, the begin date at the earliest
// due date, the pended count following the typed dates, Continue closing with a selection.
TEST_P(ClubOptionsViewsTest, TheOptionsScreenKeyed) {
    appendRow(data(), "clubinfo",
              {{"clubatchno", Value(int64_t{4})},
               {"batchdate", Value(Date(2024, 2, 28))},
               {"batchtime", Value("09:15:02")},
               {"begdate", Value(Date(2024, 1, 31))},
               {"enddate", Value(Date(2024, 2, 28))}});
    for (int64_t num : {1, 2}) {
        appendRow(
            data(), "cust",
            {{"custnum", Value(num)}, {"firstname", Value("Ann")}, {"lastname", Value("Lee")}});
    }
    // Active and not pending, so its 02/20 due date replaces the 02/06 default as begin date, and
    // it becomes the one selected row.
    appendRow(data(), "clubs",
              {{"ocnum", Value(int64_t{1})},
               {"custnum", Value(int64_t{1})},
               {"ocodr_st", Value("A")},
               {"nextduedat", Value(Date(2024, 2, 20))}});
    // Pending, so it is counted but not selected. Its 03/01 due date makes the count 0 for a typed
    // begin date of 03/02 and 1 for 02/01.
    appendRow(data(), "clubs",
              {{"ocnum", Value(int64_t{2})},
               {"custnum", Value(int64_t{2})},
               {"ocodr_st", Value("A")},
               {"pending", Value(true)},
               {"nextduedat", Value(Date(2024, 3, 1))}});
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    testing::FormSteps steps(m_screens);
    steps["clubopts"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Replenishment Club Processing");
        EXPECT_EQ(child<QLineEdit>(view, "txtLastRunDate").text().toStdString(), "02/28/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtLastRunTime").text().toStdString(), "09:15:02");
        EXPECT_EQ(child<QLineEdit>(view, "txtLastBegDate").text().toStdString(), "01/31/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtBegDate").text().toStdString(), "02/20/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "03/05/2024");
        auto& pended = child<QLineEdit>(view, "txtPendedCount");
        EXPECT_EQ(pended.text().toStdString(), "1");
        EXPECT_TRUE(pended.isReadOnly());
        // The digits are typed without the slashes the box displays. The count is read after Tab,
        // because leaving the box is what applies the date.
        testing::typeInto(view, "txtBegDate", QStringLiteral("03022024"));
        QTest::keyClick(&child<QLineEdit>(view, "txtBegDate"), Qt::Key_Tab);
        EXPECT_EQ(pended.text().toStdString(), "0");
        testing::typeInto(view, "txtBegDate", QStringLiteral("02012024"));
        QTest::keyClick(&child<QLineEdit>(view, "txtBegDate"), Qt::Key_Tab);
        EXPECT_EQ(pended.text().toStdString(), "1");
        // F4 in the end box: the date selector.
        rig.ui.expectChooseDate(Date(2024, 3, 4), "Select Date");
        // The selector opens during the key press, so its answer has to be queued before it.
        QTest::keyClick(&testing::focusField(view, "txtEndDate"), Qt::Key_F4);
        EXPECT_EQ(child<QLineEdit>(view, "txtEndDate").text().toStdString(), "03/04/2024");
        EXPECT_TRUE(testing::saveScreenshot(view, "clubopts"));
        child<QPushButton>(view, "cmdContinue").click();
    };
    ClubRunRange range{Date(2024, 2, 6), Date(2024, 3, 5)};
    EXPECT_TRUE(clubopts(s, range));
    // The range comes back with the typed begin date and the end date picked through F4.
    EXPECT_EQ(range.begdate, Date(2024, 2, 1));
    EXPECT_EQ(range.enddate, Date(2024, 3, 4));
    ASSERT_NE(s.area(kClubSelectionArea), nullptr);
    EXPECT_EQ(s.area(kClubSelectionArea)->count(), 1);
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    // An answer still queued here would mean that F4 never opened the selector.
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

// The on-hold report screen keyed: the preference box is stored for the user, the reason box
// is the model's; Exit closes.
TEST_P(ClubOptionsViewsTest, TheOnHoldScreenKeyed) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    // The preference is stored per user in logins, so the user id and the open table must both be
    // in place before the screen runs.
    s.login.lastid = "JOE";
    core::OPENTABLE(s, "logins", s.dataSet.originaldir);
    registerClubOptionsModules(s.modules);
    testing::FormSteps steps(m_screens);
    steps["rep_club_on_hold_rep"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Replenishment Club Memberships - On Hold");
        auto& reason = child<QCheckBox>(view, "chkShowReason");
        EXPECT_FALSE(reason.isChecked());
        reason.click();
        // The cast to a reference throws if the form has another model. The flag is read from the
        // model, so the click must have passed through the form.
        EXPECT_TRUE(dynamic_cast<ClubOnHoldReport&>(view.model()).printReason());
        child<QCheckBox>(view, "chkExportToExcel").click();
        EXPECT_TRUE(testing::saveScreenshot(view, "rep_club_on_hold_rep"));
        child<QPushButton>(view, "cmdExit").click();
    };
    // No memberships are on file and nothing is printed: the screen still opens, and the tick
    // alone has to reach JOE's login row.
    ASSERT_TRUE(s.modules.run(s, "Rep_Club_On_Hold_Rep"));
    EXPECT_TRUE(platform::logicalOf(loginField("JOE", "rpttoxls")));
}

// Without this instantiation the TEST_P cases above would have no parameters to run with.
QUORVANE_INSTANTIATE_ENGINES(ClubOptionsViewsTest);

}  // namespace
}  // namespace quorvane::clubs
