/*
 * Drives the Qt form of the back-order warning through its real widgets, finding them by object
 * name and using clicks, keys and window events. SetUp() registers the views and stocks one item;
 * session() starts a session and points it at the Qt screens. A test stores a step under the form
 * name "bkodmess" and then calls bkodmess(), which runs the step while the form is up. The step
 * has to end the form with a button, after which the result and the order's fields are checked.
 */
#include "order_dialogs/ui/back_order_warning_view.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "core/session.h"
#include "inventory/sku_work_tables.h"
#include "order_dialogs/back_order_warning.h"
#include "order_dialogs/ui/order_dialogs_views.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_state.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/qt/qt_screens.h"
#include "platform/ui/scripted_ui.h"
#include "support/qt_support.h"

namespace quorvane::order_dialogs {
namespace {

using order_entry::OrderState;
using platform::FormView;
using platform::Value;
using testing::child;

class BackOrderWarningViewTest : public testing::QtTestApplication,
                                 public testing::OrderFixtureTest {
protected:
    // The base is set up first, since the stocking below goes through it. The item fills every
    // figure the form shows and carries the out-of-stock flag, so no field passes merely by being
    // blank.
    void SetUp() override {
        OrderFixtureTest::SetUp();
        registerOrderDialogViews(m_screens);
        stock("BO1", "Back item", "10.00",
              {{"onhand", whole(5)},
               {"reserved", whole(4)},
               {"safetystk", whole(3)},
               {"onorder", whole(1200)},
               {"expectdate", Value(platform::Date(2024, 4, 1))},
               {"bkodrcmts", text("Next container in April")},
               {"outofstk", yes()}});
    }

    // Tests here call this instead of startSession(): setScreens() is what sends the session's
    // forms to the Qt views.
    core::Session& session() {
        core::Session& s = startSession();
        m_rig->context->setScreens(&m_screens);
        return s;
    }
    // The dialogs pointer is left alone, because these tests call bkodmess() directly and do not
    // go through the order's dialogs.
    OrderState lineOf(core::Session& s) {
        OrderState order = newOrder(s);
        addLine(s, {{"item", text("BO1")}, {"desc", text("Back item")}, {"quanto", whole(9)}});
        EXPECT_TRUE(inventory::SetSKUCursorByItem(s, {Value(std::string("BO1"))}));
        return order;
    }
    static std::string shown(FormView& view, const char* name) {
        return child<QLineEdit>(view, name).text().toStdString();
    }

    platform::QtScreens m_screens;
    // Declared after m_screens because it is built from it; members are constructed in declaration
    // order and destroyed in reverse.
    testing::FormSteps m_steps{m_screens};
};

TEST_P(BackOrderWarningViewTest, TheWarningsFiguresTextsAndOverride) {
    core::Session& s = session();
    OrderState order = lineOf(s);
    // The lambda captures locals by reference, which holds because it runs inside the bkodmess()
    // call further down.
    m_steps["bkodmess"] = [&](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Warning!  Item is out of stock");
        EXPECT_EQ(shown(view, "txtItem"), "BO1");
        EXPECT_EQ(shown(view, "txtDesc"), "Back item");
        EXPECT_EQ(shown(view, "txtOnhand"), "5");
        EXPECT_EQ(shown(view, "txtReserved"), "4");
        EXPECT_EQ(shown(view, "txtSafetystk"), "3");
        EXPECT_EQ(shown(view, "txtTotal"), "-2");
        EXPECT_EQ(shown(view, "txtOnorder"), "1,200");
        EXPECT_EQ(shown(view, "txtExpectdate"), "04/01/2024");
        auto& notes = child<QPlainTextEdit>(view, "edtBkodrcmts");
        EXPECT_EQ(notes.toPlainText().toStdString(), "Next container in April");
        // With this policy neither Tab nor a click puts the cursor in the notes box.
        EXPECT_EQ(notes.focusPolicy(), Qt::NoFocus);
        // isHidden() reports the label's own state and does not depend on whether its parents are
        // on screen.
        EXPECT_FALSE(child<QLabel>(view, "lblOutOfStock").isHidden());
        EXPECT_EQ(child<QLabel>(view, "lblOutOfStockAll").text().toStdString(),
                  "Marked as 'Out of Stock' (Backorder on all orders)");
        EXPECT_FALSE(child<QLabel>(view, "lblOutOfStockAll").isHidden());
        EXPECT_EQ(child<QLabel>(view, "lblQuestion").text().toStdString(),
                  "Mark this item as backordered?");
        EXPECT_EQ(child<QPushButton>(view, "cmdYes").text().toStdString(), "&Yes");
        EXPECT_FALSE(child<QPushButton>(view, "cmdNo").isHidden());
        EXPECT_EQ(child<QMenuBar>(view, "bkodmess_menu").actions().size(), 5);
        EXPECT_TRUE(testing::saveScreenshot(view, "bkodmess"));

        // Activated again, the dialog reads the stock record anew.
        s.area("SKU")->replace({{"onhand", Value(int64_t{20})}, {"outofstk", Value(false)}});
        // sendEvent() delivers at once and takes no ownership, so a local event will do and the
        // new total, 20 - 4 - 3 = 13, can be read on the next line.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&view, &activate);
        EXPECT_EQ(shown(view, "txtTotal"), "13");
        EXPECT_TRUE(child<QLabel>(view, "lblOutOfStock").isHidden());

        child<QCheckBox>(view, "chkShpcmplt").click();
        // Just the end of the question is given here, not its opening sentence about the item
        // being out of stock.
        ui().expectYesNo("Are you sure you want override this?", false);
        QTest::mouseClick(&child<QPushButton>(view, "cmdNo"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible()) << "declined: the dialog stays";
        // Queued after the first click has used up its answer, so the declined and the confirmed
        // press are told apart.
        ui().expectYesNo("Are you sure you want override this?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdNo"), Qt::LeftButton);
    };
    // False means not back ordered: the second press of No was confirmed.
    EXPECT_FALSE(bkodmess(s, order));
    EXPECT_TRUE(order.flag("shpcmplt"));
    EXPECT_EQ(order.text("odrstatus"), "Manual override of back order item: BO1" +
                                           std::string(15, ' ') +
                                           "    By: JOE  03/05/2024 02:07:09 PM");
    // Nothing left over proves that both presses of No really asked their question.
    EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
}

TEST_P(BackOrderWarningViewTest, AUserWhoMayNotOverrideSeesOnlyExit) {
    setLoginFields({{"no_bo_ovr", yes()}});
    core::Session& s = session();
    OrderState order = lineOf(s);
    m_steps["bkodmess"] = [&](FormView& view) {
        // The remaining button keeps its object name, cmdYes, and changes its caption; the
        // ampersand marks the shortcut letter.
        EXPECT_TRUE(child<QPushButton>(view, "cmdNo").isHidden());
        EXPECT_EQ(child<QPushButton>(view, "cmdYes").text().toStdString(), "E&xit");
        EXPECT_EQ(child<QLabel>(view, "lblQuestion").text().toStdString(),
                  "This item will be marked as back ordered.");
        EXPECT_TRUE(testing::saveScreenshot(view, "bkodmess_no_override"));
        QTest::keyClick(&view, Qt::Key_Escape);
        EXPECT_TRUE(view.isVisible()) << "Escape is no answer";
        QTest::mouseClick(&child<QPushButton>(view, "cmdYes"), Qt::LeftButton);
    };
    // Exit counts as Yes, so the item is marked, and without an override no note reaches the
    // order.
    EXPECT_TRUE(bkodmess(s, order));
    EXPECT_EQ(order.text("odrstatus"), "");
}

QUORVANE_INSTANTIATE_ENGINES(BackOrderWarningViewTest);

}  // namespace
}  // namespace quorvane::order_dialogs
