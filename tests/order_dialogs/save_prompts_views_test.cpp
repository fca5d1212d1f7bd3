/*
 * Runs the order hold dialog and the no-payment warning through their Qt forms and checks what
 * they leave on the order. A test points the context at the fixture's screens, registers a step
 * under the form's name and then calls the dialog function. The step types and clicks while that
 * call is still running, and the order is checked once it returns, so steps and expected answers
 * have to be in place before the call.
 */
#include "order_dialogs/ui/save_prompts_views.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "order_dialogs/save_prompts.h"
#include "order_dialogs/ui/order_dialogs_views.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_state.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::Value;

// Bases are constructed in the order listed, so the Qt application base exists before the order
// fixture and the m_screens member.
class SavePromptsViewsTest : public QtTestApplication, public OrderFixtureTest {
protected:
    void SetUp() override {
        OrderFixtureTest::SetUp();
        order_dialogs::registerOrderDialogViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(SavePromptsViewsTest, TheHoldDialogEditsTheOrderAndSavesItsHistory) {
    core::Session& s = startSession();
    m_rig->context->setScreens(&m_screens);
    order_entry::OrderState order = newOrder(s);
    order.set("ordernum", whole(4321));
    // Starts empty, so the exact comparison after the save sees only the text that the hold wrote.
    order.set("odrstatus", text(""));

    FormSteps steps(m_screens);
    steps["hold"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Order Hold Info");
        EXPECT_EQ(child<QLineEdit>(view, "txtOrdernum").text().toStdString(), "4321");
        EXPECT_FALSE(child<QLineEdit>(view, "txtShipOn").isEnabled());
        EXPECT_EQ(child<QPushButton>(view, "cmdSave").statusTip().toStdString(),
                  "Save changes and close screen.");
        EXPECT_EQ(child<QPushButton>(view, "cmdCancel").statusTip().toStdString(), "Close screen.");
        typeInto(view, "txtHoldCode", QStringLiteral("vip"));
        // Tab leaves the field, so handling tied to losing focus has run before the check: "vip"
        // as typed must read "VIP" here and later in the order.
        QTest::keyClick(&child<QLineEdit>(view, "txtHoldCode"), Qt::Key_Tab);
        typeInto(view, "txtHoldReason", QStringLiteral("Customer asked"));
        child<QCheckBox>(view, "chkPending").click();
        EXPECT_EQ(child<QLineEdit>(view, "txtHoldCode").text().toStdString(), "VIP");
        child<QPushButton>(view, "cmdSave").click();
    };
    order_dialogs::hold(s, order);
    EXPECT_EQ(order.text("holdcode"), "VIP");
    EXPECT_EQ(order.text("holdreason"), "Customer asked");
    EXPECT_TRUE(order.flag("pending"));
    EXPECT_EQ(order.text("odrstatus"),
              "Placed on Hold/Pending on " + s.clock().now().toMdy() + " by User: JOE");

    // Escape (the close box) is Cancel: the changed code is put back after Yes.
    ui().expectYesNo("Cancel Changes?", true);
    // Assigning under the same form name gives the second opening its own step.
    steps["hold"] = [&](platform::FormView& view) {
        typeInto(view, "txtHoldCode", QStringLiteral("other"));
        QTest::keyClick(&child<QLineEdit>(view, "txtHoldCode"), Qt::Key_Tab);
        QTest::keyClick(&view, Qt::Key_Escape);
    };
    order_dialogs::hold(s, order);
    // The field held the new code when the form was cancelled, so "VIP" shows that the order went
    // back to its value from the first run.
    EXPECT_EQ(order.text("holdcode"), "VIP");
    finish();
}

TEST_P(SavePromptsViewsTest, TheNoPaymentWarningsCloseBoxReturnsToTheOrder) {
    core::Session& s = startSession();
    m_rig->context->setScreens(&m_screens);
    struct Case {
        const char* name;
        std::function<void(platform::FormView&)> leave;
        bool answer;
    };
    const Case cases[] = {
        {"the close box", [](platform::FormView& view) { view.close(); }, false},
        {"Escape", [](platform::FormView& view) { QTest::keyClick(&view, Qt::Key_Escape); }, false},
        {"Return to Order",
         [](platform::FormView& view) { child<QPushButton>(view, "cmdReturnToOrder").click(); },
         false},
        {"Save and Exit",
         [](platform::FormView& view) { child<QPushButton>(view, "cmdSaveAndExit").click(); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new order for each case keeps the pending flag of one way out from showing up in the
        // next.
        order_entry::OrderState order = newOrder(s);
        order.set("holdreason", text(""));
        FormSteps steps(m_screens);
        steps["save_order_no_payment_yesno"] = [&](platform::FormView& view) {
            EXPECT_EQ(child<QLabel>(view, "lblWarning").text().toStdString(),
                      std::string(order_dialogs::kNoPaymentWarningText));
            c.leave(view);
        };
        EXPECT_EQ(order_dialogs::save_order_no_payment_yesno(s, order), c.answer);
        // The return value and the stored order must agree: only Save and Exit gives true, the
        // pending flag and the reason text, while the other three leave the reason blank.
        EXPECT_EQ(order.flag("pending"), c.answer);
        EXPECT_EQ(order.text("holdreason"), c.answer ? "No payment information" : "");
    }
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(SavePromptsViewsTest);

}  // namespace
}  // namespace quorvane::testing
