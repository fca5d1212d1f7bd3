// The payment screen's Qt view under the offscreen platform: its controls found by object
// name and drawn from the model, the fields shown by the method, and the menu bar put up on
// activation.

#include "payments/ui/payment_screen_view.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "payment_screen_fixture.h"
#include "payments/payment_commands.h"
#include "payments/ui/payments_views.h"
#include "support/qt_support.h"
#include "support/store_fixture.h"

namespace quorvane::testing {
namespace {

using payments::PaymentScreen;

// Runs the real Qt view over stored orders. A case registers a step under the form's name in
// m_steps before calling show(); the step's checks run while the form is up, and checks on stored
// rows follow after show() has returned.
class PaymentScreenViewTest : public QtTestApplication, public PaymentScreenTest {
protected:
    void SetUp() override {
        // This override replaces the SetUp of PaymentScreenTest, so that one has to be called by
        // name. The views are registered here because show() relies on them.
        PaymentScreenTest::SetUp();
        payments::registerPaymentsViews(m_screens);
    }

    /// Shows the screen opened over the current order through the real views.
    void show(core::Session& s, PaymentScreen& screen) {
        // The context gets the Qt screens only now. The tests open their PaymentScreen before
        // calling show(), so that opening still runs under whatever the fixture had set.
        m_rig->context->setScreens(&m_screens);
        s.screens().show(screen);
    }

    // The menu bar is put up on activation, so a step calls this before it looks at the menu. The
    // result of the wait is dropped, and a view that did not become active shows up only in the
    // checks that follow.
    static void activate(QWidget& view) {
        view.activateWindow();
        (void)QTest::qWaitForWindowActive(&view);
    }

    // Returns the top-level titles in bar order with their ampersands, so a changed shortcut
    // letter fails the comparison too. A bar without actions gives an empty vector.
    static std::vector<std::string> padTitles(QWidget& view) {
        std::vector<std::string> titles;
        auto& bar = child<QMenuBar>(view, "payment_menu");
        for (QAction* action : bar.actions()) {
            titles.push_back(action->text().toStdString());
        }
        return titles;
    }

    platform::QtScreens m_screens;
    // Built from m_screens, so it must stay declared below it: members are constructed in
    // declaration order.
    FormSteps m_steps{m_screens};
};

TEST_P(PaymentScreenViewTest, FieldsFollowTheMethodAndTheMenuBarIsPutUp) {
    core::Session& s = start();
    PaymentScreen* screen = newPayment(s);
    ASSERT_NE(screen, nullptr);
    // The checks inside the step would be skipped without a failure if the form never came up;
    // this flag, tested after show(), catches that.
    bool ran = false;
    m_steps["payment"] = [&](platform::FormView& view) {
        ran = true;
        activate(view);
        // The name is converted with its explicit size because a string_view need not end in a
        // null character.
        for (std::string_view name : PaymentScreen::controlNames()) {
            EXPECT_NE(view.findChild<QWidget*>(
                          QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))),
                      nullptr)
                << name;
        }
        EXPECT_EQ(child<QComboBox>(view, "cboTmpmop").currentText().toStdString(), "Credit Card");
        EXPECT_EQ(child<QComboBox>(view, "cboTmpcctype").currentText().toStdString(), "Visa");
        EXPECT_EQ(child<QLineEdit>(view, "txtTmpcardnum").text().toStdString(),
                  "4111-1111-1111-1111");
        EXPECT_EQ(child<QLineEdit>(view, "txtPymttotal").text().toStdString(), "25.50");
        EXPECT_EQ(child<QLabel>(view, "txtCustname").text().toStdString(), "Pat Plain");
        // isHidden() tells whether the widget itself was hidden, whereas isVisible() would also
        // depend on its parents being shown.
        EXPECT_FALSE(child<QLineEdit>(view, "txtTmpcardnum").isHidden());
        EXPECT_TRUE(child<QLineEdit>(view, "txtGiftcertno").isHidden());
        EXPECT_TRUE(child<QLineEdit>(view, "txtPayothamt").isHidden());
        EXPECT_EQ(padTitles(view),
                  (std::vector<std::string>{"&File", "&Edit", "&Process", "&Help"}));
        EXPECT_TRUE(saveScreenshot(view, "payment"));

        // A check: the card fields go, the amount dialog closed by its Enter button with 0.
        m_steps["payment_amount_entry"] = [](platform::FormView& dialog) {
            child<QPushButton>(dialog, "cmdEnter").click();
        };
        auto& methods = child<QComboBox>(view, "cboTmpmop");
        methods.setCurrentIndex(methods.findText(QStringLiteral("Check")));
        // Setting the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so the test emits it to set off the change of method.
        emit methods.activated(methods.currentIndex());
        EXPECT_TRUE(child<QLineEdit>(view, "txtTmpcardnum").isHidden());
        EXPECT_TRUE(child<QComboBox>(view, "cboTmpcctype").isHidden());
        // The dialog was entered without an amount, so 0.00 stands against the total of 25.50 and
        // the warning appears.
        EXPECT_EQ(child<QLineEdit>(view, "txtPrime_amt").text().toStdString(), "0.00");
        EXPECT_EQ(child<QLabel>(view, "lblPaymentnet").text().toStdString(),
                  "Warning - Under Payment!");
        EXPECT_FALSE(child<QLabel>(view, "lblPaymentnet").isHidden());
        methods.setCurrentIndex(methods.findText(QStringLiteral("Gift Certificate")));
        emit methods.activated(methods.currentIndex());
        EXPECT_FALSE(child<QLineEdit>(view, "txtGiftcertno").isHidden());

        // Cancel asks before it closes.
        ui().expectYesNo(std::string(payments::kLoseChangesQuestion), true);
        // The answer has to be queued before the click, because the click itself raises the
        // question. Yes lets the screen close, which is checked after show().
        QTest::mouseClick(&child<QPushButton>(view, "cmdCancel"), Qt::LeftButton);
    };
    show(s, *screen);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(screen->closed());
    finish();
}

TEST_P(PaymentScreenViewTest, ACheckPaymentIsSavedThroughTheForm) {
    core::Session& s = start();
    PaymentScreen* screen = newPayment(s);
    ASSERT_NE(screen, nullptr);
    m_steps["payment_amount_entry"] = [](platform::FormView& dialog) {
        // F7 in the amount field takes the full 25.50, as txtPrime_amt shows below. The Enter
        // button on the untouched dialog gave 0.00 in the test above.
        QTest::keyClick(&child<QLineEdit>(dialog, "txtAmount"), Qt::Key_F7);
    };
    m_steps["payment"] = [&](platform::FormView& view) {
        activate(view);
        auto& methods = child<QComboBox>(view, "cboTmpmop");
        methods.setCurrentIndex(methods.findText(QStringLiteral("Check")));
        emit methods.activated(methods.currentIndex());
        EXPECT_EQ(child<QLineEdit>(view, "txtPrime_amt").text().toStdString(), "25.50");
        EXPECT_TRUE(child<QLabel>(view, "lblPaymentnet").isHidden());
        typeInto(view, "txtApproval", QStringLiteral("1234"));
        ui().expectYesNo(std::string(payments::kCommitPaymentQuestion), true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    show(s, *screen);
    EXPECT_TRUE(screen->closed());
    // The payment number is not known beforehand, so it is read from the order the save linked.
    // The assertion stops the test at 0, since the lookups below use this number as their key.
    const int64_t paynum = platform::integerOf(stored(s, "orders", "ordernum", 1001, "paynum"));
    ASSERT_GT(paynum, 0);
    EXPECT_EQ(platform::rtrim(platform::textOf(stored(s, "payments", "paynum", paynum, "paymop"))),
              "C");
    EXPECT_EQ(
        platform::rtrim(platform::textOf(stored(s, "payments", "paynum", paynum, "payapprov"))),
        "1234");
    EXPECT_EQ(platform::decimalOf(stored(s, "payments", "paynum", paynum, "prime_amt")),
              amount("25.50"));
    EXPECT_EQ(platform::rtrim(platform::textOf(stored(s, "orders", "ordernum", 1001, "mop"))), "C");
    finish();
}

TEST_P(PaymentScreenViewTest, AViewOnlyPaymentPutsUpNoMenuAndTakesNoEntry) {
    core::Session& s = start();
    add(s, "payments", {{"paynum", whole(90)}, {"paymop", text("C")}, {"payapprov", text("55")}});
    addOrder(s, 1001, "25.00", {{"paynum", whole(90)}});
    current(s, 1001);
    // The payment is opened with EDIT like an ordinary one, so this session flag is what asks for
    // view-only here. It is set before the screen opens and put back before finish().
    s.setMemvar("glvieworder", platform::Value(true));
    PaymentScreen* screen = open(s, "EDIT");
    ASSERT_NE(screen, nullptr);
    m_steps["payment"] = [&](platform::FormView& view) {
        activate(view);
        EXPECT_TRUE(padTitles(view).empty());
        EXPECT_FALSE(child<QPushButton>(view, "cmdSave").isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdProcess").isEnabled());
        EXPECT_FALSE(child<QLineEdit>(view, "txtApproval").isEnabled());
        EXPECT_EQ(child<QLineEdit>(view, "txtApproval").text().toStdString(), "55");
        EXPECT_EQ(child<QComboBox>(view, "cboTmpmop").currentText().toStdString(), "Check");
        ui().expectYesNo(std::string(payments::kLoseChangesQuestion), true);
        // Closing the window asks the same question as the Cancel button, even though nothing
        // could be entered, so an answer must be queued here as well.
        view.close();
    };
    show(s, *screen);
    EXPECT_TRUE(screen->closed());
    s.setMemvar("glvieworder", platform::Value(false));
    finish();
}

// TEST_P only defines a pattern; without an instantiation none of the cases above would run.
QUORVANE_INSTANTIATE_ENGINES(PaymentScreenViewTest);

}  // namespace
}  // namespace quorvane::testing
