/*
 * Runs the back order notice, settings and email screens as real Qt forms and checks what they
 * leave in the tables and in the report requests. A test plants its rows, opens a session rig,
 * hands `m_screens` to the rig's context, readies the session and then registers a step for each
 * form name. Running a module or showing a model opens the form, and the matching step works its
 * widgets and closes it. Tables, reports and messages are checked once that call has returned.
 */
#include "marketing/ui/notice_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "marketing/back_order_notices.h"
#include "marketing/ui/marketing_views.h"
#include "notice_fixture.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "support/qt_support.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

// Combines the Qt application with the notice data. `QtTestApplication` is the first base, so it
// is constructed before the data set fixture and before `m_screens`.
class NoticeViewsTest : public testing::QtTestApplication, public testing::NoticeTest {
protected:
    // The views are registered on `m_screens`, which no session uses by itself: a test still has
    // to pass it to `setScreens` before it opens a form.
    void SetUp() override {
        NoticeTest::SetUp();
        registerMarketingViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(NoticeViewsTest, NoticesPrintedFromTheListAreRecordedOnTheirOrders) {
    // The orders are 40, 35 and 5 days old. With the first notice set at 30, orders 601 and 602
    // are listed and 603 is not.
    setInstallationRow("cfg", {{"bonoteinit", Value(int64_t{30})}});
    addCustomer(1, "Bellweather", "Anna");
    addCustomer(2, "Carver", "Ben");
    addItem("ABC", "Garden gnome", Date(2024, 4, 1));
    addItem("XYZ", "Sundial");
    addOrder({.ordernum = 601, .custnum = 1, .date = kToday.addDays(-40)});
    addLine(601, "ABC", 1);
    addOrder({.ordernum = 602, .custnum = 2, .date = kToday.addDays(-35)});
    addLine(602, "XYZ", 2);
    addOrder({.ordernum = 603, .custnum = 2, .date = kToday.addDays(-5)});
    addLine(603, "XYZ", 1);
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    readySession(s);

    testing::FormSteps steps(m_screens);
    // `cmdContinue` brings up the list form, whose own step prints and closes it. This form is
    // still visible afterwards and needs its own exit click.
    steps["bonotice"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), kBonoticeCaption);
        EXPECT_TRUE(child<QRadioButton>(view, "optFirst").isChecked());
        QTest::mouseClick(&child<QPushButton>(view, "cmdContinue"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["bonotrpt"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), kNoticeListCaption);
        EXPECT_EQ(child<QLabel>(view, "lblListHeading").text().toStdString(), kNoticeListHeading);
        auto& list = child<QListWidget>(view, "lstNotices");
        // Two rows are required before they are read by index. Row 0 takes its date from the
        // expected date planted for item ABC.
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.item(0)->text().toStdString(),
                  "       601  Bellweather, A.        ABC                Garden gnome              "
                  "    04/01/2024    Yes");
        EXPECT_EQ(child<QLineEdit>(view, "txtSelected").text().toStdString(), "2");
        EXPECT_FALSE(child<QPushButton>(view, "cmdItemLookup").isEnabled());
        // The default date is 14 days after the session's date of 03/05/2024.
        EXPECT_EQ(child<QLineEdit>(view, "txtDefaultEta").text().toStdString(), "03/19/2024");
        EXPECT_TRUE(child<QRadioButton>(view, "optLetters").isChecked());
        // Order 602 is left out.
        list.setCurrentRow(1);
        QTest::mouseClick(&child<QPushButton>(view, "cmdYesNo"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtSelected").text().toStdString(), "1");
        EXPECT_TRUE(list.item(1)->text().endsWith(QStringLiteral("    No ")));
        // Taken before printing, because `cmdPrint` closes the form.
        EXPECT_TRUE(testing::saveScreenshot(view, "bonotrpt"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdPrint"), Qt::LeftButton);
        EXPECT_FALSE(view.isVisible());
    };
    // The question comes up inside the run below, so the answer is queued beforehand.
    rig.ui.expectYesNo(std::string(kRecordQuestion), true);
    EXPECT_TRUE(s.modules.run(s, "bonotice"));
    ASSERT_EQ(rig.reports.requests().size(), 1u);
    EXPECT_EQ(rig.reports.requests()[0].layout, "bonote1");
    // One record, since 602 was switched to No. Order 601 alone is stamped with today's date; 602
    // and 603 keep an empty `bonotice`.
    EXPECT_EQ(rig.reports.requests()[0].records.size(), 1u);
    EXPECT_EQ(boxRows("orders", {"ordernum", "bonotice"}),
              (std::vector<std::string>{"601|03/05/2024", "602|", "603|"}));
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{std::string(kRecordUpdated)});
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

TEST_P(NoticeViewsTest, TheSettingsScreenStoresTheDaysAsTheyAreTyped) {
    // Stored before the session opens, so that the form has values to show: the form name and 15
    // days.
    setDatacfg({{"bo_form", Value("bonote1.frx")}, {"bonotsecd", Value(int64_t{15})}});
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    readySession(s);
    BoNoticesSettings model(s);
    testing::FormSteps steps(m_screens);
    steps["bo_notices_settings"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLineEdit>(view, "txtForm").text().toStdString(), "bonote1.frx");
        EXPECT_EQ(child<QSpinBox>(view, "spnSubsequentDays").value(), 15);
        child<QSpinBox>(view, "spnSubsequentDays").setValue(20);
        // Checked while the form is still open and before `cmdExit`: changing the spin box from 15
        // to 20 must store the value by itself.
        EXPECT_EQ(platform::integerOf(datacfgValue("bonotsecd")), 20);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    // The model is shown directly here, without going through a module; the step above closes it.
    s.screens().show(model);
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

TEST_P(NoticeViewsTest, TheEmailScreenClearsAndReports) {
    // The domain has no dot, which makes this an address that `cmdClearBadEmail` has to blank. The
    // customer row itself stays, as "1|".
    addCustomer(1, "Adams", "A", "nodot@example");
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    readySession(s);
    testing::FormSteps steps(m_screens);
    steps["email"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), kEmailCaption);
        QTest::mouseClick(&child<QPushButton>(view, "cmdClearBadEmail"), Qt::LeftButton);
        // The report click also closes the form, so it comes last and no exit click follows.
        QTest::mouseClick(&child<QPushButton>(view, "cmdCorrectionReport"), Qt::LeftButton);
        EXPECT_FALSE(view.isVisible());
    };
    EXPECT_TRUE(s.modules.run(s, "email"));
    EXPECT_EQ(rig.reports.requests().size(), 1u);
    EXPECT_EQ(boxRows("cust", {"custnum", "email"}), std::vector<std::string>{"1|"});
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
}

// Instantiates the parameterized tests above; without it they would not run.
QUORVANE_INSTANTIATE_ENGINES(NoticeViewsTest);

}  // namespace
}  // namespace quorvane::marketing
