// A whole telephone order keyed through the real order screen under the offscreen platform:
// every key goes to the widget that has the focus, so the cursor has to move by itself from
// field to field the way the operator expects, and the dialogs on the way are answered
// through their own views.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/session.h"
#include "order_dialogs/ui/order_dialogs_views.h"
#include "order_entry/order_line_entry.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_screen.h"
#include "order_entry/ui/order_entry_views.h"
#include "order_screen_fixture.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::Value;

class PhoneOrderTest : public QtTestApplication, public OrderScreenTest {
protected:
    void SetUp() override {
        OrderScreenTest::SetUp();
        order_entry::registerOrderEntryViews(m_screens);
        order_dialogs::registerOrderDialogViews(m_screens);
        // One item with nothing in stock, and a special of the day.
        stock("LOW1", "Short lamp", "15.00", {{"onhand", whole(0)}});
        appendRow(data(), "dailyspc",
                  {{"dsitem", text("C1")},
                   {"dsdesc", text("Cup part")},
                   {"quanto", whole(1)},
                   {"dsunlist", money("2.00")},
                   {"dsdisc", money("0.00")},
                   {"itemtotal", money("2.00")}});
        setInstallationRow("cfg", {{"dftshipvia", whole(2)},
                                   {"dftcatnum", whole(5)},
                                   {"gftwrapchg", money("3.00")},
                                   {"usebkodrs", yes()},
                                   {"ask_bo_qtn", yes()}});
    }

    /// The widget that has the keyboard focus now; after a dialog closed, once the order
    /// screen's window is active again (the platform gives it the activation back).
    QWidget* focused() {
        if (QApplication::focusWidget() == nullptr && m_order != nullptr) {
            (void)QTest::qWaitForWindowActive(m_order);
            // The focus comes back with the activation's own events.
            for (int wait = 0; wait < 100 && QApplication::focusWidget() == nullptr; ++wait) {
                QTest::qWait(10);
            }
        }
        QWidget* widget = QApplication::focusWidget();
        EXPECT_NE(widget, nullptr);
        return widget;
    }
    std::string focusName() {
        QWidget* widget = focused();
        return widget == nullptr ? std::string("(none)") : widget->objectName().toStdString();
    }
    /// Types text as the operator does: each key to whatever has the focus when it comes.
    void type(const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(focused(), c.toLatin1());
        }
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), key, modifiers);
    }

    /// A field of the stored order rows of the customer, by order number.
    std::vector<std::string> storedOrders(const std::vector<std::string>& fields) {
        std::vector<std::string> rows;
        auto orders = data().open(*m_registry.find("orders"), "orders_phone");
        (void)orders->setOrder("ordernum");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            std::string row;
            for (const std::string& field : fields) {
                row += (row.empty() ? "" : "|") + shown(orders->get(field));
            }
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> storedLines(int64_t ordernum) {
        std::vector<std::string> rows;
        auto items = data().open(*m_registry.find("items"), "items_phone");
        for (items->goTop(); !items->eof(); items->skip()) {
            if (items->get("ordernum").integer() != ordernum) {
                continue;
            }
            auto money = [&](const char* field) {
                return platform::decimalOf(items->get(field)).toString(2);
            };
            rows.push_back(shown(items->get("item")) + "|" + shown(items->get("quanto")) + "|" +
                           money("it_unlist") + "|" + money("discount") + "|" +
                           shown(items->get("dllrdisc")) + "|" + shown(items->get("giftwrap")) +
                           "|" + shown(items->get("backorderd")));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    /// The demand counters of the catalog's items: "item:quantity:sales".
    std::vector<std::string> catalogDemand() {
        std::vector<std::string> rows;
        auto catgskus = data().open(*m_registry.find("catgskus"), "catgskus_phone");
        for (catgskus->goTop(); !catgskus->eof(); catgskus->skip()) {
            rows.push_back(shown(catgskus->get("item")) + ":" + shown(catgskus->get("q_demand")) +
                           ":" + platform::decimalOf(catgskus->get("s_demand")).toString(2));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    int64_t stockField(const std::string& sku, const std::string& field) {
        auto skumast = data().open(*m_registry.find("skumast"), "skumast_phone");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            if (platform::rtrim(skumast->get("sku").text()) == sku) {
                return platform::integerOf(skumast->get(field));
            }
        }
        return -1;
    }

    platform::QtScreens m_screens;
    FormSteps m_steps{m_screens};
    QWidget* m_order = nullptr;  // the order screen's window while it is open
};

TEST_P(PhoneOrderTest, AWholeOrderKeyedFromTheKeyboard) {
    core::Session& s = customerSession();
    m_rig->context->setScreens(&m_screens);
    // The SKU look-up of F8 picks the zero-priced row.
    s.modules.add("SKU_LOOKUP", [](core::Session& session, const std::vector<Value>&) {
        session.setMemvar("itemvalue", Value(std::string("B200")));
    });
    const int64_t reservedBefore = stockField("A10", "reserved");

    bool ran = false;
    std::vector<std::string> dialogs;
    m_steps["bkodmess"] = [&](platform::FormView& view) {
        dialogs.push_back("bkodmess");
        child<QPushButton>(view, "cmdYes").click();
    };
    m_steps["dailyspc"] = [&](platform::FormView& view) {
        dialogs.push_back("dailyspc");
        child<QPushButton>(view, "cmdExit").click();
    };
    m_steps["save_order_no_payment_yesno"] = [&](platform::FormView& view) {
        dialogs.push_back("no payment");
        child<QPushButton>(view, "cmdSaveAndExit").click();
    };
    m_steps["frmOrder"] = [&](platform::FormView& view) {
        ran = true;
        m_order = &view;
        auto& screen = static_cast<order_entry::OrderScreen&>(view.model());
        // The operator clicks into the source key and keys the order from there on.
        (void)focusField(view, "txtAdvert44");
        type("key5");
        press(Qt::Key_Tab);
        EXPECT_EQ(screen.order().text("advert"), "KEY5");
        ASSERT_EQ(focusName(), "txtItem46");

        // A fixed-price item: Enter to the quantity, Enter again starts the next line.
        type("a10");
        press(Qt::Key_Return);
        ASSERT_EQ(focusName(), "txtQuanto47");
        press(Qt::Key_Return);
        ASSERT_EQ(focusName(), "txtItem46");
        EXPECT_EQ(child<QLineEdit>(view, "txtItem46").text().toStdString(), "");

        // An item whose price may be typed over: Enter stops in the price.
        type("a100");
        press(Qt::Key_Return);
        ASSERT_EQ(focusName(), "txtQuanto47");
        press(Qt::Key_Return);
        ASSERT_EQ(focusName(), "txtIt_unlist48");
        type("11.50");
        press(Qt::Key_Return);

        // F8 starts a line with the look-up; the quantity takes the cursor.
        press(Qt::Key_F8);
        ASSERT_EQ(focusName(), "txtQuanto47");
        EXPECT_EQ(child<QLineEdit>(view, "txtItem46").text().toStdString(), "B200");
        press(Qt::Key_Return);
        ASSERT_EQ(focusName(), "txtItem46");

        // A short item: the back-order warning, Yes; then F7 and a gift-wrap letter.
        type("low1");
        press(Qt::Key_Tab);
        ASSERT_EQ(focusName(), "txtQuanto47");
        press(Qt::Key_Tab);
        EXPECT_EQ(dialogs, std::vector<std::string>{"bkodmess"});
        ASSERT_EQ(focusName(), "txtDiscount49");
        // The source key's percent is on the line: F7 offers the dollar discount.
        EXPECT_EQ(child<QLineEdit>(view, "txtIif_item113").text().toStdString(), "% Disc.");
        ui().expectYesNo("Change to dollar discount?", true);
        press(Qt::Key_F7);
        EXPECT_EQ(child<QLineEdit>(view, "txtIif_item113").text().toStdString(), "$ Disc.");
        press(Qt::Key_Tab);
        ASSERT_EQ(focusName(), "txtGiftwrap50");
        type("g");
        press(Qt::Key_Return);
        EXPECT_TRUE(saveScreenshot(view, "phone_order_lines"));

        // Alt+S saves: the specials of the day (Exit), then the back order is split off and
        // shown on its tab.
        ui().expectYesNo("Create a Backorder record for items that are out-of-stock?", true);
        press(Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(dialogs, (std::vector<std::string>{"bkodmess", "dailyspc"}));
        EXPECT_EQ(order_entry::kindOfOrderNumber(screen.nordernum), 'B');
        EXPECT_EQ(child<QTabWidget>(view, "pgfrmOrderType").currentIndex(), 1);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        EXPECT_TRUE(saveScreenshot(view, "phone_order"));

        // Alt+X: no payment yet, so the warning; "Save and Exit" closes the screen.
        press(Qt::Key_X, Qt::AltModifier);
        EXPECT_EQ(dialogs, (std::vector<std::string>{"bkodmess", "dailyspc", "no payment"}));
        EXPECT_TRUE(screen.closed());
        m_order = nullptr;
    };
    ASSERT_TRUE(s.modules.run(s, "order1", {Value("ADD")}));
    EXPECT_TRUE(ran);
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});

    const std::vector<std::string> orders =
        storedOrders({"ordernum", "odr_type", "backodrnum", "advert", "pending", "holdreason", "odr_source"});
    ASSERT_EQ(orders.size(), 2U);
    EXPECT_EQ(orders[0], "1|S|0|KEY5|F||1") << orders[0];
    EXPECT_EQ(orders[1], "1010000001|B|1|KEY5|T|No payment information|1") << orders[1];
    // item | quantity | price | discount | dollar discount | gift wrap | back-ordered: the
    // source key's 5 % on every line, the typed price, the catalog row's price of B200; the
    // short line in the back order with its dollar discount and wrap letter.
    EXPECT_EQ(storedLines(1), (std::vector<std::string>{"A100|1|11.50|5.00|F||F",
                                                         "A10|2|9.00|5.00|F||F",
                                                         "B200|1|6.00|5.00|F||F"}));
    EXPECT_EQ(storedLines(1'010'000'001), std::vector<std::string>{"LOW1|1|15.00|5.00|T|G|T"});
    EXPECT_EQ(stockField("A10", "reserved"), reservedBefore + 2);
    // The catalog's demand moved by the lines it lists, at their totals after discount.
    EXPECT_EQ(catalogDemand(),
              (std::vector<std::string>{"A100:1:10.92", "B200:1:5.70", "SHIRT:0:0.00"}));
}

}  // namespace

QUORVANE_INSTANTIATE_ENGINES(PhoneOrderTest);

}  // namespace quorvane::testing
