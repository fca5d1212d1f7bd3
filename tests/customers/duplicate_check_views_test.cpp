/*
 * Drives the duplicate check screens as real Qt widgets, from the criteria through the preferences
 * to the stored pairs of duplicates. Each handler placed in steps under a screen name acts as the
 * user of that screen, so handlers must be registered before Customer_Duplicate_Check opens
 * anything. Their order in the text is not the order of events: the criteria handler clicks
 * cmdPreferences, which brings up the second screen. After the scan the test reads the datacfg and
 * potential_duplicates tables rather than the widgets.
 */
#include "customers/ui/duplicate_check_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/table_open.h"
#include "customer_fixture.h"
#include "platform/store/table.h"
#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

class DuplicateCheckViewsTest : public testing::QtTestApplication, public testing::CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        registerDuplicateCheckViews(m_screens);
    }

    // The session context is given a pointer to this object, so it is a fixture member and lives
    // as long as the test body.
    platform::QtScreens m_screens;
};

TEST_P(DuplicateCheckViewsTest, TheCriteriaScreenRunsTheScanOnTheRangeAndFilterChosen) {
    // Three customers alike in name and address, so each is a duplicate of the others. Their 2019
    // entry date lies outside the range "Today", and number 2 alone has the source key XMAS.
    for (int64_t n = 1; n <= 3; ++n) {
        (void)addCustomer({{"custnum", Value(n)},
                           {"lastname", Value("SMITH")},
                           {"addr", Value("12 Oak St")},
                           {"zipcode", Value("12345")},
                           {"custadvert", Value(n == 2 ? "XMAS" : "FALL")},
                           {"entdate", Value(Date(2019, 5, 1))}});
    }
    // Starts at 4 so that the 6 read back at the end can come only from the Save in the
    // preferences screen.
    setDataCfg({{"subst_addr", Value(int64_t{4})}, {"rmv_addr2", Value(false)}});
    testing::SessionRig& rig = start();
    rig.context->setScreens(&m_screens);

    testing::FormSteps steps(m_screens);
    steps["customer_duplicate_check_criteria"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Customer Duplication Check");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Duplication Check Preferences");
        auto& range = child<QComboBox>(view, "cboDaterange");
        ASSERT_EQ(range.count(), 15);
        EXPECT_EQ(range.itemText(11).toStdString(), "18 plus months");
        EXPECT_EQ(range.currentText().toStdString(), "Today");
        // "Today" puts the same day in both boxes, so the test relies on a fixed current date and
        // not on the machine's clock.
        EXPECT_EQ(child<QLineEdit>(view, "txtBegdate").text().toStdString(), "03/05/2024");
        EXPECT_EQ(child<QLineEdit>(view, "txtEnddate").text().toStdString(), "03/05/2024");
        EXPECT_FALSE(child<QCheckBox>(view, "chkAutoMerge").isChecked());
        view.reject();
        EXPECT_TRUE(view.isVisible()) << "no close box: Escape does not leave";
        // A typed date makes the range "Custom".
        testing::typeInto(view, "txtBegdate", QStringLiteral("01012019"));
        QTest::keyClick(&child<QLineEdit>(view, "txtBegdate"), Qt::Key_Tab);
        EXPECT_EQ(range.currentText().toStdString(), "Custom");
        range.setCurrentIndex(0);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        Q_EMIT range.activated(0);
        EXPECT_EQ(range.currentText().toStdString(), "All");
        testing::typeInto(view, "txtSourceKey", QStringLiteral("fall"));
        EXPECT_EQ(child<QLineEdit>(view, "txtSourceKey").text().toStdString(), "FALL");
        QTest::mouseClick(&child<QPushButton>(view, "cmdPreferences"), Qt::LeftButton);
        EXPECT_TRUE(testing::saveScreenshot(view, "customer_duplicate_check_criteria"));
        // The question comes up while cmdRun is being handled, so its answer must be queued before
        // the click.
        rig.ui.expectYesNo("Do you want to review them now?", false);
        QTest::mouseClick(&child<QPushButton>(view, "cmdRun"), Qt::LeftButton);
    };
    steps["customer_duplicate_preferences"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Preferences Set in the DATACFG table");
        EXPECT_EQ(child<QSpinBox>(view, "spnSubstAddr").value(), 4);
        EXPECT_EQ(child<QCheckBox>(view, "chkUseCcOnly").toolTip().toStdString(),
                  "Merge/Purge customer records using credit card number.  Skip all other "
                  "preferences selected on this screen.");
        child<QSpinBox>(view, "spnSubstAddr").setValue(6);
        EXPECT_TRUE(testing::saveScreenshot(view, "customer_duplicate_preferences"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    DuplicateCheckSteps none;
    Customer_Duplicate_Check(*rig.session, false, none);
    EXPECT_TRUE(rig.ui.remainingExpectations().empty());
    EXPECT_EQ(platform::integerOf(firstRowValue(data(), "datacfg", "subst_addr")), 6);
    // "All" with the filter FALL: customers 1 and 3 were prime customers.
    EXPECT_EQ(rows("potential_duplicates", {"primecust", "dupcust"}),
              (std::vector<std::string>{"1|2", "1|3", "3|1", "3|2"}));
}

QUORVANE_INSTANTIATE_ENGINES(DuplicateCheckViewsTest);

}  // namespace
}  // namespace quorvane::customers
