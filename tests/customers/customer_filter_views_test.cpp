/*
 * Drives the customer filter form and the two dialogs it opens through their real widgets. A test
 * stores its rows, starts a session, points the session's context at the fixture's screens and
 * files one step per form name. Running the module custfilt then opens the form, and the steps act
 * as the user inside it, each leaving its form itself so that the run can end. What the forms
 * leave in the session, an open work area or a memvar, is checked after the module has returned.
 */
#include "customers/ui/customer_filter_views.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "customer_fixture.h"
#include "customers/customer_filter.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

// The Qt base is listed first, so it is constructed before the installation fixture and m_screens
// and destroyed after both.
class CustomerFilterViewsTest : public testing::QtTestApplication, public testing::CustomerTest {
protected:
    // This override replaces the base version, so CustomerTest::SetUp has to be called by hand,
    // and before the forms are registered.
    void SetUp() override {
        CustomerTest::SetUp();
        registerCustomerFilterViews(m_screens);
    }

    // start() does not install these screens; a test has to pass their address to the rig's
    // context before it runs a module.
    platform::QtScreens m_screens;
};

// One customer with one order is enough to check the layout of a result line; the rest of the step
// follows how one check box changes the others.
TEST_P(CustomerFilterViewsTest, FindListsTheOrdersAndProspectsOnlyDisablesTheOrderBoxes) {
    installation();
    addCustomer({{"custnum", Value(int64_t{7})},
                 {"lastname", Value("Smith")},
                 {"firstname", Value("Ann")},
                 {"city", Value("Boston")},
                 {"state", Value("MA")},
                 {"custtype", Value("O")}});
    addOrder({{"ordernum", Value(int64_t{1000001})},
              {"custnum", Value(int64_t{7})},
              {"odr_type", Value("S")},
              {"odr_date", Value(Date(2024, 3, 1))}});
    testing::SessionRig& rig = start();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;

    // Steps are filed before the module runs, because the form is opened and worked entirely
    // inside modules.run.
    testing::FormSteps steps(m_screens);
    steps["custfilt"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Filter Customers and Orders");
        EXPECT_EQ(child<QGroupBox>(view, "frmCriteria").title().toStdString(),
                  "  Items to filter customers by:  ");
        EXPECT_TRUE(child<QCheckBox>(view, "chkActiveonly").isChecked());
        EXPECT_TRUE(child<QCheckBox>(view, "chkNotshipped").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkUnprocessedonly").isChecked());
        EXPECT_EQ(child<QLineEdit>(view, "txtFiltsalesid").text().toStdString(), "ABC");
        EXPECT_EQ(child<QPushButton>(view, "cmdFind").statusTip().toStdString(),
                  "Find records that match the criteria.");
        // reject() is what Escape or a close box triggers on a Qt dialog. The form has to ignore
        // it, which leaves cmdExit as the way out used at the end of the step.
        view.reject();
        EXPECT_TRUE(view.isVisible()) << "no close box";

        QTest::mouseClick(&child<QPushButton>(view, "cmdFind"), Qt::LeftButton);
        auto& list = child<QListWidget>(view, "lstFilttemp");
        ASSERT_EQ(list.count(), 1);
        // Customer number 7 is right-aligned in ten characters and the order number in the next
        // twelve; the date 2024-03-01 shows as 03/01/2024, followed by a hyphen and blanks.
        EXPECT_EQ(list.item(0)->text().toStdString(),
                  "         7     1000001       S  03/01/2024-          Smith, Ann         - "
                  "Boston, MA");
        EXPECT_EQ(child<QLineEdit>(view, "txtTitlebar").text().toStdString(), kOrderHeadings);
        EXPECT_TRUE(testing::saveScreenshot(view, "custfilt_orders"));

        auto& prospects = child<QCheckBox>(view, "chkProspectsonly");
        // Ticking the box has to clear chkNotshipped as well as disable it, or a hidden order
        // criterion would stay set. The date range stays usable, and a second click gives the
        // order box back.
        prospects.click();
        EXPECT_TRUE(prospects.isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkNotshipped").isEnabled());
        EXPECT_FALSE(child<QCheckBox>(view, "chkNotshipped").isChecked());
        EXPECT_FALSE(child<QCheckBox>(view, "chkSelitems").isEnabled());
        EXPECT_TRUE(child<QCheckBox>(view, "chkUsedaterange").isEnabled());
        prospects.click();
        EXPECT_TRUE(child<QCheckBox>(view, "chkNotshipped").isEnabled());

        auto& tracking = child<QCheckBox>(view, "chkTracknum");
        tracking.click();
        EXPECT_TRUE(tracking.isChecked());
        // Compares addresses: ticking the box must have moved the focus to that very line edit,
        // ready for typing.
        EXPECT_EQ(view.focusWidget(), &child<QLineEdit>(view, "txtSrchtrckno"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    ASSERT_TRUE(s.modules.run(s, "custfilt"));
    EXPECT_NE(s.area("filttemp"), nullptr);
}

TEST_P(CustomerFilterViewsTest, TheItemPickerAndTheCardDialogSetTheirCriteria) {
    installation();
    for (const auto& [item, desc] : std::vector<std::pair<const char*, const char*>>{
             {"AB1", "Blue Shirt"}, {"CD1", "Red Hat"}}) {
        addDataRow("skus", {{"item", Value(item)}, {"descrip", Value(desc)}});
    }
    testing::SessionRig& rig = start();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;

    testing::FormSteps steps(m_screens);
    // This step and the next run inside the clicks of the custfilt step below, since a criterion's
    // check box opens its dialog before click() returns.
    steps["select_items_for_filter"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Select Items For Filter");
        auto& available = child<QListWidget>(view, "lstAllitems");
        auto& selected = child<QListWidget>(view, "lstUseditem");
        ASSERT_EQ(available.count(), 2);
        EXPECT_EQ(available.toolTip().toStdString(), "Double-click to add to selected list");
        EXPECT_TRUE(child<QPushButton>(view, "cmdUse").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdDontUse").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdRemoveAll").isEnabled());
        // Emits the signal directly instead of simulating mouse events. Index 1 is the second
        // item, CD1, so the memvar checked at the end must hold CD1 and not AB1.
        emit available.itemDoubleClicked(available.item(1));
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected.item(0)->text().toStdString(), "CD1                 Red Hat");
        EXPECT_TRUE(child<QPushButton>(view, "cmdDontUse").isEnabled());
        EXPECT_TRUE(testing::saveScreenshot(view, "select_items_for_filter"));
        view.reject();
        EXPECT_TRUE(view.isVisible()) << "no close box";
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    steps["addccsch"] = [&](platform::FormView& view) {
        // The lower-case x shows that typed text is turned to upper case: 4111x becomes 4111X, and
        // the filter form later shows the same text.
        testing::typeInto(view, "txtSrchcardnum", QStringLiteral("4111x"));
        EXPECT_EQ(child<QLineEdit>(view, "txtSrchcardnum").text().toStdString(), "4111X");
        view.reject();  // the close box keeps the number
    };
    steps["custfilt"] = [&](platform::FormView& view) {
        child<QCheckBox>(view, "chkSelitems").click();
        EXPECT_TRUE(child<QCheckBox>(view, "chkSelitems").isChecked());
        child<QCheckBox>(view, "chkUseccnum").click();
        EXPECT_TRUE(child<QCheckBox>(view, "chkUseccnum").isChecked());
        EXPECT_EQ(child<QLineEdit>(view, "txtSrchcardnum").text().toStdString(), "4111X");
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    ASSERT_TRUE(s.modules.run(s, "custfilt"));
    EXPECT_EQ(s.memvar("itemlist")->text(), "CD1");
}

// TEST_P bodies need a parameter to run; this line supplies the engines.
QUORVANE_INSTANTIATE_ENGINES(CustomerFilterViewsTest);

}  // namespace
}  // namespace quorvane::customers
