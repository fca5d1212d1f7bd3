/*
 * Drives the customer details form the way a user would, by typing, clicking and pressing keys,
 * and checks what its boxes show against the open customer screen and the stored row. Every test
 * first calls openCustomer, then puts a closure in m_steps under "customer_details", then calls
 * runCustomerDetails, during which the closure receives the form and must close it. m_screen and
 * m_custnum carry the customer from the helper to the test. Edits made on the form land in
 * m_screen and reach the table only through its save(), so the checks after the run tell the two
 * apart.
 */
#include "customers/ui/customer_details_view.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "customer_view_fixture.h"
#include "customers/customer_details.h"
#include "customers/customer_screen.h"
#include "customers/ui/customer_views.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

using platform::FormView;
using platform::Value;
using testing::child;

class CustomerDetailsViewTest : public testing::CustomerViewTest {
protected:
    /// A session on Quorvane's screens with the customer screen open on a customer whose
    /// Visa card ends in 1111.
    testing::SessionRig& openCustomer(bool hideCards) {
        // The rows and the configuration are written before start(), so the session finds them in
        // place when it begins.
        installation();
        // Pairs the key "V" with the name "Visa"; the customer below stores only cardtype "V", and
        // the form is expected to show "Visa".
        appendRow(
            data(), "pmtmthds",
            {{"pmtmethod", Value("Visa")}, {"methodkey", Value("V")}, {"displayord", Value("1")}});
        appendRow(data(), "customer_purchase_types",
                  {{"type_num", Value(1)}, {"purch_type", Value("Retail")}});
        addDataRow("catalogs", {{"catnum", Value(7)}, {"cattitle", Value("Spring Book")}});
        // No card number is given here, because it has to pass through the screen's own save
        // further down.
        m_custnum = addCustomer({{"lastname", Value("Lovelace")},
                                 {"cardtype", Value("V")},
                                 {"exp", Value("12/30")},
                                 {"balance", Value(platform::Decimal::parse("20").value())}});
        // Refers to the customer and to catalog 7 by number, which gives the history grid its
        // single row, titled "Spring Book".
        addDataRow(
            "catalogs_sent_to_custs",
            {{"custnum", Value(m_custnum)},
             {"catnum", Value(7)},
             {"tag_dt_tm", Value(platform::DateTime(platform::Date(2023, 3, 1), 8, 30, 0))}});
        setDataCfg({{"hide_ccnum", Value(hideCards)}});
        testing::SessionRig& rig = start();
        rig.context->setScreens(&m_screens);
        platform::Table* cust = rig.session->area("cust");
        // The order on custnum comes first, since the exact seek looks the number up in that
        // order. The cust area then stands on the new customer before the screen is built.
        EXPECT_TRUE(cust->setOrder("custnum"));
        EXPECT_TRUE(cust->seek(Value(m_custnum), platform::SeekMode::Exact));
        m_screen = std::make_unique<CustomerScreen>(*rig.session, "EDIT");
        EXPECT_TRUE(m_screen->open());
        // Saving through the screen is what turns the number into its stored form: of 16 digits
        // the last four stay and 12 become asterisks.
        EXPECT_TRUE(m_screen->setValue("cardnum", Value("4111111111111111")));
        EXPECT_EQ(m_screen->save(), 0);
        EXPECT_EQ(customerField(m_custnum, "cardnum").text(), "************1111");
        return rig;
    }

    static std::string textOf(FormView& view, const char* name) {
        return child<QLineEdit>(view, name).text().toStdString();
    }

    // Stays open while the form runs, and each test ends it itself with end().
    std::unique_ptr<CustomerScreen> m_screen;
    int64_t m_custnum = 0;
};

TEST_P(CustomerDetailsViewTest, ShowsTheCopyAndTakesACardWithoutShowingItsDigits) {
    testing::SessionRig& rig = openCustomer(false);
    std::vector<int64_t> helpTopics;
    // Stands in for the manual and notes the topic of each call, or 0 for a call without
    // arguments, so that the F1 check can compare both the topic and the number of calls.
    rig.session->modules.add("manual", [&](core::Session&, const std::vector<Value>& arguments) {
        helpTopics.push_back(arguments.empty() ? 0 : platform::integerOf(arguments[0]));
    });
    m_steps["customer_details"] = [&](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Customer Details");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Customer Details");
        EXPECT_EQ(child<QComboBox>(view, "cboMop").currentText().toStdString(), "Visa");
        EXPECT_EQ(textOf(view, "txtCardnum"), "************1111");
        EXPECT_EQ(textOf(view, "txtExp"), "12/30");
        EXPECT_EQ(textOf(view, "txtBalance"), "$20.00");
        EXPECT_EQ(child<QLineEdit>(view, "txtCvv2").echoMode(), QLineEdit::Password);
        EXPECT_EQ(child<QComboBox>(view, "cboPurchaseType").currentText().toStdString(), "Retail");
        auto& catalogs = child<QTableWidget>(view, "grdCatHist");
        // Asserted rather than expected, because item() returns null for a cell that does not
        // exist. A failure leaves only this closure, and the test goes on after
        // runCustomerDetails.
        ASSERT_EQ(catalogs.rowCount(), 1);
        EXPECT_EQ(catalogs.item(0, 0)->text().toStdString(), "Spring Book");
        EXPECT_EQ(catalogs.horizontalHeaderItem(1)->text().toStdString(), "  Date/Time");
        EXPECT_EQ(child<QPushButton>(view, "cmdContinuity").text().toStdString(), "Not Member");
        EXPECT_EQ(child<QPushButton>(view, "cmdToday").toolTip().toStdString(),
                  "Sets Last Contact Date to today's date.");
        EXPECT_TRUE(child<QPushButton>(view, "cmdViewRecord").isEnabled());

        // The dashes are dropped and 13 digits remain, so the mask checked below has nine
        // asterisks before 2222. Typing into the next box is what leaves this one.
        testing::typeInto(view, "txtCardnum", "4222-2222-2222-2");
        testing::typeInto(view, "txtCvv2", "987");
        QTest::mouseClick(&child<QPushButton>(view, "cmdToday"), Qt::LeftButton);
        EXPECT_EQ(textOf(view, "txtCardnum"), "*********2222") << "masked once left";
        EXPECT_EQ(textOf(view, "txtContactDt"), "03/05/2024");
        // The box hides the code behind password echo, while the session variable holds it as
        // typed.
        EXPECT_EQ(rig.session->memvar("vc_todayscc_cvv2num")->text(), "987");

        // Has to be registered before cmdViewRecord is clicked, as that click opens the record
        // view and this step is what closes it.
        m_steps["customer_record_view"] = [&](FormView& record) {
            EXPECT_EQ(record.windowTitle().toStdString(), "Customer Record");
            auto& rows = child<QTableWidget>(record, "grdRows");
            bool sawCard = false;
            for (int row = 0; row < rows.rowCount(); ++row) {
                const std::string field = rows.item(row, 0)->text().toStdString();
                // Neither the columns derived from the card number, such as cardnum_last4, nor the
                // security code may be listed.
                EXPECT_FALSE(field.starts_with("cardnum_") || field.starts_with("cvv2")) << field;
                if (field == "cardnum") {
                    sawCard = true;
                    // Still ends in 1111 although 4222222222222 was typed a moment ago: the record
                    // view reads the table, not the pending edits.
                    EXPECT_EQ(rows.item(row, 1)->text().toStdString(), "************1111")
                        << "the stored row";
                }
            }
            EXPECT_TRUE(sawCard);
            QTest::mouseClick(&child<QPushButton>(record, "cmdClose"), Qt::LeftButton);
        };
        QTest::mouseClick(&child<QPushButton>(view, "cmdViewRecord"), Qt::LeftButton);
        QTest::keyClick(&view, Qt::Key_F1);
        EXPECT_EQ(helpTopics, std::vector<int64_t>{11});
        EXPECT_TRUE(testing::saveScreenshot(view, "customer_details"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    runCustomerDetails(*rig.session);
    EXPECT_TRUE(rig.ui.failures().empty());
    // Closing the form leaves the contact date in the table empty although cmdToday had filled its
    // box; the new values wait in m_screen until save() below.
    EXPECT_EQ(customerField(m_custnum, "contact_dt"), Value(platform::Date())) << "nothing saved";
    EXPECT_EQ(m_screen->text("cardnum"), "*********2222");
    ASSERT_EQ(m_screen->save(), 0);
    EXPECT_EQ(customerField(m_custnum, "cardnum_last4").text(), "2222");
    m_screen->end();
}

TEST_P(CustomerDetailsViewTest, ARefusedCardKeepsTheScreenOpenWithOneMessage) {
    testing::SessionRig& rig = openCustomer(false);
    m_steps["customer_details"] = [&](FormView& view) {
        testing::typeInto(view, "txtCardnum", "abc");
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        // Comparing the whole list rather than the last message also catches a second message
        // raised by the same click.
        EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
                  std::vector<std::string>{"Invalid credit card number."});
        // Emptied with real key events, so the form sees an edit by the user; an empty box is
        // accepted and the second click closes the form.
        QLineEdit& card = testing::focusField(view, "txtCardnum");
        card.selectAll();
        QTest::keyClick(&card, Qt::Key_Delete);
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
        EXPECT_FALSE(view.isVisible());
    };
    runCustomerDetails(*rig.session);
    // Only the open screen has lost the number; the test ends it without saving.
    EXPECT_EQ(m_screen->text("cardnum"), "") << "the emptied box clears the number";
    m_screen->end();
}

TEST_P(CustomerDetailsViewTest, HiddenCardsCannotBeReadOrChanged) {
    testing::SessionRig& rig = openCustomer(true);
    m_steps["customer_details"] = [&](FormView& view) {
        for (const char* name : {"txtCardnum", "txtExp"}) {
            auto& box = child<QLineEdit>(view, name);
            EXPECT_FALSE(box.isEnabled()) << name;
            // Disabling alone would leave the text legible, so the disabled text colour must equal
            // the background colour.
            EXPECT_EQ(box.palette().color(QPalette::Disabled, QPalette::Text),
                      box.palette().color(QPalette::Disabled, QPalette::Base))
                << name;
        }
        EXPECT_FALSE(child<QComboBox>(view, "cboMop").isEnabled());
        // Hiding covers the stored card, its expiry and its type; a security code can still be
        // entered.
        EXPECT_TRUE(child<QLineEdit>(view, "txtCvv2").isEnabled());
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    runCustomerDetails(*rig.session);
    m_screen->end();
}

// TEST_P bodies run only for the parameters supplied by an instantiation such as this one.
QUORVANE_INSTANTIATE_ENGINES(CustomerDetailsViewTest);

}  // namespace
}  // namespace quorvane::customers
