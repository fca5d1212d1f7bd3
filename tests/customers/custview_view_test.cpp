/*
 * Runs the custview module with its Qt form on one customer and checks the form from both sides. A
 * step registered under the form's name reads the formatted boxes, then edits several inputs,
 * clicks the clubs button and closes the form, all while modules.run is still executing. Once it
 * has returned, the stored customer must be as it was before. The seek on the cust area has to
 * come first, since the module shows the current row.
 */
#include "customers/ui/custview_view.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

#include "customer_view_fixture.h"
#include "customers/custview.h"
#include "customers/ui/customer_views.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

using platform::FormView;
using platform::Value;
using testing::child;

// TEST_P builds identifiers from the fixture's name and so cannot take the qualified
// testing::CustomerViewTest. This class supplies a plain name, which also keeps the suite distinct
// from the CustomerViewTest suite of the view's model.
class CustomerViewViewTest : public testing::CustomerViewTest {};

TEST_P(CustomerViewViewTest, ShowsTheCustomerAndDropsWhatWasTyped) {
    installation();
    addCustomer({{"custnum", Value(int64_t{4321})},
                 {"firstname", Value("Ada")},
                 {"lastname", Value("Lovelace")},
                 {"city", Value("London")},
                 {"country", Value("UK")},
                 {"cardtype", Value("M")},
                 {"cardnum", Value("************4444")},
                 {"cardnum_last4", Value("4444")},
                 {"exp", Value("0327")},
                 {"custtype", Value("O")},
                 {"comments", Value("Prefers mornings.")},
                 {"phone", Value("2025550143")},
                 {"gross", Value(platform::Decimal::parse("1234.5").value())}});
    addDataRow("country", {{"countrycd", Value("UK")}, {"countrynm", Value("United Kingdom")}});
    addOrder({{"ordernum", Value(int64_t{1000001})}, {"custnum", Value(int64_t{4321})}});
    // One active membership turns the caption of the clubs button into "Member" and lets the
    // button run orvlview.
    addDataRow("orvlcust", {{"custnum", Value(int64_t{4321})}, {"ocodr_st", Value("A")}});
    testing::SessionRig& rig = start();
    rig.context->setScreens(&m_screens);
    bool ran = false;
    rig.session->modules.add("orvlview",
                             [&](core::Session&, const std::vector<Value>&) { ran = true; });
    ASSERT_TRUE(rig.session->area("cust")->seek(Value(int64_t{4321}), platform::SeekMode::Exact));

    // Captures locals by reference, which holds because the step runs inside modules.run below,
    // before the test returns.
    m_steps["custview"] = [&](FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Customer View");
        EXPECT_EQ(child<QLineEdit>(view, "txtCustnum").text().toStdString(), "4,321");
        EXPECT_EQ(child<QLineEdit>(view, "txtCardnum").text().toStdString(), "************4444");
        EXPECT_EQ(child<QLineEdit>(view, "txtExp").text().toStdString(), "03/27");
        EXPECT_EQ(child<QLineEdit>(view, "txtOrderCount").text().toStdString(), "1");
        EXPECT_EQ(child<QLineEdit>(view, "txtCountryName").text().toStdString(), "United Kingdom");
        EXPECT_EQ(child<QLineEdit>(view, "txtMop").text().toStdString(), "MasterCard");
        EXPECT_EQ(child<QLineEdit>(view, "txtPhone").text().toStdString(), "(202) 555-0143");
        // The amount 1234.5 is filled up to two decimals and gets no thousands separator, unlike
        // the customer number 4,321 above.
        EXPECT_EQ(child<QLineEdit>(view, "txtGross").text().toStdString(), "1234.50");
        EXPECT_TRUE(child<QLineEdit>(view, "txtLastname").isReadOnly());
        // Read-only alone would still let the box take the focus; with NoFocus, neither Tab nor a
        // click stops there.
        EXPECT_EQ(child<QLineEdit>(view, "txtLastname").focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(child<QRadioButton>(view, "optOrdered").isChecked());
        EXPECT_EQ(child<QPushButton>(view, "cmdClubs").text().toStdString(), "Member");
        EXPECT_EQ(child<QPushButton>(view, "cmdClose").statusTip().toStdString(), "Close screen.");
        auto& active = child<QCheckBox>(view, "chkActive");
        EXPECT_TRUE(active.isChecked());
        active.click();
        EXPECT_FALSE(active.isChecked());
        // The three customer type checks hang together: "O" selected optOrdered at first, and
        // choosing another button must release it.
        child<QRadioButton>(view, "optProspect").click();
        EXPECT_FALSE(child<QRadioButton>(view, "optOrdered").isChecked());
        testing::typeInto(view, "txtCustadvert", "SPRING");
        child<QPlainTextEdit>(view, "edtComments").setPlainText("Typed over.");
        // The click runs the module before it returns, so the flag can be checked on the next
        // line. Coming back from it must not reload the form and lose the edits.
        QTest::mouseClick(&child<QPushButton>(view, "cmdClubs"), Qt::LeftButton);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(child<QCheckBox>(view, "chkActive").isChecked());  // kept while open
        EXPECT_TRUE(testing::saveScreenshot(view, "custview"));
        // Ends the form, after which modules.run can return to the test.
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    EXPECT_TRUE(rig.session->modules.run(*rig.session, "custview"));

    // Each of the four fields was changed on the form, to false, prospect, "SPRING" and "Typed
    // over.", and must still hold its first value.
    EXPECT_TRUE(customerField(4321, "active").logical());
    EXPECT_EQ(customerField(4321, "custtype").text(), "O");
    EXPECT_EQ(customerField(4321, "custadvert").text(), "");
    EXPECT_EQ(customerField(4321, "comments").text(), "Prefers mornings.");
}

QUORVANE_INSTANTIATE_ENGINES(CustomerViewViewTest);

}  // namespace
}  // namespace quorvane::customers
