/*
 * Walks the ship-to search screen and then the ship-to entry screen as a user would, and checks
 * the customer row that results. The test seeds memvars and tables, registers one callback per
 * screen name, and then makes a single call to ship2src. The callbacks do their typing and
 * clicking while that call runs, so the checks on the saved row and on the memvars have to follow
 * it.
 */
#include "customers/ui/ship_to_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "customer_fixture.h"
#include "customers/ship_to.h"
#include "customers/ui/customer_views.h"
#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

using platform::Value;
using testing::child;
using testing::typeInto;

class ShipToViewsTest : public testing::QtTestApplication, public testing::CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        registerCustomerViews(m_screens);
    }

    // The session context receives a pointer to this object, so it must outlive every use of the
    // session in the test body. As a fixture member it does.
    platform::QtScreens m_screens;
};

TEST_P(ShipToViewsTest, ASearchFindingNothingOpensANewRecipientThatSaves) {
    testing::SessionRig& rig = start();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    // Customer 1 is the buyer. The search screen opens with the recipients of this customer's
    // earlier orders.
    s.setMemvar("custnumhold", Value(1));
    s.setMemvar("shiptocust", Value(0));
    s.setMemvar("shiptohold", Value(0));
    s.setMemvar("shiptoupdateok", Value(true));
    s.setMemvar("giftmsg", Value(""));
    addCustomer({{"custnum", Value(1)}, {"lastname", Value("Buyer")}, {"zipcode", Value("94110")}});
    addCustomer(
        {{"custnum", Value(2)}, {"lastname", Value("Earlier")}, {"zipcode", Value("10001")}});
    // This order is the link between buyer 1 and recipient 2. Two customers exist, yet the search
    // list holds just the one named in shiptocust here.
    addOrder({{"ordernum", Value(100)}, {"custnum", Value(1)}, {"shiptocust", Value(2)}});
    // The test never types a city, so Boston on the entry screen can come only from this row, by
    // way of ZIP code 02134.
    appendRow(store().installation(), "zipcodes",
              {{"zipcode", Value("02134")}, {"city", Value("Boston")}, {"state", Value("MA")}});

    testing::FormSteps steps(m_screens);
    steps["shiptosearch"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Ship-To Search Screen");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Ship-To Search");
        EXPECT_EQ(child<QPushButton>(view, "cmdExit").statusTip().toStdString(),
                  "Exit SHIP-TO search screen.");
        auto& list = child<QListWidget>(view, "lstCustomers");
        // A failed ASSERT returns from this lambda alone: the remaining clicks and keys are
        // skipped, while the outer test carries on.
        ASSERT_EQ(list.count(), 1) << "the buyer's earlier recipient";
        EXPECT_EQ(list.item(0)->text().toStdString().substr(0, 16), "     2 Earlier, ");
        // F10 and Select on an empty list.
        rig.ui.expectYesNo(" Clear Variables?", true);
        // The yes answer is queued beforehand because the prompt comes up inside the click.
        QTest::mouseClick(&child<QPushButton>(view, "cmdClear"), Qt::LeftButton);
        EXPECT_EQ(list.count(), 0);
        QTest::keyClick(&testing::focusField(view, "txtLastname"), Qt::Key_F10);
        QTest::mouseClick(&child<QPushButton>(view, "cmdSelect"), Qt::LeftButton);
        // One error from F10 and one from Select, so the count constructor builds two equal
        // strings.
        EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
                  (std::vector<std::string>(2, "Error 102 - Customer not found!")));
        typeInto(view, "txtLastname", "Newman");
        typeInto(view, "txtZipcode", "02134");
        EXPECT_TRUE(testing::saveScreenshot(view, "ship_to_search"));
        // F8 searches; nothing is found, so the screen closes for a new recipient.
        QTest::keyClick(&child<QLineEdit>(view, "txtZipcode"), Qt::Key_F8);
    };
    steps["shipto"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Ship-To");
        // A new recipient shows -1 until it is saved. The row then gets 3, following customers 1
        // and 2.
        EXPECT_EQ(child<QLineEdit>(view, "txtCustnum").text().toStdString(), "-1");
        EXPECT_EQ(child<QLineEdit>(view, "txtLastname").text().toStdString(), "Newman");
        EXPECT_EQ(child<QLineEdit>(view, "txtZipcode").text().toStdString(), "02134");
        EXPECT_EQ(child<QLineEdit>(view, "txtCity").text().toStdString(), "Boston")
            << "an empty city comes from the ZIP code";
        EXPECT_TRUE(child<QCheckBox>(view, "chkActive").isChecked());
        EXPECT_EQ(child<QLineEdit>(view, "txtCountry").statusTip().toStdString(),
                  "Press <F8> to lookup country.");
        typeInto(view, "txtFirstname", "Alfred");
        typeInto(view, "txtAddr", "7 Elm Street");
        EXPECT_EQ(child<QLineEdit>(view, "txtPhone").displayText().toStdString(),
                  "(   )    -          ");
        typeInto(view, "txtPhone", "4155551212");
        child<QPlainTextEdit>(view, "edtGiftmsg").setPlainText("With love");
        EXPECT_TRUE(testing::saveScreenshot(view, "ship_to"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_EQ(ship2src(s), 0);
    EXPECT_EQ(s.memvar("custnum")->integer(), 3);
    // Comparing the whole table also shows that the seeded rows kept their values. The new row has
    // type S where the seeded ones have P.
    EXPECT_EQ(rows("cust", {"custnum", "firstname", "lastname", "addr", "city", "state", "zipcode",
                            "phone", "fax", "custtype"}),
              (std::vector<std::string>{"1||Buyer||||94110|||P", "2||Earlier||||10001|||P",
                                        "3|Alfred|Newman|7 Elm Street|Boston|MA|02134|"
                                        "(415) 555-1212||S"}));
    EXPECT_EQ(s.memvar("giftmsg")->text(), "With love");
}

QUORVANE_INSTANTIATE_ENGINES(ShipToViewsTest);

}  // namespace
}  // namespace quorvane::customers
