#include "customers/ui/lookup_views.h"

#include <gtest/gtest.h>

#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "customer_fixture.h"
#include "customers/city_lookup.h"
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
    platform::Record copy(*m_registry.find("cust"));
    copy.set("zipcode", Value("12345-6789"));
    copy.set("state", Value("NY"));

    testing::FormSteps steps(m_screens);
    steps["city_select"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "List of Cities for Selected Zip Code");
        auto& list = child<QTreeWidget>(view, "lstCities");
        ASSERT_EQ(list.topLevelItemCount(), 1);
        EXPECT_EQ(list.topLevelItem(0)->text(0).toStdString(), "ALPHA");
        EXPECT_EQ(child<QPushButton>(view, "cmdAdd").toolTip().toStdString(),
                  "Add city to ZIPCODES table.");
        view.reject();
        EXPECT_TRUE(view.isVisible()) << "no close box: Escape does not leave";
        testing::typeInto(view, "txtNewCity", QStringLiteral("springdale"));
        EXPECT_EQ(child<QLineEdit>(view, "txtNewCity").text().toStdString(), "SPRINGDALE");
        EXPECT_TRUE(testing::saveScreenshot(view, "city_select_add"));
        rig.ui.expectYesNo("Add the city 'SPRINGDALE' to the ZIPCODES table?", true);
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
    };
    Call_City_Select_Form(*rig.session, copy, "BUTTON");

    EXPECT_EQ(platform::rtrim(copy.get("city").text()), "SPRINGDALE");
    EXPECT_EQ(platform::rtrim(copy.get("state").text()), "NY");
    EXPECT_EQ(platform::rtrim(copy.get("zipcode").text()), "12345-6789");
    auto zipcodes = store().installation().open(*m_registry.find("zipcodes"), "zip_read");
    zipcodes->goBottom();
    EXPECT_EQ(platform::rtrim(zipcodes->get("city").text()), "SPRINGDALE");
    EXPECT_EQ(platform::rtrim(zipcodes->get("zipcode").text()), "12345");
    EXPECT_EQ(platform::rtrim(zipcodes->get("cityadd_by").text()), "ABC");
}

QUORVANE_INSTANTIATE_ENGINES(LookupViewsTest);

}  // namespace
}  // namespace quorvane::customers
