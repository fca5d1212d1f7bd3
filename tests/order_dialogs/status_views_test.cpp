/*
 * Exercises the Qt forms of the order quick review and the order status report, from opening them
 * by module name to leaving them with Exit. Steps registered by form name do the clicking while
 * the module runs, and the review opens from inside the setup's step. Expected records come from
 * the seeded status orders, so a change to that seed changes the numbers here. The report test
 * then reads the settings row to see what the form left behind.
 */
#include "order_dialogs/ui/status_views.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <string>
#include <vector>

#include "core/session.h"
#include "order_dialogs/order_dialogs_modules.h"
#include "status_fixture.h"
#include "support/qt_support.h"

namespace quorvane::order_dialogs {
namespace {

using platform::FormView;
using testing::child;

class StatusViews : public testing::QtTestApplication, public testing::StatusFixtureTest {
protected:
    // The base SetUp also seeds the orders, so dropping that call would leave the review with
    // nothing to page through.
    void SetUp() override {
        StatusFixtureTest::SetUp();
        registerStatusViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(StatusViews, TheSetupOpensTheQuickReviewWhichPagesThroughTheOrders) {
    core::Session& s = startSession();
    m_rig->context->setScreens(&m_screens);
    registerOrderDialogModules(s.modules);
    testing::FormSteps steps(m_screens);
    steps["order_quick_review_setup"] = [&](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Order Quick Review");
        EXPECT_EQ(child<QLabel>(view, "lblInclude").text().toStdString(),
                  " Include all orders that are: ");
        EXPECT_EQ(child<QCheckBox>(view, "chkBucket12").text().toStdString(),
                  "Shipped - Waiting for Setllement");
        EXPECT_FALSE(child<QCheckBox>(view, "chkBucket1").isChecked());
        EXPECT_TRUE(child<QCheckBox>(view, "chkBucket2").isChecked());
        // A minimum of 0 stops a negative age at the control itself.
        EXPECT_EQ(child<QSpinBox>(view, "spnDaysaged").minimum(), 0);
        // Waiting for payment only: 104, 105 and 117.
        for (int i = 1; i <= 12; ++i) {
            // Sets all twelve boxes, not just the fourth, because several start ticked and would
            // add their own orders to the count.
            child<QCheckBox>(view, "chkBucket" + std::to_string(i)).setChecked(i == 4);
        }
        // The review form's step runs as a result of this click, so both steps must be registered
        // before the module is started.
        QTest::mouseClick(&child<QPushButton>(view, "cmdReview"), Qt::LeftButton);
        EXPECT_TRUE(child<QCheckBox>(view, "chkBucket4").isChecked());
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["order_quick_review"] = [&](FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Order Quick Review");
        // Rows within a bucket run by order number, giving 104, 105 and 117 as records 1 to 3.
        EXPECT_EQ(child<QLineEdit>(view, "txtordernum").text().toStdString(), "104");
        EXPECT_EQ(child<QLabel>(view, "lblRecord").text().toStdString(), "1 of 3");
        EXPECT_EQ(child<QLabel>(view, "lblStatus").text().toStdString(),
                  "Entered, not authorized ");
        EXPECT_EQ(child<QLabel>(view, "lblType").text().toStdString(), "Standard");
        EXPECT_TRUE(child<QPushButton>(view, "cmdViewOrder").isVisibleTo(&view));
        // Previous is enabled on record 1 when the form has just opened. It is expected to be
        // disabled only after Top has been clicked, as checked further down.
        EXPECT_TRUE(child<QPushButton>(view, "cmdPrevious").isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "order_quick_review"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdNext"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(view, "txtordernum").text().toStdString(), "105");
        // Order 105 is held until today and still counts as waiting for payment, so its hold date
        // shows here.
        EXPECT_EQ(child<QLineEdit>(view, "txtholduntil").text().toStdString(), "03/05/2024");
        QTest::mouseClick(&child<QPushButton>(view, "cmdTop"), Qt::LeftButton);
        EXPECT_FALSE(child<QPushButton>(view, "cmdTop").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdPrevious").isEnabled());
        QTest::mouseClick(&child<QPushButton>(view, "cmdEnd"), Qt::LeftButton);
        EXPECT_EQ(child<QLabel>(view, "lblRecord").text().toStdString(), "3 of 3");
        EXPECT_FALSE(child<QPushButton>(view, "cmdNext").isEnabled());
        // The last record is order 117, which the seed gives no item lines.
        EXPECT_EQ(child<QTableWidget>(view, "grdLines").rowCount(), 0);
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "Order_Quick_Review_Setup"));
    // Problems noted by the scripted side of the rig do not fail the test by themselves here, so
    // the list is compared with an empty one.
    EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
}

TEST_P(StatusViews, TheReportScreenShowsItsSettingsRow) {
    core::Session& s = startSession();
    m_rig->context->setScreens(&m_screens);
    registerOrderDialogModules(s.modules);
    testing::FormSteps steps(m_screens);
    steps["odrstat"] = [&](FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Order Status Report");
        std::vector<bool> ticked;
        for (int i = 1; i <= 12; ++i) {
            ticked.push_back(child<QCheckBox>(view, "chkBucket" + std::to_string(i)).isChecked());
        }
        // The report has its own starting choices, buckets 4 to 8, 11 and 12, which differ from
        // those of the quick review.
        EXPECT_EQ(ticked, (std::vector<bool>{false, false, false, true, true, true, true, true,
                                             false, false, true, true}));
        EXPECT_FALSE(child<QCheckBox>(view, "chkArchived").isEnabled());
        EXPECT_FALSE(child<QCheckBox>(view, "chkArchived").isChecked());
        // These two edits differ from the starting state, so finding them in the settings row
        // afterwards proves they were written.
        child<QCheckBox>(view, "chkBucket1").setChecked(true);
        child<QSpinBox>(view, "spnDaysqueue").setValue(7);
        EXPECT_TRUE(testing::saveScreenshot(view, "odrstat"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "odrstat"));
    platform::Table& settings = orderStatusSettings(s);
    // Exit was the only button clicked, so leaving the form is enough to store the choices.
    EXPECT_TRUE(platform::logicalOf(settings.get("onhold")));
    EXPECT_EQ(platform::integerOf(settings.get("daysqueue")), 7);
}

QUORVANE_INSTANTIATE_ENGINES(StatusViews);

}  // namespace
}  // namespace quorvane::order_dialogs
