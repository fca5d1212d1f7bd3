// The order screen's Qt view: opened through the launcher under the offscreen platform, its
// controls found by object name and drawn from the model.

#include "order_entry/ui/order_screen_view.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "order_dialogs/ui/order_dialogs_views.h"
#include "order_entry/ui/order_entry_views.h"
#include "order_screen_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderScreen;
using platform::Value;

class OrderScreenViewTest : public QtTestApplication, public OrderScreenTest {
protected:
    void SetUp() override {
        OrderScreenTest::SetUp();
        order_entry::registerOrderEntryViews(m_screens);
        order_dialogs::registerOrderDialogViews(m_screens);
    }

    platform::QtScreens m_screens;
    FormSteps m_steps{m_screens};
};

std::string shownText(QWidget& view, const char* name) {
    return child<QLineEdit>(view, name).text().toStdString();
}

TEST_P(OrderScreenViewTest, TheFormShowsTheOrderInItsNamedControls) {
    storeOrder(1001, {{"advert", Value("KEY10")}, {"giftmsg", Value("Happy birthday")}},
               {"A100", "A10"});
    storeOrder(1010001001, {{"odr_type", Value("B")}, {"backodrnum", whole(1001)}}, {"KIT1"});
    storeOrder(2010001001, {{"odr_type", Value("R")}, {"backodrnum", whole(1001)}}, {"A100"});
    core::Session& s = customerSession();
    m_rig->context->setScreens(&m_screens);
    bool ran = false;
    m_steps["frmOrder"] = [&](platform::FormView& view) {
        ran = true;
        EXPECT_EQ(view.windowTitle().toStdString(), "Order Entry");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // Every control of the form is there under its object name.
        for (std::string_view name : OrderScreen::controlNames()) {
            EXPECT_NE(view.findChild<QWidget*>(
                          QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))),
                      nullptr)
                << name;
        }
        EXPECT_EQ(shownText(view, "txtAdvert44"), "KEY10");
        EXPECT_EQ(shownText(view, "txtOdr_date"), "03/01/2024");
        EXPECT_EQ(shownText(view, "txtM_tmp_st"), "ACTIVE");
        EXPECT_EQ(shownText(view, "txtM_tmp_type"), "STANDARD");
        EXPECT_EQ(shownText(view, "txtIif__m_o68"), "1001");
        EXPECT_EQ(shownText(view, "txtCordstmp108"), "1");
        EXPECT_EQ(shownText(view, "txtTotalord74"), "1");
        EXPECT_EQ(shownText(view, "Custname"), "Pat Plain");
        EXPECT_EQ(child<QPlainTextEdit>(view, "edtGiftmsg").toPlainText().toStdString(),
                  "Happy birthday");
        EXPECT_EQ(child<QComboBox>(view, "cboShipptr53").currentText().toStdString(), "Second day");
        EXPECT_EQ(child<QComboBox>(view, "cboCatptr54").currentText().toStdString(), "Spring");
        EXPECT_EQ(child<QLabel>(view, "lblRecord_24").text().toStdString(), "Record:");
        EXPECT_EQ(child<QPushButton>(view, "cmgProcessbtn58").text().toStdString(),
                  "Process Payments");
        auto& tabs = child<QTabWidget>(view, "pgfrmOrderType");
        EXPECT_EQ(tabs.currentIndex(), 0);
        EXPECT_EQ(tabs.tabText(0).toStdString(), "Order     ");
        EXPECT_TRUE(tabs.isTabEnabled(1));
        EXPECT_TRUE(tabs.isTabEnabled(2));
        auto& lines = child<QTableWidget>(view, "grdItemlist");
        EXPECT_EQ(lines.rowCount(), 2);
        auto& linked = child<QTableWidget>(view, "grdLinkItem");
        EXPECT_TRUE(linked.isVisibleTo(&view));
        EXPECT_EQ(linked.rowCount(), 2);
        EXPECT_EQ(linked.item(0, 0)->text().toStdString(), "KIT1");
        EXPECT_EQ(linked.item(0, 0)->foreground().color(), QColor(255, 255, 0));
        EXPECT_EQ(linked.item(1, 0)->foreground().color(), QColor(150, 0, 0));
        EXPECT_FALSE(child<QLabel>(view, "E_order_label").isVisibleTo(&view));
        EXPECT_FALSE(child<QPushButton>(view, "cmgNext_btn85").isEnabled());
        EXPECT_TRUE(saveScreenshot(view, "order1"));

        auto& screen = static_cast<OrderScreen&>(view.model());
        // The order menu is put up as the window becomes active: its four order pads open
        // only while this window is the active one, and the Process bars follow the order.
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        auto& bar = child<QMenuBar>(view, "order_menu");
        for (const char* pad : {"padFile", "padEdit", "padRecord", "padProcess", "padHelp"}) {
            EXPECT_TRUE(child<QMenu>(bar, pad).menuAction()->isEnabled()) << pad;
        }
        EXPECT_EQ(child<QMenu>(bar, "padFile").title().toStdString(), "&File");
        auto barText = [&](const char* name) {
            std::string text = child<QAction>(bar, name).text().toStdString();
            std::erase(text, '&');
            return text;
        };
        EXPECT_EQ(barText("barProcess7"), "Process Payments");
        EXPECT_EQ(barText("barProcess2"), "Cancel Current Order");
        // Alt+F, Alt+E, Alt+R, Alt+P and Alt+H open pads: no control of the window claims
        // one of those keys, so each key has one target.
        for (QAbstractButton* control : view.findChildren<QAbstractButton*>()) {
            const QString caption = control->text().toUpper();
            for (const char letter : {'F', 'E', 'R', 'P', 'H'}) {
                EXPECT_FALSE(caption.contains(QStringLiteral("&") + QChar(letter)))
                    << control->objectName().toStdString();
            }
        }
        EXPECT_EQ(child<QPushButton>(view, "cmgSavebtn90").text().toStdString(), "&Save");
        // Each refresh redefines the bars after the order's state.
        screen.order().set("odr_status", Value("D"));
        screen.updatedisplay();
        view.afterCommand();
        EXPECT_EQ(barText("barProcess2"), "Reactivate Current Order");
        screen.order().set("odr_status", Value("A"));
        screen.updatedisplay();
        view.afterCommand();
        EXPECT_EQ(barText("barProcess2"), "Cancel Current Order");

        // F10 is File > Exit: the order has no payment, so the warning comes first, and
        // "Return to Order" keeps the screen open.
        bool warned = false;
        m_steps["save_order_no_payment_yesno"] = [&](platform::FormView& warning) {
            warned = true;
            child<QPushButton>(warning, "cmdReturnToOrder").click();
        };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        EXPECT_TRUE(warned);
        EXPECT_FALSE(screen.closed());
        EXPECT_TRUE(view.isVisible());

        // Another window on top: only Help opens, until the order screen is active again.
        {
            QDialog other;
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            EXPECT_FALSE(child<QMenu>(bar, "padFile").menuAction()->isEnabled());
            EXPECT_FALSE(child<QMenu>(bar, "padProcess").menuAction()->isEnabled());
            EXPECT_TRUE(child<QMenu>(bar, "padHelp").menuAction()->isEnabled());
        }
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        EXPECT_TRUE(child<QMenu>(bar, "padFile").menuAction()->isEnabled());

        // The title bar's close and Escape leave the screen open; only the model ends it.
        view.reject();
        EXPECT_TRUE(view.isVisible());
        screen.release();
        view.afterCommand();
    };
    ASSERT_TRUE(s.modules.run(s, "order1", {Value("EDIT"), whole(1001)}));
    EXPECT_TRUE(ran);
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
}


TEST_P(OrderScreenViewTest, TheHeaderListsAndBoxesWriteTheOrderAsTheyAreChosen) {
    storeOrder(1001, {{"noshpcost", yes()}, {"notaxcalc", yes()}}, {"A100"});
    core::Session& s = customerSession();
    m_rig->context->setScreens(&m_screens);
    bool ran = false;
    m_steps["frmOrder"] = [&](platform::FormView& view) {
        ran = true;
        auto& screen = static_cast<OrderScreen&>(view.model());
        const order_entry::OrderState& m = screen.order();
        // The order date and the sales ID are shown, never typed into.
        for (const char* name : {"txtOdr_date", "txtM_sales"}) {
            EXPECT_TRUE(child<QLineEdit>(view, name).isReadOnly()) << name;
        }
        // A row chosen from the keyboard is the order's at once; the list shows it.
        struct Choice {
            const char* list;
            const char* field;
            const char* shown;
            int64_t number;
        };
        for (const Choice& c : {Choice{"cboShipptr53", "shipvia", "Ground", 1},
                                Choice{"cboCatptr54", "catnum", "Summer", 6}}) {
            auto& box = child<QComboBox>(view, c.list);
            ASSERT_TRUE(box.isEnabled()) << c.list;
            box.setFocus();
            QTest::keyClick(&box, Qt::Key_Up);
            view.afterCommand();
            EXPECT_EQ(m.whole(c.field), c.number) << c.list;
            EXPECT_EQ(box.currentText().toStdString(), c.shown) << c.list;
        }
        // The boxes, on as stored, are switched off on the order by a click.
        for (const auto& [name, field] :
             {std::pair{"chkNoshpcost56", "noshpcost"}, std::pair{"Tax_chk", "notaxcalc"}}) {
            auto& check = child<QCheckBox>(view, name);
            ASSERT_TRUE(check.isChecked()) << name;
            check.click();
            view.afterCommand();
            EXPECT_FALSE(m.flag(field)) << name;
            EXPECT_FALSE(check.isChecked()) << name;
        }
        screen.release();
        view.afterCommand();
    };
    ASSERT_TRUE(s.modules.run(s, "order1", {Value("EDIT"), whole(1001)}));
    EXPECT_TRUE(ran);
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
}

}  // namespace

QUORVANE_INSTANTIATE_ENGINES(OrderScreenViewTest);

}  // namespace quorvane::testing
