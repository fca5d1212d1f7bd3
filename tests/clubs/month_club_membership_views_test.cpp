/*
 * Drives the membership entry and view forms through their Qt widgets, found by object name. A
 * step stored under a form's name runs while the module shows that form, so the checks inside it
 * execute during modules.run and not where they are written. Questions and date choices are
 * answered from expectations queued on the rig's ui before the key that raises them. After the
 * entry form closes, the first test opens the table again and compares the stored row with what
 * was keyed.
 */
#include "clubs/ui/month_club_membership_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "clubs/month_club_membership.h"
#include "clubs/month_clubs.h"
#include "clubs/ui/month_club_views.h"
#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::clubs {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

// Bases are constructed in the order listed, so the Qt application exists before the installation
// and before the screens member, and is destroyed after both.
class MonthClubMembershipViewsTest : public testing::QtTestApplication,
                                     public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        // The data set has to exist before the rows below are added, because data() dereferences
        // what the store returns for "maindata".
        createInstallation({"maindata"});
        registerMonthClubViews(m_screens);
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{100})},
                   {"firstname", Value("Ann")},
                   {"lastname", Value("Lee")}});
        appendRow(data(), "orvello",
                  {{"orvlnum", Value(int64_t{1})},
                   {"orvlname", Value("Wine")},
                   {"nummonths", Value(int64_t{12})},
                   {"active", Value(true)}});
        appendRow(data(), "orvello",
                  {{"orvlnum", Value(int64_t{2})},
                   {"orvlname", Value("Cheese")},
                   {"nummonths", Value(int64_t{2})},
                   {"active", Value(true)}});
    }
    platform::Database& data() { return *store().dataSet("maindata"); }
    core::Session& session(testing::SessionRig& rig) {
        // The context is given the address of the fixture's screens, the same object the steps are
        // attached to; with another one the scripted steps would not meet the forms the module
        // opens.
        rig.context->setScreens(&m_screens);
        core::Session& s = *rig.session;
        registerMonthClubMembershipModules(s.modules);
        s.login.lastid = "ABC";
        s.setMemvar("custnum", Value(int64_t{100}));
        return s;
    }

    platform::QtScreens m_screens;
};

// The membership screen keyed: a club from the drop-down, a refused month, a start moved
// with its end, F4 in the end year, the hold, Save, then Exit.
TEST_P(MonthClubMembershipViewsTest, TheMembershipScreenKeyed) {
    testing::SessionRig& rig = newDataSetSession();
    core::Session& s = session(rig);
    testing::FormSteps steps(m_screens);
    // Captures by reference, so the rig must live until the module run returns. A failed ASSERT in
    // here leaves only this lambda, not the whole test.
    steps["clubords"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Order Entry");
        EXPECT_EQ(child<QLineEdit>(view, "txtCustomer").text().toStdString(), "Ann Lee");
        EXPECT_TRUE(child<QCheckBox>(view, "chkForcecc").isChecked());
        EXPECT_FALSE(child<QPushButton>(view, "cmdFirst").isEnabled());
        auto& club = child<QComboBox>(view, "cboClub");
        ASSERT_EQ(club.count(), 3);  // none, Wine, Cheese in the order they were made
        // Sorted by name, Cheese would come first; Wine at index 1 shows that the order of
        // creation is kept, with index 0 for no club.
        EXPECT_EQ(club.itemText(1).toStdString(), "Wine");
        // Qt sends `activated` only for a choice made by the user, so the test emits it itself to
        // set off the form's handler.
        emit club.activated(1);
        // Wine runs 12 months: a start in March 2024 gives an end in February 2025.
        EXPECT_EQ(child<QLineEdit>(view, "txtEndMonth").text().toStdString(), "2");
        EXPECT_EQ(child<QLineEdit>(view, "txtEndYear").text().toStdString(), "2025");

        testing::typeInto(view, "txtStartMonth", QStringLiteral("13"));
        // The month is checked when the field is left, so the Tab is what brings the message; the
        // refused 13 is then replaced by the earlier 3.
        QTest::keyClick(&child<QLineEdit>(view, "txtStartMonth"), Qt::Key_Tab);
        EXPECT_EQ(rig.ui.lastMessage(), std::string(kStartMonthText));
        EXPECT_EQ(child<QLineEdit>(view, "txtStartMonth").text().toStdString(), "3");

        // Queued before the Tab, since the question comes while that key is being handled. With
        // Yes the end moves along with the start: twelve months from June end in May.
        rig.ui.expectYesNo(std::string(kChangeEndingText), true);
        testing::typeInto(view, "txtStartMonth", QStringLiteral("6"));
        QTest::keyClick(&child<QLineEdit>(view, "txtStartMonth"), Qt::Key_Tab);
        EXPECT_EQ(child<QLineEdit>(view, "txtEndMonth").text().toStdString(), "5");

        // Only the month and year of the chosen day reach the form. The 14th is dropped, and the
        // row read at the end holds September 30.
        rig.ui.expectChooseDate(Date(2026, 9, 14));
        QLineEdit& endYear = testing::focusField(view, "txtEndYear");
        QTest::keyClick(&endYear, Qt::Key_F4);
        EXPECT_EQ(child<QLineEdit>(view, "txtEndMonth").text().toStdString(), "9");
        EXPECT_EQ(endYear.text().toStdString(), "2026");

        EXPECT_FALSE(child<QLineEdit>(view, "txtOchold_st").isEnabled());
        child<QCheckBox>(view, "chkOnhold").click();
        EXPECT_TRUE(child<QLineEdit>(view, "txtOchold_st").isEnabled());
        EXPECT_EQ(child<QLineEdit>(view, "txtOchold_end").text().toStdString(), "04/05/2024");
        EXPECT_TRUE(testing::saveScreenshot(view, "clubords"));
        child<QPushButton>(view, "cmdSave").click();
        // Save gives the new membership its number and brings the count to 1 while the form stays
        // open.
        EXPECT_EQ(child<QLineEdit>(view, "txtOcnum").text().toStdString(), "1");
        EXPECT_EQ(child<QLineEdit>(view, "txtCount").text().toStdString(), "1");
        child<QPushButton>(view, "cmdExit").click();
    };
    ASSERT_TRUE(s.modules.run(s, "clubords", {Value("ADD")}));
    EXPECT_EQ(*s.memvar("autoexit"), Value(false));
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    // An empty list proves that the question and the date choice were really asked for; an
    // expectation never used would otherwise pass unnoticed.
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});

    auto rows = data().open(*m_registry.find("orvlcust"), "orvlcust_read");
    rows->goTop();
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(platform::integerOf(rows->get("orvlnum")), 1);
    // No day is ever typed: the start falls on the first of its month and the end on the last of
    // its own.
    EXPECT_EQ(rows->get("oc_start"), Value(Date(2024, 6, 1)));
    EXPECT_EQ(rows->get("oc_end"), Value(Date(2026, 9, 30)));
    EXPECT_EQ(rows->get("onhold"), Value(true));
    EXPECT_EQ(rows->get("forcecc"), Value(true));
    // One row shows that leaving by Exit after Save did not add the membership a second time.
    EXPECT_EQ(rows->count(), 1);
}

// The membership view keyed: Previous, then the close box leaves as Exit does.
TEST_P(MonthClubMembershipViewsTest, TheMembershipViewKeyed) {
    // Number 4 is a cancelled Wine membership and 6 an active Cheese one, so number, status and
    // club all change on the move and a text left over from the other row would show.
    for (int64_t n : {4, 6}) {
        appendRow(data(), "orvlcust",
                  {{"ocnum", Value(n)},
                   {"custnum", Value(int64_t{100})},
                   {"orvlnum", Value(n == 4 ? int64_t{1} : int64_t{2})},
                   {"ocodr_st", Value(n == 4 ? "D" : "A")},
                   {"oc_start", Value(Date(2004, 1, 1))}});
    }
    testing::SessionRig& rig = newDataSetSession();
    core::Session& s = session(rig);
    testing::FormSteps steps(m_screens);
    steps["orvlview"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLineEdit>(view, "txtOcnum").text().toStdString(), "6");
        EXPECT_EQ(child<QLineEdit>(view, "txtClub").text().toStdString(), "Cheese");
        EXPECT_EQ(child<QLineEdit>(view, "txtStatus").text().toStdString(), "ACTIVE");
        EXPECT_FALSE(child<QLineEdit>(view, "txtOchold_st").isEnabled());
        child<QPushButton>(view, "cmdPrevious").click();
        EXPECT_EQ(child<QLineEdit>(view, "txtOcnum").text().toStdString(), "4");
        EXPECT_EQ(child<QLineEdit>(view, "txtStatus").text().toStdString(), "CANCELLED");
        EXPECT_EQ(child<QLineEdit>(view, "txtClub").text().toStdString(), "Wine");
        EXPECT_TRUE(testing::saveScreenshot(view, "orvlview"));
        // Closes the dialog without going through the Exit button; the module run below must still
        // return true.
        view.reject();
    };
    ASSERT_TRUE(s.modules.run(s, "orvlview"));
}

QUORVANE_INSTANTIATE_ENGINES(MonthClubMembershipViewsTest);

}  // namespace
}  // namespace quorvane::clubs
