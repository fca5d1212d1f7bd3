/*
 * Drives the payment dialogs through their Qt forms, clicking and typing into real widgets and
 * reading the payment values back afterwards. Each test calls open(), files a step under a form's
 * name in FormSteps, and then calls the payments function that opens that form. The step acts
 * while that function is still waiting for its answer, so it has to be in place before the call.
 * Results are checked on the returned answer and on values(), and finish() ends each session.
 */
#include "payments/ui/payment_dialog_views.h"

#include <string>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "payments/card_exchange.h"
#include "payments/payment_dialogs.h"
#include "payments/payment_dialogs_fixture.h"
#include "payments/ui/payments_views.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::Decimal;
using platform::Value;

// QtTestApplication is the first base, so it is constructed before the fixture and m_screens and
// destroyed after them.
class PaymentDialogViewsTest : public QtTestApplication, public PaymentDialogsTest {
protected:
    // start() comes first because it creates the session and the values; the context is then
    // pointed at m_screens, so dialogs opened later appear as Qt forms. A test that loops calls
    // this once per case.
    core::Session& open(bool supervisor = false, bool dfsettlecc = false) {
        core::Session& s = start(supervisor, dfsettlecc);
        payments::registerPaymentsViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        return s;
    }
    platform::QtScreens m_screens;
};

TEST_P(PaymentDialogViewsTest, TheAmountDialogsF7AndEnter) {
    open();
    values().set("pymttotal", money("95.00"));
    FormSteps steps(m_screens);

    // F7 for the primary amount: the order total, the second amount zeroed.
    values().set("payothamt", money("10.00"));
    steps["payment_amount_entry"] = [](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Primary Payment Amount");
        EXPECT_EQ(child<QLabel>(view, "lblQuestion").text().toStdString(),
                  "What is the amount of the Check?");
        EXPECT_TRUE(child<QPushButton>(view, "cmdUseOrderTotal").isEnabled());
        // The key goes to the amount field, not to the button, and has to close the form with
        // 95.00 for the call to return it.
        QTest::keyClick(&child<QLineEdit>(view, "txtAmount"), Qt::Key_F7);
    };
    EXPECT_EQ(payments::paymentAmountEntry(values(), 1, "Check"), decimal("95.00"));
    EXPECT_EQ(values().number("payothamt"), Decimal());

    // The second amount: F7 does nothing, Enter in the field with 0 stays, a typed amount
    // and Enter close.
    values().set("payothamt", money("0"));
    steps["payment_amount_entry"] = [](platform::FormView& view) {
        EXPECT_FALSE(child<QPushButton>(view, "cmdUseOrderTotal").isEnabled());
        QLineEdit& amount = focusField(view, "txtAmount");
        QTest::keyClick(&amount, Qt::Key_F7);
        QTest::keyClick(&amount, Qt::Key_Return);
        EXPECT_TRUE(view.isVisible());
        // Typed characters replace a selection; without it 12.34 would be inserted into the text
        // already in the field.
        amount.selectAll();
        QTest::keyClicks(&amount, QStringLiteral("12.34"));
        QTest::keyClick(&amount, Qt::Key_Return);
        EXPECT_FALSE(view.isVisible());
    };
    EXPECT_EQ(payments::paymentAmountEntry(values(), 2, "Gift Certificate"), decimal("12.34"));

    // The Enter button closes with 0.
    steps["payment_amount_entry"] = [](platform::FormView& view) {
        child<QPushButton>(view, "cmdEnter").click();
    };
    // A second amount starts from payothamt, so zero here also shows that the 12.34 returned above
    // was not written there.
    EXPECT_EQ(payments::paymentAmountEntry(values(), 2, "Check"), Decimal());
    finish();
}

TEST_P(PaymentDialogViewsTest, TheCardConfirmationsBoxes) {
    struct Case {
        const char* name;
        bool supervisor;
        std::function<void(platform::FormView&)> step;
        // The answer of Send2ICV, followed by the three flags as they stand in values() once the
        // form has closed.
        bool sendit;
        bool settle;
        bool forcedup;
        bool forcesettl;
    };
    const Case cases[] = {
        {"NonSupervisorSeesSettleTickedAndDisabled", false,
         [](platform::FormView& view) {
             EXPECT_TRUE(child<QCheckBox>(view, "chkSettle").isChecked());
             EXPECT_FALSE(child<QCheckBox>(view, "chkSettle").isEnabled());
             EXPECT_TRUE(child<QCheckBox>(view, "chkForceSettlement").isEnabled());
             // Sixteen digits give twelve stars and the last four digits.
             EXPECT_EQ(child<QLineEdit>(view, "txtCardnum").text().toStdString(),
                       "************1111");
             EXPECT_EQ(child<QLineEdit>(view, "txtAmount").text().toStdString(), "$75.00");
             EXPECT_EQ(child<QPushButton>(view, "cmdProcess").statusTip().toStdString(),
                       "Save changes and close screen.");
             child<QCheckBox>(view, "chkForceSettlement").click();
             child<QCheckBox>(view, "chkForceDuplicate").click();
             child<QPushButton>(view, "cmdProcess").click();
         },
         true, true, true, true},
        {"SupervisorUntickingSettleDisablesForceSettlement", true,
         [](platform::FormView& view) {
             child<QCheckBox>(view, "chkForceSettlement").click();
             // Force settlement was ticked first, so finding it unticked below shows that
             // unticking settle cleared it.
             child<QCheckBox>(view, "chkSettle").click();
             EXPECT_FALSE(child<QCheckBox>(view, "chkForceSettlement").isChecked());
             EXPECT_FALSE(child<QCheckBox>(view, "chkForceSettlement").isEnabled());
             // Escape must leave the form open; the true answer then comes from cmdProcess.
             QTest::keyClick(&view, Qt::Key_Escape);
             EXPECT_TRUE(view.isVisible());
             child<QPushButton>(view, "cmdProcess").click();
         },
         true, false, false, false},
        {"CancelPutsTheBoxesBack", true,
         [](platform::FormView& view) {
             child<QCheckBox>(view, "chkSettle").click();
             child<QCheckBox>(view, "chkForceDuplicate").click();
             child<QPushButton>(view, "cmdCancel").click();
         },
         false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // dfsettlecc is on for every case, and fresh values keep one case's ticks from reaching
        // the next.
        open(c.supervisor, true);
        values().set("cardnum", Value(kVisa));
        values().set("cctotalchg", money("75"));
        FormSteps steps(m_screens);
        steps["send2icv"] = c.step;
        EXPECT_EQ(payments::Send2ICV(values()), c.sendit);
        EXPECT_EQ(values().flag("settlecc"), c.settle);
        EXPECT_EQ(values().flag("forcedup"), c.forcedup);
        EXPECT_EQ(values().flag("forcesettl"), c.forcesettl);
        finish();
    }
}

TEST_P(PaymentDialogViewsTest, TheCardPickerPicksByDoubleClick) {
    open();
    // Filed before the Visa, so it is grid row 0 and the Visa is row 1.
    cardOnFile(kCardCustomer, kMasterCard, {{"exp", Value("12/05")}, {"cardtype", Value("M")}});
    cardOnFile(kCardCustomer, kVisa, {{"exp", Value("01/09")}, {"cardtype", Value("V")}});
    values().set("tmpcardnum", Value(""));
    FormSteps steps(m_screens);
    steps["ccaddress"] = [](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Credit Card Billing Address");
        auto& grid = child<QTableWidget>(view, "grdCards");
        // ASSERT leaves the step at once on a wrong count, before item(0, 1) is dereferenced.
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.item(0, 1)->text().toStdString(), "****-****-****-0004");
        EXPECT_FALSE(child<QPushButton>(view, "cmdSave").isEnabled());
        // The signal is emitted directly, so no cell position is needed. Column 3 must not pick a
        // card; column 0 of the same row must.
        emit grid.cellDoubleClicked(1, 3);
        EXPECT_TRUE(view.isVisible());
        emit grid.cellDoubleClicked(1, 0);
    };
    EXPECT_TRUE(payments::ccaddress(values()));
    // The picked number arrives with the dashes of its mask, together with the expiry of the same
    // row.
    EXPECT_EQ(values().text("tmpcardnum"), kVisaShown);
    EXPECT_EQ(values().text("exp"), "01/09");
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(PaymentDialogViewsTest);

}  // namespace
}  // namespace quorvane::testing
