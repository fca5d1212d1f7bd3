/*
 * Works the city choice, the customer-not-found screen and the list of duplicates through real Qt
 * widgets, by typing, clicking and pressing Enter. Handlers are stored in steps by screen name and
 * must be there before the function that opens the screen is called. That function returns once
 * the handler has finished with the screen, and the test then looks at what came out: the customer
 * record passed in, a memory variable, a returned outcome or a new row in zipcodes.
 */
#include "customers/ui/lookup_views.h"

#include <gtest/gtest.h>

#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "customer_fixture.h"
#include "customers/city_lookup.h"
#include "customers/cust_not_found.h"
#include "customers/duplicates_on_entry.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

using platform::Value;
using testing::child;

class LookupViewsTest : public testing::QtTestApplication, public testing::CustomerTest {
protected:
    // The base set-up runs first; the views are then registered under the names that the handlers
    // use as keys.
    void SetUp() override {
        CustomerTest::SetUp();
        registerLookupViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(LookupViewsTest, ACityTypedInTheChoiceIsAddedInCapitals) {
    installation();
    appendRow(store().installation(), "zipcodes",
              {{"zipcode", Value("12345")}, {"city", Value("ALPHA")}, {"state", Value("NY")}});
    testing::SessionRig& rig = start();
    rig.context->setScreens(&m_screens);
    // A loose record that belongs to no open table. The city screen reads its ZIP code and state
    // and writes the chosen city back into it.
    platform::Record copy(*m_registry.find("cust"));
    copy.set("zipcode", Value("12345-6789"));
    copy.set("state", Value("NY"));

    testing::FormSteps steps(m_screens);
    steps["city_select"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "List of Cities for Selected Zip Code");
        auto& list = child<QTreeWidget>(view, "lstCities");
        // ALPHA is stored under 12345 and is found for 12345-6789, so the look-up goes by the
        // five-digit part.
        ASSERT_EQ(list.topLevelItemCount(), 1);
        EXPECT_EQ(list.topLevelItem(0)->text(0).toStdString(), "ALPHA");
        EXPECT_EQ(child<QPushButton>(view, "cmdAdd").toolTip().toStdString(),
                  "Add city to ZIPCODES table.");
        view.reject();
        EXPECT_TRUE(view.isVisible()) << "no close box: Escape does not leave";
        testing::typeInto(view, "txtNewCity", QStringLiteral("springdale"));
        EXPECT_EQ(child<QLineEdit>(view, "txtNewCity").text().toStdString(), "SPRINGDALE");
        EXPECT_TRUE(testing::saveScreenshot(view, "city_select_add"));
        // The question quotes the city in capitals, as the box has already changed it. It is
        // queued before the click because the click asks it.
        rig.ui.expectYesNo("Add the city 'SPRINGDALE' to the ZIPCODES table?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
    };
    Call_City_Select_Form(*rig.session, copy, "BUTTON");

    // Adding a city also chooses it. Trailing spaces are cut before comparing, so the width of the
    // field does not matter.
    EXPECT_EQ(platform::rtrim(copy.get("city").text()), "SPRINGDALE");
    EXPECT_EQ(platform::rtrim(copy.get("state").text()), "NY");
    EXPECT_EQ(platform::rtrim(copy.get("zipcode").text()), "12345-6789");
    auto zipcodes = store().installation().open(*m_registry.find("zipcodes"), "zip_read");
    zipcodes->goBottom();
    EXPECT_EQ(platform::rtrim(zipcodes->get("city").text()), "SPRINGDALE");
    // The new row gets the five-digit code, while the customer's record keeps its full 12345-6789.
    EXPECT_EQ(platform::rtrim(zipcodes->get("zipcode").text()), "12345");
    EXPECT_EQ(platform::rtrim(zipcodes->get("cityadd_by").text()), "ABC");
}

TEST_P(LookupViewsTest, EnterChoosesARowOfTheNotFoundListAndOfTheDuplicates) {
    installation();
    appendRow(store().installation(), "zipcodes",
              {{"zipcode", Value("12345")}, {"city", Value("ALPHA")}, {"state", Value("NY")}});
    // The state is in small letters on purpose: the screen must show it as PA once this row is
    // chosen.
    appendRow(store().installation(), "zipcodes",
              {{"zipcode", Value("12399")}, {"city", Value("BETA")}, {"state", Value("pa")}});
    addCustomer(
        {{"lastname", Value("Smith")}, {"firstname", Value("Al")}, {"zipcode", Value("12345")}});
    // The number is kept to prove later that Enter picked the second customer and not the first.
    const int64_t second = addCustomer(
        {{"lastname", Value("Smith")}, {"firstname", Value("Bo")}, {"zipcode", Value("12345")}});
    setDataCfg({{"caddrcase", Value("AS_IS")}});
    testing::SessionRig& rig = start();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    // A partial code: 123 is the beginning of both 12345 and 12399, so two rows are listed and the
    // first one fills the city at opening.
    s.setMemvar("czipcode", Value("123"));
    s.setMemvar("clastname", Value("Smith"));

    testing::FormSteps steps(m_screens);
    steps["cust_not_found"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(),
                  "Customer Was Not Found Using The Selected Criteria");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Add a New Customer");
        EXPECT_TRUE(child<QLineEdit>(view, "txtClastname").isReadOnly());
        EXPECT_EQ(child<QLineEdit>(view, "txtGc_city").text().toStdString(), "ALPHA");
        auto& list = child<QTreeWidget>(view, "lstCur_zips");
        ASSERT_EQ(list.topLevelItemCount(), 2);
        list.setFocus();
        // The row is made current before Enter, since the key acts on the current row. Row 1 is
        // BETA, 12399.
        list.setCurrentItem(list.topLevelItem(1));
        QTest::keyClick(&list, Qt::Key_Return);
        EXPECT_TRUE(view.isVisible()) << "Enter chooses without closing";
        EXPECT_EQ(child<QLineEdit>(view, "txtCzipcode").text().toStdString(), "12399");
        EXPECT_EQ(child<QLineEdit>(view, "txtGc_state").text().toStdString(), "PA");
        QTest::mouseClick(&child<QPushButton>(view, "cmdAddCustomer"), Qt::LeftButton);
    };
    EXPECT_TRUE(cust_not_found(s));
    // The chosen city outlives the screen in the session, replacing the ALPHA it opened with.
    EXPECT_EQ(s.memvar("gc_city")->text(), "BETA");

    steps["dupdisp"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Duplicate's found");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Name                   City                              Phone ");
        view.reject();
        EXPECT_TRUE(view.isVisible()) << "no close box";
        auto& list = child<QListWidget>(view, "lstDupcusts");
        ASSERT_EQ(list.count(), 2);
        // Phone and city are empty for this customer, but their separators are still printed.
        EXPECT_EQ(list.item(1)->text().toStdString(), "Bo Smith  -  ,     ");
        list.setFocus();
        list.setCurrentRow(1);
        // Unlike in the list of cities, Enter here ends the screen, and the chosen customer comes
        // back as a Switch with that number.
        QTest::keyClick(&list, Qt::Key_Return);
    };
    const DuplicateOutcome outcome = checkDuplicatesOnEntry(s, "Smith", "12345", -1);
    EXPECT_EQ(outcome.answer, DuplicateAnswer::Switch);
    EXPECT_EQ(outcome.custnum, second);
}

QUORVANE_INSTANTIATE_ENGINES(LookupViewsTest);

}  // namespace
}  // namespace quorvane::customers
