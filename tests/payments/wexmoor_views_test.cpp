// The two-card payment screen's Qt view under the offscreen platform: the order list with
// its marks and totals, toggled by activating rows, and the buttons found by object name.

#include "payments/ui/wexmoor_views.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

#include "payments/payment_commands.h"
#include "payments/payments_modules.h"
#include "payments/ui/payments_views.h"
#include "payments/wexmoor_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using payments::wexmoor::OrdPay;
using platform::Value;

class WexmoorViewsTest : public QtTestApplication, public WexmoorFixtureTest {
protected:
    // This override hides the fixture's own SetUp, so that one is called here by name. The payment
    // views must be in m_screens before the test runs the module that shows one.
    void SetUp() override {
        WexmoorFixtureTest::SetUp();
        payments::registerPaymentsViews(m_screens);
    }

    platform::QtScreens m_screens;
    // Built from m_screens, so it must stay declared after it: members are initialised in
    // declaration order.
    FormSteps m_steps{m_screens};
};

std::string shownText(QWidget& view, const char* name) {
    return child<QLineEdit>(view, name).text().toStdString();
}

// The mark is the last three characters of the row's text, so a two-letter mark keeps its trailing
// space, as in "No ". item(row) is null past the end of the list, so the row must exist.
std::string mark(const QListWidget& list, int row) {
    return list.item(row)->text().right(3).toStdString();
}

TEST_P(WexmoorViewsTest, TheOrderListTogglesItsRowsAndTheTotalsFollow) {
    order(1001, "40.00", {{"odr_date", day(3)}});
    order(1002, "25.50", {{"odr_date", day(1)}});
    // The historical order must stay out of the list and the totals: the form shows two rows and
    // 65.50, which is 40.00 + 25.50 without this 9.99.
    order(1003, "9.99", {{"odr_date", day(2)}, {"historical", yes()}, {"paynum", whole(0)}});
    setLoginFields({{"ccprocsok", yes()}});
    core::Session& s = onOrder(1001);
    payments::registerPaymentsModules(s.modules);
    m_rig->context->setScreens(&m_screens);
    bool ran = false;
    // The step drives the form while modules.run is under way below. An ASSERT_ that fails in here
    // leaves only the lambda, not the test.
    m_steps["payment_wexmoor"] = [&](platform::FormView& view) {
        ran = true;
        EXPECT_EQ(view.windowTitle().toStdString(), "Order Payment");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        for (std::string_view name : OrdPay::controlNames()) {
            // A string_view need not end in a null character, so the name is converted with its
            // length.
            EXPECT_NE(view.findChild<QWidget*>(
                          QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))),
                      nullptr)
                << name;
        }
        auto& list = child<QListWidget>(view, "lstOrders");
        ASSERT_EQ(list.count(), 2);
        // Row 0 is order 1002 and row 1 is 1001, the order the session is on, so the form opens
        // with 1001 alone marked and 40.00 to pay.
        EXPECT_EQ(mark(list, 0), "No ");
        EXPECT_EQ(mark(list, 1), "YES");
        EXPECT_EQ(shownText(view, "txtPymttotal"), "40.00");
        EXPECT_EQ(shownText(view, "txtAlltotal"), "65.50");
        EXPECT_EQ(shownText(view, "txtPrimeAmt"), "40.00");
        EXPECT_FALSE(child<QPushButton>(view, "cmdSelectAll").isEnabled());
        // isVisibleTo tells whether the field would show if the form did, so the check does not
        // depend on the form being on screen.
        EXPECT_FALSE(child<QLineEdit>(view, "txtPayothamt").isVisibleTo(&view));
        EXPECT_EQ(child<QComboBox>(view, "cboMop").currentText().toStdString(), "Credit Card");
        // Activating a row toggles its mark; the totals follow.
        emit list.itemActivated(list.item(0));
        EXPECT_EQ(mark(list, 0), "YES");
        EXPECT_EQ(shownText(view, "txtPymttotal"), "65.50");
        EXPECT_EQ(shownText(view, "txtPrimeAmt"), "65.50");
        EXPECT_EQ(shownText(view, "txtCollected"), "65.50");
        emit list.itemActivated(list.item(1));
        EXPECT_EQ(mark(list, 1), "NO ");
        // 65.50 less the 40.00 of order 1001 leaves the 25.50 of order 1002.
        EXPECT_EQ(shownText(view, "txtPymttotal"), "25.50");
        EXPECT_TRUE(saveScreenshot(view, "payment_wexmoor"));
        // UnSelect All: nothing selected, an exact payment of nothing.
        child<QPushButton>(view, "cmdUnselectAll").click();
        EXPECT_EQ(mark(list, 0), "NO ");
        EXPECT_EQ(shownText(view, "txtPymttotal"), "0.00");
        EXPECT_EQ(shownText(view, "txtPrimeAmt"), "0.00");
        // The primary box locks the list; clearing it opens Select All.
        ASSERT_TRUE(child<QCheckBox>(view, "chkProcessed").isEnabled());
        child<QCheckBox>(view, "chkProcessed").click();
        EXPECT_FALSE(list.isEnabled());
        child<QCheckBox>(view, "chkProcessed").click();
        EXPECT_TRUE(list.isEnabled());
        // click() does nothing on a disabled button, so the two YES marks also prove that Select
        // All has become enabled.
        child<QPushButton>(view, "cmdSelectAll").click();
        EXPECT_EQ(mark(list, 0), "YES");
        EXPECT_EQ(mark(list, 1), "YES");
        EXPECT_EQ(shownText(view, "txtPymttotal"), "65.50");
        // The menu bar's File, Exit asks as Cancel does.
        auto& bar = child<QMenuBar>(view, "payment_menu");
        EXPECT_TRUE(bar.isVisibleTo(&view));
        std::vector<std::string> pads;
        for (QAction* pad : bar.actions()) {
            pads.push_back(pad->text().toStdString());
        }
        EXPECT_EQ(pads, (std::vector<std::string>{"&File", "&Edit", "&Process", "&Help"}));
        // The first question is answered No, which leaves the form open for the Cancel click
        // below; that one is answered Yes.
        ui().expectYesNo(std::string(payments::kLoseChangesQuestion), false);
        child<QAction>(bar, "barFile2").trigger();
        ui().expectYesNo(std::string(payments::kLoseChangesQuestion), true);
        child<QPushButton>(view, "cmdCancel").click();
    };
    ASSERT_TRUE(s.modules.run(s, "payment_wexmoor", {Value("ADD"), Value("S")}));
    // Without this check the test could pass with none of the form's checks having run.
    EXPECT_TRUE(ran);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(WexmoorViewsTest);

}  // namespace
}  // namespace quorvane::testing
